/*
 * Turns an expiry value into a badge status by testing day limits from nearest to farthest, each
 * test relying on the earlier ones having returned. The shorter overload only supplies the
 * clinic's today.
 */
#include "features/stock/stock_expiry.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

namespace oravela {

StockStatus stockExpiryStatus(const QJsonValue& expiresAt, QDate today)
{
    const std::optional<QDate> day = parseServiceDate(expiresAt);
    if (!day || !today.isValid())
        return { QStringLiteral("green"), QStringLiteral("OK") };
    // The count is signed: on 5 March, an expiry of 4 March gives -1 and is past, while 5 March
    // gives 0 and still counts as near.
    const qint64 days = today.daysTo(*day);
    if (days < 0)
        return { QStringLiteral("red"), QStringLiteral("Vencido") };
    if (days <= 7)
        return { QStringLiteral("red"), QStringLiteral("Vence em breve") };
    if (days <= 30)
        return { QStringLiteral("yellow"), QStringLiteral("Atenção") };
    return { QStringLiteral("green"), QStringLiteral("OK") };
}

StockStatus stockExpiryStatus(const QJsonValue& expiresAt)
{
    return stockExpiryStatus(expiresAt, readProvider(clinicClockProvider).today());
}

} // namespace oravela
