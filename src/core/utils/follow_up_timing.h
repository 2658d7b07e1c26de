#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The follow-up messages ("cobranças") sent to a patient who has not answered: how long to wait before the
// first one, the interval between the next ones and how many there are. The service keeps both times in
// hours; the forms show them in hours or days.
enum class FollowUpUnit { hours, days };

inline constexpr int maxFollowUpAttempts = 10;

// "hours" / "days" as the forms' unit selects name them.
QString followUpUnitKey(FollowUpUnit unit);
std::optional<FollowUpUnit> followUpUnitFromKey(const QString& key);

// The value times 24 for days, unchanged for hours.
int reminderIntervalToHours(int value, FollowUpUnit unit);

struct FollowUpDuration
{
    int value = 0;
    FollowUpUnit unit = FollowUpUnit::hours;

    bool operator==(const FollowUpDuration&) const = default;
};

// Whole days when the hours are 24 or more and a multiple of 24, else the hours as they are.
FollowUpDuration followUpDurationFromHours(int hours);

// "1 dia", "3 dias", "1 hora", "12 horas".
QString humanFollowUpDuration(int value, FollowUpUnit unit);

// The trimmed text as a whole number (sign allowed), or nothing.
std::optional<int> followUpWholeNumber(const QString& text);

// The hours a timing field stands for: its whole number (`fallback` when the text is not one) in its unit.
int followUpHoursOf(const QString& text, FollowUpUnit unit, int fallback);

// What typing in the count field does when the count is below 1: the reminder form counts it as 1, the
// guide's form leaves the attempts alone (its validator reports the text).
enum class FollowUpCountRule { clampBelowOne, ignoreBelowOne };

struct FollowUpCountChange
{
    int count = 1;
    // Whether the field's text is replaced by the count.
    bool rewriteText = false;
};

// The attempts the count field's text asks for, or nothing when it changes nothing.
std::optional<FollowUpCountChange> followUpCountFromText(
    const QString& text, int current, FollowUpCountRule rule, int maxAttempts = maxFollowUpAttempts);

// What the editor holds, as the plan sentence and the save read it.
struct FollowUpAttemptsState
{
    QString waitText;
    FollowUpUnit waitUnit = FollowUpUnit::hours;
    QString intervalText;
    FollowUpUnit intervalUnit = FollowUpUnit::hours;
    QStringList messages;

    int count() const { return int(messages.size()); }
};

} // namespace oravela
