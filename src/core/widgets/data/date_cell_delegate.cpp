/*
 * Overrides the text colour alone; layout and painting stay with KitCellDelegate.
 */
#include "core/widgets/data/date_cell_delegate.h"

#include "core/theme/app_colors.h"

namespace oravela {

QColor DateCellDelegate::textColor(const QStyleOptionViewItem&) const { return appColors().inkSoft; }

} // namespace oravela

#include "moc_date_cell_delegate.cpp"
