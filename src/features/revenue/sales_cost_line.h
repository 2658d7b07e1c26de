#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

struct SalesCostLine
{
    QString text;
    // A negative margin or no sale value.
    bool danger = false;
};
// "<label> R$ … · margem 70%" (or " · sem valor de venda") from the item's `cost_cents` against its
// `total_cents`; none without a cost.
std::optional<SalesCostLine> salesCostLine(const QJsonObject& item, const QString& label);

} // namespace oravela
