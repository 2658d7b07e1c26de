#include "features/document_folders/document_library_row_delegate.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace oravela {

namespace {

// The measures of DocumentLibraryTile's layout: margins 10, 6, 4, 6; 8 between parts; a 20 px icon; a 14 px
// check box where the check box widget sits; the tool button of the menu.
constexpr int leftMargin = 10;
constexpr int rightMargin = 4;
constexpr int verticalMargin = 6;
constexpr int spacing = 8;
constexpr int iconSize = 20;
constexpr QSize checkSize(22, 14);
constexpr QSize menuSize(24, 23);
constexpr int menuIconSize = 16;
constexpr int titlePixels = 14;
constexpr int subtitlePixels = 12;

QFont sized(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

QRect tileRect(const QRect& item, const QModelIndex& index)
{
    return item.adjusted(0, index.row() > 0 ? DocumentLibraryRowDelegate::gap : 0, 0, 0);
}

bool hasCheck(const QModelIndex& index) { return index.data(Qt::CheckStateRole).isValid(); }

bool showsMenu(const QModelIndex& index) { return index.data(DocumentLibraryRowDelegate::MenuRole).toBool(); }

} // namespace

DocumentLibraryRowDelegate::DocumentLibraryRowDelegate(QAbstractItemView* view, QString menuToolTip)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_menuToolTip(std::move(menuToolTip))
    , m_hover(new ItemHoverTracker(
          view, [this](const QModelIndex& index, QPoint position) { return partAt(index, position) != Part::none; },
          this))
{
}

DocumentLibraryRowDelegate::Layout DocumentLibraryRowDelegate::layout(const QRect& item, const QModelIndex& index) const
{
    Layout parts;
    parts.tile = tileRect(item, index);
    const QRect inner = parts.tile.adjusted(leftMargin, verticalMargin, -rightMargin, -verticalMargin);
    // Centred as a box layout centres: the odd pixel goes below.
    const auto centred = [&inner](int height) { return inner.top() + (inner.height() - height) / 2; };
    const QSize lead = hasCheck(index) ? checkSize : QSize(iconSize, iconSize);
    parts.lead = QRect(QPoint(inner.left(), centred(lead.height())), lead);
    int right = inner.right() + 1;
    if (showsMenu(index)) {
        parts.menu = QRect(QPoint(right - menuSize.width(), centred(menuSize.height())), menuSize);
        right = parts.menu.left() - spacing;
    }
    const int left = parts.lead.right() + 1 + spacing;
    const int titleHeight = QFontMetrics(sized(m_view->font(), titlePixels)).height();
    const bool subtitled = !index.data(SubtitleRole).toString().isEmpty();
    const int subtitleHeight = subtitled ? QFontMetrics(sized(m_view->font(), subtitlePixels)).height() : 0;
    const int top = centred(titleHeight + subtitleHeight);
    parts.title = QRect(left, top, qMax(0, right - left), titleHeight);
    if (subtitled)
        parts.subtitle = QRect(left, top + titleHeight, parts.title.width(), subtitleHeight);
    return parts;
}

QSize DocumentLibraryRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    int text = QFontMetrics(sized(m_view->font(), titlePixels)).height();
    if (!index.data(SubtitleRole).toString().isEmpty())
        text += QFontMetrics(sized(m_view->font(), subtitlePixels)).height();
    const int content = qMax(qMax(text, iconSize), showsMenu(index) ? menuSize.height() : 0);
    // As narrow as the view allows: a row takes the width of the list.
    return { 0, content + 2 * verticalMargin + (index.row() > 0 ? gap : 0) };
}

DocumentLibraryRowDelegate::Part DocumentLibraryRowDelegate::partAt(const Layout& parts, QPoint position) const
{
    if (!parts.tile.contains(position))
        return Part::none;
    if (parts.menu.isValid() && parts.menu.contains(position))
        return Part::menu;
    if (!parts.lead.isEmpty() && parts.lead.size() == checkSize && parts.lead.contains(position))
        return Part::check;
    return Part::row;
}

DocumentLibraryRowDelegate::Part DocumentLibraryRowDelegate::partAt(const QModelIndex& index, QPoint position) const
{
    if (!index.isValid())
        return Part::none;
    return partAt(layout(m_view->visualRect(index), index), position);
}

QRect DocumentLibraryRowDelegate::menuButtonRect(const QModelIndex& index) const
{
    return index.isValid() ? layout(m_view->visualRect(index), index).menu : QRect();
}

