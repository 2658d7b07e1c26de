#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "features/dashboard/models/dashboard_layout.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class AuthNotifier;
class DashboardApi;
class Preferences;

// The signed-in user's dashboard layout as the service keeps it, with a copy in the preferences file when a
// save could not reach the service (handed over at the next load), and the edit mode. Lives for the run:
// edit mode and the layout survive leaving the page. Saves go one at a time and the newest state follows,
// so the service ends on what the page shows; a load started before a change of the user's is dropped.
class DashboardLayoutNotifier final : public Notifier
{
    Q_OBJECT

public:
    DashboardLayoutNotifier(AuthNotifier& auth, DashboardApi& api, Preferences& preferences, QObject* parent = nullptr);

    const DashboardLayoutState& state() const { return m_state; }
    QStringList visibleOrder(const QStringList& offered) const;
    QStringList hiddenAvailable(const QStringList& offered) const;

    void toggleEditMode();
    void hide(const QString& id);
    void show(const QString& id);
    void showAll();
    void reorderBlocks(int oldIndex, int newIndex, const QList<QStringList>& blocks);
    // Fails with the service's reason and leaves the state untouched.
    QCoro::Task<> resetToDefault();
    void load();
    // The preferences key of the local copy; nullopt without a signed-in user.
    std::optional<QString> localKey() const;

private:
    QCoro::Task<> loadNow(quint64 ticket);
    QCoro::Task<> fetchAndApply(quint64 ticket, QString key, std::optional<QJsonObject> local);
    void replace(DashboardLayoutState state);
    void changeLocally(DashboardLayoutState state);
    void forgetUnsentSaves();
    void persist();
    void sendLatest();
    void keepLocally(const QJsonObject& layout);
    std::optional<QJsonObject> readLocal(const QString& key) const;
    void followUser();

    AuthNotifier& m_auth;
    DashboardApi& m_api;
    Preferences& m_preferences;
    DashboardLayoutState m_state = DashboardLayoutState::initial();
    // Bumped by every load and every local change: an answer of an older ticket is dropped.
    quint64 m_ticket = 0;
    bool m_loading = false;
    bool m_loadQueued = false;
    bool m_saving = false;
    bool m_saveQueued = false;
    // Bumped by a reset: the outcome of a save sent before it changes nothing.
    quint64 m_saveEpoch = 0;
    std::optional<QString> m_userKey;
};

extern const Provider<DashboardLayoutNotifier> dashboardLayoutProvider;

} // namespace oravela
