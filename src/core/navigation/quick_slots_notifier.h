#pragma once

#include "core/api/sidebar/sidebar_api.h"
#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>

#include <deque>
#include <optional>
#include <utility>

namespace oravela {

// The signed-in user's three quick slots: each a location (path and query) or empty. It follows the
// session like the sidebar preferences. A slot change shows at once and stands only when the service takes
// it; until the slots were loaded a change is refused, since its request carries all three slots and
// would empty the two the user did not touch. The changes go to the service one at a time, in the order they
// were made: sent side by side, an older one could reach it last and stay there.
class QuickSlotsNotifier : public Notifier
{
    Q_OBJECT

public:
    static constexpr int slotCount = 3;

    explicit QuickSlotsNotifier(SidebarApi& api, QObject* parent = nullptr);

    const QuickSlotList& current() const { return m_slots; }
    bool canSave() const { return m_canSave; }

    void setUser(std::optional<QJsonObject> user);
    // Pins `location` in slot `index` (nullopt empties it); an index outside the three does nothing.
    void setSlot(int index, std::optional<QString> location);

    // Exactly three slots out of any list: missing ones empty, extra ones dropped.
    static QuickSlotList normalize(const QuickSlotList& list);

private:
    void load();
    void setSlots(QuickSlotList next);
    // Sends the oldest change not sent yet, once the one before it was answered.
    void sendNextSave();

    SidebarApi& m_api;
    std::optional<QJsonObject> m_user;
    QuickSlotList m_slots;
    QuickSlotList m_confirmed;
    bool m_canSave = false;
    // Which session the answers below belong to; a save answered after a switch is not the new user's.
    quint64 m_session = 0;
    LoadState<QuickSlotList> m_loaded;
    // Only the newest save decides what shows.
    LoadState<QuickSlotList> m_saved;
    std::deque<std::pair<QuickSlotList, LoadState<QuickSlotList>::Ticket>> m_unsent;
    bool m_sending = false;
};

extern const Provider<QuickSlotsNotifier> quickSlotsProvider;

} // namespace oravela
