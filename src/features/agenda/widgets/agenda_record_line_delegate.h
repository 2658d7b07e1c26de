#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// Draws a record of an AgendaRecordListModel as one line: its title, a muted subtitle under it, and at the
// end a pill (a status) or a short text (a time). A list of records is then one view, not a widget each.
class AgendaRecordLineDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
