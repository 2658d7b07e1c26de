#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QAbstractItemView;
class QVariantAnimation;

namespace oravela {

class ItemHoverTracker;

struct MarketingCardBadge
{
    QString label;
    BadgeTone tone;
};

// The publish switch of a card; while `busy` a turning circle stands in its place.
struct MarketingCardSwitch
{
    bool on = false;
    bool busy = false;
    QString tooltip;
};

// The open-in-the-browser button; faded and inert unless enabled.
struct MarketingCardOpen
{
    bool enabled = false;
    QString tooltip;
};

// What a card of a marketing list shows of its record. Parts a function leaves out (none, or false for the
// menu) are not drawn.
struct MarketingCardContent
{
    // A name of the icon registry, in a circle at the card's start; none when empty.
    std::function<QString()> leadingIcon;
    std::function<QString(const QJsonObject&)> title;
    std::function<QString(const QJsonObject&)> subtitle;
    std::function<std::optional<MarketingCardBadge>(const QJsonObject&)> badge;
    std::function<std::optional<MarketingCardSwitch>(const QJsonObject&)> toggle;
    // False while no switch can be busy (no change in flight): the list then asks no record whether it is.
    std::function<bool()> mayBeBusy;
    std::function<std::optional<MarketingCardOpen>(const QJsonObject&)> open;
    std::function<bool(const QJsonObject&)> menu;
};

// The subtitle's lines as a card whose texts have `width` shows them in the subtitle size of `viewFont`: wrapped
// at word breaks over at most two lines, the second cut with "…" when more would follow.
QStringList marketingCardSubtitleLines(const QString& subtitle, const QFont& viewFont, int width);

// Paints each record as a card (icon, title, subtitle, then from the right: menu, open button, switch,
// badge) and tells which part a click hit.
class MarketingCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int cardHeight = 72;
    static constexpr int gap = 8;
    enum class Part { none, card, toggle, open, menu };

    MarketingCardDelegate(MarketingCardContent content, QAbstractItemView* view);

    void setActivatable(bool activatable) { m_activatable = activatable; }
    bool isActivatable() const { return m_activatable; }
    // Turns the busy circles while any card shows one.
    void setSpinning(bool spinning);

    Part partAt(const QModelIndex& index, QPoint position) const;
    // The rectangle of a part of the card of `index` (viewport coordinates); empty when not drawn.
    QRect partRect(const QModelIndex& index, Part part) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void activated(const QModelIndex& index);
    void toggleClicked(const QModelIndex& index);
    void openClicked(const QModelIndex& index);
    void menuClicked(const QModelIndex& index);

private:
    struct Layout
    {
        QRect card;
        QRect circle;
        QRect text;
        QRect badge;
        QRect toggle;
        QRect open;
        QRect menu;
    };

    Layout layout(const QRect& card, const QJsonObject& record, const QFont& font) const;
    Part partAt(const Layout& parts, const QJsonObject& record, QPoint position) const;
    void paintTexts(QPainter& painter, const QRect& area, const QJsonObject& record, const QFont& font) const;
    void paintToggle(QPainter& painter, const QRect& area, const MarketingCardSwitch& toggle) const;
    void paintIconButton(
        QPainter& painter, const QRect& area, const QString& icon, bool enabled, std::optional<QPoint> hover) const;

    QAbstractItemView* m_view;
    MarketingCardContent m_content;
    ItemHoverTracker* m_hover;
    QVariantAnimation* m_spin;
    bool m_activatable = true;
};

} // namespace oravela
