#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>

#include <functional>
#include <optional>

class QAbstractItemView;

namespace oravela {

// Follows the mouse over an item view for a delegate that paints hover states inside an item (icon
// buttons, a pill): item views tell delegates which item is under the mouse but not where in it. Repaints
// the items the mouse leaves and enters, and shows the hand cursor where `isClickable` says a click acts.
class ItemHoverTracker : public QObject
{
    Q_OBJECT

public:
    using ClickablePredicate = std::function<bool(const QModelIndex& index, QPoint position)>;

    ItemHoverTracker(QAbstractItemView* view, ClickablePredicate isClickable, QObject* parent = nullptr);

    // The mouse position in the viewport when it is over `index`.
    std::optional<QPoint> positionOver(const QModelIndex& index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveTo(std::optional<QPoint> position);
    void repaint(const QModelIndex& index) const;

    QAbstractItemView* m_view;
    ClickablePredicate m_isClickable;
    QPersistentModelIndex m_index;
    QPoint m_position;
};

} // namespace oravela
