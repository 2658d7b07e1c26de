// Support tickets: the clinic's list (newest first, without the thread), one ticket with its `comments`,
// opening one (answered with its `number`) and replying. A ticket opened on the support agent's own account
// ("open_as_staff") stays out of the clinic's list. `support_ticket_demo_settings.json`: `failing_create`
// refuses new tickets, `failing_reply` refuses replies and `failing_capture_uploads` refuses that many
// capture uploads (resource type "support_ticket_attachment").

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela::dev {

namespace {

// Keeps tickets in one collection, with the whole thread nested in a ticket's comments array, so a
// reply rewrites that array on the ticket. The list works on trimmed copies, while a single ticket
// is answered as stored. Failures are staged through one settings record: two switches stay on
// until changed, and the capture uploads use a number that counts down. refuseSupportCaptureUpload
// stands outside the anonymous namespace so that it can be called apart from the ticket routes.
const QString supportTickets = QStringLiteral("support_tickets");
const QString ticketSettings = QStringLiteral("support_ticket_demo_settings");

// A missing settings record or an unset name means off, so the routes work normally without demo
// settings.
bool ticketSwitch(const DemoStore& store, const QString& name)
{
    const auto settings = store.find(ticketSettings, QStringLiteral("1"));
    return settings && settings->value(name).toBool();
}

FakeAnswer ticketUnavailable()
{
    return FakeAnswer::json(QJsonObject { { "message", "Suporte indisponível no momento." } }, 503);
}

// The e-mail stands in when the name is missing, empty or not text, so tickets and replies carry
// an author where the account has either.
QString userName(const QJsonObject& user)
{
    const QString name = user.value(u"name").toString();
    return name.isEmpty() ? user.value(u"email").toString() : name;
}

void registerTicketReads(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/support-tickets"), [&store](const RecordedRequest&, const QJsonObject&) {
            // A QList is filled first because the tickets must be sorted before they go into the
            // JSON array.
            QList<QJsonObject> tickets;
            for (const QJsonValue& value : store.all(supportTickets)) {
                QJsonObject ticket = value.toObject();
                // A ticket without the flag reads as false and is listed.
                if (ticket.value(u"open_as_staff").toBool())
                    continue;
                // Removed from the copy only; the stored ticket keeps its thread and description
                // for the single-ticket route.
                ticket.remove(QStringLiteral("comments"));
                ticket.remove(QStringLiteral("description"));
                tickets.append(ticket);
            }
            // Newest first; the demo's instants are all UTC texts, so they sort as written.
            std::stable_sort(tickets.begin(), tickets.end(), [](const QJsonObject& left, const QJsonObject& right) {
                // The later instant goes first, and the stable sort leaves tickets with the same
                // created_at in the store's order.
                return left.value(u"created_at").toString() > right.value(u"created_at").toString();
            });
            QJsonArray answer;
            for (const QJsonObject& ticket : tickets)
                answer.append(ticket);
            return FakeAnswer::json(QJsonObject { { "tickets", answer } });
        });
    context.onAuthed("GET", QStringLiteral("/v1/support-tickets/{id}"),
        [&store](const RecordedRequest& request, const QJsonObject&) {
            // The staff flag is not looked at here, so a ticket left out of the list can still be
            // opened by its id.
            const auto ticket = store.find(supportTickets, request.params.value(QStringLiteral("id")));
            if (!ticket)
                return DevContext::notFound();
            return FakeAnswer::json(QJsonObject { { "ticket", *ticket } });
        });
}

