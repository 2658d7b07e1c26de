#include "core/widgets/foundation/scroll_foot_room.h"

#include <QAbstractItemView>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace oravela {

namespace {

const char* const footRoomName = "scrollFootRoom";

bool scrollsByPixels(const QAbstractScrollArea* area)
{
    const auto* list = qobject_cast<const QAbstractItemView*>(area);
    return !list || list->verticalScrollMode() == QAbstractItemView::ScrollPerPixel;
}

bool insideAnotherList(const QWidget* list, const QWidget* surface)
{
    for (const QWidget* parent = list->parentWidget(); parent && parent != surface; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(parent))
            return true;
    }
    return false;
}

} // namespace

ScrollFootRoom::ScrollFootRoom(QAbstractScrollArea* area)
    : QObject(area)
    , m_area(area)
    , m_bar(area->verticalScrollBar())
    , m_natural(area->verticalScrollBar()->maximum())
{
    setObjectName(QString::fromLatin1(footRoomName));
    connect(m_bar, &QScrollBar::rangeChanged, this, [this](int, int maximum) { follow(maximum); });
}

ScrollFootRoom& ScrollFootRoom::of(QAbstractScrollArea* area)
{
    if (auto* room = area->findChild<ScrollFootRoom*>(QString::fromLatin1(footRoomName), Qt::FindDirectChildrenOnly))
        return *room;
    return *new ScrollFootRoom(area);
}

int ScrollFootRoom::roomOf(const QAbstractScrollArea* area)
{
    const auto* room
        = area->findChild<const ScrollFootRoom*>(QString::fromLatin1(footRoomName), Qt::FindDirectChildrenOnly);
    return room ? room->room() : 0;
}

void ScrollFootRoom::setRoom(int room) { setRoomFor(nullptr, room); }

void ScrollFootRoom::setRoomFor(const QObject* giver, int room)
{
    if (room > 0)
        m_rooms.insert(giver, room);
    else
        m_rooms.remove(giver);
    int largest = 0;
    for (const int given : std::as_const(m_rooms))
        largest = std::max(largest, given);
    if (largest == m_room)
        return;
    m_room = largest;
    apply();
}

// The list set its range again (new rows, a new height): the room goes back on top of it.
void ScrollFootRoom::follow(int maximum)
{
    if (m_applying)
        return;
    m_natural = maximum;
    apply();
}

void ScrollFootRoom::apply()
{
    if (!m_bar)
        return;
    const bool roomed = m_room > 0 && m_natural > m_bar->minimum() && scrollsByPixels(m_area);
    const int end = roomed ? m_natural + m_room : m_natural;
    if (m_bar->maximum() == end)
        return;
    m_applying = true;
    m_bar->setMaximum(end);
    m_applying = false;
}

QList<QPointer<QAbstractScrollArea>> leaveFootRoomUnder(const QWidget* surface, const QWidget* into,
    const QRect& floating, const QList<QPointer<QAbstractScrollArea>>& given, int gap)
{
    QList<QPointer<QAbstractScrollArea>> roomed;
    if (surface && !floating.isEmpty()) {
        for (QAbstractItemView* list : surface->findChildren<QAbstractItemView*>()) {
            if (!list->isVisible() || insideAnotherList(list, surface))
                continue;
            const QWidget* view = list->viewport();
            const QRect shown(into->mapFromGlobal(view->mapToGlobal(QPoint(0, 0))), view->size());
            if (!shown.intersects(floating))
                continue;
            ScrollFootRoom::of(list).setRoomFor(into, shown.bottom() - floating.top() + 1 + gap);
            roomed.append(list);
        }
    }
    for (const QPointer<QAbstractScrollArea>& list : given) {
        if (list && !roomed.contains(list))
            ScrollFootRoom::of(list).setRoomFor(into, 0);
    }
    return roomed;
}

} // namespace oravela

#include "moc_scroll_foot_room.cpp"
