/*
 * Keeps at most one piece of work per holder and runs it when the target's Show event passes
 * through the event filter.
 */
#include "core/widgets/foundation/refresh_when_shown.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace oravela {

RefreshWhenShown::RefreshWhenShown(QWidget* target)
    : QObject(target)
    , m_target(target)
{
    target->installEventFilter(this);
}

void RefreshWhenShown::run(std::function<void()> work)
{
    // The window itself may not be shown yet: what counts is whether the widget shows once it is.
    if (m_target->isVisibleTo(m_target->window())) {
        // Older held work is dropped, or the next show would run it over this newer one.
        m_held = nullptr;
        work();
        return;
    }
    m_held = std::move(work);
}

bool RefreshWhenShown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && event->type() == QEvent::Show && m_held) {
        // Emptied before the work runs, so work that calls run() again can hold its successor
        // without losing it.
        const std::function<void()> work = std::exchange(m_held, nullptr);
        work();
    }
    return QObject::eventFilter(watched, event);
}

void refreshWhenShown(QWidget* target, std::function<void()> work)
{
    // Direct children only: a holder found deeper down would belong to another widget.
    auto* holder = target->findChild<RefreshWhenShown*>(QString(), Qt::FindDirectChildrenOnly);
    if (!holder)
        holder = new RefreshWhenShown(target);
    holder->run(std::move(work));
}

} // namespace oravela

#include "moc_refresh_when_shown.cpp"
