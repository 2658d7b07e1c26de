#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class AuthNotifier;
class DashboardApi;

// The signed-in user's shortcuts as the service keeps them; the default set until the first answer and when
// it cannot be read. Reloads when the user or the clinic changes.
class QuickAccessNotifier final : public Notifier
{
    Q_OBJECT

public:
    QuickAccessNotifier(AuthNotifier& auth, DashboardApi& api, QObject* parent = nullptr);

    const QStringList& items() const { return m_items; }
    // Shows the choice at once; true once the service stored it, false (and the old choice back) otherwise.
    QCoro::Task<bool> save(QStringList keys);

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
