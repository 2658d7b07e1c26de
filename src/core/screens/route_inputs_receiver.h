#pragma once

#include "core/routing/route_state.h"

namespace oravela {

// A page that follows a new address of its own page (same route and page key, other query values) in
// place instead of being built again, so that what it holds (typed text, loads, a persistent form) stays.
class RouteInputsReceiver
{
public:
    virtual ~RouteInputsReceiver() = default;
    virtual void takeRouteState(const RouteState& state) = 0;

protected:
    RouteInputsReceiver() = default;
    RouteInputsReceiver(const RouteInputsReceiver&) = default;
    RouteInputsReceiver& operator=(const RouteInputsReceiver&) = default;
};

} // namespace oravela
