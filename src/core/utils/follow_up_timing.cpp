/*
 * Converts between the texts and units of the follow-up forms and plain hours and counts. Field
 * texts are all read by followUpWholeNumber, and each caller decides what an unreadable one means:
 * a timing takes its fallback, a count stays as it is.
 */
#include "core/utils/follow_up_timing.h"

#include <algorithm>
#include <limits>

namespace oravela {

QString followUpUnitKey(FollowUpUnit unit)
{
    return unit == FollowUpUnit::days ? QStringLiteral("days") : QStringLiteral("hours");
}

std::optional<FollowUpUnit> followUpUnitFromKey(const QString& key)
{
    if (key == u"days")
        return FollowUpUnit::days;
    if (key == u"hours")
        return FollowUpUnit::hours;
    return std::nullopt;
}

int reminderIntervalToHours(int value, FollowUpUnit unit)
{
    if (unit != FollowUpUnit::days)
        return value;
    // A huge day count stays a huge number of hours instead of wrapping round.
    const long long hours = static_cast<long long>(value) * 24;
    return int(std::clamp<long long>(hours, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

FollowUpDuration followUpDurationFromHours(int hours)
{
    // 48 hours become 2 days, while 36 stay hours because days would lose the rest. The lower
    // bound keeps 0 as "0 hours", since 0 is a multiple of 24 too.
    if (hours >= 24 && hours % 24 == 0)
        return { hours / 24, FollowUpUnit::days };
    return { hours, FollowUpUnit::hours };
}

QString humanFollowUpDuration(int value, FollowUpUnit unit)
{
    const bool one = value == 1;
    const QString word = unit == FollowUpUnit::days ? (one ? QStringLiteral("dia") : QStringLiteral("dias"))
                                                    : (one ? QStringLiteral("hora") : QStringLiteral("horas"));
    return QString::number(value) + u' ' + word;
}

std::optional<int> followUpWholeNumber(const QString& text)
{
    bool ok = false;
    // Empty text, decimals and numbers beyond an int all fail here.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int followUpHoursOf(const QString& text, FollowUpUnit unit, int fallback)
{
    // The fallback is counted in the field's unit, not in hours: 2 with days gives 48.
    return reminderIntervalToHours(followUpWholeNumber(text).value_or(fallback), unit);
}

std::optional<FollowUpCountChange> followUpCountFromText(
    const QString& text, int current, FollowUpCountRule rule, int maxAttempts)
{
    const auto typed = followUpWholeNumber(text);
    if (!typed)
        return std::nullopt;
    if (rule == FollowUpCountRule::ignoreBelowOne) {
        if (*typed < 1)
            return std::nullopt;
        const int count = std::min(*typed, maxAttempts);
        // The untrimmed text is compared, so "03" is rewritten as "3". With a maximum of 10,
        // typing "15" while the count is 10 still returns a change, only to correct the text.
        const bool rewrite = text != QString::number(count);
        if (count == current && !rewrite)
            return std::nullopt;
        return FollowUpCountChange { count, rewrite };
    }
    // Here an unchanged count returns nothing, whatever the text looks like. The clamp needs
    // maxAttempts to be at least 1.
    const int count = std::clamp(*typed, 1, maxAttempts);
    if (count == current)
        return std::nullopt;
    return FollowUpCountChange { count, text != QString::number(count) };
}

} // namespace oravela
