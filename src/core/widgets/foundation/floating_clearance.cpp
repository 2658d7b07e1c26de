/*
 * Finds a place for a floating rectangle where it covers no control. placeClearOf collects the
 * controls' rectangles from the widget tree, within the strip the slides can take, and adds the
 * caller's own; clearOfObstacles then tries the allowed slides and keeps the nearest clear result.
 * All these rectangles are in the coordinates of `into`. FloatingSurfaceWatch works beside this:
 * it filters the application's events and turns a burst of moves on the surface into one
 * changed(), on which a listener can place things again.
 */
#include "core/widgets/foundation/floating_clearance.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace oravela {

namespace {

// `wanted` pushed past `obstacle` in `slide`'s direction, `gap` away from it.
QRect pushedPast(const QRect& wanted, const QRect& obstacle, FloatingSlide slide, int gap)
{
    // QRect's bottom() and right() are the last pixels inside, hence the 1. With an obstacle's top
    // at 100, a gap of 8 and a bottom at 120, the shift is 100 - 8 - 1 - 120 = -29: the bottom
    // lands on 91 and pixels 92 to 99 stay free.
    switch (slide) {
    case FloatingSlide::up:
        return wanted.translated(0, obstacle.top() - gap - 1 - wanted.bottom());
    case FloatingSlide::down:
        return wanted.translated(0, obstacle.bottom() + gap + 1 - wanted.top());
    case FloatingSlide::left:
        return wanted.translated(obstacle.left() - gap - 1 - wanted.right(), 0);
    case FloatingSlide::right:
        return wanted.translated(obstacle.right() + gap + 1 - wanted.left(), 0);
    }
    return wanted;
}

// Null means the place is clear; otherwise the pointer is into `obstacles`, which must outlive it
// unchanged.
const QRect* firstCovered(const QRect& place, const QList<QRect>& obstacles, int gap)
{
    const QRect reach = place.adjusted(-gap, -gap, gap, gap);
    const auto found = std::find_if(
        obstacles.cbegin(), obstacles.cend(), [&reach](const QRect& obstacle) { return obstacle.intersects(reach); });
    return found == obstacles.cend() ? nullptr : &*found;
}

std::optional<QRect> slideClear(const FloatingClearance& request, const QList<QRect>& obstacles, FloatingSlide slide)
{
    QRect place = request.wanted;
    // Each step goes past one obstacle, always the same way: it ends within as many steps as there are obstacles.
    for (qsizetype step = 0; step <= obstacles.size(); ++step) {
        // Checked before the obstacles, so a slide that starts outside the bounds or leaves them
        // gives no place.
        if (!request.bounds.contains(place))
            return std::nullopt;
        const QRect* covered = firstCovered(place, obstacles, request.gap);
        if (!covered)
            return place;
        place = pushedPast(place, *covered, slide, request.gap);
    }
    return std::nullopt;
}

int distance(const QRect& a, const QRect& b) { return (a.topLeft() - b.topLeft()).manhattanLength(); }

// The controls under `parent` as they show in the surface (each cut by its parents), where they meet `band`.
// `offset` is `parent`'s place in the surface and `clip` what of it shows; a child wholly outside the band is
// not walked, so a long page costs only the strip a floating thing could take.
void collectControls(const QWidget* parent, QPoint offset, const QRect& clip, const QRect& band,
    const QList<const QWidget*>& ignore, QList<QRect>& controls)
{
    for (const QObject* child : parent->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        // An ignored widget is skipped with everything inside it.
        if (!widget || widget->isWindow() || widget->isHidden() || ignore.contains(widget))
            continue;
        const QRect shown = widget->geometry().translated(offset) & clip;
        if (shown.isEmpty() || !shown.intersects(band))
            continue;
        // An obstacle is taken whole, without looking inside; any other widget is searched for
        // controls of its own.
        if (isFloatingObstacle(widget))
            controls.append(shown);
        else
            collectControls(widget, offset + widget->pos(), shown, band, ignore, controls);
    }
}

// Where a floating thing may end up from `request`: its place stretched along its slides to the bounds.
QRect reach(const FloatingClearance& request)
{
    // For a place from y 500 to 540 with a gap of 8, sliding up in bounds that start at 0, the
    // band runs from 0 to 548.
    QRect band = request.wanted.adjusted(-request.gap, -request.gap, request.gap, request.gap);
    for (const FloatingSlide slide : request.slides) {
        switch (slide) {
        case FloatingSlide::up:
            band.setTop(std::min(band.top(), request.bounds.top()));
            break;
        case FloatingSlide::down:
            band.setBottom(std::max(band.bottom(), request.bounds.bottom()));
            break;
        case FloatingSlide::left:
            band.setLeft(std::min(band.left(), request.bounds.left()));
            break;
        case FloatingSlide::right:
            band.setRight(std::max(band.right(), request.bounds.right()));
            break;
        }
    }
    return band;
}

} // namespace

