#pragma once

#include "core/widgets/data/status_badge.h"

namespace oravela {

// A stock status (a quantity or expiry tag, "Solicitado", "Exclusão pendente", …) as a status badge: the
// colour name picks the tone ("red" danger; "orange", "yellow", "gold" gold; "green" success; "blue" info;
// anything else, letter case included, neutral).
class StockStatusBadge : public StatusBadge
{
    Q_OBJECT

public:
    StockStatusBadge(const QString& label, const QString& colorName, QWidget* parent = nullptr);
};

} // namespace oravela
