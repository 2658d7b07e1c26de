#pragma once

#include "core/widgets/data/action_button_strip.h"
#include "core/widgets/data/record_card_content.h"

#include <QStyledItemDelegate>

#include <optional>

class QAbstractItemView;

namespace oravela {

class ItemHoverTracker;

// Paints each record of a list as a card (surface, soft border, rounded corners, a gap below) and tells
// which part a click hit: the status pill, an icon button, or the card itself.
class RecordCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int cardHeight = 72;
    // The extra line of a content with links.
    static constexpr int linksHeight = 22;
    static constexpr int gap = 8;
    // What the line of the pill and the buttons adds to a card that has one.
    static constexpr int footerHeight = 32;
    // The height of one stacked line (RecordCardContent::stackedLines): a 20 px avatar and its name.
    static constexpr int stackedLineHeight = 20;
    enum class Part { none, card, pill, button, link, trailing };

    RecordCardDelegate(RecordCardContent content, QAbstractItemView* view);
    const RecordCardContent& content() const { return m_content; }

    void setContent(RecordCardContent content);
    void setShowPill(bool show);
    // A pill that does not react is only a label (a user who may not change the status).
    void setPillClickable(bool clickable);
    void setShowActions(bool show);
    bool showsActions() const { return m_showActions; }
    // Puts the pill and the buttons on their line under the head, or back at its right end (`footerLine`).
    void setFooterLine(bool footer);
    void setActivatable(bool activatable);
    bool isActivatable() const { return m_activatable; }
    // What a click at `position` (viewport coordinates) on the card of `index` would hit.
    Part partAt(const QModelIndex& index, QPoint position) const;
    // Where the card of `index` shows its link `key` (viewport coordinates); empty when it has none.
    QRect linkRect(const QModelIndex& index, const QString& key) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void cardActivated(const QModelIndex& index);
    void pillClicked(const QModelIndex& index);
    void actionTriggered(const QModelIndex& index, const QString& key);
    // A click on the trailing field; `field` in the viewport's coordinates.
    void trailingClicked(const QModelIndex& index, const QRect& field);

private:
    struct Layout
    {
        QRect card;
        QRect circle;
        QRect text;
        QRect pill;
        QRect trailingIcon;
        QRect trailingText;
        QRect buttons;
        QRect leading;
        // Where the subtitle's line ends, when a pill stands at its end; else the text's right edge.
        std::optional<int> subtitleRight;
        QList<std::pair<QRect, RecordCardLink>> links;
    };

    // The title's and subtitle's fonts and line heights for a list font, made once rather than per card.
    struct TextFonts
    {
        QFont base;
        QFont title;
        QFont subtitle;
        int titleHeight = 0;
        int subtitleHeight = 0;
    };

    // The card's own rectangle in its item: below the gap, but for the first card and joined rows.
    QRect cardOf(const QRect& item, const QModelIndex& index) const;
    int fieldWidthOf(const QJsonObject& record) const;
    std::optional<ActionButtonStrip::Hit> buttonAt(const Layout& parts, const QJsonObject& record, QPoint at) const;
    void paintFrame(QPainter& painter, const QRect& card, std::pair<int, bool> row, bool hovered, bool tinted) const;
    void paintTrailing(QPainter& painter, const Layout& parts, const QJsonObject& record, const QFont& font) const;
    const TextFonts& textFonts(const QFont& base) const;
    Layout layout(const QRect& item, const QJsonObject& record, const QFont& font) const;
    int layOutHeadEnd(Layout& parts, const QJsonObject& record, const QFont& font, int head, int right) const;
    void layOutFooter(Layout& parts, const QJsonObject& record, const QFont& font, int head) const;
    int layOutTrailingText(Layout& parts, const QJsonObject& record, const QFont& font, int right) const;
    void layOutBesideTexts(Layout& parts, const QJsonObject& record, const QFont& font) const;
    int titleLineCount(const QJsonObject& record, const QFont& titleFont, int width) const;
    int textTop(const QRect& area, const QJsonObject& record, const QFont& font) const;
    QList<std::pair<QRect, RecordCardLink>> layOutLinks(
        const QRect& area, const QJsonObject& record, const QFont& font) const;
    const RecordCardLink* linkAt(const Layout& parts, QPoint position) const;
    void paintLinks(QPainter& painter, const Layout& parts, const QFont& font, std::optional<QPoint> hover) const;
    std::optional<RecordCardPill> pillOf(const QJsonObject& record) const;
    Part partAt(const QRect& card, const QJsonObject& record, const QFont& font, QPoint position) const;
    void paintCard(QPainter& painter, const Layout& parts, const QJsonObject& record, std::pair<int, bool> row,
        const QFont& font, std::optional<QPoint> hover) const;
    void paintCircle(
        QPainter& painter, const QRect& at, const QJsonObject& record, int shownRow, const QFont& font) const;
    void paintTexts(QPainter& painter, const Layout& parts, const QJsonObject& record, const QFont& font) const;
    void paintStackedLines(QPainter& painter, const QRect& first, const QJsonObject& record, const QFont& font) const;
    void paintTitleBadges(
        QPainter& painter, const QRect& line, const QList<RecordCardBadge>& badges, const QFont& font) const;

    QAbstractItemView* m_view;
    RecordCardContent m_content;
    ActionButtonStrip m_buttons;
    ActionButtonStrip m_leading;
    ItemHoverTracker* m_hover;
    mutable std::optional<TextFonts> m_textFonts;
    bool m_showPill = true;
    bool m_pillClickable = true;
    bool m_showActions = true;
    bool m_activatable = true;
};

} // namespace oravela
