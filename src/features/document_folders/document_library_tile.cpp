/*
 * Lays out one list line as nested layouts: an outer row holds the icon, a text column and then
 * the trailing widgets, and the column holds the title row with an optional subtitle under it.
 * Setters only store flags and ask for a repaint; paintEvent passes those flags, with the pressed
 * and hovered state, to the row delegate's background painter. A drag is judged on entry, and the
 * verdict kept in m_dropHighlight decides both the outline and the reply to later move events,
 * until leaving or dropping clears it.
 */
#include "features/document_folders/document_library_tile.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/document_folders/document_library_row_delegate.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QLabel>
#include <QPainter>

namespace oravela {

DocumentLibraryTile::DocumentLibraryTile(
    const QString& iconName, const QColor& iconColor, const QString& title, QWidget* parent)
    : PressableWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_text(new QVBoxLayout)
    , m_titleRow(new QHBoxLayout)
    , m_title(new ElidedLabel(title, this))
{
    setObjectName(QStringLiteral("documentLibraryTile"));
    setCursor(Qt::PointingHandCursor);
    // Tab reaches a line and Enter opens it, as a click does.
    setFocusRing(currentAccent().focus, 6);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_row->setContentsMargins(10, 6, 4, 6);
    m_row->setSpacing(8);
    m_icon = new QLabel(this);
    m_icon->setPixmap(iconPixmap(iconName, iconColor, 20));
    m_icon->setFixedSize(20, 20);
    m_row->addWidget(m_icon);
    m_text->setSpacing(0);
    m_titleRow->setSpacing(4);
    m_titleRow->addWidget(m_title, 1);
    m_text->addLayout(m_titleRow);
    m_row->addLayout(m_text, 1);
}

QString DocumentLibraryTile::title() const { return m_title->text(); }

void DocumentLibraryTile::setSubtitle(const QString& subtitle)
{
    // Made on the first call and reused after that, so a tile that gets no subtitle has no second
    // line.
    if (!m_subtitle) {
        m_subtitle = new QLabel(this);
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setProperty("textRole", QStringLiteral("caption"));
        // A long subtitle is cut at the tile's edge instead of widening the whole list.
        m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_text->addWidget(m_subtitle);
    }
    m_subtitle->setText(subtitle);
    m_subtitle->setToolTip(subtitle);
}

void DocumentLibraryTile::addTitleMark(const QString& iconName)
{
    auto* mark = new QLabel(this);
    mark->setPixmap(iconPixmap(iconName, appColors().inkMuted, 14));
    mark->setFixedSize(14, 14);
    m_titleRow->insertWidget(m_titleRow->count(), mark);
    // The title gives up its stretch and the empty stretch behind the mark takes the spare width,
    // so the mark stands by the title instead of at the far end.
    m_titleRow->setStretch(0, 0);
    m_titleRow->addStretch(1);
}

void DocumentLibraryTile::setLeading(QWidget* widget)
{
    widget->setParent(this);
    // Hidden, not deleted: a box layout gives a hidden widget no room, so the new widget at index
    // 0 takes the icon's place.
    m_icon->hide();
    m_row->insertWidget(0, widget);
}

void DocumentLibraryTile::addTrailing(QWidget* widget)
{
    widget->setParent(this);
    m_row->addWidget(widget);
}

void DocumentLibraryTile::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void DocumentLibraryTile::setClickable(bool clickable)
{
    // The flag, the cursor and the focus policy change together, so a line that takes no presses
    // is not reached with Tab either.
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
}

void DocumentLibraryTile::acceptDrops(
    std::function<bool(const DocumentDragItem&)> accepts, std::function<void(DocumentDragItem)> drop)
{
    m_accepts = std::move(accepts);
    m_drop = std::move(drop);
    // Qt sends drag events only to a widget with this flag on, so the two callbacks stay idle
    // without it.
    setAcceptDrops(true);
}

void DocumentLibraryTile::setDropHighlight(bool on)
{
    m_dropHighlight = on;
    update();
}

void DocumentLibraryTile::dragEnterEvent(QDragEnterEvent* event)
{
    const std::optional<DocumentDragItem> item = documentDragItemOf(event->mimeData());
    // The callback is tested before the call because calling an empty std::function throws.
    if (item && m_accepts && m_accepts(*item)) {
        event->acceptProposedAction();
        setDropHighlight(true);
        return;
    }
    event->ignore();
}

void DocumentLibraryTile::dragMoveEvent(QDragMoveEvent* event)
{
    // Reuses the verdict of the drag's entry instead of reading the mime data again for each
    // movement.
    if (m_dropHighlight)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DocumentLibraryTile::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropHighlight(false);
    PressableWidget::dragLeaveEvent(event);
}

void DocumentLibraryTile::dropEvent(QDropEvent* event)
{
    // Cleared before the checks, so a refused drop loses its outline too; Qt sends no leave event
    // after a drop.
    setDropHighlight(false);
    const std::optional<DocumentDragItem> item = documentDragItemOf(event->mimeData());
    if (!item || !m_accepts || !m_accepts(*item)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (m_drop)
        m_drop(*item);
}

void DocumentLibraryTile::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before the base class paints: Qt allows one active
        // painter per widget at a time.
        QPainter painter(this);
        DocumentLibraryRowDelegate::paintBackground(painter, rect(),
            { .selected = m_selected,
                .pressed = isPressed(),
                .hovered = isHovered(),
                .dropHighlight = m_dropHighlight });
    }
    // The focus ring over the background.
    PressableWidget::paintEvent(event);
}

} // namespace oravela

#include "moc_document_library_tile.cpp"
