/*
 * Paints wrapped text with an optional link beneath it and finds that link again for the mouse.
 * blockIn counts the lines at the cell's width and blockOf turns the count into a block;
 * paintContent and linkRectIn centre that block by the same sum, so a change to one must be made
 * to the other or the painted link and the clickable one drift apart. Whether a row is open is
 * read from m_rows and not changed here: a click emits toggleRequested and leaves the change to
 * its receiver.
 */
#include "core/widgets/data/expandable_text_cell_delegate.h"

#include "core/theme/app_colors.h"
#include "core/widgets/board/board_card_text.h"
#include "core/widgets/data/data_table_expandable_rows.h"
#include "core/widgets/data/item_hover_tracker.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace oravela {

namespace {

// Between the text and its link.
constexpr int linkGap = 2;

} // namespace

// The tracker is a child of this delegate, so its predicate, which captures this, goes with it.
// The rows and the view are kept as plain pointers and must outlive their use here.
ExpandableTextCellDelegate::ExpandableTextCellDelegate(
    DataExpandableText text, const DataTableExpandableRows* rows, QAbstractItemView* view)
    : KitCellDelegate(view)
    , m_text(std::move(text))
    , m_rows(rows)
    , m_view(view)
    , m_hover(new ItemHoverTracker(
          view, [this](const QModelIndex& index, QPoint position) { return linkRect(index).contains(position); }, this))
{
}

QString ExpandableTextCellDelegate::wrappedText(const QString& text)
{
    // Qt's text layout breaks a line at the line separator but not at a plain newline. Counting,
    // painting and the cut test go through this same conversion, so that their line counts agree.
    QString wrapped = text;
    wrapped.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return wrapped;
}

// With 2 collapsed and 10 expanded lines and a line height of 16, a text of 5 lines gives a closed
// block of 2 lines and 2 * 16 + 2 + 16 = 50 pixels, and an open one of 5 lines and 98 pixels. A
// text of 2 lines has no link and takes 32.
ExpandableTextCellDelegate::Block ExpandableTextCellDelegate::blockOf(
    const DataExpandableText& text, int lines, bool expanded, const QFont& font)
{
    Block block;
    // Decided by the collapsed limit even when the row is open, so that an open row keeps the link
    // that closes it.
    block.link = lines > text.collapsedLines;
    block.textLines = std::min(lines, expanded ? text.expandedLines : text.collapsedLines);
    const int lineHeight = QFontMetrics(font).height();
    block.height = block.textLines * lineHeight + (block.link ? linkGap + lineHeight : 0);
    return block;
}

QFont ExpandableTextCellDelegate::linkFont(const QFont& font) const
{
    QFont link = font;
    link.setWeight(QFont::DemiBold);
    return link;
}

ExpandableTextCellDelegate::Block ExpandableTextCellDelegate::blockIn(
    const QRect& content, const QFont& font, const QModelIndex& index) const
{
    const QString text = wrappedText(index.data(Qt::DisplayRole).toString());
    // The count stops at expandedLines, so a link can appear only when that is larger than
    // collapsedLines.
    const int lines = boardCardTextLines(text, font, content.width(), m_text.expandedLines);
    return blockOf(m_text, lines, m_rows->isExpanded(index), font);
}

// The link's words on the line under the text, the block standing in the middle of the cell's height.
QRect ExpandableTextCellDelegate::linkRectIn(const QRect& cell, const QFont& font, const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    option.rect = cell;
    const QRect content = contentRect(option);
    const Block block = blockIn(content, font, index);
    if (!block.link)
        return {};
    const QFontMetrics metrics(font);
    // For content 60 high from y 100 and a block of 50 with two lines of 16, the block starts at
    // 105 and the link at 105 + 32 + 2 = 139.
    const int top = content.top() + (content.height() - block.height) / 2;
    const QString label = m_rows->isExpanded(index) ? m_text.lessLabel : m_text.moreLabel;
    const int width = QFontMetrics(linkFont(font)).horizontalAdvance(label);
    // As wide as the words, cut to the content, so a click in the blank beside them is not taken
    // for the link.
    return { content.left(), top + block.textLines * metrics.height() + linkGap, std::min(width, content.width()),
        metrics.height() };
}

QRect ExpandableTextCellDelegate::linkRect(const QModelIndex& index) const
{
    // The hover tracker asks about whichever item is under the mouse, also in columns drawn by
    // another delegate; those have no link.
    if (!index.isValid() || m_view->itemDelegateForIndex(index) != this)
        return {};
    return linkRectIn(m_view->visualRect(index), m_view->font(), index);
}

QString ExpandableTextCellDelegate::linkLabel(const QModelIndex& index) const
{
    // An empty rect covers an invalid index, a cell of another delegate and a text short enough to
    // need no link.
    if (linkRect(index).isEmpty())
        return {};
    return m_rows->isExpanded(index) ? m_text.lessLabel : m_text.moreLabel;
}

void ExpandableTextCellDelegate::paintContent(
    QPainter& painter, const QRect& content, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFont font = textFont(option);
    const Block block = blockIn(content, font, index);
    const int lineHeight = QFontMetrics(font).height();
    const int top = content.top() + (content.height() - block.height) / 2;
    painter.save();
    painter.setFont(font);
    painter.setPen(textColor(option));
    // The text is given a limit of one line at least, even if the block counts none.
    paintBoardCardText(painter, QRect(content.left(), top, content.width(), block.textLines * lineHeight),
        wrappedText(index.data(Qt::DisplayRole).toString()), font, std::max(1, block.textLines));
    if (block.link) {
        const bool expanded = m_rows->isExpanded(index);
        // The words may use the whole content width before they are elided; the hover test below
        // uses the narrower rect of the words themselves.
        const QRect link(content.left(), top + block.textLines * lineHeight + linkGap, content.width(), lineHeight);
        const QFont words = linkFont(font);
        painter.setFont(words);
        const std::optional<QPoint> mouse = m_hover->positionOver(index);
        const bool hovered = mouse && linkRectIn(option.rect, font, index).contains(*mouse);
        painter.setPen(hovered ? appColors().sage700 : appColors().sage600);
        drawCellText(painter, link, Qt::AlignLeft | Qt::AlignVCenter, expanded ? m_text.lessLabel : m_text.moreLabel,
            Qt::ElideRight);
    }
    painter.restore();
}

// The text is whole once the row is open to all its lines.
QString ExpandableTextCellDelegate::cutText(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect content = contentRect(option);
    const QFont font = textFont(option);
    // Counts one line past the limit: with a limit of 2 it asks for up to 3, since a count stopped
    // at 2 could not tell a text that just fits from one that is cut.
    const int most = m_rows->isExpanded(index) ? m_text.expandedLines : m_text.collapsedLines;
    return boardCardTextLines(wrappedText(text), font, content.width(), most + 1) > most ? text : QString();
}

bool ExpandableTextCellDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The press on the link is taken as well, though the toggle waits for the release.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton
        || !linkRectIn(option.rect, option.font, index).contains(mouse->position().toPoint()))
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        Q_EMIT toggleRequested(index);
    return true;
}

} // namespace oravela

#include "moc_expandable_text_cell_delegate.cpp"
