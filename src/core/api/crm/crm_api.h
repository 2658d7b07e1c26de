#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Filters of the lead list; texts go only when not empty, the values when given.
struct CrmLeadFilter
{
    std::optional<QString> stageId = std::nullopt;
    std::optional<QString> status = std::nullopt;
    std::optional<QString> assignedUserId = std::nullopt;
    std::optional<QString> source = std::nullopt;
    std::optional<double> minValue = std::nullopt;
    std::optional<double> maxValue = std::nullopt;
    std::optional<QString> sort = std::nullopt;
    QStringList tags = {};
};

// Filters of the CSV export: here a given text goes even when empty.
struct CrmLeadExportFilter
{
    std::optional<QString> q = std::nullopt;
    std::optional<QString> stageId = std::nullopt;
    std::optional<QString> status = std::nullopt;
    std::optional<QString> assignedUserId = std::nullopt;
    std::optional<QString> source = std::nullopt;
    QStringList tags = {};
    QStringList columns = {};
};

// What a bulk action changes besides its kind. The assignee (a member id, an integer for the service) goes
// only with `includeAssignedUserId`, so that a null assignee (unassigning) can be sent.
struct CrmBulkChange
{
    std::optional<QString> status = std::nullopt;
    std::optional<QString> stageId = std::nullopt;
    std::optional<QString> tagId = std::nullopt;
    std::optional<qint64> assignedUserId = std::nullopt;
    bool includeAssignedUserId = false;
};

// Filters of the CRM dashboard, each sent when not empty.
struct CrmDashboardFilter
{
    std::optional<QString> period = std::nullopt;
    std::optional<QString> assignedUserId = std::nullopt;
    std::optional<QString> source = std::nullopt;
};

// The CRM leads: list, form, status and stage moves, conversion into a patient, bulk actions and bulk
// WhatsApp sending, export, sources, interactions (of leads and of patients), tags and the dashboard.
class CrmApi final
{
public:
    explicit CrmApi(HttpClient& http);

    QCoro::Task<JsonList> getCrmLeads(const std::optional<QString>& q, const CrmLeadFilter& filter = {}) const;
    // The same leads in sight (see JsonRecords).
    QCoro::Task<JsonRecords> getCrmLeadsInSight(const std::optional<QString>& q, const CrmLeadFilter& filter) const;
    QCoro::Task<QJsonObject> getCrmLead(const QString& leadId) const;
    // The new lead stands under "lead".
    QCoro::Task<QJsonObject> createCrmLead(const QJsonObject& lead) const;
    QCoro::Task<QJsonObject> updateCrmLead(const QString& leadId, const QJsonObject& lead) const;
    QCoro::Task<void> deleteCrmLead(const QString& leadId) const;
    QCoro::Task<QJsonObject> setCrmLeadStatus(
        const QString& leadId, const QString& status, const std::optional<QString>& lostReason) const;
    QCoro::Task<QJsonObject> moveCrmLead(const QString& leadId, qint64 position, const QString& stageId) const;
    // `cpf` goes trimmed, and only when something is left.
    QCoro::Task<QJsonObject> convertCrmLeadToPatient(
        const QString& leadId, const std::optional<QString>& birthDate, const QString& cpf) const;
    QCoro::Task<QJsonObject> openLeadWhatsAppConversation(const QString& leadId) const;
    QCoro::Task<QJsonObject> bulkCrmLeadsAction(const QStringList& leadIds, const QString& action,
        const std::optional<QString>& lostReason, const CrmBulkChange& change = {}) const;
    // With a tag the sending is addressed by the tag and the ids are left out.
    QCoro::Task<QJsonObject> bulkWhatsAppDispatchCrmLeads(
        const QStringList& leadIds, const QString& message, const std::optional<QString>& tagId) const;
    // The CSV bytes; a failure passes through unchanged.
    QCoro::Task<QByteArray> exportCrmLeads(const CrmLeadExportFilter& filter = {}) const;
    QCoro::Task<QStringList> getCrmLeadSources() const;

    QCoro::Task<JsonList> getCrmLeadInteractions(const QString& leadId) const;
    QCoro::Task<QJsonObject> createCrmLeadInteraction(const QString& leadId, const QJsonObject& interaction) const;
    QCoro::Task<void> attachCrmTag(const QString& leadId, const QString& tagId) const;
    QCoro::Task<void> detachCrmTag(const QString& leadId, const QString& tagId) const;

    QCoro::Task<JsonList> getCrmPatientInteractions(const QString& patientId) const;
    QCoro::Task<void> createCrmPatientCall(const QString& patientId, const QJsonObject& interaction) const;

    QCoro::Task<JsonList> getCrmTags() const;
    QCoro::Task<QJsonObject> createCrmTag(const QString& name, const QString& color) const;
    QCoro::Task<QJsonObject> updateCrmTag(const QString& tagId, const QString& name, const QString& color) const;
    QCoro::Task<void> deleteCrmTag(const QString& tagId) const;

    // The loss dialog reads "loss_reason_options" from it.
    QCoro::Task<QJsonObject> getCrmDashboard(const CrmDashboardFilter& filter = {}) const;
    QCoro::Task<void> updateCrmLossReasons(const QStringList& reasons) const;

private:
    ApiCaller m_api;
};

extern const Provider<CrmApi> crmApiProvider;

} // namespace oravela
