/*
 * Takes every reading from now(), so a test's source moves them all together.
 */
#include "demo_clock.h"

namespace oravela::dev {

QDateTime DemoClock::now() const { return (m_source ? m_source() : QDateTime::currentDateTimeUtc()).toUTC(); }

QString DemoClock::nowText() const { return now().toString(Qt::ISODate); }

// The day can differ from UTC's: 01:00 UTC is 22:00 the day before here.
QDateTime DemoClock::clinicNow() const { return now().toOffsetFromUtc(clinicOffsetSeconds); }

} // namespace oravela::dev
