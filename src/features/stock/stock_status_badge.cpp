/*
 * Builds a status badge whose tone is looked up from a colour name and gives it a fixed object
 * name.
 */
#include "features/stock/stock_status_badge.h"

namespace oravela {

StockStatusBadge::StockStatusBadge(const QString& label, const QString& colorName, QWidget* parent)
    : StatusBadge(label, badgeToneFromColorName(colorName), {}, parent)
{
    setObjectName(QStringLiteral("stockStatusBadge"));
}

} // namespace oravela

#include "moc_stock_status_badge.cpp"
