/*
 * Turns the application-wide focus signal into a callback for one area, testing both ends of each
 * move.
 */
#include "features/profile/widgets/focus_leave_watcher.h"

#include <QApplication>
#include <QWidget>

namespace oravela {

FocusLeaveWatcher::FocusLeaveWatcher(QWidget* area, std::function<void()> left)
    : QObject(area)
    , m_area(area)
    , m_left(std::move(left))
{
    connect(qApp, &QApplication::focusChanged, this, &FocusLeaveWatcher::focusMoved);
}

void FocusLeaveWatcher::focusMoved(QWidget* from, QWidget* to)
{
    const bool wasInside = from && (from == m_area || m_area->isAncestorOf(from));
    // A null `to`, as when the application loses focus, counts as outside.
    const bool isInside = to && (to == m_area || m_area->isAncestorOf(to));
    if (wasInside && !isInside)
        m_left();
}

} // namespace oravela
