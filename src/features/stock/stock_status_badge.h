#pragma once

#include "core/widgets/data/status_badge.h"

namespace oravela {

// A stock status (a quantity or expiry tag, "Solicitado", "Exclusão pendente", …) as a status badge. The
// tone comes from the kit's colour-name table, which compares names exactly: "Yellow" is not yellow.
class StockStatusBadge : public StatusBadge
{
    Q_OBJECT

public:
    StockStatusBadge(const QString& label, const QString& colorName, QWidget* parent = nullptr);
};

} // namespace oravela
