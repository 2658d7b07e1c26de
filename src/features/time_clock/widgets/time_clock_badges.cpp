/*
 * Builds the badges of the time clock from its own tones, punch types and states. The factories
 * end in newTimeClockBadge(), which maps the tone to the kit's and tints the icon to match; the
 * location badge does the same in its constructor, as it is a type of its own.
 */
#include "features/time_clock/widgets/time_clock_badges.h"

#include "core/widgets/foundation/icon_registry.h"
#include "features/time_clock/models/time_clock_coordinates.h"

namespace oravela {

BadgeTone timeClockBadgeTone(TimeClockTone tone)
{
    switch (tone) {
    case TimeClockTone::sage:
        return BadgeTone::sage;
    case TimeClockTone::gold:
        return BadgeTone::gold;
    case TimeClockTone::neutral:
        break;
    }
    // Neutral, and any value without a case, ends here.
    return BadgeTone::neutral;
}

AppBadge* newTimeClockBadge(const QString& label, TimeClockTone tone, const QString& icon, QWidget* parent)
{
    const BadgeTone kitTone = timeClockBadgeTone(tone);
    return new AppBadge(label, kitTone, themedIcon(icon, badgeColors(kitTone).text), parent);
}

AppBadge* newPunchTypeBadge(const QString& type, QWidget* parent)
{
    const TimeClockPunchType look = timeClockPunchType(type);
    // An unknown type needs no branch here: timeClockPunchType supplies the look for it as well.
    return newTimeClockBadge(look.label, look.tone, look.icon, parent);
}

AppBadge* newPunchStateBadge(PunchState state, QWidget* parent)
{
    switch (state) {
    case PunchState::working:
        return newTimeClockBadge(QStringLiteral("Dentro"), TimeClockTone::sage, QStringLiteral("login"), parent);
    case PunchState::lunch:
        return newTimeClockBadge(
            QStringLiteral("Em almoço"), TimeClockTone::gold, QStringLiteral("restaurant"), parent);
    case PunchState::out:
        break;
    }
    // Out is also the fallback for a state without a case.
    return newTimeClockBadge(QStringLiteral("Fora"), TimeClockTone::neutral, QStringLiteral("logout"), parent);
}

namespace {

// The base class needs the tone twice, before the constructor body can hold a local for it.
BadgeTone locationBadgeTone(const QJsonObject& entry)
{
    return timeClockBadgeTone(timeClockLocationStatus(entry).tone);
}

} // namespace

TimeClockLocationBadge::TimeClockLocationBadge(const QJsonObject& entry, QWidget* parent)
    : AppBadge(timeClockLocationStatus(entry).label, locationBadgeTone(entry),
        themedIcon(QStringLiteral("place"), badgeColors(locationBadgeTone(entry)).text), parent)
{
    setObjectName(QStringLiteral("timeClockLocationBadge"));
}

} // namespace oravela

#include "moc_time_clock_badges.cpp"
