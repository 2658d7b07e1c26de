#pragma once

#include "core/state/provider.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

// Screens of other modules the exams open; the program fills them at start-up. An empty one hides its
// entry.
struct ClinicalMediaHooks
{
    // The clinic's exam tags in the manage dialog; ends when it closes, so the caller reads them again.
    std::function<QCoro::Task<>(QWidget* context)> manageExamTags {};
};

extern const Provider<ClinicalMediaHooks> clinicalMediaHooksProvider;

} // namespace oravela
