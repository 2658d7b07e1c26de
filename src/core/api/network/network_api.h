#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The partner-clinic network, the referral programme, device imports and the concierge flows of a
// procedure.
class NetworkApi final
{
public:
    explicit NetworkApi(HttpClient& http);

    // Partner network. Boxes: "available" (near `city`), "sent", "accepted".
    QCoro::Task<JsonList> listSorvenaRequests(const QString& box, const std::optional<QString>& city = {}) const;
    QCoro::Task<QJsonObject> getSorvenaMeta() const;
    QCoro::Task<QJsonObject> createSorvenaRequest(const QJsonObject& record) const;
    // action: "accept", "complete" or "cancel".
    QCoro::Task<QJsonObject> sorvenaAction(const QString& requestId, const QString& action) const;
    QCoro::Task<QJsonObject> rateSorvenaRequest(
        const QString& requestId, int rating, const std::optional<QString>& review) const;
    // The address to open; a missing address fails the call.
    QCoro::Task<QString> getSorvenaAttachmentUrl(const QString& requestId, const QString& attachmentId) const;

    // Referral programme.
    QCoro::Task<QJsonObject> getReferral() const;

    // Device imports not yet matched to a patient.
    QCoro::Task<JsonList> getDeviceImports() const;
    QCoro::Task<QJsonObject> uploadExamFile(const QByteArray& bytes, const QString& fileName) const;
    QCoro::Task<void> linkDeviceImport(const QString& importId, const QString& patientId) const;
    QCoro::Task<void> discardDeviceImport(const QString& importId) const;

    QCoro::Task<JsonList> getProcedureConciergeResolved(const QString& procedureId) const;

private:
    ApiCaller m_api;
};

extern const Provider<NetworkApi> networkApiProvider;

} // namespace oravela
