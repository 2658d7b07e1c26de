#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QSize>
#include <QStyledItemDelegate>

#include <optional>

class QAbstractItemView;

namespace oravela {

class ItemHoverTracker;

// Paints each item of a list view as a DocumentLibraryTile looks (icon or check box, title, subtitle cut at
// the edge, the buttons at the end, the selected tint) from the item's roles, and tells what a click hit. Rows
// after the first leave the tiles' gap above them. The title's tip is Qt::ToolTipRole, the subtitle's the
// subtitle itself, a button's its own.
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
        // The keys of the buttons the row shows, left to right (QStringList).
        ButtonsRole,
        // Whether the row shows a subtitle (bool), answered without working out its texts; unset, the
        // subtitle itself tells.
        SubtitledRole,
    };
    enum class Part { none, row, check, button };
    static constexpr int gap = 2;

    // A button at the row's end: a tool button tinted square when hovered (`round` false, as the menu's), or an
    // icon button with its round tint (as AppIconButton).
    struct Button
    {
        QString key;
        QString icon;
        QString toolTip;
        QSize size;
        int iconSize = 16;
        bool round = false;
    };
    static inline const QString menuKey = QStringLiteral("menu");
    // The "more_vert" button that pops the row's menu.
    static Button menuButton(QString toolTip);

    // `buttons`: every button a row may show, by key.
    DocumentLibraryRowDelegate(QAbstractItemView* view, QList<Button> buttons);

    const QList<Button>& buttons() const { return m_buttons; }
    const Button* button(const QString& key) const;
    // What a click at `position` (viewport coordinates) would hit.
    Part partAt(const QModelIndex& index, QPoint position) const;
    // The key of the button at `position`; empty off every button.
    QString buttonAt(const QModelIndex& index, QPoint position) const;
    // Where the row's button is drawn, in viewport coordinates; invalid when the row lacks it.
    QRect buttonRect(const QModelIndex& index, const QString& key) const;
    QRect menuButtonRect(const QModelIndex& index) const { return buttonRect(index, menuKey); }
    // The row drawn faded (one being dragged); an invalid index fades none.
    void setFaded(const QModelIndex& index);

    // The height of a row from what decides it.
    int rowHeight(int row, bool subtitled, const QStringList& buttonKeys) const;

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
    // `rect`: the button's rectangle in viewport coordinates.
    void buttonClicked(const QModelIndex& index, const QString& key, const QRect& rect);

private:
    struct Layout
    {
        QRect tile;
        QRect lead;
        QRect title;
        QRect subtitle;
        // The row's buttons, left to right.
        QList<std::pair<const Button*, QRect>> buttons;
    };
    struct Hit
    {
        Part part = Part::none;
        const Button* button = nullptr;
        QRect rect;
    };

    struct LineHeights
    {
        QFont font;
        int title = 0;
        int subtitle = 0;
    };

    Layout layout(const QRect& item, const QModelIndex& index) const;
    const LineHeights& lineHeights() const;
    Hit hitAt(const Layout& parts, QPoint position) const;
    QList<const Button*> buttonsOf(const QModelIndex& index) const;
    int buttonsHeight(const QStringList& keys) const;
    void paintButton(QPainter& painter, const Button& button, const QRect& rect, bool hovered) const;

    QAbstractItemView* m_view;
    QList<Button> m_buttons;
    ItemHoverTracker* m_hover;
    QPersistentModelIndex m_pressed;
    QPersistentModelIndex m_faded;
    // Measured again only when the view's font changes: every row of a long list asks for them.
    mutable std::optional<LineHeights> m_lineHeights;
    // The tallest button of each set of keys the rows show, for sizing thousands of rows alike.
    mutable QHash<QStringList, int> m_buttonsHeights;
    mutable std::optional<std::pair<QStringList, int>> m_lastButtons;
};

} // namespace oravela
