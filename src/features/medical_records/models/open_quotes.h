#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The hint's text for the open-quotes answer ("2 orçamentos em aberto · R$ 1.500,00"); none when no budget
// is open.
std::optional<QString> openQuotesText(const std::optional<QJsonObject>& reply);

} // namespace oravela
