#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// Paints one picker row (box, name, subtitle) instead of building widgets per row, so thousands of items
// cost nothing until they scroll into view. The box is a picture: the view toggles on a press anywhere.
class StockPickerRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