std::optional<QRect> clearOfObstacles(const FloatingClearance& request, const QList<QRect>& obstacles)
{
    // A wanted place that is already clear is returned without looking at the bounds.
    if (!firstCovered(request.wanted, obstacles, request.gap))
        return request.wanted;
    std::optional<QRect> nearest;
    for (const FloatingSlide slide : request.slides) {
        const std::optional<QRect> found = slideClear(request, obstacles, slide);
        // The strict comparison lets the slide listed first win a tie.
        if (found && (!nearest || distance(*found, request.wanted) < distance(*nearest, request.wanted)))
            nearest = found;
    }
    return nearest;
}

bool isFloatingObstacle(const QWidget* widget)
{
    // The property overrides the tests below both ways: true makes a plain widget an obstacle,
    // false lets a button be covered.
    const QVariant said = widget->property("floatingObstacle");
    if (said.isValid())
        return said.toBool();
    if (widget->testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QTabBar*>(widget))
        return true;
    // A page's own scroll bar runs the height of the page: counted, it left a floating button no place but
    // over the page's buttons. The wheel scrolls the page just as well.
    if (qobject_cast<const QAbstractSlider*>(widget))
        return !qobject_cast<const QScrollBar*>(widget);
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    return false;
}

QList<QRect> controlsUnder(
    const QWidget* surface, const QWidget* into, const QList<const QWidget*>& ignore, const QRect& within)
{
    QList<QRect> rects;
    if (!surface || !surface->isVisible())
        return rects;
    // Going through global coordinates, the two widgets need not be parent and child.
    const QPoint offset = into->mapFromGlobal(surface->mapToGlobal(QPoint(0, 0)));
    // `within` comes in the coordinates of `into`, so it is moved back to the surface's for the
    // walk; a null one means no limit.
    const QRect band = within.isNull() ? QRect(QPoint(INT_MIN / 2, INT_MIN / 2), QPoint(INT_MAX / 2, INT_MAX / 2))
                                       : within.translated(-offset);
    collectControls(surface, QPoint(0, 0), surface->rect(), band, ignore, rects);
    for (QRect& rect : rects)
        rect.translate(offset);
    return rects;
}

QRect placeClearOf(const QWidget* surface, const QWidget* into, const FloatingClearance& request,
    const QList<const QWidget*>& ignore, const QList<QRect>& also)
{
    QList<QRect> obstacles = controlsUnder(surface, into, ignore, reach(request));
    obstacles.append(also);
    return clearOfObstacles(request, obstacles).value_or(request.wanted);
}

FloatingSurfaceWatch::FloatingSurfaceWatch(QWidget* surface, QObject* parent)
    : QObject(parent)
    , m_surface(surface)
{
    // Filtering the application rather than each widget also catches those added to the surface
    // later.
    qApp->installEventFilter(this);
}

FloatingSurfaceWatch::~FloatingSurfaceWatch() { qApp->removeEventFilter(this); }

// A widget under the surface that a listener moves in answer to changed() belongs here, or its own
// move would schedule another round.
void FloatingSurfaceWatch::ignore(QWidget* widget) { m_ignored.append(widget); }

bool FloatingSurfaceWatch::isIgnored(const QWidget* widget) const
{
    return std::any_of(m_ignored.cbegin(), m_ignored.cend(), [widget](const QPointer<QWidget>& ignored) {
        return ignored && (ignored == widget || ignored->isAncestorOf(widget));
    });
}

bool FloatingSurfaceWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize: {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        // While a round is scheduled, further events need no look at the widget tree.
        if (widget && m_surface && !m_scheduled && (widget == m_surface || m_surface->isAncestorOf(widget))
            && !isIgnored(widget))
            schedule();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FloatingSurfaceWatch::schedule()
{
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so a change made by a listener schedules a new round instead
        // of being lost.
        m_scheduled = false;
        Q_EMIT changed();
    });
}

} // namespace oravela

#include "moc_floating_clearance.cpp"
