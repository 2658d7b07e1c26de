#pragma once

#include <functional>

namespace oravela {

// Runs `take` on this thread and on up to `helpers` pooled threads (eight at most), which take the work in turns
// beside it. The pool's threads wait asleep between answers: on a busy machine a thread made for the work started
// later than one woken. Returns once every helper that started is done; one the pool had not started by the time
// this thread ran out of work is taken back. The first exception of any of them comes out here.
void takeOnPooledThreads(int helpers, const std::function<void()>& take);

} // namespace oravela
