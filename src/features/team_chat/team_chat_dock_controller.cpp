/*
 * Keeps one list of open conversations and derives the rest from it: minimised ones are heads, the
 * one in the pop-up is left out of the windows, and the others are windows. Public calls change
 * the state through private helpers that stay silent, then notify once, so listeners do not see a
 * half-made change.
 */
#include "features/team_chat/team_chat_dock_controller.h"

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"

namespace oravela {

const Provider<TeamChatDockController> teamChatDockProvider { "teamChatDockProvider",
    [](ProviderScope& scope) { return std::make_unique<TeamChatDockController>(scope.read(appClockProvider)); } };

TeamChatDockController::TeamChatDockController(AppClock& clock, QObject* parent)
    : Notifier(parent)
    , m_clock(clock)
{
}

TeamChatDockController::~TeamChatDockController() = default;

QStringList TeamChatDockController::windows() const
{
    QStringList ids;
    for (const QString& id : m_order) {
        if (!m_minimized.contains(id) && id != m_popupId)
            ids.append(id);
    }
    return ids;
}

QStringList TeamChatDockController::heads() const
{
    QStringList ids;
    for (const QString& id : m_order) {
        if (m_minimized.contains(id))
            ids.append(id);
    }
    return ids;
}

void TeamChatDockController::openQuietly(const QString& id)
{
    clearFlash(id);
    // Opening takes the conversation out of the pop-up, and it becomes an ordinary window.
    if (m_popupId == id)
        m_popupId.reset();
    // Either way the conversation ends last in the order and expanded, so the cap below reaches it
    // after the older ones.
    if (m_order.contains(id)) {
        bringToFront(id);
    } else {
        m_order.append(id);
        m_minimized.remove(id);
    }
    enforceCap();
}

void TeamChatDockController::open(const QString& id)
{
    openQuietly(id);
    notifyChanged();
}

void TeamChatDockController::close(const QString& id)
{
    if (m_popupId == id)
        m_popupId.reset();
    m_order.removeAll(id);
    m_minimized.remove(id);
    clearFlash(id);
    notifyChanged();
}

void TeamChatDockController::toggleMinimize(const QString& id)
{
    // An id that is not open must not enter the minimised set, which holds only ids from the
    // order.
    if (!m_order.contains(id))
        return;
    clearFlash(id);
    if (m_popupId == id)
        m_popupId.reset();
    if (m_minimized.contains(id))
        bringToFront(id);
    else
        m_minimized.insert(id);
    notifyChanged();
}

void TeamChatDockController::receiveMessage(const QString& id, TeamChatNotificationMode mode)
{
    switch (mode) {
    case TeamChatNotificationMode::popup:
        // The pop-up is given only if it is free or already this conversation's; otherwise the
        // message waits as a head and the pop-up stays.
        if (!m_popupId || m_popupId == id) {
            openQuietly(id);
            // Set after openQuietly(), which would clear it again for the same id.
            m_popupId = id;
        } else {
            addAsHead(id);
        }
        break;
    case TeamChatNotificationMode::expanded:
        openQuietly(id);
        break;
    case TeamChatNotificationMode::icon:
        addAsHead(id);
        break;
    }
    flash(id);
    notifyChanged();
}

void TeamChatDockController::receiveNudge(const QString& id)
{
    // A nudge opens the window whatever the notification mode is.
    openQuietly(id);
    flash(id);
    notifyChanged();
}

void TeamChatDockController::reset()
{
    m_flashTimers.clear();
    m_order.clear();
    m_popupId.reset();
    m_minimized.clear();
    m_flashing.clear();
    notifyChanged();
}

void TeamChatDockController::bringToFront(const QString& id)
{
    m_minimized.remove(id);
    m_order.removeAll(id);
    m_order.append(id);
}

void TeamChatDockController::enforceCap()
{
    QStringList expanded;
    for (const QString& id : std::as_const(m_order)) {
        if (!m_minimized.contains(id))
            expanded.append(id);
    }
    // The oldest are minimised first: with four expanded and a cap of 3, only index 0 meets 0 + 3
    // < 4.
    for (qsizetype i = 0; i + maxExpanded < expanded.size(); ++i)
        m_minimized.insert(expanded.at(i));
}

void TeamChatDockController::addAsHead(const QString& id)
{
    // An open conversation is left as it is, so a message does not minimise a window in use.
    if (m_order.contains(id))
        return;
    m_order.append(id);
    m_minimized.insert(id);
}

void TeamChatDockController::flash(const QString& id)
{
    m_flashing.insert(id);
    // A fired timer stays in the map until the next flash or clear: it cannot be destroyed while it fires.
    m_flashTimers.insert(id, m_clock.start(flashLength, TimerRepeat::once, [this, id] {
        m_flashing.remove(id);
        notifyChanged();
    }));
}

void TeamChatDockController::clearFlash(const QString& id)
{
    m_flashTimers.remove(id);
    m_flashing.remove(id);
}

} // namespace oravela
#include "moc_team_chat_dock_controller.cpp"
