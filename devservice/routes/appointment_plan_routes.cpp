/*
 * Tells the appointment form which treatment plans of a patient cover a procedure, which quotes
 * await approval, and what schedule is proposed for a plan. The coverage route scans the stored
 * plans and asks appointmentPlanMatch about each one of the patient's; the proposal route is a
 * plain lookup by plan id. Nothing here writes to the store.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// Makes ids comparable as text whether the record holds a number or a string; a missing id becomes
// empty text.
QString appointmentPlanId(const QJsonValue& value) { return value.toVariant().toString(); }

// A match for every pending service item of the plan that sells the asked procedure.
std::optional<QJsonObject> appointmentPlanMatch(const QJsonObject& plan, const QString& procedureId)
{
    // Returns at the first item that fits, so a plan gives at most one match and the order of
    // pending_items decides which item is next.
    for (const QJsonValue& value : plan.value("pending_items").toArray()) {
        const QJsonObject item = value.toObject();
        // An item without a mode counts as a service.
        if (item.value("item_mode").toString(QStringLiteral("service")) != u"service"
            || appointmentPlanId(item.value("procedure_id")) != procedureId)
            continue;
        // These counts are the plan's own, not the procedure's: total 10 and done 4 leave 6
        // remaining, whichever item matched.
        const int total = plan.value("total").toInt();
        const int done = plan.value("done").toInt();
        QJsonObject match { { "treatment_plan_id", plan.value("id") }, { "title", plan.value("title") },
            { "total", total }, { "done", done }, { "remaining", total - done }, { "next_item_id", item.value("id") },
            { "next_item_label", item.value("label") }, { "next_session_number", item.value("session_number") } };
        // Copied only when the plan has them, so an absent key stays absent in the match.
        for (const char* key : { "frequency", "frequency_label", "started_at", "last_session_at", "protocol_next" }) {
            if (plan.contains(key))
                match.insert(key, plan.value(key));
        }
        return match;
    }
    return std::nullopt;
}

FakeAnswer appointmentPlanCoverage(DemoStore& store, const RecordedRequest& r)
{
    const QString patientId = r.queryValue("patient_id");
    const QString procedureId = r.queryValue("procedure_id");
    if (patientId.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o paciente."));
    QJsonArray matches;
    QJsonArray plans;
    for (const QJsonValue& value : store.all("plan_coverage")) {
        const QJsonObject plan = value.toObject();
        if (appointmentPlanId(plan.value("patient_id")) != patientId)
            continue;
        plans.append(plan);
        // Without a procedure the plans and quotes are still listed and only the matches stay
        // empty. The check also keeps an empty id from equalling the empty text of an item that
        // has no procedure_id.
        if (const auto match = procedureId.isEmpty() ? std::nullopt : appointmentPlanMatch(plan, procedureId))
            matches.append(*match);
    }
    QJsonArray quotes;
    // Approval and deletion count only when their field holds text, so null and missing both mean
    // it has not happened.
    for (const QJsonValue& value : store.all("treatment_plans")) {
        const QJsonObject plan = value.toObject();
        // Quotes still waiting for the patient's approval.
        const bool waiting = plan.value("is_quote").toBool() && !plan.value("approved_at").isString()
            && !plan.value("deleted_at").isString();
        if (appointmentPlanId(plan.value("patient_id")) == patientId && waiting)
            quotes.append(QJsonObject { { "id", plan.value("id") }, { "title", plan.value("title") } });
    }
    return FakeAnswer::json(QJsonObject { { "matches", matches }, { "plans", plans }, { "quotes", quotes } });
}

} // namespace

void registerAppointmentPlanRoutes(DevContext& context)
{
    // The agenda area, loaded by the agenda routes, holds the coverage and proposal records.
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/treatment-plans/coverage",
        [&store](const RecordedRequest& r, const QJsonObject&) { return appointmentPlanCoverage(store, r); });
    context.onAuthed(
        "GET", "/v1/treatment-plans/{id}/schedule-proposal", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString planId = r.params.value(QStringLiteral("id"));
            // A plan without a proposal, or an unknown id, is not an error: the answer has no
            // visits and a reason to show.
            if (const auto proposal = store.find("plan_schedule_proposals", planId))
                return FakeAnswer::json(*proposal);
            return FakeAnswer::json(QJsonObject {
                { "visits", QJsonArray() }, { "reason", QStringLiteral("Este plano não tem cronograma montado.") } });
        });
}

} // namespace oravela::dev
