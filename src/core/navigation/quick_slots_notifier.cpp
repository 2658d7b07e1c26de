/*
 * Keeps the user's quick slots, shows a change at once and saves changes one at a time in the
 * background. m_slots is what shows, m_confirmed is what the service last reported, and m_unsent
 * holds changes waiting their turn. setUser starts each session over and loads, and saving stays
 * closed until a load succeeds. When a save ends, its handler updates the state and starts the
 * next one.
 */
#include "core/navigation/quick_slots_notifier.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/session_identity.h"
#include "core/async/load_into.h"
#include "core/state/provider_scope.h"

namespace oravela {

const Provider<QuickSlotsNotifier> quickSlotsProvider { "quickSlotsProvider",
    [](ProviderScope& scope) {
        auto notifier = std::make_unique<QuickSlotsNotifier>(scope.read(sidebarApiProvider));
        followSessionUser(notifier.get(), scope.read(authProvider));
        return notifier;
    } };

QuickSlotsNotifier::QuickSlotsNotifier(SidebarApi& api, QObject* parent)
    : Notifier(parent)
    , m_api(api)
    , m_slots(normalize({}))
    , m_confirmed(m_slots)
{
}

// Pads with empty slots or cuts off extras, so the result has slotCount places and setSlot can
// index it after its range check.
QuickSlotList QuickSlotsNotifier::normalize(const QuickSlotList& list)
{
    QuickSlotList normalized;
    for (int index = 0; index < slotCount; ++index)
        normalized.append(index < list.size() ? list.at(index) : std::nullopt);
    return normalized;
}

void QuickSlotsNotifier::setUser(std::optional<QJsonObject> user)
{
    if (!takeSessionUser(m_user, std::move(user), m_session))
        return;
    m_loaded.reset();
    m_saved.reset();
    m_unsent.clear();
    // Handlers holding another session number return before sendNextSave, so they would never
    // clear this flag; left set, it would block the new session's saves.
    m_sending = false;
    m_canSave = false;
    m_confirmed = normalize({});
    setSlots(m_confirmed);
    load();
}

void QuickSlotsNotifier::load()
{
    if (!m_user)
        return;
    loadInto(this, m_loaded, m_api.getQuickSlots(), [this](std::exception_ptr error) {
        // A failed load leaves the slots empty and locked; nothing to tell the user.
        if (error)
            return;
        m_canSave = true;
        m_confirmed = normalize(*m_loaded.value());
        setSlots(m_confirmed);
    });
}

void QuickSlotsNotifier::setSlot(int index, std::optional<QString> location)
{
    if (index < 0 || index >= slotCount || !m_user)
        return;
    // Until a load succeeds the stored slots are unknown, and saving would overwrite them. The
    // change is dropped and loading is tried again.
    if (!m_canSave) {
        load();
        return;
    }
    QuickSlotList next = m_slots;
    next[index] = std::move(location);
    setSlots(next);
    // The ticket is taken when the change is made, not when it is sent, so it follows the order of
    // the user's changes.
    m_unsent.emplace_back(std::move(next), m_saved.begin());
    if (!m_sending)
        sendNextSave();
}

void QuickSlotsNotifier::sendNextSave()
{
    if (m_unsent.empty()) {
        m_sending = false;
        return;
    }
    m_sending = true;
    // Moved out first, since pop_front destroys the element.
    auto [chosen, ticket] = std::move(m_unsent.front());
    m_unsent.pop_front();
    whileAlive(
        this, m_api.updateQuickSlots(chosen),
        [this, ticket, session = m_session](const QuickSlotList& answer) {
            if (session != m_session)
                return;
            // An older save's answer is still what the service holds, for a newer save that fails.
            m_confirmed = normalize(answer);
            if (m_saved.succeed(ticket, m_confirmed))
                setSlots(m_confirmed);
            sendNextSave();
        },
        [this, ticket, session = m_session](std::exception_ptr error) {
            if (session != m_session)
                return;
            // Undone silently; a newer change waiting to be sent decides what shows.
            if (m_saved.fail(ticket, messageFromError(error)))
                setSlots(m_confirmed);
            sendNextSave();
        });
}

void QuickSlotsNotifier::setSlots(QuickSlotList next)
{
    // Setting equal slots sends no notification, so an answer that matches what shows causes no
    // redraw.
    if (next == m_slots)
        return;
    m_slots = std::move(next);
    notifyChanged();
}

} // namespace oravela

#include "moc_quick_slots_notifier.cpp"
