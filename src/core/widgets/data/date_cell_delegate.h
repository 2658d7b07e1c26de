#pragma once

#include "core/widgets/data/kit_cell_delegate.h"

namespace oravela {

// A date (dd/MM/yyyy) in the softer ink, so that names and amounts lead the row.
class DateCellDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    using KitCellDelegate::KitCellDelegate;

protected:
    QColor textColor(const QStyleOptionViewItem& option) const override;
};

} // namespace oravela
