/*
 * Turns treatment-plan operations into HTTP requests and hands them to `m_api`, whose fetch
 * variant decides what the caller receives: a list or object under a named key, the whole answer,
 * PDF bytes or nothing. The two path helpers separate the collection from a single plan. No method
 * here is a coroutine: each builds its request and returns the task `m_api` gives it, so the
 * reference parameters are read before the method returns. Adding a `co_await` ahead of those
 * reads would make them depend on how long the caller's arguments live.
 */
#include "core/api/treatment_plan/treatment_plan_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

// An empty segment selects the one-element path, so no blank element reaches `apiPath`. A segment
// stands where `planPath` puts the plan id: `plansPath(u"overview")` has the elements
// "treatment-plans" and "overview".
QString plansPath(QStringView segment = {})
{
    return segment.isEmpty() ? apiPath({ u"treatment-plans" }) : apiPath({ u"treatment-plans", segment });
}

// `planPath(id, u"approve")` gives three elements: "treatment-plans", the id and "approve";
// without an action it names the plan itself. Just the action is tested for emptiness, so the
// caller must supply a non-empty id.
QString planPath(const QString& planId, QStringView action = {})
{
    return action.isEmpty() ? apiPath({ u"treatment-plans", planId }) : apiPath({ u"treatment-plans", planId, action });
}

} // namespace

// The `extern` declaration in the header gives this const object external linkage; without it, a
// namespace-scope const would be local to this source file.
const Provider<TreatmentPlanApi> treatmentPlanApiProvider { "treatmentPlanApiProvider",
    areaOnHttpClient<TreatmentPlanApi> };

TreatmentPlanApi::TreatmentPlanApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> TreatmentPlanApi::getTreatmentPlans(const TreatmentPlanFilters& filters) const
{
    // `trashedOnly` has two states on the wire: the text "only" or no value, and not a false. The
    // explicit `std::optional<QString>` is needed because a bare QString and `std::nullopt` share
    // no common type for the conditional.
    const std::optional<QString> trashed
        = filters.trashedOnly ? std::optional<QString>(QStringLiteral("only")) : std::nullopt;
    // `templatesOnly` goes in as an optional bool because unset and false mean different things:
    // unset asks for plans and templates together, false leaves templates out. Collapsing it to a
    // plain bool would lose the unset case.
    return m_api.fetchList(ApiRequest::get(plansPath())
                               .withQuery(ApiQuery()
                                              .opt("patient_id", filters.patientId)
                                              .opt("status", filters.status)
                                              .bit("templates_only", filters.templatesOnly)
                                              .opt("trashed", trashed)
                                              .opt("awaiting_approval_days", filters.awaitingApprovalDays)),
        "plans");
}

QCoro::Task<QJsonObject> TreatmentPlanApi::getTreatmentPlan(const QString& planId) const
{
    // Unwraps the object under "plan", whereas create and update below hand back the whole answer.
    // Code that moves between these calls must allow for that difference in shape.
    return m_api.fetchNested(ApiRequest::get(planPath(planId)), "plan");
}

QCoro::Task<QJsonObject> TreatmentPlanApi::createTreatmentPlan(const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::post(plansPath()).withBody(record));
}

QCoro::Task<QJsonObject> TreatmentPlanApi::updateTreatmentPlan(const QString& planId, const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::put(planPath(planId)).withBody(record));
}

QCoro::Task<void> TreatmentPlanApi::deleteTreatmentPlan(const QString& planId, const QString& justification) const
{
    return m_api.fetchNothing(
        ApiRequest::del(planPath(planId)).withBody(QJsonObject { { "justification", justification } }));
}

QCoro::Task<QJsonObject> TreatmentPlanApi::restoreTreatmentPlan(const QString& planId) const
{
    return m_api.fetchNested(ApiRequest::post(planPath(planId, u"restore")), "plan");
}

QCoro::Task<QJsonObject> TreatmentPlanApi::duplicateTreatmentPlan(
    const QString& planId, const std::optional<QString>& title) const
{
    // A body is attached even when no title is given. The title stays an optional until `opt`
    // receives it, so a missing title is not confused with an empty one.
    return m_api.fetchNested(
        ApiRequest::post(planPath(planId, u"duplicate")).withBody(JsonBody().opt("title", title).toObject()), "plan");
}

QCoro::Task<QJsonObject> TreatmentPlanApi::approveTreatmentPlan(
    const QString& planId, const QStringList& linkAppointmentIds) const
{
    // With no appointments to link, the key is left out and the body is an empty object; with "a1"
    // and "a2" it is {"link_appointment_ids": ["a1", "a2"]}. `linkAppointmentsToPlan` differs: it
    // sends its key even for an empty list.
    QJsonObject body;
    if (!linkAppointmentIds.isEmpty())
        body.insert(QStringLiteral("link_appointment_ids"), QJsonArray::fromStringList(linkAppointmentIds));
    return m_api.fetchNested(ApiRequest::post(planPath(planId, u"approve")).withBody(body), "plan");
}

QCoro::Task<QJsonObject> TreatmentPlanApi::createTreatmentPlanFromBudget(const QString& budgetId) const
{
    // There is no plan id yet, so the request goes to the collection path and the budget id
    // travels in the body.
    return m_api.fetchObject(
        ApiRequest::post(plansPath(u"from-budget")).withBody(QJsonObject { { "budget_id", budgetId } }));
}

