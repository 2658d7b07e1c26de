#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// Draws a picker row: the check box (it only shows the state; the whole row is the tap target), the name
// and the subtitle, each on one line cut with an ellipsis.
class StockPickerRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
