#pragma once

// simdjson's side of JsonView, for the files of core/json that read answers with it.

#include "core/json/json_view.h"

#include <cstring>
// As the library was built (its package's interface asks for it): the parser's members depend on it. Set here
// rather than on app_core, whose precompiled header the other libraries reuse.
#ifndef SIMDJSON_THREADS_ENABLED
#define SIMDJSON_THREADS_ENABLED 1
#endif
#include <simdjson.h>
#include <type_traits>

namespace oravela {

static_assert(sizeof(simdjson::dom::element) == JsonView::elementSize);
static_assert(alignof(simdjson::dom::element) <= alignof(JsonView::Element));
static_assert(std::is_trivially_copyable_v<simdjson::dom::element>);

inline JsonView viewOf(const simdjson::dom::element& element)
{
    JsonView::Element bytes;
    std::memcpy(bytes.bytes, &element, sizeof element);
    return JsonView(bytes);
}

// The element of a view that is not missing.
inline simdjson::dom::element domElement(const JsonView& view)
{
    simdjson::dom::element element;
    std::memcpy(static_cast<void*>(&element), view.element().bytes, sizeof element);
    return element;
}

} // namespace oravela
