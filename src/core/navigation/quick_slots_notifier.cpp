#include "core/navigation/quick_slots_notifier.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/session_identity.h"
#include "core/state/provider_scope.h"

namespace oravela {

const Provider<QuickSlotsNotifier> quickSlotsProvider { "quickSlotsProvider",
    [](ProviderScope& scope) {
        auto notifier = std::make_unique<QuickSlotsNotifier>(scope.read(sidebarApiProvider));
        AuthNotifier& auth = scope.read(authProvider);
        QuickSlotsNotifier* raw = notifier.get();
        raw->setUser(auth.user());
        QObject::connect(&auth, &Notifier::changed, raw, [&auth, raw] { raw->setUser(auth.user()); });
        return notifier;
    } };

QuickSlotsNotifier::QuickSlotsNotifier(SidebarApi& api, QObject* parent)
    : Notifier(parent)
    , m_api(api)
    , m_slots(normalize({}))
    , m_confirmed(m_slots)
{
}

QuickSlotList QuickSlotsNotifier::normalize(const QuickSlotList& list)
{
    QuickSlotList normalized;
    for (int index = 0; index < slotCount; ++index)
        normalized.append(index < list.size() ? list.at(index) : std::nullopt);
    return normalized;
}

void QuickSlotsNotifier::setUser(std::optional<QJsonObject> user)
{
    const bool same = sameUserAndClinic(m_user, user);
    m_user = std::move(user);
    if (same && m_session > 0)
        return;
    ++m_session;
    m_canSave = false;
    m_confirmed = normalize({});
    setSlots(m_confirmed);
    load();
}

void QuickSlotsNotifier::load()
{
    if (!m_user)
        return;
    whileAlive(
        this, m_api.getQuickSlots(),
        [this, session = m_session](const QuickSlotList& answer) {
            if (session != m_session)
                return;
            m_canSave = true;
            m_confirmed = normalize(answer);
            setSlots(m_confirmed);
        },
        [](std::exception_ptr) { /* the slots stay empty and locked; nothing to tell the user */ });
}

void QuickSlotsNotifier::setSlot(int index, std::optional<QString> location)
{
    if (index < 0 || index >= slotCount || !m_user)
        return;
    if (!m_canSave) {
        load();
        return;
    }
    QuickSlotList next = m_slots;
    next[index] = std::move(location);
    setSlots(next);
    const quint64 ticket = ++m_saveTicket;
    whileAlive(
        this, m_api.updateQuickSlots(next),
        [this, ticket, session = m_session](const QuickSlotList& answer) {
            if (session != m_session)
                return;
            m_confirmed = normalize(answer);
            if (ticket == m_saveTicket)
                setSlots(m_confirmed);
        },
        [this, ticket, session = m_session](std::exception_ptr) {
            // Undone silently; a newer change still in flight decides what shows.
            if (session == m_session && ticket == m_saveTicket)
                setSlots(m_confirmed);
        });
}

void QuickSlotsNotifier::setSlots(QuickSlotList next)
{
    if (next == m_slots)
        return;
    m_slots = std::move(next);
    notifyChanged();
}

} // namespace oravela

#include "moc_quick_slots_notifier.cpp"
