#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// One earlier execution in the history list: a calendar mark, the title and the date with who executed it
// below, each on one line ending in an ellipsis, the chosen row tinted and a thin rule between rows. The
// title is the item's text, the line below it under `subtitleRole`.
class ExecutionHistoryRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int subtitleRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
