#pragma once

namespace oravela {

// What the body of a module page shows: the data, a loading skeleton, an empty placeholder or an error
// placeholder with a retry button.
enum class PageStatus { data, loading, empty, error };

} // namespace oravela
