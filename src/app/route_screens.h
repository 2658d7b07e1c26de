#pragma once

#include "core/routing/route_resolver.h"

#include <functional>

class QWidget;

namespace oravela {

// Builds the page of a resolved address (without the logged-in shell around it): the route's screen with
// the inputs of the address, wrapped in its deferred loader and module frame. `go` is how a screen asks
// for another address. The page is built straight into `parent` (when given): a page built apart and
// moved in afterwards has its whole style worked out a second time.
QWidget* buildRoutePage(
    const RouteResolution& resolution, const std::function<void(const QString&)>& go, QWidget* parent = nullptr);

} // namespace oravela
