#pragma once

#include <QString>

#include <optional>

namespace oravela {

// The value range of the leads page: two optional bounds in reais, typed in the Brazilian way.
struct CrmValueRange
{
    std::optional<double> min;
    std::optional<double> max;

    bool isSet() const { return min.has_value() || max.has_value(); }
    bool operator==(const CrmValueRange&) const = default;
};

// What a bound field holds: a number, nothing (blank) or a text that is no amount.
struct CrmRangeBound
{
    std::optional<double> value;
    bool valid = true;
};

// Reads a typed bound. With a comma the dots group thousands ("1.500,50" is 1500.5); without one, dots in
// groups of three are thousands too ("1.500" is 1500, never 1.5) and a single other dot is the decimal
// point ("1500.5"). Anything else is no amount.
CrmRangeBound readCrmRangeBound(const QString& text);
// The text a bound field starts with: two decimals after a comma, no thousands separators ("1500,00").
QString crmRangeFieldText(std::optional<double> value);
// The chip's label: "Faixa de valor", "A partir de R$ …", "Até R$ …" or "R$ … – R$ …".
QString crmRangeLabel(const CrmValueRange& range);

} // namespace oravela
