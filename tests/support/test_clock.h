#pragma once

#include <QDateTime>
#include <QElapsedTimer>

namespace oravela::tests {

// The wall clock of one test. It starts at a fixed instant and runs on with the test, so nothing a test
// sees depends on the machine's date, hour, weekday or time zone. ServiceTest gives it to the app's clinic
// clock and to the development service, which therefore agree on "now" and "today".
class TestClock
{
public:
    // Wednesday 16 December 2026, 11:30 at the clinic (UTC−3) and 14:30 in UTC: the same day for both, in
    // the demo clinic's working hours, and hours away from either midnight.
    static QDateTime defaultStart();

    TestClock();

    QDateTime now() const;
    // Starts the clock again at `instant` (a test of a given moment, such as the clinic's last hour).
    void setNow(const QDateTime& instant);

private:
    QDateTime m_start;
    QElapsedTimer m_elapsed;
};

} // namespace oravela::tests