void registerTicketWrites(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", QStringLiteral("/v1/support-tickets"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            // Comes before the body is looked at, so with the switch on even a ticket without a
            // subject gets the 503. Replies do it the other way round.
            if (ticketSwitch(store, QStringLiteral("failing_create")))
                return ticketUnavailable();
            const QJsonObject body = request.json().toObject();
            const QString subject = body.value(u"subject").toString().trimmed();
            if (subject.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Diga em uma frase o que aconteceu."));
            // Taken before the ticket is created, and used for both id and number: with 4 tickets
            // stored the new one is tk-5 and #1047, and the first in an empty store is tk-1 and
            // #1043. Removing tickets would make these repeat.
            const qsizetype count = store.all(supportTickets).size();
            // Fields missing from the body, or of the wrong type, are stored as empty text, array
            // or object, so a new ticket has a regular shape. has_screenshot is derived from the
            // list of file ids instead of being trusted from the client, and the number, status,
            // time and author are set here too.
            const QJsonObject created = store.create(supportTickets,
                QJsonObject { { "id", QStringLiteral("tk-%1").arg(count + 1) },
                    { "number", QStringLiteral("#%1").arg(1043 + count) }, { "subject", subject }, { "status", "open" },
                    { "created_at", store.clock().nowText() }, { "created_by", userName(user) },
                    { "description", body.value(u"description").toString() },
                    { "category", body.value(u"category").toString() },
                    { "description_html", body.value(u"description_html").toString() },
                    { "screenshot_stored_file_ids", body.value(u"screenshot_stored_file_ids").toArray() },
                    { "has_screenshot", !body.value(u"screenshot_stored_file_ids").toArray().isEmpty() },
                    { "diagnostics", body.value(u"diagnostics").toObject() },
                    { "open_as_staff", body.value(u"open_as_staff").toBool() }, { "comments", QJsonArray {} } });
            return FakeAnswer::json(QJsonObject { { "ticket", created } }, 201);
        });
    context.onAuthed("POST", QStringLiteral("/v1/support-tickets/{id}/comments"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const QString id = request.params.value(QStringLiteral("id"));
            const auto ticket = store.find(supportTickets, id);
            if (!ticket)
                return DevContext::notFound();
            const QString text = request.json().toObject().value(u"body").toString().trimmed();
            if (text.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Escreva uma resposta."));
            // Placed after the checks, so an unknown ticket or an empty reply still gets its own
            // answer, and before the write, so a refused reply is not kept.
            if (ticketSwitch(store, QStringLiteral("failing_reply")))
                return ticketUnavailable();
            // The array is a copy: the reply is added to it and the whole array is written back,
            // older comments included.
            QJsonArray comments = ticket->value(u"comments").toArray();
            comments.append(QJsonObject { { "from_clinic", true }, { "author_name", userName(user) },
                { "created_at", store.clock().nowText() }, { "body", text } });
            QJsonObject change { { "comments", comments } };
            // The clinic answering what support asked hands the ticket back to support.
            const QString status = ticket->value(u"status").toString();
            // "waiting_customer" becomes "in_progress", while "resolved" and "closed" become
            // "reopened". With another status, such as "open", the change holds only the comments.
            if (status == u"waiting_customer")
                change.insert(QStringLiteral("status"), QStringLiteral("in_progress"));
            else if (status == u"resolved" || status == u"closed")
                change.insert(QStringLiteral("status"), QStringLiteral("reopened"));
            // Comments and status go in a single update, and its result is the full ticket. It is
            // dereferenced directly because the ticket was found above.
            return FakeAnswer::json(QJsonObject { { "ticket", *store.update(supportTickets, id, change) } }, 201);
        });
}

} // namespace

bool refuseSupportCaptureUpload(DemoStore& store, const QJsonObject& upload)
{
    // Other uploads leave here and do not use up the count.
    if (upload.value(u"resource_type").toString() != u"support_ticket_attachment")
        return false;
    const auto settings = store.find(ticketSettings, QStringLiteral("1"));
    // No settings record means 0, so nothing is refused.
    const qint64 left = settings ? settings->value(u"failing_capture_uploads").toInteger() : 0;
    if (left <= 0)
        return false;
    // Lowered at each refusal: starting from 2, two capture uploads fail and the third goes
    // through, which lets a retry succeed.
    store.update(ticketSettings, QStringLiteral("1"), QJsonObject { { "failing_capture_uploads", left - 1 } });
    return true;
}

void registerSupportTicketRoutes(DevContext& context)
{
    registerTicketReads(context);
    registerTicketWrites(context);
}

} // namespace oravela::dev
