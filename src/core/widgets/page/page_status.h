#pragma once

#include "core/state/load_state.h"

namespace oravela {

// Which of the four faces a page body shows.
enum class PageStatus { data, loading, empty, error };

// The page status of a load: the skeleton only while nothing is held yet (a reload keeps the data on
// screen), the error placeholder only when a failure left nothing to show.
template <typename T> PageStatus pageStatusOf(const LoadState<T>& state, bool isEmpty)
{
    if (!state.hasValue()) {
        if (state.status() == LoadStatus::failed)
            return PageStatus::error;
        return PageStatus::loading;
    }
    return isEmpty ? PageStatus::empty : PageStatus::data;
}

} // namespace oravela
