/*
 * Words the hint about a patient's open quotes, and gives none when the reply is absent or its
 * total is missing or below one.
 */
#include "features/medical_records/models/open_quotes.h"

#include "core/json/json_read.h"
#include "core/utils/money_text.h"

namespace oravela {

std::optional<QString> openQuotesText(const std::optional<QJsonObject>& reply)
{
    const qint64 total = reply ? jsonWholePart(reply->value(u"total")).value_or(0) : 0;
    if (total < 1)
        return std::nullopt;
    QString text = QString::number(total) + (total == 1 ? QStringLiteral(" orçamento") : QStringLiteral(" orçamentos"))
        + QStringLiteral(" em aberto");
    // A total of at least one can come only from a present reply, so reading it here needs no
    // further check.
    const std::optional<qint64> cents = jsonWholePart(reply->value(u"total_value_cents"));
    if (cents && *cents > 0)
        text += QStringLiteral(" · ") + moneyFromCents(*cents);
    return text;
}

} // namespace oravela
