#pragma once

#include "domain/concierge/concierge_moment.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One message of an automation's sequence.
struct ConciergeMessage
{
    QString text;
    std::optional<QString> attachmentFileId;
    std::optional<QString> attachmentName;
    // "voice" (sent as a voice message) or "file".
    QString audioMode = QStringLiteral("voice");

    // No text and no attachment.
    bool isEmpty() const;
    bool isAudio() const;
    // A bare text is a message too; anything else that is not a map reads as an empty one.
    static ConciergeMessage fromApi(const QJsonValue& value);
    QJsonObject toConfig() const;
};

// A task the concierge opens for the clinic's staff.
struct ConciergeTaskSetup
{
    bool enabled = false;
    QString message;
    std::optional<QString> assigneeId;

    static ConciergeTaskSetup fromApi(const QJsonValue& value);
    QJsonObject toConfig() const;
};

// What to do with one kind of answer.
struct ConciergeBranch
{
    // Decided by the moment, never stored.
    bool replyAllowed = true;
    // "none", "auto" (the AI writes the reply) or "manual" (a fixed reply).
    QString replyMode = QStringLiteral("none");
    QString replyText;
    bool notify = false;
    QString taskMessage;
    std::optional<QString> taskAssigneeId;

    static ConciergeBranch fromApi(const QJsonValue& value, bool replyAllowed);
    QJsonObject toConfig() const;
};

// Charging the patients who do not answer.
struct ConciergeFollowUp
{
    bool enabled = false;
    int maxAttempts = 1;
    qint64 waitValue = 2;
    QString waitUnit = QStringLiteral("hours");
    std::optional<QString> waitAtTime;
    qint64 intervalValue = 2;
    QString intervalUnit = QStringLiteral("hours");
    std::optional<QString> intervalAtTime;
    QList<ConciergeMessage> messages;
    ConciergeTaskSetup task;
    ConciergeTaskSetup replyTask;

    // Throws ResponseTypeError when "messages" is there and is no list.
    static ConciergeFollowUp fromApi(const QJsonValue& value);
    QJsonObject toConfig() const;
};

// One rule of the clinic's concierge for a procedure, as stored in the procedure's concierge flows. Read
// tolerantly (older layouts included), written back in one shape decided by its moment. A copy is a deep
// copy: an editor may change one while the caller's list keeps the original.
struct ConciergeAutomation
{
    QString id;
    QString moment;
    QString name;
    bool enabled = false;
    qint64 offsetValue = 0;
    QString offsetUnit = QStringLiteral("hours");
    // "before" or "after": chosen by form moments only.
    QString direction = QStringLiteral("before");
    std::optional<QString> atTime;
    bool onBooking = false;
    QList<ConciergeMessage> messages { ConciergeMessage {} };
    ConciergeFollowUp followUp;
    // "manual" or "auto".
    QString mode = QStringLiteral("manual");
    QString autoInstruction;
    bool useOrgTemplate = false;
    bool updateAppointmentStatus = true;
    bool perDay = false;
    bool saveToRecord = false;
    bool sentimentEnabled = false;
    ConciergeBranch positive;
    ConciergeBranch negative;
    ConciergeBranch indeterminate { .replyAllowed = false };
    std::optional<QString> formId;
    std::optional<QString> whatsappInstanceId;
    // The record as it was read (empty for one made here): written back as it was while nothing of it changed,
    // its spaces, empty messages and keys of other versions included.
    QJsonObject stored;

    // Throws ResponseTypeError when a list it reads ("messages", "stages", "times_before",
    // "remarketing_windows", the follow-up's "messages") is there and is no list.
    static ConciergeAutomation fromApi(const QJsonObject& record, const QString& momentKey);
    // A new enabled automation named "Automação " + `number`, one unit of the moment's first kind away.
    static ConciergeAutomation blank(const ConciergeMomentDef& moment, int number);

    QJsonObject toConfig(const ConciergeMomentDef& moment) const;
    // The automation in the moment's shape, whatever was read.
    QJsonObject shapedConfig(const ConciergeMomentDef& moment) const;
    // The one-line description of a list: messages, timing, template, per day, follow-up.
    QString summary(const ConciergeMomentDef& moment) const;
};

// "a" and the current time in microseconds.
QString genAutomationId();

} // namespace oravela
