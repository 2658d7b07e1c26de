#pragma once

#include "core/widgets/data/kit_cell_delegate.h"

namespace oravela {

// A text cell in semi-bold: the name that leads its row.
class StrongTextCellDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    using KitCellDelegate::KitCellDelegate;

protected:
    QFont textFont(const QStyleOptionViewItem& option) const override;
};

} // namespace oravela
