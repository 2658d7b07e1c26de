#pragma once

#include <QDateTime>

namespace oravela::tests {

// The wall clock of one test: a fixed instant, so nothing a test sees depends on the machine's date, hour,
// weekday or time zone, and an instant a second before the clinic's midnight stays there. ServiceTest gives
// it to the app's clinic clock and to the development service, which therefore agree on "now" and "today".
// Timers are ManualClock's business; this clock moves only when the test sets it.
class TestClock
{
public:
    // Wednesday 16 December 2026, 11:30 at the clinic (UTC−3) and 14:30 in UTC: the same day for both, in
    // the demo clinic's working hours, and hours away from either midnight.
    static QDateTime defaultStart();

    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& instant) { m_now = instant.toUTC(); }

private:
    QDateTime m_now = defaultStart();
};

} // namespace oravela::tests
