#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// A compact history entry: the type's pill (a transfer's stocks under it) and the quantity in bold in its
// colour, then the muted line of date, item and balances, then the other columns on up to three lines, and a
// divider under the entry.
class StockHistoryCompactDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
