#pragma once

#include "core/utils/money_rules.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The discount of a new revenue, as typed: an amount in reais ("value") or a percentage ("percentage"), read
// with the program's one money reader and its one percentage reader ("12,5" and "12.5" are both 12,5 %).
struct RevenueDiscount
{
    QString mode = QStringLiteral("value");
    QString text;

    bool isPercentage() const { return mode == u"percentage"; }
    // The percentage typed; none for a blank, unreadable or negative text and in value mode.
    std::optional<Percent> percent() const;
    // The amount typed, in cents (value mode; 0 in percentage mode or when it does not read).
    qint64 amountCents() const;
    // Whether a discount above zero was typed.
    bool isSet() const;
    // What it takes off `baseCents`, never more than the base (a percentage past 100 takes it all).
    qint64 cents(qint64 baseCents) const;
    // The discount keys of a budget, restated so that the total less the discount is the final value: an
    // amount past the base is sent as the base, a percentage past 100 as 100.
    void writeBudgetKeys(QJsonObject& body, qint64 baseCents) const;
    // "12,5%" or the money text of the amount, as the review shows it.
    QString reviewText() const;
};

// The money setter of every money field of the wizards: the empty text under 1 cent, else the money text.
QString revenueMoneyText(qint64 cents);

// A percentage held in hundredths (1250 is 12,5 %) written with a comma and at least one decimal, as short as
// it reads back: "10,0", "12,5", "33,33".
QString revenuePercentText(qint64 hundredths);

// The discount of `baseCents` down to `finalCents` in hundredths of a percent, rounded half away from zero
// (0 when the base is below 1 cent or the final value is not below it).
qint64 discountHundredths(qint64 baseCents, qint64 finalCents);

// The discount text that restates "from `baseCents` down to `finalCents`" in `mode`: the percentage text, or
// the money text of the difference; empty when there is no discount.
QString discountTextFor(const QString& mode, qint64 baseCents, qint64 finalCents);

} // namespace oravela
