#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace oravela {

class AuthNotifier;
class DashboardApi;

// How a save of the shortcuts ended: no error when stored.
struct QuickAccessSaved
{
    std::exception_ptr error;
};

// The signed-in user's shortcuts as the service keeps them; the default set until the first answer and when
// it cannot be read. Reloads when the user or the clinic changes.
class QuickAccessNotifier final : public Notifier
{
    Q_OBJECT

public:
    QuickAccessNotifier(AuthNotifier& auth, DashboardApi& api, QObject* parent = nullptr);

    const QStringList& items() const { return m_items; }
    // Shows the choice at once; no error once the service stored it, else the failure: a refusal puts the old
    // choice back, a lost answer keeps the new one and reads what the service holds.
    QCoro::Task<QuickAccessSaved> save(QStringList keys);

private:
    void load();
    void followUser();
    void setItems(QStringList items);
    QString userKey() const;

    AuthNotifier& m_auth;
    DashboardApi& m_api;
    QStringList m_items;
    QString m_userKey;
    quint64 m_generation = 0;
};

extern const Provider<QuickAccessNotifier> quickAccessProvider;

} // namespace oravela
