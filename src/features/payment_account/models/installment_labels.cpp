#include "features/payment_account/models/installment_labels.h"

#include "core/utils/money_text.h"

namespace oravela {

qint64 installmentShareCents(qint64 totalCents, int count)
{
    if (count < 2)
        return totalCents;
    const qint64 magnitude = totalCents < 0 ? -totalCents : totalCents;
    // Twice the remainder against the divisor decides the half, so no step can overflow.
    const qint64 whole = magnitude / count;
    const qint64 rest = magnitude % count;
    const qint64 rounded = whole + (2 * rest >= count ? 1 : 0);
    return totalCents < 0 ? -rounded : rounded;
}

QString installmentOptionLabel(qint64 totalCents, int count)
{
    if (count < 2)
        return QStringLiteral("À vista (1x)");
    return QString::number(count) + QStringLiteral("x de ") + formatCents(installmentShareCents(totalCents, count));
}

} // namespace oravela
