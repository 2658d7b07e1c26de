#pragma once

#include <functional>

class QObject;

namespace oravela {

// Runs `task` on `context`'s thread once the events already waiting there have been handled, the screen
// updates among them: work that must not hold up the frame being prepared (a first page's network call,
// say) starts right after it is on screen. Nothing runs when `context` is deleted first.
void afterNextFrame(QObject* context, std::function<void()> task);

} // namespace oravela
