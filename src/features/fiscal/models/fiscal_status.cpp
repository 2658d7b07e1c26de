/*
 * Merges the integration record and the status answer into one FiscalStatus, and judges from it
 * whether invoices can be issued. Depending on the field, the integration is preferred, either
 * source is enough, or a single one is read, so a new field needs that choice made for it. The
 * certificate is measured against the `now` handed in, which lets one moment serve a whole set of
 * checks.
 */
#include "features/fiscal/models/fiscal_status.h"

#include "core/time/service_instant.h"
#include "features/fiscal/models/fiscal_json.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QTime>

namespace oravela {

namespace {

std::optional<QDateTime> fiscalCertificateDate(const QJsonValue& value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    // A day without its time is the start of that day; read as an instant it would be no date, so "expired".
    const QDate day = QDate::fromString(value.toString().trimmed(), Qt::ISODate);
    // QDate also reads the leading day of a longer timestamp, so the length test is what keeps
    // "2030-05-10T18:00:00Z" from losing its time. "2030-05-10" becomes midnight UTC of that day.
    if (value.toString().trimmed().size() == 10 && day.isValid())
        return QDateTime(day, QTime(0, 0), Qt::UTC);
    return parseServiceInstant(value);
}

std::optional<QString> fiscalFirstText(const QJsonObject& first, const QJsonObject& second, QStringView key)
{
    // An empty text in the first record still counts as its answer; only null or a missing key
    // moves on to the second. The second is not looked at otherwise, so a wrong kind of value
    // there goes unnoticed.
    const std::optional<QString> own = fiscalTextOrNull(first, key);
    return own ? own : fiscalTextOrNull(second, key);
}

// An integration that carries the key as false, or even as null, gives false although the status
// may say true.
bool fiscalProviderConfigured(const QJsonObject& integration, const QJsonObject& status)
{
    // The integration decides by the key's presence alone.
    if (integration.contains(u"provider_configured"))
        return fiscalIsTrue(integration, u"provider_configured");
    return fiscalIsTrue(status, u"configured") || fiscalIsTrue(status, u"provider_configured");
}

} // namespace

std::optional<FiscalCertificateInfo> FiscalCertificateInfo::maybeFrom(const QJsonValue& value)
{
    // No object means no certificate at all. An empty object does give one, without an end date,
    // which then counts as invalid and not as absent.
    if (!value.isObject())
        return std::nullopt;
    return fromJson(value.toObject());
}

FiscalCertificateInfo FiscalCertificateInfo::fromJson(const QJsonObject& record)
{
    FiscalCertificateInfo info;
    info.cn = fiscalTextOrNull(record, u"cn");
    info.validUntil = fiscalCertificateDate(record.value(u"valid_until"));
    info.expired = fiscalIsTrue(record, u"expired");
    return info;
}

// The service's `expired` flag outweighs a date still ahead. The comparison is strict, so the
// certificate is already invalid at the very instant it ends.
bool FiscalCertificateInfo::isValid(const QDateTime& now) const { return !expired && validUntil && *validUntil > now; }

bool FiscalCertificateInfo::expiringSoon(const QDateTime& now) const
{
    // isValid comes first because it guarantees that `validUntil` can be dereferenced. The limit
    // is inclusive: at 00:00 on 1 March, an end at 00:00 on 31 March is exactly 30 days off and
    // counts as soon.
    return isValid(now) && *validUntil <= now.addSecs(30 * 24 * 3600);
}

FiscalCapability FiscalCapability::fromJson(const QJsonObject& record)
{
    FiscalCapability capability;
    capability.key = fiscalTextOrNull(record, u"key");
    capability.label = fiscalTextOrNull(record, u"label");
    // The key doubles as the label; with neither present both stay empty.
    if (!capability.label)
        capability.label = capability.key;
    capability.available = fiscalIsTrue(record, u"available");
    return capability;
}

QList<FiscalCapability> FiscalCapability::listFrom(const QJsonValue& value)
{
    QList<FiscalCapability> capabilities;
    for (const QJsonValue& item : value.toArray()) {
        // Items that are not objects are skipped, but an object with a wrong kind of key or label
        // still throws and ends the whole list.
        if (item.isObject())
            capabilities.append(fromJson(item.toObject()));
    }
    return capabilities;
}

FiscalStatus FiscalStatus::from(const std::optional<QJsonObject>& integrationMap, const QJsonObject& status)
{
    // Without an integration, its lookups find nothing: the shared fields come from the status
    // alone, and the flags read only from the integration stay false.
    const QJsonObject integration = integrationMap.value_or(QJsonObject());
    FiscalStatus read;
    read.provider = fiscalFirstText(integration, status, u"provider").value_or(QStringLiteral("nacional"));
    read.providerConfigured = fiscalProviderConfigured(integration, status);
    read.profileConfigured
        = fiscalIsTrue(integration, u"profile_configured") || fiscalIsTrue(status, u"profile_configured");
    // The status reports this under another key, `empresa_id_configured`.
    read.empresaProvisioned
        = fiscalIsTrue(integration, u"empresa_provisioned") || fiscalIsTrue(status, u"empresa_id_configured");
    read.empresaId = fiscalFirstText(integration, status, u"empresa_id");
    read.ambiente = fiscalFirstText(integration, status, u"ambiente");
    read.dadosObrigatoriosOk = fiscalIsTrue(integration, u"dados_obrigatorios_ok");
    read.nacionalAdhered = fiscalIsTrue(integration, u"nacional_adhered");
    read.readyToEmitFlag = fiscalIsTrue(integration, u"ready_to_emit");
    // The order is reversed here: the status's message comes before the integration's.
    read.message = fiscalFirstText(status, integration, u"message");
    read.providerApiUrl = fiscalTextOrNull(status, u"provider_api_url");
    read.certificate = FiscalCertificateInfo::maybeFrom(integration.value(u"certificate"));
    const QJsonValue missing = integration.value(u"missing_requirements");
    // Only a missing or null list falls back to the status. An empty list from the integration is
    // an answer, and means nothing is missing.
    read.missingRequirements
        = fiscalTextList(missing.isUndefined() || missing.isNull() ? status.value(u"missing_requirements") : missing);
    return read;
}

bool FiscalStatus::readyToEmit(const QDateTime& now) const
{
    // The integration's own verdict settles it, and the conditions below are weighed only when
    // that flag is not set.
    if (readyToEmitFlag)
        return true;
    const bool certificateValid = certificate && certificate->isValid(now);
    // The national issuer depends on adhesion, the others on a provisioned company and complete
    // mandatory data; both need a valid certificate.
    if (provider == u"nacional")
        return providerConfigured && profileConfigured && nacionalAdhered && certificateValid;
    return providerConfigured && profileConfigured && empresaProvisioned && dadosObrigatoriosOk && certificateValid;
}

// With no `ambiente` known this is false, while any text other than exactly "producao" counts as
// testing.
bool FiscalStatus::inTestEnvironment() const { return provider == u"nacional" && ambiente && *ambiente != u"producao"; }

} // namespace oravela
