#pragma once

#include "core/utils/money_rules.h"

#include <QJsonValue>
#include <QtGlobal>

#include <optional>

namespace oravela {

// Every price figure of the procedures and plans is worked out here, in integer cents, with one rounding
// rule: halves away from zero, applied once to the exact decimal result. Decimals from the service or the
// user (unit costs, quantities, per-minute costs) are held exactly to four places before multiplying, so
// 0,35 × 1,5 is 0,525 and gives 53 cents, never the 52 a binary product would round to.

// A decimal held exactly to four places (12,3456 is 123456): unit costs, quantities, per-minute costs.
struct Decimal4
{
    static constexpr qint64 unitsPerOne = 10000;

    qint64 units = 0;

    static std::optional<Decimal4> fromDouble(double value);
    double value() const { return double(units) / double(unitsPerOne); }
    friend bool operator==(const Decimal4&, const Decimal4&) = default;
};

// A number from the service: a JSON number, or a text holding one with "." as the decimal mark; none for
// null, absent or anything unreadable.
std::optional<double> decimalFromJson(const QJsonValue& value);
// A percentage from the service the same way (6 is 6 %, "7.5" is 7,5 %); 0 when unreadable.
Percent percentParameter(const QJsonValue& value);

// Reais times a quantity, in cents: the line cost of a supply (unit cost × quantity).
qint64 lineCostCents(Decimal4 unitReais, Decimal4 quantity);
// The same from doubles as the service sends them (unreadable or infinite values count as 0).
qint64 lineCostCents(double unitReais, double quantity);

// What a procedure's price leaves once its costs, tax and card fee are taken; the percentages apply to the
// price charged, never to what the costs left over.
struct PriceBreakdownInputs
{
    qint64 priceCents = 0;
    qint64 suppliesCents = 0;
    qint64 professionalFeeCents = 0;
    qint64 durationMinutes = 0;
    // Reais per minute of the clinic's fixed structure.
    Decimal4 structuralCostPerMinute {};
    Percent tax {};
    Percent cardFee {};
    // A card fee worked out elsewhere (a plan's card payments, each at its instalments' rate), taken
    // instead of `cardFee` of the price.
    std::optional<qint64> cardFeeCents {};
};

struct PriceBreakdown
{
    qint64 priceCents = 0;
    qint64 suppliesCents = 0;
    qint64 structuralCents = 0;
    qint64 professionalFeeCents = 0;
    qint64 taxCents = 0;
    qint64 cardFeeCents = 0;
    qint64 netCents = 0;
};

PriceBreakdown priceBreakdown(const PriceBreakdownInputs& inputs);

} // namespace oravela
