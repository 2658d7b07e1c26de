// The automations page: the overview (flows with their counters, the reminder rules of the agenda, the review
// link of the concierge's "avaliacao" flow, the WhatsApp connection and who was left without a message), the
// paged items of the running list and the history with their filters, a flow's switch and an item's pause,
// resume and stop. Sixty extra reminders are made at start so the running list has more than one page.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela::dev {

namespace {

// Running and past items together, told apart by "scope". Ids have the form "run:501": a kind, a
// colon and a number.
const QString itemsKey = QStringLiteral("automations");
// Flows by their key, such as "confirmacao". The "enabled" field is the switch that toggleFlow
// writes.
const QString flowsKey = QStringLiteral("automation_flows");
// Holds a single record, "1", the base of the overview answer.
const QString statusKey = QStringLiteral("automation_status");

void addDemoReminders(DemoStore& store, const QDateTime& now)
{
    // What the reminders share is made once: every test makes them again.
    const QJsonObject shared { { "scope", "running" }, { "module", "agenda" }, { "flow", "lembrete" },
        { "flow_label", "Lembrete de consulta" }, { "status", "scheduled" }, { "status_label", "Agendada" },
        { "actions", QJsonArray { "pause", "stop" } }, { "subject", "Consulta de rotina" } };
    // Gives the ids run:501 to run:560, which the loaded items must not use. The reminders lie
    // half an hour apart: the first is 30 minutes after `now`, the last 60 * 1800 seconds, or 30
    // hours, after it.
    for (int n = 1; n <= 60; ++n) {
        QJsonObject reminder = shared;
        reminder.insert(QStringLiteral("id"), QStringLiteral("run:%1").arg(500 + n));
        reminder.insert(QStringLiteral("patient"),
            QJsonObject { { "name", QStringLiteral("Paciente de demonstração %1").arg(n) } });
        // Converted to UTC before it is written, so the text does not depend on the machine's time
        // zone.
        reminder.insert(QStringLiteral("at"), now.addSecs(qint64(n) * 1800).toUTC().toString(Qt::ISODate));
        store.create(itemsKey, reminder);
    }
}

// An item is for a patient or a lead. The patient's name goes first, and with neither the result
// is empty.
QString contactName(const QJsonObject& item)
{
    const QString patient = item.value(u"patient").toObject().value(u"name").toString();
    return patient.isEmpty() ? item.value(u"lead").toObject().value(u"name").toString() : patient;
}

// An item must pass every filter. A filter that is missing or empty lets all items through, except
// the scope, which always applies.
bool itemMatches(const QJsonObject& item, const RecordedRequest& request)
{
    // Any value other than "history", a missing one included, means the running list.
    const QString scope = request.queryValue(QStringLiteral("scope")) == u"history" ? QStringLiteral("history")
                                                                                    : QStringLiteral("running");
    if (item.value(u"scope").toString() != scope)
        return false;
    // The query parameters have the same names as the item fields, so one loop serves all three.
    for (const char* key : { "module", "flow", "status" }) {
        const QString wanted = request.queryValue(QLatin1String(key));
        if (!wanted.isEmpty() && item.value(QLatin1String(key)).toString() != wanted)
            return false;
    }
    const QString patient = request.queryValue(QStringLiteral("patient_id"));
    // The id is compared as text. The reminders made at start have a patient name but no id, so
    // this filter leaves them out.
    if (!patient.isEmpty() && item.value(u"patient").toObject().value(u"id").toString() != patient)
        return false;
    // Searches for part of a name in any case, in the lead's name when the item has no patient
    // name.
    const QString q = request.queryValue(QStringLiteral("q"));
    return q.isEmpty() || contactName(item).contains(q, Qt::CaseInsensitive);
}

FakeAnswer itemsPage(const DemoStore& store, const RecordedRequest& request)
{
    QJsonArray rows;
    // Filters before it pages, so the total and the last page count matching items only.
    for (const QJsonValue& value : store.all(itemsKey)) {
        if (itemMatches(value.toObject(), request))
            rows.append(value);
    }
    // A missing or unreadable number converts to 0 and is raised to 1, which also keeps the
    // division below from dividing by zero. A request without "per_page" so gets one item a page.
    const qint64 perPage = std::max<qint64>(1, request.queryValue(QStringLiteral("per_page")).toLongLong());
    const qint64 page = std::max<qint64>(1, request.queryValue(QStringLiteral("page")).toLongLong());
    // Rounds up: 60 rows at 25 a page give (60 + 24) / 25 = 3 pages. An empty list still has one
    // page.
    const qint64 lastPage = std::max<qint64>(1, (rows.size() + perPage - 1) / perPage);
    QJsonArray data;
    // Page 3 of those 60 rows takes the indexes 50 to 59. A page past the end starts beyond the
    // last row, so it comes back empty.
    for (qint64 i = (page - 1) * perPage; i < std::min<qint64>(rows.size(), page * perPage); ++i)
        data.append(rows.at(i));
    return FakeAnswer::json(QJsonObject {
        { "data", data }, { "total", rows.size() }, { "current_page", page }, { "last_page", lastPage } });
}

QJsonArray reminderRulesOfCard(const DemoStore& store)
{
    QJsonArray rules;
    for (const QJsonValue& value : store.all(QStringLiteral("reminder_rules"))) {
        const QJsonObject rule = value.toObject();
        // Cuts a rule down to what the card shows: the id as text, and the type reduced to smart
        // or not.
        rules.append(QJsonObject { { "id", DemoStore::idText(rule.value(u"id")) }, { "name", rule.value(u"name") },
            { "smart", rule.value(u"type").toString() == u"smart" }, { "is_active", rule.value(u"is_active") } });
    }
    return rules;
}

FakeAnswer overview(const DemoStore& store)
{
    QJsonArray flows;
    QJsonObject labels;
    // Each missing step of this chain gives an empty object, so without the flow or its setting
    // the link is an empty string.
    const QString reviewLink = store.find(QStringLiteral("concierge_flows"), QStringLiteral("avaliacao"))
                                   .value_or(QJsonObject())
                                   .value(u"config")
                                   .toObject()
                                   .value(u"google_review_link")
                                   .toString();
    for (const QJsonValue& value : store.all(flowsKey)) {
        // A copy: the rules and the link are added to the answer and never stored, so they are
        // read anew for each request.
        QJsonObject flow = value.toObject();
        const QString key = flow.value(u"flow").toString();
        labels.insert(key, flow.value(u"label"));
        if (flow.value(u"kind").toString() == u"rules")
            flow.insert(QStringLiteral("rules"), reminderRulesOfCard(store));
        if (key == u"avaliacao")
            flow.insert(QStringLiteral("review_link"), reviewLink);
        flows.append(flow);
    }
    // The status fields lie at the top level of the answer with the flows beside them. The id is
    // only the record's key in the store and is taken out.
    QJsonObject answer = store.find(statusKey, QStringLiteral("1")).value_or(QJsonObject());
    answer.remove(QStringLiteral("id"));
    answer.insert(QStringLiteral("flows"), flows);
    answer.insert(QStringLiteral("flow_labels"), labels);
    return FakeAnswer::json(answer);
}

FakeAnswer toggleFlow(DemoStore& store, const RecordedRequest& request)
{
    const QString flow = request.params.value(QStringLiteral("flow"));
    // A request without "enabled" reads as false and switches the flow off.
    const bool enabled = request.json().toObject().value(u"enabled").toBool();
    if (!store.update(flowsKey, flow, QJsonObject { { "enabled", enabled } }))
        return DevContext::notFound();
    // Switching a flow on also clears the mark that a reconnect had paused it; switching it off
    // leaves the mark. This runs after the update has shown that the flow exists.
    if (enabled)
        store.removeKeys(flowsKey, flow, { QStringLiteral("paused_by_reconnect_at") });
    return FakeAnswer::empty();
}

// The item after an action, or nullopt for an action the demo does not know.
std::optional<QJsonObject> afterAction(const QString& action)
{
    // Each result also sets the actions allowed next, and runAction accepts only those. So
    // scheduled and paused lead to each other, and stop can follow either.
    if (action == u"pause")
        return QJsonObject { { "status", "paused" }, { "status_label", "Pausada" },
            { "actions", QJsonArray { "resume", "stop" } } };
    if (action == u"resume")
        return QJsonObject { { "status", "scheduled" }, { "status_label", "Agendada" },
            { "actions", QJsonArray { "pause", "stop" } } };
    // The new scope moves the item from the running list to the history, and the empty action list
    // makes this final.
    if (action == u"stop")
        return QJsonObject { { "scope", "history" }, { "status", "skipped" }, { "status_label", "Interrompida" },
            { "actions", QJsonArray {} }, { "detail", "Interrompida pela clínica." } };
    return std::nullopt;
}

FakeAnswer runAction(DemoStore& store, const RecordedRequest& request)
{
    // Puts the stored id together again from two path parts: run and 501 give "run:501".
    const QString id = request.params.value(QStringLiteral("kind")) + u':' + request.params.value(QStringLiteral("id"));
    const QString action = request.params.value(QStringLiteral("action"));
    const auto item = store.find(itemsKey, id);
    if (!item)
        return DevContext::notFound();
    const auto changes = afterAction(action);
    // Refuses unknown actions as well as known ones that do not fit the item's state, such as
    // pausing an item that is already paused.
    if (!changes || !item->value(u"actions").toArray().contains(action))
        return DevContext::unprocessable(QStringLiteral("Esta ação não vale para este item agora."));
    store.update(itemsKey, id, *changes);
    return FakeAnswer::empty();
}

} // namespace

// Reads the switch that toggleFlow writes, so a change shows at the next call. A flow that is not
// in the data counts as off.
bool confirmationAutomationOn(const DemoStore& store)
{
    return store.find(flowsKey, QStringLiteral("confirmacao")).value_or(QJsonObject()).value(u"enabled").toBool();
}

// Both areas are set up before the reminders are added and the routes registered.
void registerAutomationRoutes(DevContext& context)
{
    context.useArea(QStringLiteral("agenda"));
    context.useArea(QStringLiteral("concierge"));
    DemoStore& store = context.store();
    // Runs once at registration, so the reminder times count from then and do not move with later
    // requests.
    addDemoReminders(store, context.clock().now());
    context.onAuthed("GET", QStringLiteral("/v1/automations"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return itemsPage(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/automations/overview"),
        [&store](const RecordedRequest&, const QJsonObject&) { return overview(store); });
    context.onAuthed("POST", QStringLiteral("/v1/automations/flows/{flow}"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return toggleFlow(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/automations/{kind}/{id}/{action}"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return runAction(store, r); });
}

} // namespace oravela::dev
