/*
 * Pure rules over the JSON of conversations and messages, with no state kept between calls. One
 * part picks a patient's conversation by its update time and reads the phone numbers from it; the
 * other cuts a message list to its tail and turns each message into a text and a time. Missing
 * fields read as empty text.
 */
#include "features/whatsapp/models/whatsapp_quick_chat_rules.h"

#include "core/routing/route_location.h"
#include "core/time/service_instant.h"

#include <QDateTime>
#include <QJsonValue>

#include <algorithm>

namespace oravela {

namespace {

// An invalid date stands for a missing or unreadable time, which the comparison below ranks last.
QDateTime quickChatInstant(const QJsonValue& value) { return parseServiceInstant(value).value_or(QDateTime()); }

// Later first; an unknown time goes after every known one.
bool quickChatUpdatedLater(const QDateTime& left, const QDateTime& right)
{
    if (!left.isValid())
        return false;
    if (!right.isValid())
        return true;
    return left > right;
}

} // namespace

std::optional<QString> latestPatientConversationId(const JsonList& conversations, const QString& patientId)
{
    std::optional<QJsonObject> latest;
    for (const QJsonObject& conversation : conversations) {
        // An absent id is an empty optional, which differs from any text, so such a conversation
        // is skipped even for an empty `patientId`.
        if (jsonIdAsString(conversation.value(u"patient_id")) != patientId)
            continue;
        // Only a strictly later time replaces the choice, so on equal times, or when neither is
        // known, the first in the list stays.
        if (!latest
            || quickChatUpdatedLater(
                quickChatInstant(conversation.value(u"updated_at")), quickChatInstant(latest->value(u"updated_at"))))
            latest = conversation;
    }
    if (!latest)
        return std::nullopt;
    return jsonIdAsString(latest->value(u"id"));
}

QuickChatNumbers quickChatNumbers(const QJsonObject& conversation)
{
    QuickChatNumbers numbers;
    numbers.sender = conversation.value(u"whatsapp_instance").toObject().value(u"phone").toString().trimmed();
    numbers.recipient = conversation.value(u"phone").toString().trimmed();
    // The conversation's own phone wins; a blank one counts as missing and gives way to the
    // patient's.
    if (numbers.recipient.isEmpty())
        numbers.recipient = conversation.value(u"patient").toObject().value(u"phone").toString().trimmed();
    return numbers;
}

bool quickChatIsAttachment(const QJsonObject& message)
{
    const auto present = [&message](QStringView key) {
        const QJsonValue value = message.value(key);
        return !value.isUndefined() && !value.isNull();
    };
    // A file sent with text is not an attachment here, so its text is still shown.
    return message.value(u"body").toString().trimmed().isEmpty()
        && (present(u"stored_file_id") || present(u"stored_file"));
}

QString quickChatMessageText(const QJsonObject& message)
{
    return quickChatIsAttachment(message) ? QStringLiteral("Anexo") : message.value(u"body").toString().trimmed();
}

QString quickChatMessageTime(const QJsonObject& message)
{
    const std::optional<QDateTime> at = serviceClinicTime(message.value(u"created_at"));
    return at ? at->toString(QStringLiteral("dd/MM HH:mm")) : QString();
}

JsonList quickChatShownMessages(const JsonList& messages)
{
    if (messages.size() <= quickChatMessageLimit)
        return messages;
    // Relies on a list that runs from oldest to newest: of 45 messages, those at 15 to 44 remain.
    return messages.mid(messages.size() - quickChatMessageLimit);
}

QString quickChatFullModuleLocation(const std::optional<QString>& patientId)
{
    if (!patientId || patientId->isEmpty())
        return QStringLiteral("/whatsapp");
    return QStringLiteral("/whatsapp?patient=") + encodeQueryComponent(*patientId);
}

} // namespace oravela
