/*
 * Turns a certificate into a badge by asking for its look at the clinic clock's current instant,
 * so the badge does not follow the time after it is made.
 */
#include "features/fiscal/widgets/fiscal_certificate_badge.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/icon_registry.h"

namespace oravela {

AppBadge* makeFiscalCertificateBadge(
    const std::optional<FiscalCertificateInfo>& certificate, FiscalCertificateWording wording, QWidget* parent)
{
    const QDateTime now = readProvider(clinicClockProvider).currentInstant();
    const std::optional<FiscalCertificateLook> look = fiscalCertificateLook(certificate, now, wording);
    // Callers must check for null before they place the badge in a layout.
    if (!look)
        return nullptr;
    auto* badge = new AppBadge(look->text, look->tone, themedIcon(look->icon, badgeColors(look->tone).text), parent);
    badge->setObjectName(QStringLiteral("fiscalCertificateBadge"));
    return badge;
}

} // namespace oravela
