#pragma once

#include "core/state/provider.h"

#include <QUrl>

namespace oravela {

// Where the service API is and how long calls may take. The program reads the build setting; tests point
// it at the fake service and shorten the time-outs (a scale of 0.01 turns 15 s into 150 ms).
struct ApiConfig
{
    QUrl origin;
    double timeoutScale = 1.0;
};

ApiConfig defaultApiConfig();

extern const Provider<ApiConfig> apiConfigProvider;

} // namespace oravela
