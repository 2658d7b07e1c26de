#pragma once

#include "core/widgets/data/kit_cell_delegate.h"

namespace oravela {

// The cell's badge (JsonRecordModel::BadgeRole) as the kit's pill, in the column's alignment.
class BadgeCellDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    using KitCellDelegate::KitCellDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void paintContent(QPainter& painter, const QRect& content, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    QString cutText(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
