/*
 * Holds the shortcut keys on show, starting from the defaults and replacing them with the
 * service's answer. Loads and saves both take a new number from m_generation, and an answer
 * changes the items only while its number is still the latest. A save shows its choice before the
 * service replies, then settles on the stored list, the previous one or a fresh load.
 */
#include "features/dashboard/services/quick_access_notifier.h"

#include "core/api/dashboard/dashboard_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "features/dashboard/models/quick_access_catalog.h"

#include <QPointer>

namespace oravela {

const Provider<QuickAccessNotifier> quickAccessProvider { "quickAccessProvider",
    [](ProviderScope& scope) {
        return std::make_unique<QuickAccessNotifier>(scope.read(authProvider), scope.read(dashboardApiProvider));
    } };

QuickAccessNotifier::QuickAccessNotifier(AuthNotifier& auth, DashboardApi& api, QObject* parent)
    : Notifier(parent)
    , m_auth(auth)
    , m_api(api)
    , m_items(quickAccessDefaultKeys())
    , m_userKey(userKey())
{
    connect(&m_auth, &Notifier::changed, this, &QuickAccessNotifier::followUser);
    load();
}

// User 7 in tenant 3 gives "7:3". Without a user the key is empty, while a user record lacking
// both values still gives ":", so the two stay distinct.
QString QuickAccessNotifier::userKey() const
{
    const std::optional<QJsonObject>& user = m_auth.user();
    if (!user)
        return {};
    return user->value(u"id").toVariant().toString() + QLatin1Char(':')
        + user->value(u"current_tenant_id").toVariant().toString();
}

void QuickAccessNotifier::followUser()
{
    const QString key = userKey();
    if (key == m_userKey)
        return;
    m_userKey = key;
    // The former user's shortcuts go at once instead of staying up until the new answer arrives.
    setItems(quickAccessDefaultKeys());
    load();
}

void QuickAccessNotifier::setItems(QStringList items)
{
    if (items == m_items)
        return;
    m_items = std::move(items);
    notifyChanged();
}

void QuickAccessNotifier::load()
{
    // Raised before the signed-out return, so an answer still on its way for the former user is
    // dropped.
    const quint64 generation = ++m_generation;
    if (!m_auth.user()) {
        setItems(quickAccessDefaultKeys());
        return;
    }
    whileAlive(
        this, m_api.getDashboardQuickAccess(),
        [this, generation](const QStringList& keys) {
            if (generation == m_generation)
                setItems(sanitizeQuickAccess(keys));
        },
        [this, generation](std::exception_ptr) {
            // Unreadable shortcuts fall back to the defaults without a word.
            if (generation == m_generation)
                setItems(quickAccessDefaultKeys());
        });
}

QCoro::Task<QuickAccessSaved> QuickAccessNotifier::save(QStringList keys)
{
    QPointer<QuickAccessNotifier> self(this);
    const QStringList clean = sanitizeQuickAccess(keys);
    // Taken before setItems() replaces the list, or a refusal would have nothing to go back to.
    const QStringList previous = m_items;
    // With two overlapping saves numbered 5 and 6, a refusal of the first finds 5 outdated and
    // leaves the second choice on show, though its caller still receives the error.
    const quint64 generation = ++m_generation;
    setItems(clean);
    std::exception_ptr error;
    try {
        auto update = m_api.updateDashboardQuickAccess(clean);
        const QStringList stored = co_await std::move(update);
        // The service's own version of the list replaces the one shown, after the same sanitizing.
        if (self && generation == m_generation)
            setItems(sanitizeQuickAccess(stored));
        co_return QuickAccessSaved {};
    } catch (...) {
        error = std::current_exception();
    }
    if (self && generation == m_generation) {
        // The choice may be stored: what the service holds is read rather than the old one claimed.
        if (isOutcomeUnknown(error))
            load();
        else
            setItems(previous);
    }
    // The failure is returned as a value rather than thrown, even when the notifier is gone or a
    // newer load or save has taken over.
    co_return QuickAccessSaved { error };
}

} // namespace oravela

#include "moc_quick_access_notifier.cpp"
