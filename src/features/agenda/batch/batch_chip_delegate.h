#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// Draws an item of a BatchChipModel as the bar's chip: its status mark, its place in the batch and its
// label, in the colours of its status (the item the walk is at stands out).
// The view property holding the running mark's turn, in degrees.
inline constexpr char batchChipSpinAngleProperty[] = "batchSpinAngle";

class BatchChipDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
