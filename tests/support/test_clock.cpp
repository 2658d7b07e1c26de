#include "test_clock.h"

namespace oravela::tests {

QDateTime TestClock::defaultStart() { return QDateTime(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC); }

TestClock::TestClock() { setNow(defaultStart()); }

QDateTime TestClock::now() const { return m_start.addMSecs(m_elapsed.elapsed()); }

void TestClock::setNow(const QDateTime& instant)
{
    m_start = instant.toUTC();
    m_elapsed.start();
}

} // namespace oravela::tests
