#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// A ready message's row: its name as the title and, under it in small muted text, its body on one line cut
// with "…". The item's text holds the two, split at its first line break.
class WhatsAppTemplateRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
