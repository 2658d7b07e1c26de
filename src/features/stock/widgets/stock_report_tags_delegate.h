#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// The status cell of the stock report: an item's quantity and expiry tags as the kit's pills, side by side,
// each in its tag's colour; the last one ends in an ellipsis when the column is too narrow.
class StockReportTagsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The cell's tags: a list of {label, colour name} string pairs.
    static constexpr int TagsRole = Qt::UserRole + 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
