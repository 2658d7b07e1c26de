#pragma once

#include "core/widgets/data/kit_cell_delegate.h"

namespace oravela {

// An amount in a medium weight. Money columns are right-aligned, so the digits of a column line up (the
// kit's fonts draw digits at one width).
class MoneyCellDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    using KitCellDelegate::KitCellDelegate;

protected:
    QFont textFont(const QStyleOptionViewItem& option) const override;
    // Cut on the left: the last digits of an amount tell more than its first.
    Qt::TextElideMode elideMode() const override { return Qt::ElideLeft; }
};

} // namespace oravela
