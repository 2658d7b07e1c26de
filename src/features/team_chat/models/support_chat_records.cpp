#include "features/team_chat/models/support_chat_records.h"

#include <QJsonArray>

namespace oravela {

namespace {

bool isNothing(const QJsonValue& value) { return value.isNull() || value.isUndefined(); }

bool isTextOrNothing(const QJsonValue& value) { return value.isString() || isNothing(value); }

// A date-time key: absent or null is no time; any other value must be a readable ISO text.
std::optional<std::optional<QDateTime>> readSupportTime(const QJsonValue& value)
{
    if (isNothing(value))
        return std::optional<QDateTime>();
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!value.isString() || !time.isValid())
        return std::nullopt;
    return std::optional<QDateTime>(time);
}

template <typename Item, typename Keep> QList<Item> readSupportItems(const QJsonValue& list, Keep keep)
{
    QList<Item> items;
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            continue;
        const std::optional<Item> item = Item::fromJson(element.toObject());
        if (item && keep(*item))
            items.append(*item);
    }
    return items;
}

} // namespace

std::optional<SupportChatLink> SupportChatLink::fromJson(const QJsonObject& json)
{
    const QJsonValue label = json.value(u"label");
    const QJsonValue route = json.value(u"route");
    if (!isTextOrNothing(label) || !isTextOrNothing(route))
        return std::nullopt;
    return SupportChatLink { label.toString(), route.toString() };
}

std::optional<SupportChatAction> SupportChatAction::fromJson(const QJsonObject& json)
{
    const QJsonValue label = json.value(u"label");
    const QJsonValue type = json.value(u"type");
    if (!isTextOrNothing(label) || !isTextOrNothing(type))
        return std::nullopt;
    return SupportChatAction { label.isString() ? label.toString() : type.toString() };
}

std::optional<SupportChatSession> SupportChatSession::fromJson(const QJsonObject& json)
{
    const QJsonValue id = json.value(u"id");
    const QJsonValue status = json.value(u"status");
    if (!id.isString() || !status.isString())
        return std::nullopt;
    const QJsonValue turns = json.value(u"ai_turn_count");
    if (!isNothing(turns) && !turns.isDouble())
        return std::nullopt;
    const QJsonValue staff = json.value(u"assigned_staff");
    if (!isNothing(staff) && !staff.isObject())
        return std::nullopt;
    if (!readSupportTime(json.value(u"escalated_at")))
        return std::nullopt;
    return SupportChatSession { id.toString(), status.toString() };
}

std::optional<SupportChatMessage> SupportChatMessage::fromJson(const QJsonObject& json)
{
    const QJsonValue id = json.value(u"id");
    const QJsonValue direction = json.value(u"direction");
    const QJsonValue body = json.value(u"body");
    if (!id.isString() || !direction.isString() || !body.isString())
        return std::nullopt;
    const std::optional<std::optional<QDateTime>> sentAt = readSupportTime(json.value(u"sent_at"));
    if (!sentAt)
        return std::nullopt;
    SupportChatMessage message;
    message.id = id.toString();
    message.direction = direction.toString();
    message.body = body.toString();
    message.sentAt = *sentAt;
    message.links = readSupportItems<SupportChatLink>(
        json.value(u"links"), [](const SupportChatLink& link) { return !link.route.isEmpty(); });
    message.actions = readSupportItems<SupportChatAction>(
        json.value(u"actions"), [](const SupportChatAction& action) { return !action.label.isEmpty(); });
    return message;
}

} // namespace oravela
