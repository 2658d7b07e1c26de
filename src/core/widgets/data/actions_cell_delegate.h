#pragma once

#include "core/widgets/data/action_button_strip.h"
#include "core/widgets/data/kit_cell_delegate.h"

class QAbstractItemView;

namespace oravela {

class ItemHoverTracker;

// A cell of small icon buttons (edit, delete, ...) at the end of a row: each shows its tooltip, tints
// under the mouse with the hand cursor, and a click reports its key instead of activating the row.
class ActionsCellDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    ActionsCellDelegate(QList<RecordAction> actions, QAbstractItemView* view, bool stacked = false);

    const ActionButtonStrip& buttons() const { return m_buttons; }
    // The key of the button at `position` (viewport coordinates) in the cell `index`; empty when none.
    QString actionAt(const QModelIndex& index, QPoint position) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void actionTriggered(const QModelIndex& index, const QString& key);

protected:
    void paintContent(QPainter& painter, const QRect& content, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;

private:
    std::optional<ActionButtonStrip::Hit> hit(const QRect& cell, const QModelIndex& index, QPoint position) const;

    QAbstractItemView* m_view;
    ActionButtonStrip m_buttons;
    ItemHoverTracker* m_hover;
};

} // namespace oravela
