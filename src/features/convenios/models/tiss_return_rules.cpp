/*
 * Turns the amounts typed for a batch's guides into error messages, the guides of the return body
 * and their totals. The typed text is parsed again at each call, so the results follow the field
 * without a stored copy. The list and the totals skip excluded entries and do not run paidError(),
 * which is a separate check for the caller.
 */
#include "features/convenios/models/tiss_return_rules.h"

#include "core/utils/app_masks.h"
#include "features/convenios/models/tiss_vocabulary.h"

namespace oravela {

qint64 TissGuideReturn::charged() const { return tissCents(guide, u"total_cents").value_or(0); }

std::optional<qint64> TissGuideReturn::paidCents() const
{
    if (paid.trimmed().isEmpty())
        return std::nullopt;
    return AppMasks::parseCurrencyCents(paid);
}

// Strictly below the charge: with 10000 charged, 8000 is glossed, while 10000 is not, nor is a
// blank field, which stands in as the charge itself.
bool TissGuideReturn::glossed() const { return paidCents().value_or(charged()) < charged(); }

std::optional<QString> TissGuideReturn::paidError() const
{
    const std::optional<qint64> cents = paidCents();
    if (!cents)
        return QStringLiteral("Informe quanto foi pago");
    if (*cents > charged())
        return QStringLiteral("Passa do valor cobrado");
    return std::nullopt;
}

QString tissReturnGuideTitle(const QJsonObject& guide)
{
    return joinTissParts({ tissGuideNumberLabel(guide), readText(guide, u"patient_name"),
        tissDate(guide.value(u"executed_on")), readText(guide, u"tuss_code") });
}

JsonList tissReturnGuides(const QList<TissGuideReturn>& returns)
{
    JsonList guides;
    for (const TissGuideReturn& entry : returns) {
        if (!entry.included)
            continue;
        QJsonObject sent { { "id", jsonIdAsString(entry.guide.value(u"id")).value_or(QString()) },
            { "paid_cents", entry.paidCents().value_or(0) } };
        // A glossed guide without a chosen reason still carries the key, as null; one that is not
        // glossed has no such key.
        if (entry.glossed())
            sent.insert("gloss_code", entry.glossCode ? QJsonValue(*entry.glossCode) : QJsonValue(QJsonValue::Null));
        guides.append(sent);
    }
    return guides;
}

TissReturnTotals tissReturnTotals(const QList<TissGuideReturn>& returns)
{
    TissReturnTotals totals;
    for (const TissGuideReturn& entry : returns) {
        if (!entry.included)
            continue;
        totals.charged += entry.charged();
        totals.paid += entry.paidCents().value_or(0);
    }
    return totals;
}

bool tissGuideReturned(const QJsonObject& guide)
{
    // Both tests are needed: Qt gives Undefined for a missing key, and isNull() is false for that.
    return guide.contains(u"paid_cents") && !guide.value(u"paid_cents").isNull();
}

} // namespace oravela
