/*
 * Changes only the weight of the cell's own font, so family and size stay the option's.
 */
#include "core/widgets/data/money_cell_delegate.h"

namespace oravela {

QFont MoneyCellDelegate::textFont(const QStyleOptionViewItem& option) const
{
    QFont amount = option.font;
    amount.setWeight(m_weight);
    return amount;
}

} // namespace oravela

#include "moc_money_cell_delegate.cpp"
