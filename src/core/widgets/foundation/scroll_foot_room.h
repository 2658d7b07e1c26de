#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QAbstractScrollArea;
class QScrollBar;
class QWidget;

namespace oravela {

// Room under a list's last row for something that floats over the list's foot (the editors' pills): its
// rows are painted, not widgets a floating thing could keep off, so the list's vertical scroll range grows
// by the room instead and, scrolled to its end, its last row stands clear. Only a list that already scrolls,
// by pixels; the range the list sets itself is followed, the room kept on top of it.
class ScrollFootRoom : public QObject
{
    Q_OBJECT

public:
    // The room of `area`, made on first use and owned by the area.
    static ScrollFootRoom& of(QAbstractScrollArea* area);
    // 0 when `area` was never given any.
    static int roomOf(const QAbstractScrollArea* area);

    void setRoom(int room);
    // Several things may float over one foot (the pills, the chat's button): each gives its own room, and the
    // list keeps the largest.
    void setRoomFor(const QObject* giver, int room);
    int room() const { return m_room; }

private:
    explicit ScrollFootRoom(QAbstractScrollArea* area);
    void follow(int maximum);
    void apply();

    QAbstractScrollArea* m_area;
    QPointer<QScrollBar> m_bar;
    int m_room = 0;
    QHash<const QObject*, int> m_rooms;
    // The end of the range as the list last set it.
    int m_natural = 0;
    bool m_applying = false;
};

// Gives each list of `surface` whose view `floating` (in `into`'s coordinates) covers the room to scroll its
// last row `gap` pixels above it, and takes the room back from the lists of `given` it no longer covers. The
// room is `into`'s own: another floating thing's room on the same list stays. A
// list inside another list (a table's pinned columns) follows its owner instead. Answers the lists given room.
QList<QPointer<QAbstractScrollArea>> leaveFootRoomUnder(const QWidget* surface, const QWidget* into,
    const QRect& floating, const QList<QPointer<QAbstractScrollArea>>& given, int gap = 8);

} // namespace oravela
