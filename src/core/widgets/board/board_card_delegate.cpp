/*
 * Sizes and paints the rows of a board column on behalf of its list. Heights are kept twice, by
 * row for the layout and by card id so that they outlive a reload; a row not measured yet is laid
 * out on a guessed height. Painting a guessed row asks the list to measure later. A card at rest
 * is drawn from a cached image, while one that is hovered, focused or dragged is painted directly.
 * The caches are mutable because Qt's size and paint calls are const.
 */
#include "core/widgets/board/board_card_delegate.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_card_painter.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace oravela {

// The list is the parent and deletes the delegate; the painter is only pointed at and has to
// outlive it.
BoardCardDelegate::BoardCardDelegate(const BoardCardPainter* painter, BoardCardList* list)
    : QStyledItemDelegate(list)
    , m_painter(painter)
    , m_list(list)
{
}

QRect BoardCardDelegate::cardRect(const QRect& row) { return row.adjusted(0, cardGap, 0, -cardGap); }

// A viewport narrower than 60, as before the first layout, still gives cards a width of 60 to be
// laid out at.
int BoardCardDelegate::cardWidth() const { return std::max(60, m_list->viewport()->width()); }

int BoardCardDelegate::endZoneHeight() const
{
    // Hovering is asked first because it wins over the dragging heights: an empty column's zone is
    // 80 high during a drag and becomes 56 once the pointer is over it.
    if (m_list->isEndZoneHovered())
        return endZoneHovered;
    if (!m_list->isDragging())
        return showsEmptyText() ? endZoneEmptyText : endZoneIdle;
    return m_list->cardModel()->cards().isEmpty() ? endZoneDraggingEmpty : endZoneDragging;
}

void BoardCardDelegate::clearHeights()
{
    // Unlike forgetRows, this also drops the heights kept by card id, so the painter is asked
    // again for every card measured afterwards.
    m_heights.clear();
    forgetRows();
}

void BoardCardDelegate::forgetRows()
{
    m_rowHeights.clear();
    m_guess = 0;
}

void BoardCardDelegate::keepWidth() const
{
    const int width = cardWidth();
    if (width == m_measuredWidth)
        return;
    // A height holds for one width only, so the heights by card go too, and the guess with them.
    // The new width is stored last, and measure and sizeHint rely on it being current after this
    // call.
    m_heights.clear();
    m_rowHeights.clear();
    m_guess = 0;
    m_measuredWidth = width;
}

bool BoardCardDelegate::isMeasured(int row) const
{
    // The end zone's height is computed whenever it is asked for, so it never counts as a guess.
    if (m_list->cardModel()->isEndZone(m_list->cardModel()->index(row)))
        return true;
    return cardWidth() == m_measuredWidth && row >= 0 && row < m_rowHeights.size() && m_rowHeights.at(row) > 0;
}

// Looks for the height by row, then by card id, and asks the painter only when both fail. The
// width is checked first, since a change of it empties both stores.
int BoardCardDelegate::measure(int row) const
{
    keepWidth();
    const BoardCardModel* model = m_list->cardModel();
    const QModelIndex index = model->index(row);
    if (!index.isValid() || model->isEndZone(index))
        return endZoneHeight();
    // New entries are 0, which means not measured, so this only makes room for the rows.
    if (m_rowHeights.size() != model->cards().size())
        m_rowHeights.resize(model->cards().size());
    if (m_rowHeights.at(row) > 0)
        return m_rowHeights.at(row);
    const QJsonObject& card = model->cards().at(row);
    const QString id = index.data(BoardCardModel::cardIdRole).toString();
    auto known = m_heights.find(id);
    // The stored card is compared as well as its id, so an edited card is measured again. The
    // height kept here is without gaps: a card of 100 is stored as 100 and its row as 108.
    if (known == m_heights.end() || known->card != card)
        known = m_heights.insert(id, { card, m_painter->cardHeight(card, m_measuredWidth, m_list->font()) });
    // Never 0, which stands for a row not measured.
    m_rowHeights[row] = std::max(1, known->height + 2 * cardGap);
    return m_rowHeights.at(row);
}

int BoardCardDelegate::guessedHeight() const
{
    // Measured once and then kept until the rows or the width change. Taking a new guess in
    // between would move the rows that still rely on the old one.
    if (m_guess <= 0)
        m_guess = m_list->cardModel()->cards().isEmpty() ? endZoneIdle : measure(0);
    return m_guess;
}

QSize BoardCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The view asks this for its rows during a layout, so it reads stored heights and measures at
    // most the first card, for the guess.
    keepWidth();
    const int row = index.row();
    if (m_list->cardModel()->isEndZone(index))
        return { m_measuredWidth, endZoneHeight() };
    // A long column is laid out on a guess; the list measures the cards as they come into view.
    if (row < m_rowHeights.size() && m_rowHeights.at(row) > 0)
        return { m_measuredWidth, m_rowHeights.at(row) };
    return { m_measuredWidth, guessedHeight() };
}

void BoardCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(BoardCardModel::endZoneRole).toBool()) {
        paintEndZone(*painter, option.rect);
        return;
    }
    // The measuring is queued because it can change the layout, which must not happen in the
    // middle of a paint; this pass still draws the card in its guessed row.
    if (!isMeasured(index.row()))
        m_list->measureCardsLater();
    const QJsonObject card = index.data(BoardCardModel::cardRole).toJsonObject();
    const QRect rect = cardRect(option.rect);
    BoardCardPaintState state;
    state.mouse = m_list->mouseOverCard(index.row());
    state.focused = (option.state & QStyle::State_HasFocus) && m_list->hasFocus();
    state.dragged
        = m_list->isDragging() && index.data(BoardCardModel::cardIdRole).toString() == m_list->draggingCardId();
    // These states change with the pointer or the drag, so such a card bypasses the cache, whose
    // images show cards at rest.
    if (!state.mouse && !state.focused && !state.dragged) {
        paintAtRest(*painter, rect, card, index.data(BoardCardModel::cardIdRole).toString(), option.font);
    } else {
        painter->save();
        if (state.dragged)
            painter->setOpacity(0.3);
        // The card is painted from its own origin, the same coordinates in which mouseOverCard
        // gives the pointer.
        painter->translate(rect.topLeft());
        m_painter->paintCard(*painter, QRect(QPoint(0, 0), rect.size()), card, state, option.font);
        painter->restore();
    }
    if (m_list->dropBeforeRow() == index.row()) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(currentAccent().primary);
        // The bar is centred in the gap above the card: for a row starting at 100 it runs from
        // 100.5 to 103.5, and the card begins at 104.
        const QRectF bar(option.rect.left(), option.rect.top() + (cardGap - dropBarHeight) / 2.0, option.rect.width(),
            dropBarHeight);
        painter->drawRoundedRect(bar, 3, 3);
        painter->restore();
    }
}

void BoardCardDelegate::paintAtRest(
    QPainter& painter, const QRect& rect, const QJsonObject& card, const QString& cardId, const QFont& font) const
{
    // Taken from the device being painted on, so a card shown at another pixel ratio gets a new
    // image instead of a scaled one.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QRgb surface = appColors().surface.rgb();
    const QRgb ink = appColors().ink.rgb();
    const PaintedCard* known = m_painted.object(cardId);
    // An image is reused only while the card, its size, the pixel ratio and both theme colours are
    // the same; a difference in one of them paints it anew under the same id.
    if (!known || known->size != rect.size() || known->ratio != ratio || known->surface != surface || known->ink != ink
        || known->card != card) {
        auto* painted = new PaintedCard { card, rect.size(), ratio, surface, ink, QPixmap(rect.size() * ratio) };
        painted->image.setDevicePixelRatio(ratio);
        // On the column's own surface, so that the image is opaque and draws without blending.
        painted->image.fill(appColors().surface);
        QPainter onImage(&painted->image);
        BoardCardPaintState atRest;
        atRest.onSurface = true;
        m_painter->paintCard(onImage, QRect(QPoint(0, 0), rect.size()), card, atRest, font);
        // Ended before the copy below, as a pixmap still being painted on would be copied in full
        // instead of shared.
        onImage.end();
        // The cost is in bytes, four per pixel: a card of 240 by 100 at ratio 2 has 480 by 200
        // pixels and costs 384000, so about 65 of them fit the budget.
        const qsizetype cost = qsizetype(painted->image.width()) * painted->image.height() * 4;
        // A copy (shared): the cache deletes an image larger than its whole budget at once.
        const QPixmap image = painted->image;
        // This also deletes the entry replaced under the id, so `known` must not be read after it.
        m_painted.insert(cardId, painted, cost);
        painter.drawPixmap(rect.topLeft(), image);
        return;
    }
    painter.drawPixmap(rect.topLeft(), known->image);
}

bool BoardCardDelegate::showsEmptyText() const
{
    return !m_list->emptyText().isEmpty() && m_list->cardModel()->cards().isEmpty();
}

void BoardCardDelegate::paintEndZone(QPainter& painter, const QRect& row) const
{
    if (!m_list->isDragging()) {
        if (showsEmptyText()) {
            painter.save();
            painter.setPen(appColors().inkMuted);
            painter.drawText(row, Qt::AlignCenter | Qt::TextWordWrap, m_list->emptyText());
            painter.restore();
        }
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 wide outline is taken off each side so that the row does not cut it; a row
    // of 56 leaves a zone of 50.5 below the gap.
    const QRectF zone = QRectF(row).adjusted(0.75, cardGap + 0.75, -0.75, -0.75);
    if (m_list->isEndZoneHovered()) {
        painter.setPen(QPen(currentAccent().primary, 1.5));
        painter.setBrush(withOpacity(currentAccent().primaryContainer, 0.4));
        painter.drawRoundedRect(zone, 6, 6);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(appColors().border, 0.2));
        painter.drawRoundedRect(zone, 3, 3);
    }
    // An empty column with both texts swaps them during a drag, showing the drop text while it is
    // hovered and the empty text otherwise.
    if (!m_list->dropText().isEmpty() && showsEmptyText()) {
        painter.setPen(appColors().inkMuted);
        painter.drawText(row, Qt::AlignCenter | Qt::TextWordWrap,
            m_list->isColumnHovered() ? m_list->dropText() : m_list->emptyText());
    }
    painter.restore();
}

bool BoardCardDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!event || event->type() != QEvent::ToolTip || !index.isValid()
        || index.data(BoardCardModel::endZoneRole).toBool())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QRect rect = cardRect(option.rect);
    const QJsonObject card = index.data(BoardCardModel::cardRole).toJsonObject();
    // The painter finds parts in the card's own coordinates, so the row's position and the gap are
    // taken off first.
    const QString part = m_painter->partAt(card, rect.size(), event->pos() - rect.topLeft(), option.font);
    const QString tip = part.isEmpty() ? QString() : m_painter->toolTipOf(card, part);
    if (tip.isEmpty()) {
        // Hides the tip of a part the pointer has left; answering true keeps the view from
        // treating the event as unhandled.
        QToolTip::hideText();
        return true;
    }
    // The style keeps the tooltip's label plain: a patient's name or an origin's label is never markup.
    QToolTip::showText(event->globalPos(), tip, view->viewport(), rect);
    return true;
}

} // namespace oravela

#include "moc_board_card_delegate.cpp"
