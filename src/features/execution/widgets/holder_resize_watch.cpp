/*
 * Keeps one event filter on the window of a row and on the application's window, and calls the row
 * back when either is resized; follow() moves the filter whenever those windows change.
 */
#include "features/execution/widgets/holder_resize_watch.h"

#include "core/theme/app_breakpoints.h"

#include <QEvent>
#include <QWidget>

namespace oravela {

HolderResizeWatch::HolderResizeWatch(QWidget* row, std::function<void()> resized)
    : QObject(row)
    , m_row(row)
    , m_resized(std::move(resized))
{
}

void HolderResizeWatch::follow()
{
    const QList<QPointer<QWidget>> holders
        = { m_row->window(), const_cast<QWidget*>(AppBreakpoints::applicationWindow(m_row)) };
    if (holders == m_watched)
        return;
    for (QWidget* old : std::as_const(m_watched)) {
        if (old)
            old->removeEventFilter(this);
    }
    m_watched = holders;
    for (QWidget* holder : holders) {
        if (holder)
            holder->installEventFilter(this);
    }
}

bool HolderResizeWatch::eventFilter(QObject* watched, QEvent* event)
{
    // The event still goes on to the holder afterwards: the base class returns false, so nothing
    // is swallowed.
    if (event->type() == QEvent::Resize && watched->isWidgetType()
        && m_watched.contains(static_cast<QWidget*>(watched)))
        m_resized();
    return QObject::eventFilter(watched, event);
}

} // namespace oravela
