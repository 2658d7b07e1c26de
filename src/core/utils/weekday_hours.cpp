/*
 * Builds the display texts of an interval, treating a reason of blanks only like an absent one.
 */
#include "core/utils/weekday_hours.h"

namespace oravela {

QString WeekdayInterval::range() const { return start + u'\u2013' + end; }

QString WeekdayInterval::chipLabel() const
{
    const QString title = reason.value_or(QString()).trimmed();
    return title.isEmpty() ? range() : title + QStringLiteral(" (") + range() + u')';
}

} // namespace oravela
