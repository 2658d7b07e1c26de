/*
 * Builds the requests for treatment plans: listing, editing, approval, payments, deliveries,
 * appointment links, reports and commercial follow-up. Two path helpers split the work, plansPath
 * for routes on the whole collection and planPath for routes on one plan. Some calls unwrap the
 * plan from "plan" and others ask for the reply object itself, so the result shape has to be
 * checked for each method. Methods that return no value leave the caller to fetch the plan again
 * if it needs the new state.
 */
#include "core/api/endpoints/treatment_plan_endpoints.h"

#include <QJsonArray>

namespace oravela {

namespace {

// With no segment this is the bare collection, used for both listing and creating. A segment is a
// fixed word such as u"overview", standing in the same position where planPath puts a plan id.
QString plansPath(QStringView segment = {})
{
    return segment.isEmpty() ? apiPath({ u"treatment-plans" }) : apiPath({ u"treatment-plans", segment });
}

// An empty action addresses the plan itself: planPath("5") gives treatment-plans, 5, and
// planPath("5", u"approve") appends approve.
QString planPath(const QString& planId, QStringView action = {})
{
    return action.isEmpty() ? apiPath({ u"treatment-plans", planId }) : apiPath({ u"treatment-plans", planId, action });
}

} // namespace

QCoro::Task<JsonList> TreatmentPlanEndpoints::getTreatmentPlans(const TreatmentPlanFilters& filters) const
{
    // The boolean becomes a word for the service: true gives trashed the value "only", and false
    // leaves it unset rather than sending a negative value.
    const std::optional<QString> trashed
        = filters.trashedOnly ? std::optional<QString>(QStringLiteral("only")) : std::nullopt;
    return fetchList(ApiRequest::get(plansPath())
                         .withQuery(ApiQuery()
                                        .opt("patient_id", filters.patientId)
                                        .opt("status", filters.status)
                                        .bit("templates_only", filters.templatesOnly)
                                        .opt("trashed", trashed)
                                        .opt("awaiting_approval_days", filters.awaitingApprovalDays)),
        "plans");
}

// Reads the record from under "plan". Create and update ask for the reply object itself, so their
// results cannot simply replace this one.
QCoro::Task<QJsonObject> TreatmentPlanEndpoints::getTreatmentPlan(const QString& planId) const
{
    return fetchNested(ApiRequest::get(planPath(planId)), "plan");
}

QCoro::Task<QJsonObject> TreatmentPlanEndpoints::createTreatmentPlan(const QJsonObject& record) const
{
    return fetchObject(ApiRequest::post(plansPath()).withBody(record));
}

QCoro::Task<QJsonObject> TreatmentPlanEndpoints::updateTreatmentPlan(
    const QString& planId, const QJsonObject& record) const
{
    return fetchObject(ApiRequest::put(planPath(planId)).withBody(record));
}

// The DELETE request carries a JSON body, because that is where the justification travels;
// dropping the body would delete the plan without sending the reason.
QCoro::Task<void> TreatmentPlanEndpoints::deleteTreatmentPlan(const QString& planId, const QString& justification) const
{
    return fetchNothing(ApiRequest::del(planPath(planId)).withBody(QJsonObject { { "justification", justification } }));
}

QCoro::Task<QJsonObject> TreatmentPlanEndpoints::restoreTreatmentPlan(const QString& planId) const
{
    return fetchNested(ApiRequest::post(planPath(planId, u"restore")), "plan");
}

// The body object is sent whether or not a title is given.
QCoro::Task<QJsonObject> TreatmentPlanEndpoints::duplicateTreatmentPlan(
    const QString& planId, const std::optional<QString>& title) const
{
    return fetchNested(
        ApiRequest::post(planPath(planId, u"duplicate")).withBody(JsonBody().opt("title", title).toObject()), "plan");
}

QCoro::Task<QJsonObject> TreatmentPlanEndpoints::approveTreatmentPlan(
    const QString& planId, const QStringList& linkAppointmentIds) const
{
    QJsonObject body;
    // Approval without links sends an empty object instead of an empty list: no ids give {}, while
    // "a1" and "a2" give {"link_appointment_ids": ["a1", "a2"]}. linkAppointmentsToPlan, in
    // contrast, sends its list even when it is empty.
    if (!linkAppointmentIds.isEmpty())
        body.insert(QStringLiteral("link_appointment_ids"), QJsonArray::fromStringList(linkAppointmentIds));
    return fetchNested(ApiRequest::post(planPath(planId, u"approve")).withBody(body), "plan");
}

// Posts to the collection because no plan id exists yet; the budget is named in the body.
QCoro::Task<QJsonObject> TreatmentPlanEndpoints::createTreatmentPlanFromBudget(const QString& budgetId) const
{
    return fetchObject(ApiRequest::post(plansPath(u"from-budget")).withBody(QJsonObject { { "budget_id", budgetId } }));
}

// Sends the payments as one list in a single PUT, with an optional justification, and reads the
// plan back from "plan", so the caller can refresh from the result.
QCoro::Task<QJsonObject> TreatmentPlanEndpoints::syncTreatmentPlanPayments(
    const QString& planId, const JsonList& payments, const std::optional<QString>& justification) const
{
    const JsonBody body = JsonBody().put("payments", toJsonArray(payments)).opt("justification", justification);
    return fetchNested(ApiRequest::put(planPath(planId, u"payments")).withBody(body.toObject()), "plan");
}

// The deliveries go out together in one request, and the reply object is returned whole, not
// unwrapped from "plan".
QCoro::Task<QJsonObject> TreatmentPlanEndpoints::deliverTreatmentPlanItems(
    const QString& planId, const JsonList& deliveries) const
{
    return fetchObject(ApiRequest::post(planPath(planId, u"deliveries"))
                           .withBody(QJsonObject { { "deliveries", toJsonArray(deliveries) } }));
}

QCoro::Task<QJsonObject> TreatmentPlanEndpoints::linkAppointmentsToPlan(
    const QString& planId, const QStringList& appointmentIds) const
{
    return fetchObject(
        ApiRequest::post(planPath(planId, u"link-appointments"))
            .withBody(QJsonObject { { "appointment_ids", QJsonArray::fromStringList(appointmentIds) } }));
}

// The rows sit under "data", and this is the one list in this class that passes Absent::IsEmpty
// for a reply without its key.
QCoro::Task<JsonList> TreatmentPlanEndpoints::getPlanLinkableAppointments(const QString& planId) const
{
    return fetchList(ApiRequest::get(planPath(planId, u"linkable-appointments")), "data", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> TreatmentPlanEndpoints::getTreatmentPlanDashboard(const QString& planId) const
{
    return fetchObject(ApiRequest::get(planPath(planId, u"dashboard")));
}

QCoro::Task<QJsonObject> TreatmentPlanEndpoints::getTreatmentPlanScheduleProposal(const QString& planId) const
{
    return fetchObject(ApiRequest::get(planPath(planId, u"schedule-proposal")));
}

QCoro::Task<QByteArray> TreatmentPlanEndpoints::getTreatmentPlanSchedulePdf(const QString& planId) const
{
    return fetchPdf(ApiRequest::get(planPath(planId, u"schedule-pdf")));
}

// Layout and prices are independent options, and either may be left unset. The schedule PDF above
// takes neither.
QCoro::Task<QByteArray> TreatmentPlanEndpoints::getTreatmentPlanExportPdf(
    const QString& planId, const std::optional<QString>& layout, const std::optional<QString>& prices) const
{
    return fetchPdf(ApiRequest::get(planPath(planId, u"export-pdf"))
                        .withQuery(ApiQuery().opt("prices", prices).opt("layout", layout)));
}

// The value under "layouts" is read as an object, not a list. Reading fetches it in one go, while
// saveTreatmentPlanReportOptions writes the options of one named layout per call.
QCoro::Task<QJsonObject> TreatmentPlanEndpoints::getTreatmentPlanReportOptions() const
{
    return fetchNested(ApiRequest::get(plansPath(u"report-options")), "layouts");
}

QCoro::Task<QJsonObject> TreatmentPlanEndpoints::saveTreatmentPlanReportOptions(
    const QString& layout, const QJsonObject& options) const
{
    return fetchObject(ApiRequest::put(plansPath(u"report-options"))
                           .withBody(QJsonObject { { "layout", layout }, { "options", options } }));
}

// The scope is required and goes in the query; the rows come from "plans", the same key that
// getTreatmentPlans reads.
QCoro::Task<JsonList> TreatmentPlanEndpoints::getTreatmentPlansOverview(const QString& scope) const
{
    return fetchList(ApiRequest::get(plansPath(u"overview")).withQuery(ApiQuery().add("scope", scope)), "plans");
}

// A PATCH with a single field, so the commercial stage can change without sending the rest of the
// plan as updateTreatmentPlan would.
QCoro::Task<void> TreatmentPlanEndpoints::updateTreatmentPlanCommercialStage(
    const QString& planId, const QString& stage) const
{
    return fetchNothing(ApiRequest::patch(planPath(planId, u"commercial-stage"))
                            .withBody(QJsonObject { { "commercial_stage", stage } }));
}

// Takes an end date but no start date, and either filter may be unset; without a patient the
// request is not narrowed to one person.
QCoro::Task<JsonList> TreatmentPlanEndpoints::getPlanFinalStretch(
    const std::optional<QString>& patientId, const std::optional<QDate>& to) const
{
    return fetchList(
        ApiRequest::get(plansPath(u"final-stretch")).withQuery(ApiQuery().opt("patient_id", patientId).date("to", to)),
        "rows");
}

// The patient is a query parameter on a collection route, so no plan id is needed.
QCoro::Task<QJsonObject> TreatmentPlanEndpoints::getPatientOpenQuotes(const QString& patientId) const
{
    return fetchObject(ApiRequest::get(plansPath(u"open-quotes")).withQuery(ApiQuery().add("patient_id", patientId)));
}

// The patient is required, while the procedure may be left unset to ask without naming one.
QCoro::Task<QJsonObject> TreatmentPlanEndpoints::checkTreatmentPlanCoverage(
    const QString& patientId, const std::optional<QString>& procedureId) const
{
    return fetchObject(ApiRequest::get(plansPath(u"coverage"))
                           .withQuery(ApiQuery().add("patient_id", patientId).opt("procedure_id", procedureId)));
}

} // namespace oravela
