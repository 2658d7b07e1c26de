#pragma once

#include "core/json/json_read.h"
#include "core/utils/follow_up_timing.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The reminder rule form's values, read from a stored rule (or the new-rule values) and written back as
// the whole rule.
struct ReminderRuleDraft
{
    QString name;
    QString triggerValue = QStringLiteral("1");
    QString triggerUnit = QStringLiteral("days");
    QString sendAtTime;
    QString message;
    bool isActive = true;
    std::optional<QString> whatsappInstanceId;
    QString recipientMode = QStringLiteral("individual");
    bool includeConfirmationLink = false;
    bool changesStatus = false;
    bool onePerDay = false;
    bool mergeDayMessages = false;
    bool skipWeekend = false;
    bool weekendAlsoEve = false;
    bool nationalHolidays = false;
    bool clinicHolidays = false;
    QList<qint64> professionalIds;
    bool notifyOnConfirm = false;
    std::optional<qint64> confirmUserId;
    QString confirmTitle;
    bool notifyOnCancel = true;
    std::optional<qint64> cancelUserId;
    QString cancelTitle;
    bool createTaskOnUnknown = true;
    std::optional<qint64> unknownUserId;
    QString unknownTitle;
    bool requiresResponse = false;
    FollowUpAttemptsState followUps;
    qint64 position = 0;

    static ReminderRuleDraft fromRule(const QJsonObject& rule);
    // Group messages and link messages are plain reminders: no replies read, no follow-ups.
    bool supportsSmartResponse() const;
    // The time of day for day-based rules when it is a valid one.
    std::optional<QString> sendAtTimeWritten() const;
};

// Why the draft cannot be saved, or nothing.
std::optional<QString> reminderRuleProblem(const ReminderRuleDraft& draft);
// A member whose agenda a rule may cover: `has_agenda` not false and a numeric id.
struct ReminderProfessional
{
    qint64 id = 0;
    QString label;
};

QList<ReminderProfessional> reminderProfessionals(const JsonList& members);
// The selected qualifying members' names in the members' order, or "Todos"; selected ids that are not
// qualifying members are kept but not named.
QString reminderProfessionalsLabel(const QList<ReminderProfessional>& professionals, const QList<qint64>& selected);

// The whole rule as the service stores it (call only when there is no problem).
QJsonObject reminderRuleBody(const ReminderRuleDraft& draft);

// The sentence under the follow-up count.
QString reminderChargePlanText(const FollowUpAttemptsState& state);

// "1 dia antes, às 09:00".
QString reminderTriggerLabel(const QJsonObject& rule);
// Whether a stored rule asks the patient to confirm.
bool reminderRuleAsksConfirmation(const QJsonObject& rule);
// The bullet lines of a rule's card (an empty list: a simple reminder).
QStringList reminderRuleDetailLines(const QJsonObject& rule);

} // namespace oravela
