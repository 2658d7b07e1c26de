/*
 * Turns an access key's JSON into its row text and tells whether it was revoked; both times go
 * through when(), so they share one format.
 */
#include "features/api_settings/models/api_key_display.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

namespace oravela::ApiKeyDisplay {

namespace {

QString when(const QJsonValue& value, const ClinicClock& clock)
{
    const std::optional<QDateTime> time = serviceClinicTime(value, clock);
    return time ? time->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString::fromUtf8("—");
}

} // namespace

bool isRevoked(const QJsonObject& key)
{
    const QJsonValue revoked = key.value(u"revoked_at");
    // Only a non-empty string counts: absent and null are ruled out first, and toString() gives an
    // empty string for a number or a boolean.
    return !revoked.isUndefined() && !revoked.isNull() && !revoked.toString().isEmpty();
}

QString subtitle(const QJsonObject& key, const ClinicClock& clock)
{
    return key.value(u"key_prefix").toString() + QString::fromUtf8("••• · criada em ")
        + when(key.value(u"created_at"), clock) + QString::fromUtf8(" · usada pela última vez em ")
        + when(key.value(u"last_used_at"), clock);
}

} // namespace oravela::ApiKeyDisplay
