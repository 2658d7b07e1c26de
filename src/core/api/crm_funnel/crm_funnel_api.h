#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Who a new card of a custom funnel holds and where it goes; each id goes only when given.
struct CrmFunnelCardTarget
{
    std::optional<QString> leadId = std::nullopt;
    std::optional<QString> patientId = std::nullopt;
    std::optional<QString> stageId = std::nullopt;
};

// The boards of the CRM: the stages of the lead pipeline (with restoring the default ones), the custom
// funnels of leads or patients, and the patient funnel.
//
// The custom-funnel changes answer the pending request itself: their callers await it only to learn
// whether it went through and read nothing from it.
class CrmFunnelApi final
{
public:
    explicit CrmFunnelApi(HttpClient& http);

    QCoro::Task<JsonList> getCrmStages(bool withoutLeads = false) const;
    QCoro::Task<QJsonObject> createCrmStage(const QJsonObject& stage) const;
    QCoro::Task<QJsonObject> updateCrmStage(const QString& stageId, const QJsonObject& stage) const;
    QCoro::Task<void> deleteCrmStage(const QString& stageId) const;
    QCoro::Task<QJsonObject> previewRestoreCrmStagesDefault() const;
    // `orphanStageName`: the default stage that takes the leads of stages that go away.
    QCoro::Task<JsonList> restoreCrmStagesDefault(const std::optional<QString>& orphanStageName) const;

    QCoro::Task<JsonList> getCrmFunnels(const QString& kind) const;
    QCoro::Task<QJsonObject> createCrmFunnel(const QString& kind, const QString& name) const;
    QCoro::Task<ApiResponse> updateCrmFunnel(const QString& funnelId, const QJsonObject& funnel) const;
    QCoro::Task<ApiResponse> deleteCrmFunnel(const QString& funnelId) const;
    // The stages, each with its cards.
    QCoro::Task<JsonList> getCrmFunnelBoard(const QString& funnelId) const;
    // The funnels holding that lead or patient, with stage and card.
    QCoro::Task<JsonList> getCrmFunnelMemberships(
        const std::optional<QString>& leadId, const std::optional<QString>& patientId) const;
    QCoro::Task<ApiResponse> createCrmFunnelStage(const QString& funnelId, const QString& name) const;
    QCoro::Task<ApiResponse> addCrmFunnelCard(const QString& funnelId, const CrmFunnelCardTarget& target) const;
    QCoro::Task<ApiResponse> updateCrmFunnelStage(const QString& stageId, const QJsonObject& stage) const;
    QCoro::Task<ApiResponse> deleteCrmFunnelStage(const QString& stageId) const;
    QCoro::Task<ApiResponse> moveCrmFunnelCard(const QString& cardId, const QString& stageId) const;
    QCoro::Task<ApiResponse> updateCrmFunnelCard(const QString& cardId, const QJsonObject& card) const;
    QCoro::Task<ApiResponse> deleteCrmFunnelCard(const QString& cardId) const;

    QCoro::Task<JsonList> getPatientFunnelBoard() const;
    QCoro::Task<QJsonObject> createPatientFunnelStage(const QString& name) const;
    QCoro::Task<QJsonObject> updatePatientFunnelStage(const QString& stageId, const QJsonObject& stage) const;
    QCoro::Task<void> deletePatientFunnelStage(const QString& stageId) const;
    QCoro::Task<QJsonObject> createPatientFunnelCard(
        const std::optional<QString>& notes, const QString& patientId, const QString& stageId) const;
    QCoro::Task<QJsonObject> movePatientFunnelCard(const QString& cardId, const QString& stageId) const;
    QCoro::Task<void> resolvePatientFunnelCard(const QString& cardId) const;

private:
    ApiCaller m_api;
};

extern const Provider<CrmFunnelApi> crmFunnelApiProvider;

} // namespace oravela
