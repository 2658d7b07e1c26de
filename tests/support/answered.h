#pragma once

#include "fake_service.h"
#include "wait_for.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <chrono>

namespace oravela::tests {

// Waits until the fake has written `count` answers to the method and path, then gives the client a short
// beat to read them in. What a dropped answer does on the client cannot be seen, so only that last step is
// a fixed time, and it no longer holds the answer's own delay, which a loaded machine stretches.
inline bool waitUntilAnswered(const FakeService& service, const QByteArray& method, const QString& path, int count = 1,
    std::chrono::milliseconds beat = std::chrono::milliseconds(100))
{
    if (!waitUntil([&] { return service.answersTo(method, path) >= count; }))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < beat.count())
        detail::processEventsOrSleep();
    return true;
}

// The same, for every request to the method and path received so far.
inline bool waitUntilAllAnswered(const FakeService& service, const QByteArray& method, const QString& path)
{
    return waitUntilAnswered(service, method, path, static_cast<int>(service.requestsTo(method, path).size()));
}

} // namespace oravela::tests
