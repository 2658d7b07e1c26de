/*
 * Moves and resizes a completer's popup whenever it is shown, moved or resized. An event filter on
 * the popup triggers the placement, which measures the field and the visible room in screen
 * coordinates and leaves the choice of rectangle to a function without state. A flag keeps the
 * filter from answering the geometry change it makes itself.
 */
#include "core/widgets/fields/completion_list_placement.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCompleter>
#include <QEvent>
#include <QVariant>

#include <algorithm>

namespace oravela {

namespace {

constexpr const char* placementProperty = "oravelaCompletionListPlaced";

QRect onScreen(const QWidget* widget) { return { widget->mapToGlobal(QPoint(0, 0)), widget->size() }; }

// The viewport of the nearest scroll area the field scrolls in, inside its window; the window without one.
QRect completionRoomOf(const QWidget* field)
{
    const QRect window = onScreen(field->window());
    for (const QWidget* widget = field; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        // Only the viewport counts as scrolled content; a widget elsewhere in the area, such as in
        // its margins, is passed over. The overlap with the window drops any part lying outside
        // it.
        const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
        if (area && area->viewport() == widget)
            return onScreen(widget) & window;
    }
    return window;
}

} // namespace

void CompletionListPlacement::keepInView(QCompleter* completer)
{
    // Once per completer: a field that asks again keeps the one it has.
    if (completer && !completer->property(placementProperty).toBool()) {
        completer->setProperty(placementProperty, true);
        new CompletionListPlacement(completer);
    }
}

CompletionListPlacement::CompletionListPlacement(QCompleter* completer)
    : QObject(completer)
    , m_completer(completer)
{
    // The filter sits on the popup present now, so a custom popup has to be set on the completer
    // before this.
    completer->popup()->installEventFilter(this);
}

QRect CompletionListPlacement::placed(const QRect& list, const QRect& field, const QRect& room, int leastHeight)
{
    // QRect::bottom() is the last row inside. For a room of rows 0 to 599 and a field on 500 to
    // 539, 60 rows lie below and 500 above, so a 200 px list goes above, on rows 300 to 499. With
    // equal room it stays below.
    const int below = room.bottom() - field.bottom();
    const int above = field.top() - room.top();
    QRect placed = list;
    if (list.height() > below && above > below) {
        placed.setHeight(std::max(std::min(list.height(), above), leastHeight));
        placed.moveBottom(field.top() - 1);
    } else {
        placed.setHeight(std::max(std::min(list.height(), below), leastHeight));
        placed.moveTop(field.bottom() + 1);
    }
    // With a room ending at x 399, a 150 px list wanting x 300 moves to 250. A list wider than the
    // room starts at its left edge.
    placed.moveLeft(std::max(room.left(), std::min(list.left(), room.right() - list.width() + 1)));
    return placed;
}

bool CompletionListPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sets the list's geometry at each completion, shown or already open.
    const QEvent::Type type = event->type();
    if (!m_placing && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize))
        place();
    return QObject::eventFilter(watched, event);
}

void CompletionListPlacement::place()
{
    QAbstractItemView* list = m_completer->popup();
    const QWidget* field = m_completer->widget();
    if (!field || !list->isVisible())
        return;
    const int frame = list->frameWidth() * 2;
    // One row plus the frame stays visible even where the room is smaller.
    const int leastHeight = std::min(list->height(), list->sizeHintForRow(0) + frame);
    const QRect where = placed(list->geometry(), onScreen(field), completionRoomOf(field), leastHeight);
    if (where == list->geometry())
        return;
    // setGeometry() sends Move and Resize to the visible popup at once, which would call this
    // method again.
    m_placing = true;
    list->setGeometry(where);
    m_placing = false;
}

} // namespace oravela
