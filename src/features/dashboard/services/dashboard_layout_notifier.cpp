/*
 * Keeps one layout state and moves it between the dashboard, the service and the preferences. User
 * edits go through changeLocally(), which shows the new state and then saves it; load() brings the
 * service's layout in through loadNow() and fetchAndApply(). Loads and saves each run one at a
 * time, with a flag that remembers a further one is wanted. Answers arrive late, so m_ticket
 * decides whether a load may still be applied and m_saveEpoch whether a save's outcome still
 * counts.
 */
#include "features/dashboard/services/dashboard_layout_notifier.h"

#include "core/api/dashboard/dashboard_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"

#include <QJsonDocument>

#include <exception>

namespace oravela {

namespace {

// Only a missing or null value takes the fallback; an empty string stays empty. A number goes
// through QVariant, so 42 gives "42".
QString dashboardLayoutIdText(const QJsonValue& value, const QString& fallback)
{
    if (value.isUndefined() || value.isNull())
        return fallback;
    return value.isString() ? value.toString() : value.toVariant().toString();
}

} // namespace

const Provider<DashboardLayoutNotifier> dashboardLayoutProvider { "dashboardLayoutProvider",
    [](ProviderScope& scope) {
        return std::make_unique<DashboardLayoutNotifier>(
            scope.read(authProvider), scope.read(dashboardApiProvider), scope.read(preferencesProvider));
    } };

// localKey() reads m_auth while the members are being initialised, which works because the class
// declares m_auth before m_userKey.
DashboardLayoutNotifier::DashboardLayoutNotifier(
    AuthNotifier& auth, DashboardApi& api, Preferences& preferences, QObject* parent)
    : Notifier(parent)
    , m_auth(auth)
    , m_api(api)
    , m_preferences(preferences)
    , m_userKey(localKey())
{
    connect(&m_auth, &Notifier::changed, this, &DashboardLayoutNotifier::followUser);
    load();
}

// User 7 in tenant 3 gives "dashboard_layout_v1:7:3"; a user record with neither value gives
// "dashboard_layout_v1:anonymous:default".
std::optional<QString> DashboardLayoutNotifier::localKey() const
{
    const std::optional<QJsonObject>& user = m_auth.user();
    if (!user)
        return std::nullopt;
    return QStringLiteral("dashboard_layout_v1:")
        + dashboardLayoutIdText(user->value(u"id"), QStringLiteral("anonymous")) + QLatin1Char(':')
        + dashboardLayoutIdText(user->value(u"current_tenant_id"), QStringLiteral("default"));
}

void DashboardLayoutNotifier::followUser()
{
    // Another user or clinic reloads; the same user told again (a unit switch, a redraw) does not.
    const std::optional<QString> key = localKey();
    if (key == m_userKey)
        return;
    // Signing out also lands here, with nullopt as the key, and the load then puts the initial
    // layout back.
    m_userKey = key;
    load();
}

QStringList DashboardLayoutNotifier::visibleOrder(const QStringList& offered) const
{
    return DashboardLayout::visibleOrder(m_state, offered);
}

QStringList DashboardLayoutNotifier::hiddenAvailable(const QStringList& offered) const
{
    return DashboardLayout::hiddenAvailable(m_state, offered);
}

void DashboardLayoutNotifier::replace(DashboardLayoutState state)
{
    // An equal state stops here, so listeners are told only of real changes.
    if (state == m_state)
        return;
    m_state = std::move(state);
    notifyChanged();
}

void DashboardLayoutNotifier::toggleEditMode()
{
    // Edit mode skips changeLocally(): it is not saved, and it leaves m_ticket alone so that a
    // running load still counts.
    DashboardLayoutState next = m_state;
    next.editMode = !next.editMode;
    replace(std::move(next));
}

// The ticket rises first so that a load under way drops its answer, and persist() comes last
// because the save reads m_state. Hiding an id that is already hidden notifies nobody but is still
// saved.
void DashboardLayoutNotifier::changeLocally(DashboardLayoutState state)
{
    ++m_ticket;
    replace(std::move(state));
    persist();
}

void DashboardLayoutNotifier::hide(const QString& id)
{
    DashboardLayoutState next = m_state;
    next.hidden.insert(id);
    changeLocally(std::move(next));
}

void DashboardLayoutNotifier::show(const QString& id)
{
    DashboardLayoutState next = m_state;
    next.hidden.remove(id);
    changeLocally(std::move(next));
}

void DashboardLayoutNotifier::showAll()
{
    DashboardLayoutState next = m_state;
    next.hidden.clear();
    changeLocally(std::move(next));
}

void DashboardLayoutNotifier::reorderBlocks(int oldIndex, int newIndex, const QList<QStringList>& blocks)
{
    const QStringList visible = DashboardLayout::reorderedBlocks(oldIndex, newIndex, blocks);
    // An empty result ends the call before the ticket, the state or the service is touched.
    if (visible.isEmpty())
        return;
    DashboardLayoutState next = m_state;
    next.order = DashboardLayout::orderFromVisible(m_state, visible);
    changeLocally(std::move(next));
}

QCoro::Task<> DashboardLayoutNotifier::resetToDefault()
{
    // The notifier may be destroyed while the reply is awaited, so members are used after it only
    // once this pointer has been checked.
    QPointer<DashboardLayoutNotifier> self(this);
    // A save still waiting would reach the service after the reset and hand the old layout back; one on its way
    // is answered for a layout the reset replaces. Both are sent again only if the reset is refused.
    const bool unsent = m_saving || m_saveQueued;
    // From here a save already sent can neither mark the layout as the user's when it succeeds nor
    // write it to the preferences when it fails.
    ++m_saveEpoch;
    m_saveQueued = false;
    std::exception_ptr failure;
    try {
        auto reset = m_api.resetDashboardLayout();
        const QJsonObject reply = co_await std::move(reset);
        if (!self)
            co_return;
        // A load begun before the reset finished may carry the replaced layout, so its ticket is
        // made stale.
        ++m_ticket;
        forgetUnsentSaves();
        replace(DashboardLayout::apply(m_state, reply, std::nullopt));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The reset may have been done: the layout is read again, and no copy kept from before hands the old
    // layout back over it.
    if (self && isOutcomeUnknown(failure)) {
        forgetUnsentSaves();
        load();
    } else if (self && unsent) {
        // What goes out is the state as it is now, not the one first sent. If the earlier save is
        // still running, this only queues another.
        persist();
    }
    std::rethrow_exception(failure);
}

// Raising the epoch a second time covers saves that began while the reset's reply was awaited.
void DashboardLayoutNotifier::forgetUnsentSaves()
{
    // What was kept or still waits from before the reset would hand the old layout back at the next load.
    ++m_saveEpoch;
    m_saveQueued = false;
    if (const std::optional<QString> key = localKey())
        static_cast<void>(m_preferences.remove(*key));
}

// Changes made during a save collapse into one more. Hide A sends at once; hiding B and C before
// the answer only sets the flag, and the answer then triggers a single save with A, B and C
// hidden.
void DashboardLayoutNotifier::persist()
{
    if (m_saving) {
        m_saveQueued = true;
        return;
    }
    sendLatest();
}

void DashboardLayoutNotifier::sendLatest()
{
    m_saving = true;
    m_saveQueued = false;
    // Copies of what is sent: a load may replace m_state before the answer, and the failure path
    // must keep the lists that failed.
    const QStringList order = m_state.order;
    const QStringList hidden = DashboardLayout::hiddenList(m_state);
    const std::optional<QString> key = localKey();
    const quint64 epoch = m_saveEpoch;
    whileAlive(
        this, m_api.saveDashboardLayout(hidden, order),
        [this, epoch](const QJsonObject&) {
            // Cleared before sendLatest(), which sets it again; the other way round, a running
            // save would look finished.
            m_saving = false;
            // Checked before the epoch, since a change made after a reset must go out even when
            // the save just answered predates that reset.
            if (m_saveQueued) {
                sendLatest();
                return;
            }
            if (epoch != m_saveEpoch)
                return;
            DashboardLayoutState next = m_state;
            next.source = QStringLiteral("user");
            replace(std::move(next));
        },
        [this, key, order, hidden, epoch](std::exception_ptr) {
            m_saving = false;
            // The queued save carries the whole state and handles its own failure, so this one
            // needs no local copy.
            if (m_saveQueued) {
                sendLatest();
                return;
            }
            if (epoch != m_saveEpoch)
                return;
            // keepLocally() works out the key afresh, so without this comparison a layout sent for
            // one user could be filed under the next.
            if (key && key == localKey())
                keepLocally(DashboardLayout::record(order, hidden));
        });
}

void DashboardLayoutNotifier::keepLocally(const QJsonObject& layout)
{
    const std::optional<QString> key = localKey();
    if (!key)
        return;
    const QString text = QString::fromUtf8(QJsonDocument(layout).toJson(QJsonDocument::Compact));
    // A copy that cannot be written is lost, as a failed save is: nothing to tell the user.
    static_cast<void>(m_preferences.setValue(*key, text));
}

// Text that is not valid JSON, or whose top level is not an object, counts as no copy.
std::optional<QJsonObject> DashboardLayoutNotifier::readLocal(const QString& key) const
{
    const std::optional<QString> text = m_preferences.text(key);
    if (!text)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// A call during a running load makes that load stale and queues one successor, however many calls
// come. With ticket 1 running, a second call raises it to 2, the first answer is dropped, and the
// queued load runs with 3.
void DashboardLayoutNotifier::load()
{
    ++m_ticket;
    if (m_loading) {
        m_loadQueued = true;
        return;
    }
    m_loading = true;
    whileAlive(this, loadNow(m_ticket), [this] {
        m_loading = false;
        if (m_loadQueued) {
            m_loadQueued = false;
            load();
        }
    });
}

QCoro::Task<> DashboardLayoutNotifier::loadNow(quint64 ticket)
{
    // Signed out, nothing is requested: the initial layout counts as loaded and only edit mode is
    // carried over.
    const std::optional<QString> key = localKey();
    if (!key) {
        DashboardLayoutState initial = DashboardLayoutState::initial();
        initial.editMode = m_state.editMode;
        initial.loaded = true;
        replace(std::move(initial));
        co_return;
    }
    auto local = readLocal(*key);
    co_await fetchAndApply(ticket, *key, std::move(local));
}

// A local copy is sent up only when the service's layout is not marked "user", and the reply to
// that save becomes the layout. A layout already marked "user" wins and the copy is discarded. The
// key and the copy are taken by value, so they stay valid across the awaits.
QCoro::Task<> DashboardLayoutNotifier::fetchAndApply(quint64 ticket, QString key, std::optional<QJsonObject> local)
{
    QPointer<DashboardLayoutNotifier> self(this);
    std::optional<DashboardLayoutState> next;
    try {
        auto fetch = m_api.getDashboardLayout();
        QJsonObject layout = co_await std::move(fetch);
        if (!self)
            co_return;
        if (local && layout.value(u"source").toString() != u"user") {
            auto save = m_api.saveDashboardLayout(DashboardLayout::ids(local->value(u"hidden")).value_or(QStringList()),
                DashboardLayout::ids(local->value(u"order")).value_or(QStringList()));
            auto awaitedLayout = co_await std::move(save);
            layout = std::move(awaitedLayout);
            if (!self)
                co_return;
        }
        // Reached only when no request threw; a failed hand-over jumps to the handler and leaves
        // the copy for the next load.
        if (local)
            static_cast<void>(m_preferences.remove(key));
        next = DashboardLayout::apply(m_state, layout, std::nullopt);
    } catch (...) {
        if (!self)
            co_return;
        if (local) {
            // Covers a failed fetch and a failed hand-over alike: the local copy is shown as the
            // user's layout.
            next = DashboardLayout::apply(m_state, *local, QStringLiteral("user"));
        } else {
            DashboardLayoutState initial = DashboardLayoutState::initial();
            initial.editMode = m_state.editMode;
            initial.loaded = true;
            initial.profileHasDefault = m_state.profileHasDefault;
            next = std::move(initial);
        }
    }
    // A change the user made while this load ran wins over what the load brought.
    if (ticket != m_ticket)
        co_return;
    // Toggling edit mode does not make a load stale, so the current flag is put back over whatever
    // the load produced.
    next->editMode = m_state.editMode;
    replace(std::move(*next));
}

} // namespace oravela

#include "moc_dashboard_layout_notifier.cpp"
