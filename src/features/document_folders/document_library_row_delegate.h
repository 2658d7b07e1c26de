#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace oravela {

class ItemHoverTracker;

// Paints each item of a list view as a DocumentLibraryTile looks (icon or check box, title, subtitle cut at
// the edge, the "more_vert" button at the end, the selected tint) from the item's roles, and tells what a
// click hit. Rows after the first leave the tiles' gap above them. The title's tip is Qt::ToolTipRole, the
// subtitle's the subtitle itself.
class DocumentLibraryRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Role {
        // The icon registry's name (QString); Qt::DisplayRole is the title, Qt::CheckStateRole (when set) a
        // check box in place of the icon.
        IconRole = Qt::UserRole + 40,
        IconColorRole,
        SubtitleRole,
        SelectedRole,
        // Whether the row shows its menu button (bool).
        MenuRole,
    };
    enum class Part { none, row, check, menu };
    static constexpr int gap = 2;

    DocumentLibraryRowDelegate(QAbstractItemView* view, QString menuToolTip);

    // What a click at `position` (viewport coordinates) would hit.
    Part partAt(const QModelIndex& index, QPoint position) const;
    // Where the row's menu button is drawn, in viewport coordinates.
    QRect menuButtonRect(const QModelIndex& index) const;
    // The row drawn faded (one being dragged); an invalid index fades none.
    void setFaded(const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // The tile's own look behind its contents: tinted when selected, pressed or hovered, outlined for a drop.
    struct Look
    {
        bool selected = false;
        bool pressed = false;
        bool hovered = false;
        bool dropHighlight = false;
    };
    static void paintBackground(QPainter& painter, const QRect& tile, Look look);

Q_SIGNALS:
    void rowClicked(const QModelIndex& index);
    void checkClicked(const QModelIndex& index);
    // `button`: the menu button's rectangle in viewport coordinates.
    void menuClicked(const QModelIndex& index, const QRect& button);

private:
    struct Layout
    {
        QRect tile;
        QRect lead;
        QRect title;
        QRect subtitle;
        QRect menu;
    };

    Layout layout(const QRect& item, const QModelIndex& index) const;
    Part partAt(const Layout& parts, QPoint position) const;

    QAbstractItemView* m_view;
    QString m_menuToolTip;
    ItemHoverTracker* m_hover;
    QPersistentModelIndex m_pressed;
    QPersistentModelIndex m_faded;
};

} // namespace oravela
