#include "core/utils/weekday_hours.h"

namespace oravela {

namespace {

// Zero-padded "HH:mm" texts order as the times they name.
bool overlaps(const QString& start, const QString& end, const WeekdayInterval& other)
{
    return start < other.end && other.start < end;
}

bool sameInterval(const WeekdayInterval& a, const WeekdayInterval& b)
{
    return a.start == b.start && a.end == b.end && a.reason == b.reason && a.source == b.source;
}

} // namespace

QString WeekdayInterval::range() const { return start + u'\u2013' + end; }

QString WeekdayInterval::chipLabel() const
{
    const QString title = reason.value_or(QString()).trimmed();
    return title.isEmpty() ? range() : title + QStringLiteral(" (") + range() + u')';
}

std::optional<QString> weekdayBreakConflict(const WeekdayHoursDay& day, const QString& start, const QString& end,
    const std::optional<WeekdayInterval>& editing, const QString& noun)
{
    for (const WeekdayInterval& other : day.breaks) {
        if (editing && sameInterval(other, *editing))
            continue;
        if (overlaps(start, end, other))
            return QStringLiteral("Este %1 se sobrepõe a outro do mesmo dia (%2).").arg(noun, other.chipLabel());
    }
    if (day.work.isEmpty())
        return std::nullopt;
    for (const WeekdayInterval& window : day.work) {
        if (window.start <= start && end <= window.end)
            return std::nullopt;
    }
    return QStringLiteral("O %1 precisa ficar dentro do horário do dia (%2).").arg(noun, day.work.first().range());
}

} // namespace oravela
