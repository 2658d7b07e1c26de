#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Where getPermissionsCatalog notes the order of the catalogue's keys: {"keys": [...], "members": {key: {...}}}.
inline const QString permissionsCatalogKeyOrder = QStringLiteral("$key_order");

// The editable fields of an access profile.
struct AccessProfileFields
{
    QString name {};
    QStringList permissions {}; // "module.action" keys
    QJsonObject permissionsMeta {};
    bool allUnits = false;
    std::optional<QJsonObject> dashboardLayout {}; // sent only when set
};

// Filters of the audit log; page 1 of 20 entries by default.
struct AuditLogFilters
{
    std::optional<QDate> from {};
    std::optional<QDate> to {};
    qint64 page = 1;
    qint64 perPage = 20;
    std::optional<QString> search {}; // sent only when not empty
    std::optional<qint64> userId {};
    bool warningOnly = false;
};

// Who may do what in a clinic, and the records kept about it (profiles, requests, schedules, computers,
// history). Mind the id types: people are integers, everything else travels as text.
class AccessProfileApi final
{
public:
    explicit AccessProfileApi(HttpClient& http);

    QCoro::Task<JsonList> getAccessProfiles() const;
    QCoro::Task<QJsonObject> createAccessProfile(const AccessProfileFields& fields) const;
    // `applyToCustomized` also changes members whose permissions were adjusted by hand; `clearLayout` sends
    // "dashboard_layout" as null. The answer lists "applied_members" and "customized_members".
    QCoro::Task<QJsonObject> updateAccessProfile(const QString& profileId, const AccessProfileFields& fields,
        bool applyToCustomized = false, bool clearLayout = false) const;
    QCoro::Task<void> deleteAccessProfile(const QString& profileId) const;
    // The catalogue, with the order in which the service wrote the keys of its maps (the dashboard cards, the
    // flat groups and their keys) under permissionsCatalogKeyOrder (see jsonMemberOrder).
    QCoro::Task<QJsonObject> getPermissionsCatalog() const;

    QCoro::Task<JsonList> getIncomingAccessRequests() const;
    QCoro::Task<JsonList> getAccessApprovers() const;
    // `level` ("ver", "escrever", "completo") and `duration` ("hour", "day", "lifetime") keys; the message
    // is sent only when not empty.
    QCoro::Task<void> requestAccess(const QString& moduleKey, qint64 approverId, const QString& level,
        const QString& duration, const QString& message) const;
    // A denial sends the decision alone; level and duration go only with an approval.
    QCoro::Task<void> decideAccessRequest(const QString& requestId, bool approve,
        const std::optional<QString>& level = std::nullopt,
        const std::optional<QString>& duration = std::nullopt) const;

    // Succeeds when the current user may work now; a 403 failure means still restricted.
    QCoro::Task<void> checkAccessRestriction() const;
    // {exempt, restriction: {schedule, devices_only} or null}.
    QCoro::Task<QJsonObject> getMemberAccessRestriction(qint64 memberId) const;
    // A schedule of nullopt is sent as null (no schedule).
    QCoro::Task<QJsonObject> updateMemberAccessRestriction(
        qint64 memberId, const std::optional<QJsonObject>& schedule, bool devicesOnly) const;
    // {devices, current_authorized}.
    QCoro::Task<QJsonObject> getAccessDevices() const;
    // Authorises the computer whose device key travels in the request headers.
    QCoro::Task<void> authorizeCurrentDevice(const QString& name) const;
    QCoro::Task<void> revokeAccessDevice(const QString& deviceId) const;

    // Exactly {events, meta} plus "stats" when the service sent one.
    QCoro::Task<QJsonObject> getAccessHistory(qint64 days, qint64 page,
        const std::optional<QString>& eventType = std::nullopt,
        const std::optional<qint64>& userId = std::nullopt) const;
    // {logs, meta: {current_page, last_page}}.
    QCoro::Task<QJsonObject> getAuditLogs(const AuditLogFilters& filters = {}) const;
    QCoro::Task<QJsonObject> getMemberAuditDashboard(qint64 memberId, const std::optional<QDate>& from = std::nullopt,
        const std::optional<QDate>& to = std::nullopt) const;

private:
    ApiCaller m_api;
};

extern const Provider<AccessProfileApi> accessProfileApiProvider;

} // namespace oravela
