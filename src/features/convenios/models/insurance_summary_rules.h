#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The glossed share of what the insurer answered, in tenths of a percent rounded half away from zero:
// glossed / (paid + glossed). None when either amount is absent or both are 0.
std::optional<qint64> insuranceGlossRateTenths(const QJsonObject& row);
// "12,3%"; "—" without a rate.
QString insuranceGlossRateText(std::optional<qint64> tenths);

} // namespace oravela
