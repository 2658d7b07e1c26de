#pragma once

#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

namespace oravela {

class SidebarApi;

struct SidebarPrefsState
{
    QStringList items;
    QStringList hidden;
    bool loaded = false;
    bool operator==(const SidebarPrefsState&) const = default;
};

// The signed-in user's menu order and hidden entries, kept by the service. It follows the session: another
// user or clinic empties it at once and loads again. Until a load has answered, saving is refused: a save
// then would replace what the service holds with whatever the menu happened to show.
class SidebarPrefsNotifier : public Notifier
{
    Q_OBJECT

public:
    explicit SidebarPrefsNotifier(SidebarApi& api, QObject* parent = nullptr);

    const SidebarPrefsState& state() const { return m_state; }
    // Whether the stored preferences are known, so that a save cannot wipe them.
    bool canSave() const { return m_canSave; }

    // The session's user map changed (none: nobody signed in).
    void setUser(std::optional<QJsonObject> user);
    // Shows the lists at once, stores them and calls `done` with nothing once the service took them, else with
    // why not. Only the newest save's answer reaches the menu; after a lost answer the menu is read again,
    // since the lists may be stored. Refused while nothing was loaded; that starts a new load.
    void save(const QStringList& items, const QStringList& hidden, std::function<void(std::exception_ptr)> done);

    // The managed menu keys of `list`, each once, in their order.
    static QStringList sanitize(const QJsonValue& list);

private:
    void load();
    void applyAnswer(const QJsonObject& answer);
    void setState(SidebarPrefsState state);

    SidebarApi& m_api;
    std::optional<QJsonObject> m_user;
    SidebarPrefsState m_state;
    // What the service last confirmed; a failed save goes back to it.
    SidebarPrefsState m_confirmed;
    // False from a lost answer until the service is heard again: going back to `m_confirmed` could be wrong.
    bool m_confirmedKnown = true;
    bool m_canSave = false;
    // Which session the answers below belong to; a save answered after a switch is not the new user's.
    quint64 m_session = 0;
    LoadState<QJsonObject> m_loaded;
    // Only the newest save's answer reaches the menu.
    LoadState<QJsonObject> m_saved;
};

extern const Provider<SidebarPrefsNotifier> sidebarPrefsProvider;

} // namespace oravela