QCoro::Task<QJsonObject> TreatmentPlanApi::syncTreatmentPlanPayments(
    const QString& planId, const JsonList& payments, const std::optional<QString>& justification) const
{
    // `payments` is put in unconditionally, so an empty list is sent as an empty array. As the
    // call replaces the schedule, pass the full list of payments and not just the changed ones.
    const JsonBody body = JsonBody().put("payments", toJsonArray(payments)).opt("justification", justification);
    return m_api.fetchNested(ApiRequest::put(planPath(planId, u"payments")).withBody(body.toObject()), "plan");
}

QCoro::Task<QJsonObject> TreatmentPlanApi::deliverTreatmentPlanItems(
    const QString& planId, const JsonList& deliveries) const
{
    return m_api.fetchObject(ApiRequest::post(planPath(planId, u"deliveries"))
                                 .withBody(QJsonObject { { "deliveries", toJsonArray(deliveries) } }));
}

QCoro::Task<QJsonObject> TreatmentPlanApi::linkAppointmentsToPlan(
    const QString& planId, const QStringList& appointmentIds) const
{
    return m_api.fetchObject(
        ApiRequest::post(planPath(planId, u"link-appointments"))
            .withBody(QJsonObject { { "appointment_ids", QJsonArray::fromStringList(appointmentIds) } }));
}

QCoro::Task<JsonList> TreatmentPlanApi::getPlanLinkableAppointments(const QString& planId) const
{
    // `Absent::IsEmpty` makes an answer without "data" count as no linkable appointments instead
    // of an error. The other list calls in this class leave that choice at its default.
    return m_api.fetchList(ApiRequest::get(planPath(planId, u"linkable-appointments")), "data", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> TreatmentPlanApi::getTreatmentPlanDashboard(const QString& planId) const
{
    return m_api.fetchObject(ApiRequest::get(planPath(planId, u"dashboard")));
}

QCoro::Task<QJsonObject> TreatmentPlanApi::getTreatmentPlanScheduleProposal(const QString& planId) const
{
    return m_api.fetchObject(ApiRequest::get(planPath(planId, u"schedule-proposal")));
}

QCoro::Task<QByteArray> TreatmentPlanApi::getTreatmentPlanSchedulePdf(const QString& planId) const
{
    return m_api.fetchPdf(ApiRequest::get(planPath(planId, u"schedule-pdf")));
}

QCoro::Task<QByteArray> TreatmentPlanApi::getTreatmentPlanExportPdf(
    const QString& planId, const std::optional<QString>& layout, const std::optional<QString>& prices) const
{
    // Layout and prices have the same type, so swapped arguments would still compile; the keys
    // here are what tie each value to its meaning.
    return m_api.fetchPdf(ApiRequest::get(planPath(planId, u"export-pdf"))
                              .withQuery(ApiQuery().opt("prices", prices).opt("layout", layout)));
}

QCoro::Task<QJsonObject> TreatmentPlanApi::getTreatmentPlanReportOptions() const
{
    // "layouts" is an object keyed by layout, not an array, hence `fetchNested` and not
    // `fetchList`.
    return m_api.fetchNested(ApiRequest::get(plansPath(u"report-options")), "layouts");
}

QCoro::Task<QJsonObject> TreatmentPlanApi::saveTreatmentPlanReportOptions(
    const QString& layout, const QJsonObject& options) const
{
    // Saves one layout per call: the layout's name goes in the body beside its options, on the
    // same path the options are read from.
    return m_api.fetchObject(ApiRequest::put(plansPath(u"report-options"))
                                 .withBody(QJsonObject { { "layout", layout }, { "options", options } }));
}

QCoro::Task<JsonList> TreatmentPlanApi::getTreatmentPlansOverview(const QString& scope) const
{
    return m_api.fetchList(ApiRequest::get(plansPath(u"overview")).withQuery(ApiQuery().add("scope", scope)), "plans");
}

QCoro::Task<void> TreatmentPlanApi::updateTreatmentPlanCommercialStage(
    const QString& planId, const QString& stage) const
{
    return m_api.fetchNothing(ApiRequest::patch(planPath(planId, u"commercial-stage"))
                                  .withBody(QJsonObject { { "commercial_stage", stage } }));
}

QCoro::Task<JsonList> TreatmentPlanApi::getPlanFinalStretch(
    const std::optional<QString>& patientId, const std::optional<QDate>& to) const
{
    // Both filters are optional and default to unset, so a call without arguments narrows by
    // neither patient nor date.
    return m_api.fetchList(
        ApiRequest::get(plansPath(u"final-stretch")).withQuery(ApiQuery().opt("patient_id", patientId).date("to", to)),
        "rows");
}

QCoro::Task<QJsonObject> TreatmentPlanApi::getPatientOpenQuotes(const QString& patientId) const
{
    return m_api.fetchObject(
        ApiRequest::get(plansPath(u"open-quotes")).withQuery(ApiQuery().add("patient_id", patientId)));
}

QCoro::Task<QJsonObject> TreatmentPlanApi::checkTreatmentPlanCoverage(
    const QString& patientId, const std::optional<QString>& procedureId) const
{
    // The patient is required and the procedure optional. The header gives `procedureId` no
    // default, so a caller without a procedure has to pass `std::nullopt` explicitly.
    return m_api.fetchObject(ApiRequest::get(plansPath(u"coverage"))
                                 .withQuery(ApiQuery().add("patient_id", patientId).opt("procedure_id", procedureId)));
}

} // namespace oravela
