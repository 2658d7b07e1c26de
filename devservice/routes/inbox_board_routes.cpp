// The inbox board's card writes: PATCH of a conversation's "/kanban" keys (stage, position, priority, notes)
// answering the conversation. With the switch `kanban_refuse_second_write` of `inbox_demo_settings.json` on,
// every second write is refused, so a move of several cards fails halfway. Also a conversation reminder
// ticked off (PATCH `completed`) and deleted, and the attendance figures worked out from the conversations
// (the average answer time is a fixed demo figure); a stage renamed, recoloured or moved (PATCH).

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>
#include <QMap>

namespace oravela::dev {

namespace {

// Only these keys are copied from the body, so an `id` or `status` sent along is dropped. A key
// sent as null is still copied, as null, while a key left out stays out of the change.
const QStringList kanbanKeys { QStringLiteral("stage_id"), QStringLiteral("kanban_position"),
    QStringLiteral("priority"), QStringLiteral("notes") };

// Read from the store at each call, so a changed setting counts from the next write. Without the
// record, or with anything but a JSON true (1 or "true", say), the switch is off.
bool refusesSecondWrite(const DemoStore& store)
{
    const auto settings = store.find(QStringLiteral("inbox_demo_settings"), QStringLiteral("1"));
    return settings && settings->value(u"kanban_refuse_second_write") == QJsonValue(true);
}

} // namespace

void registerInboxBoardRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    // One count for the cards of every conversation. It sits behind a shared pointer so that
    // copies of the handler go on counting together.
    auto writes = std::make_shared<int>(0);
    context.onAuthed("PATCH", QStringLiteral("/v1/atendimento/conversations/{id}/kanban"),
        [&store, writes](const RecordedRequest& request, const QJsonObject&) {
            const QString id = request.params.value(QStringLiteral("id"));
            if (!store.find(QStringLiteral("conversations"), id))
                return DevContext::notFound();
            // The `&&` moves the count only while the switch is on, and the check above keeps an
            // unknown id from using a turn. Three cards give 1 accepted, 2 refused, 3 accepted; a
            // client that stops at the refusal and retries makes write 3, which passes.
            if (refusesSecondWrite(store) && ++*writes % 2 == 0)
                return DevContext::unprocessable(QStringLiteral("O quadro mudou; atualize e tente de novo."));
            const QJsonObject body = request.json().toObject();
            QJsonObject changes;
            for (const QString& key : kanbanKeys) {
                if (body.contains(key))
                    changes.insert(key, body.value(key));
            }
            const std::optional<QJsonObject> updated = store.update(QStringLiteral("conversations"), id, changes);
            return FakeAnswer::json(QJsonObject { { "conversation", updated.value_or(QJsonObject()) } });
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/atendimento/metrics"), [&store](const RecordedRequest&, const QJsonObject&) {
            QMap<QString, int> byChannel;
            // QMap walks its keys sorted, so this list keeps the channels in the order they first
            // appear.
            QStringList order;
            int open = 0;
            int closed = 0;
            const QJsonArray conversations = store.all(QStringLiteral("conversations"));
            for (const QJsonValue& value : conversations) {
                const QJsonObject conversation = value.toObject();
                const QString channel = conversation.value(u"channel").toString();
                // Has to run before the increment, which creates a missing key. Channels whatsapp,
                // phone, whatsapp give the order whatsapp, phone with counts 2 and 1.
                if (!byChannel.contains(channel))
                    order.append(channel);
                // On the next line any status but "open", a missing one included, counts as
                // closed, so the two figures add up to the total.
                ++byChannel[channel];
                (conversation.value(u"status").toString() == u"open" ? open : closed) += 1;
            }
            QJsonArray counts;
            for (const QString& channel : order)
                counts.append(QJsonObject { { "channel", channel }, { "count", byChannel.value(channel) } });
            return FakeAnswer::json(QJsonObject { { "total_conversations", conversations.size() },
                { "open_count", open }, { "closed_count", closed }, { "avg_response_seconds", 754.6 },
                { "total_messages", store.all(QStringLiteral("conversation_messages")).size() },
                { "counts_by_channel", counts } });
        });
    context.onAuthed("PATCH", QStringLiteral("/v1/atendimento/stages/{id}"),
        [&store](const RecordedRequest& request, const QJsonObject&) {
            const QString id = request.params.value(QStringLiteral("id"));
            if (!store.find(QStringLiteral("atendimento_stages"), id))
                return DevContext::notFound();
            const QJsonObject body = request.json().toObject();
            QJsonObject changes;
            for (const char* key : { "name", "color", "position" }) {
                if (body.contains(QLatin1String(key)))
                    changes.insert(QLatin1String(key), body.value(QLatin1String(key)));
            }
            // Dereferencing the result relies on the lookup above having answered for an unknown
            // id. A new `position` is written to this stage alone; the handler renumbers no other.
            return FakeAnswer::json(
                QJsonObject { { "stage", *store.update(QStringLiteral("atendimento_stages"), id, changes) } });
        });
    const QString reminder = QStringLiteral("/v1/atendimento/conversations/{id}/reminders/{reminderId}");
    // The handlers copy this text because the local is gone when a request arrives; the store they
    // hold by reference, so it must outlive the routes.
    const QString reminders = QStringLiteral("conversation_reminders");
    context.onAuthed("PATCH", reminder, [&store, reminders](const RecordedRequest& request, const QJsonObject&) {
        const QString id = request.params.value(QStringLiteral("reminderId"));
        const auto held = store.find(reminders, id);
        // Both ids of the path must agree: a reminder reached through another conversation's id is
        // answered as not found.
        if (!held || DemoStore::idText(held->value(u"conversation_id")) != request.params.value(QStringLiteral("id")))
            return DevContext::notFound();
        // A body without `completed`, or with a value that is no boolean, reads as false and so
        // unticks the reminder.
        const QJsonObject changes { { "completed", request.json().toObject().value(u"completed").toBool() } };
        return FakeAnswer::json(QJsonObject { { "reminder", *store.update(reminders, id, changes) } });
    });
    context.onAuthed("DELETE", reminder, [&store, reminders](const RecordedRequest& request, const QJsonObject&) {
        const QString id = request.params.value(QStringLiteral("reminderId"));
        const auto held = store.find(reminders, id);
        // Checked before the removal, so a path whose ids do not agree deletes nothing.
        if (!held || DemoStore::idText(held->value(u"conversation_id")) != request.params.value(QStringLiteral("id")))
            return DevContext::notFound();
        store.remove(reminders, id);
        return FakeAnswer::empty();
    });
}

} // namespace oravela::dev
