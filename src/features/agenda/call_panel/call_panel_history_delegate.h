#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// Draws an earlier call on the panel's dark history card: the patient in large type, where they were
// called to under it, the time of the call at the right, a thin line between calls.
class CallPanelHistoryDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