void DocumentLibraryRowDelegate::setFaded(const QModelIndex& index)
{
    m_pressed = QPersistentModelIndex();
    m_faded = index;
    m_view->viewport()->update();
}

void DocumentLibraryRowDelegate::paintBackground(QPainter& painter, const QRect& tile, Look look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(tile).adjusted(1, 1, -1, -1);
    QColor fill = Qt::transparent;
    if (look.selected)
        fill = withOpacity(currentAccent().primary, 0.12);
    else if (look.pressed)
        fill = withOpacity(currentAccent().primary, 0.08);
    else if (look.hovered)
        fill = withOpacity(appColors().borderSoft, 0.55);
    painter.setPen(look.dropHighlight ? QPen(currentAccent().primary, 2) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 6, 6);
    painter.restore();
}

void DocumentLibraryRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AppColorsExt& colors = appColors();
    const Layout parts = layout(option.rect, index);
    const std::optional<QPoint> hover = m_hover->positionOver(index);
    painter->save();
    if (m_faded.isValid() && m_faded == index)
        painter->setOpacity(0.4);
    paintBackground(*painter, parts.tile,
        { .selected = index.data(SelectedRole).toBool(),
            .pressed = m_pressed.isValid() && m_pressed == index,
            .hovered = hover && parts.tile.contains(*hover) });
    const qreal ratio = painter->device()->devicePixelRatioF();
    if (hasCheck(index)) {
        QStyleOptionButton box;
        box.rect = QRect(parts.lead.topLeft(), QSize(checkSize.height(), checkSize.height()));
        box.state = QStyle::State_Enabled
            | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        m_view->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_view);
    } else {
        const QColor iconColor = index.data(IconColorRole).value<QColor>();
        painter->drawPixmap(parts.lead,
            iconPixmap(
                index.data(IconRole).toString(), iconColor.isValid() ? iconColor : colors.inkSoft, iconSize, ratio));
    }
    // The focus ring of the row the keyboard is on.
    if (option.state.testFlag(QStyle::State_HasFocus) && m_view->hasFocus()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(currentAccent().focus, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(parts.tile).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }
    painter->setFont(sized(option.font, titlePixels));
    painter->setPen(colors.ink);
    painter->drawText(parts.title, Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, parts.title.width()));
    if (parts.subtitle.isValid()) {
        painter->setFont(sized(option.font, subtitlePixels));
        painter->setPen(colors.inkMuted);
        painter->drawText(parts.subtitle, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(
                index.data(SubtitleRole).toString(), Qt::ElideRight, parts.subtitle.width()));
    }
    if (parts.menu.isValid()) {
        if (hover && parts.menu.contains(*hover)) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(withOpacity(colors.inkSoft, 0.12));
            painter->drawRoundedRect(QRectF(parts.menu), 4, 4);
        }
        const QRect icon(parts.menu.left() + (menuSize.width() - menuIconSize) / 2,
            parts.menu.top() + (menuSize.height() - menuIconSize) / 2, menuIconSize, menuIconSize);
        painter->drawPixmap(icon, iconPixmap(u"more_vert", colors.inkSoft, menuIconSize, ratio));
    }
    painter->restore();
}

bool DocumentLibraryRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const Layout parts = layout(option.rect, index);
    const Part part = partAt(parts, mouse->position().toPoint());
    if (press) {
        m_pressed = part == Part::none ? QPersistentModelIndex() : QPersistentModelIndex(index);
        m_view->viewport()->update(parts.tile);
        return part != Part::none;
    }
    const bool pressedHere = m_pressed.isValid() && m_pressed == index;
    m_pressed = QPersistentModelIndex();
    m_view->viewport()->update(parts.tile);
    if (part == Part::none || !pressedHere)
        return part != Part::none;
    if (part == Part::menu)
        Q_EMIT menuClicked(index, parts.menu);
    else if (part == Part::check)
        Q_EMIT checkClicked(index);
    else
        Q_EMIT rowClicked(index);
    return true;
}

bool DocumentLibraryRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip) {
        const Layout parts = layout(option.rect, index);
        if (parts.menu.contains(event->pos()) && !m_menuToolTip.isEmpty()) {
            QToolTip::showText(event->globalPos(), m_menuToolTip, view->viewport(), parts.menu);
            return true;
        }
        // A subtitle cut at the edge reads whole in its tip.
        if (parts.subtitle.contains(event->pos())) {
            QToolTip::showText(
                event->globalPos(), index.data(SubtitleRole).toString(), view->viewport(), parts.subtitle);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace oravela

#include "moc_document_library_row_delegate.cpp"
