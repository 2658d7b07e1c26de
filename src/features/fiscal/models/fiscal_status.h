#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The A1 certificate on file, as the service describes it.
struct FiscalCertificateInfo
{
    // The holder's name.
    std::optional<QString> cn;
    // An instant (UTC); a text without a zone is read as UTC, never in the computer's zone.
    std::optional<QDateTime> validUntil;
    bool expired = false;

    static std::optional<FiscalCertificateInfo> maybeFrom(const QJsonValue& value);
    static FiscalCertificateInfo fromJson(const QJsonObject& record);

    // Not flagged expired and valid strictly after `now`.
    bool isValid(const QDateTime& now) const;
    // Valid, and ending within 30 × 24 hours of `now`.
    bool expiringSoon(const QDateTime& now) const;
};

// One entry of a provider's capability list (no screen shows them).
struct FiscalCapability
{
    std::optional<QString> key;
    std::optional<QString> label;
    bool available = false;

    static FiscalCapability fromJson(const QJsonObject& record);
    static QList<FiscalCapability> listFrom(const QJsonValue& value);
};

// Whether the clinic (or one emitter) can issue now, and what is still missing, read from the integration
// map (the clinic's, or the emitter's own record) and the status map. Throws FiscalRecordError for a text
// key holding another kind of value.
struct FiscalStatus
{
    QString provider = QStringLiteral("nacional");
    bool providerConfigured = false;
    bool profileConfigured = false;
    bool empresaProvisioned = false;
    std::optional<QString> empresaId;
    std::optional<QString> ambiente;
    bool dadosObrigatoriosOk = false;
    bool nacionalAdhered = false;
    // The service's own verdict; when set nothing else is looked at.
    bool readyToEmitFlag = false;
    std::optional<QString> message;
    std::optional<QString> providerApiUrl;
    std::optional<FiscalCertificateInfo> certificate;
    QStringList missingRequirements;

    static FiscalStatus from(const std::optional<QJsonObject>& integration, const QJsonObject& status);

    bool readyToEmit(const QDateTime& now) const;
    // The national issuer's restricted production: invoices issued now have no fiscal value.
    bool inTestEnvironment() const;
};

} // namespace oravela
