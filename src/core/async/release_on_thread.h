#pragma once

#include <QThreadPool>

#include <utility>

namespace oravela {

// Lets go of `value` on a pooled thread. The tree of an answer with thousands of records takes the calling
// thread milliseconds to free once they have been read into records of their own; `value` should be the
// last holder of what it shares, or only a count drops there.
template <typename T> void releaseOnThread(T value)
{
    QThreadPool::globalInstance()->start([held = std::move(value)]() mutable { held = T(); });
}

} // namespace oravela
