/*
 * Picks the badge for a certificate by testing absence first, then validity, then nearness of
 * expiry, all against the caller's `now`.
 */
#include "features/fiscal/models/fiscal_certificate_look.h"

namespace oravela {

std::optional<FiscalCertificateLook> fiscalCertificateLook(
    const std::optional<FiscalCertificateInfo>& certificate, const QDateTime& now, FiscalCertificateWording wording)
{
    const QString seal = QStringLiteral("workspace_premium");
    const bool card = wording == FiscalCertificateWording::statusCard;
    if (!certificate) {
        if (!card)
            return std::nullopt;
        return FiscalCertificateLook { QStringLiteral("Sem certificado"), BadgeTone::neutral,
            QStringLiteral("error_outline") };
    }
    // A certificate whose end date is missing also fails isValid and reads as expired. Past this
    // check `validUntil` is known to hold a value.
    if (!certificate->isValid(now)) {
        if (!card)
            return FiscalCertificateLook { QStringLiteral("Expirado"), BadgeTone::danger, seal };
        return FiscalCertificateLook { QStringLiteral("Certificado expirado"), BadgeTone::danger,
            QStringLiteral("error_outline") };
    }
    // The UTC day is shown, so an end at 01:00 UTC on the 10th stays the 10th for a viewer at
    // UTC-3.
    const QString day = certificate->validUntil->toUTC().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (certificate->expiringSoon(now))
        return FiscalCertificateLook { QStringLiteral("Vence em ") + day, BadgeTone::gold, seal };
    return FiscalCertificateLook { QStringLiteral("Válido até ") + day, BadgeTone::success, seal };
}

} // namespace oravela
