#pragma once

#include "core/widgets/data/kit_cell_delegate.h"
#include "features/access/models/collaborator_rows.h"

#include <QStyledItemDelegate>

namespace oravela {

// The productivity table's cells that are more than text: the member with the avatar, the presence dot,
// and overdue tasks in the error colour.
class CollaboratorCellDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    CollaboratorCellDelegate(CollaboratorColumn column, QObject* parent);

protected:
    void paintContent(QPainter& painter, const QRect& content, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;

private:
    CollaboratorColumn m_column;
};

// A member of the productivity list on compact windows: the member and presence, then sessions and
// activities, then the tasks.
class CollaboratorLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 88;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// "Online" or "Offline" with its dot colour.
QColor collaboratorDotColor(const QJsonObject& row);

} // namespace oravela
