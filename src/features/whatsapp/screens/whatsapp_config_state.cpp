/*
 * Holds the data of the WhatsApp settings page. A load sends four requests together and stores
 * their answers as one set, or keeps the old data and sets an error if one fails. It then checks
 * the connection of the numbers, which a timer also repeats every 30 seconds. Tickets let a newer
 * load take over from an older one, and `changed` tells the page to read the fields again.
 */
#include "features/whatsapp/screens/whatsapp_config_state.h"

#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "features/whatsapp/whatsapp_instances.h"
#include "features/whatsapp/whatsapp_status_refresher.h"

#include <QPointer>

namespace oravela {

namespace {

constexpr std::chrono::seconds whatsAppStatusPollInterval { 30 };

// Gathers the answers away from the state, so a partly failed load changes none of the page's
// data.
struct WhatsAppConfigLoad
{
    QJsonObject context;
    JsonList templates;
    bool evolutionConfigured = false;
    JsonList units;
};

// The four requests leave together; each is awaited to its end before a failure is passed on.
QCoro::Task<WhatsAppConfigLoad> fetchWhatsAppConfig(QObject* owner)
{
    std::optional<QCoro::Task<QJsonObject>> context;
    std::optional<QCoro::Task<JsonList>> templates;
    std::optional<QCoro::Task<bool>> evolution;
    std::optional<QCoro::Task<JsonList>> units;
    {
        // Covers just the creation of the tasks, which start at once; the block ends before the
        // first co_await.
        const RequestOwnerGuard guard(owner);
        const WhatsAppApi& whatsApp = readProvider(whatsAppApiProvider);
        context.emplace(whatsApp.getWhatsAppInstancesContext());
        templates.emplace(whatsApp.getWhatsAppTemplates());
        evolution.emplace(whatsApp.getWhatsAppEvolutionConfigured());
        units.emplace(readProvider(unitApiProvider).getUnits());
    }
    WhatsAppConfigLoad loaded;
    std::exception_ptr failure;
    try {
        auto awaitedContext = co_await std::move(*context);
        loaded.context = std::move(awaitedContext);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedTemplates = co_await std::move(*templates);
        loaded.templates = std::move(awaitedTemplates);
    } catch (...) {
        // The first failure in await order wins. If templates and units both fail, the templates'
        // error is the one passed on.
        failure = failure ? failure : std::current_exception();
    }
    try {
        auto awaitedEvolutionConfigured = co_await std::move(*evolution);
        loaded.evolutionConfigured = std::move(awaitedEvolutionConfigured);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    try {
        auto awaitedUnits = co_await std::move(*units);
        loaded.units = std::move(awaitedUnits);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return loaded;
}

} // namespace

WhatsAppConfigState::WhatsAppConfigState(QObject* parent)
    : QObject(parent)
    , m_statuses(
          new WhatsAppStatusRefresher(WhatsAppStatusRefresher::Source { .instances = [this] { return m_instances; },
                                          .apply = [this](JsonList fresh) { applyStatuses(std::move(fresh)); },
                                          .enabled =
                                              [this] {
                                                  // Checked through a callback, so each answer
                                                  // reflects the current moment: no numbers, no
                                                  // configured Evolution or a program in the
                                                  // background means no check.
                                                  return m_evolutionConfigured && !m_instances.isEmpty()
                                                      && !readProvider(appLifecycleProvider).inBackground();
                                              } },
              this))
{
    // Can start before any load, since `enabled` is false while the list of numbers is empty.
    m_statuses->startPolling(whatsAppStatusPollInterval);
}

WhatsAppConfigState::~WhatsAppConfigState() = default;

// The namespace is needed: inside this class the plain name finds this method, which hides the
// free function.
JsonList WhatsAppConfigState::activeUnits() const { return oravela::activeUnits(m_units); }

// Reads everything again and then refreshes the connection states. Calls may overlap; the last one
// started decides what is shown.
QCoro::Task<> WhatsAppConfigState::load()
{
    QPointer<WhatsAppConfigState> self(this);
    // If a second load draws 2 while the first holds 1, the first returns after its wait without
    // touching m_loading or m_error, which now belong to the second.
    const quint64 ticket = ++m_loadTicket;
    // Only the first load covers the page; later ones update it in place.
    if (m_units.isEmpty())
        m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    QCoro::Task<WhatsAppConfigLoad> fetching = fetchWhatsAppConfig(this);
    std::optional<WhatsAppConfigLoad> loaded;
    try {
        auto awaitedLoaded = co_await std::move(fetching);
        loaded = std::move(awaitedLoaded);
    } catch (...) {
        // The page shows its error state, with a retry.
    }
    if (!self || ticket != m_loadTicket)
        co_return;
    if (loaded) {
        const QJsonValue unit = loaded->context.value(u"unit");
        // A unit that is not an object gives no name at all; an object without a name gives an
        // empty one.
        m_unitName = unit.isObject() ? std::optional(unit.toObject().value(u"name").toString()) : std::nullopt;
        m_instances = readList(loaded->context, u"instances");
        m_templates = std::move(loaded->templates);
        m_units = std::move(loaded->units);
        m_evolutionConfigured = loaded->evolutionConfigured;
        // A status pass that started before this list arrived would write back the list it copied.
        m_statuses->listReplaced();
        // Sent before the status check, so the new lists do not wait for it.
        Q_EMIT changed();
        QCoro::Task<bool> refreshing = m_statuses->refresh();
        co_await std::move(refreshing);
        // Checked again because the state may have gone, or a newer load begun, during the status
        // check.
        if (!self || ticket != m_loadTicket)
            co_return;
    } else {
        // Just the error is set; lists from an earlier successful load stay as they were.
        m_error = QStringLiteral("Não foi possível carregar o WhatsApp.");
    }
    m_loading = false;
    Q_EMIT changed();
}

void WhatsAppConfigState::applyStatuses(JsonList instances)
{
    // A pass every 30 s mostly reads what is shown: redrawing would close the menu or drop-down in use.
    if (instances == m_instances)
        return;
    m_instances = std::move(instances);
    Q_EMIT changed();
}

// Marks the number being worked on; an empty id clears the mark.
void WhatsAppConfigState::setBusyInstance(std::optional<QString> id)
{
    m_busyInstanceId = std::move(id);
    Q_EMIT changed();
}

// Puts one number's fresh record into the list without a full load. Unlike applyStatuses(), it
// signals even when nothing differs.
void WhatsAppConfigState::replaceInstance(const QJsonObject& fresh)
{
    m_instances = withInstanceReplaced(m_instances, fresh);
    Q_EMIT changed();
}

} // namespace oravela

#include "moc_whatsapp_config_state.cpp"
