#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// A cell of the movements table drawn as the style draws it. The style lays a cell's text out three times
// (to place it, to elide it, to draw it); a text that fits on one line here is laid out once and drawn from
// that layout. Any other cell (wrapped, elided, selected, focused, with an icon) is left to the style.
class StockHistoryCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
