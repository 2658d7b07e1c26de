#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Filters of the treatment-plan list.
struct TreatmentPlanFilters
{
    std::optional<QString> patientId {};
    std::optional<QString> status {};
    // Absent: plans and templates; true: templates only; false: no templates.
    std::optional<bool> templatesOnly {};
    bool trashedOnly = false;
    std::optional<qint64> awaitingApprovalDays {};
};

// Treatment plan calls.
class TreatmentPlanApi final
{
public:
    explicit TreatmentPlanApi(HttpClient& http);

    QCoro::Task<JsonList> getTreatmentPlans(const TreatmentPlanFilters& filters = {}) const;
    QCoro::Task<QJsonObject> getTreatmentPlan(const QString& planId) const;
    QCoro::Task<QJsonObject> createTreatmentPlan(const QJsonObject& record) const;
    QCoro::Task<QJsonObject> updateTreatmentPlan(const QString& planId, const QJsonObject& record) const;
    // Moves the plan to the trash; the justification travels as the JSON body of the DELETE.
    QCoro::Task<void> deleteTreatmentPlan(const QString& planId, const QString& justification) const;
    QCoro::Task<QJsonObject> restoreTreatmentPlan(const QString& planId) const;
    QCoro::Task<QJsonObject> duplicateTreatmentPlan(
        const QString& planId, const std::optional<QString>& title = {}) const;
    QCoro::Task<QJsonObject> approveTreatmentPlan(const QString& planId, const QStringList& linkAppointmentIds) const;
    QCoro::Task<QJsonObject> createTreatmentPlanFromBudget(const QString& budgetId) const;
    // Replaces the plan's payment schedule.
    QCoro::Task<QJsonObject> syncTreatmentPlanPayments(
        const QString& planId, const JsonList& payments, const std::optional<QString>& justification = {}) const;
    QCoro::Task<QJsonObject> deliverTreatmentPlanItems(const QString& planId, const JsonList& deliveries) const;
    QCoro::Task<QJsonObject> linkAppointmentsToPlan(const QString& planId, const QStringList& appointmentIds) const;
    QCoro::Task<JsonList> getPlanLinkableAppointments(const QString& planId) const;
    QCoro::Task<QJsonObject> getTreatmentPlanDashboard(const QString& planId) const;
    QCoro::Task<QJsonObject> getTreatmentPlanScheduleProposal(const QString& planId) const;
    QCoro::Task<QByteArray> getTreatmentPlanSchedulePdf(const QString& planId) const;
    // `layout` "internal" asks for the clinic's internal layout.
    QCoro::Task<QByteArray> getTreatmentPlanExportPdf(const QString& planId, const std::optional<QString>& layout = {},
        const std::optional<QString>& prices = {}) const;
    // The saved report options keyed by layout.
    QCoro::Task<QJsonObject> getTreatmentPlanReportOptions() const;
    QCoro::Task<QJsonObject> saveTreatmentPlanReportOptions(const QString& layout, const QJsonObject& options) const;
    QCoro::Task<JsonList> getTreatmentPlansOverview(const QString& scope) const;
    QCoro::Task<void> updateTreatmentPlanCommercialStage(const QString& planId, const QString& stage) const;
    // Plans whose last sessions fall before `to`.
    QCoro::Task<JsonList> getPlanFinalStretch(
        const std::optional<QString>& patientId = {}, const std::optional<QDate>& to = {}) const;
    QCoro::Task<QJsonObject> getPatientOpenQuotes(const QString& patientId) const;
    // Approved plans of the patient that cover the procedure.
    QCoro::Task<QJsonObject> checkTreatmentPlanCoverage(
        const QString& patientId, const std::optional<QString>& procedureId) const;

private:
    ApiCaller m_api;
};

extern const Provider<TreatmentPlanApi> treatmentPlanApiProvider;

} // namespace oravela
