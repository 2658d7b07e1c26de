/*
 * Sets the cell's text in semi-bold on a copy of the option's font, leaving the option unchanged.
 */
#include "core/widgets/data/strong_text_cell_delegate.h"

namespace oravela {

QFont StrongTextCellDelegate::textFont(const QStyleOptionViewItem& option) const
{
    QFont strong = option.font;
    strong.setWeight(QFont::DemiBold);
    return strong;
}

} // namespace oravela

#include "moc_strong_text_cell_delegate.cpp"
