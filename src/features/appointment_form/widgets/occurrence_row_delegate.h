#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// Draws a repetition row of OccurrenceRowsModel: the check as an icon and a coloured word that opens the
// day's agenda, and the row's two actions as icons.
class OccurrenceRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
