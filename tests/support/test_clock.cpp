/*
 * Gives the fixed UTC instant at which a test clock starts.
 */
#include "test_clock.h"

namespace oravela::tests {

QDateTime TestClock::defaultStart() { return QDateTime(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC); }

} // namespace oravela::tests
