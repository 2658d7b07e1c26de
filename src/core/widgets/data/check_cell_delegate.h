#pragma once

#include "core/widgets/data/kit_cell_delegate.h"

namespace oravela {

// A check box in the middle of its cell, ticked as the model's check state says. The click is the
// table's to handle, so the delegate only draws.
class CheckCellDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    using KitCellDelegate::KitCellDelegate;

protected:
    void paintContent(QPainter& painter, const QRect& content, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
};

} // namespace oravela
