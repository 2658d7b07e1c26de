/*
 * Holds the state of the lead-ads settings tab and tells its listeners about each change. load()
 * starts three requests, joins them into one MetaLeadsSettings and stores it in m_loads, from
 * which settings() and the filtered mappings are read. The integration is copied into its own
 * member, because a save can replace it without a new load. Setters change one piece of state and
 * then notify.
 */
#include "features/crm/models/meta_leads_settings_state.h"

#include "core/api/request_owner.h"
#include "core/api/social_marketing/social_marketing_api.h"
#include "core/async/load_into.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"

namespace oravela {

namespace {

QCoro::Task<MetaLeadsSettings> metaLeadsFetch()
{
    const SocialMarketingApi& api = readProvider(socialMarketingApiProvider);
    // QCoro tasks start when they are called, so the three requests run side by side and the
    // awaits below just collect them. An exception from one await leaves the coroutine, so no
    // partial settings are built.
    QCoro::Task<QJsonObject> meta = api.getMetaLeadsSettings();
    QCoro::Task<JsonList> mappings = api.getMetaPageMappings();
    QCoro::Task<QJsonObject> integrations = api.getAdIntegrations();
    const QJsonObject metaSettings = co_await std::move(meta);
    JsonList pages = co_await std::move(mappings);
    const QJsonObject adIntegrations = co_await std::move(integrations);
    co_return metaLeadsSettingsFrom(metaSettings, std::move(pages), adIntegrations);
}

std::optional<QString> metaLeadsChoice(std::optional<QString> value)
{
    // An empty choice means no filter, the same as none; kept as "", it would match no platform.
    return value && !value->isEmpty() ? std::move(value) : std::nullopt;
}

} // namespace

MetaLeadsSettingsState::MetaLeadsSettingsState(QObject* parent)
    : Notifier(parent)
{
}

const MetaLeadsSettings& MetaLeadsSettingsState::settings() const
{
    // The static empty value lets a reference be returned before the first successful load.
    static const MetaLeadsSettings none;
    return m_loads.hasValue() ? *m_loads.value() : none;
}

void MetaLeadsSettingsState::load()
{
    // Only until a first answer came: a clinic without pages or an address still keeps what it was shown.
    m_loading = !hasLoaded();
    std::optional<QCoro::Task<MetaLeadsSettings>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(metaLeadsFetch());
    }
    loadInto(this, m_loads, std::move(*task), [this](std::exception_ptr error) {
        m_loading = false;
        if (error) {
            Q_EMIT loadFailed(errorNotice(QStringLiteral("Erro ao carregar Meta Leads"), error));
        } else {
            // The integration is taken before loaded() is emitted, so a slot that reads
            // integration() gets the new one. On failure the earlier integration stays.
            m_integration = settings().integration;
            Q_EMIT loaded();
        }
        notifyChanged();
    });
    notifyChanged();
}

void MetaLeadsSettingsState::setSearch(const QString& text)
{
    m_filters.search = text;
    notifyChanged();
}

void MetaLeadsSettingsState::setPlatform(std::optional<QString> platform)
{
    m_filters.platform = metaLeadsChoice(std::move(platform));
    notifyChanged();
}

void MetaLeadsSettingsState::setStatus(std::optional<QString> status)
{
    m_filters.status = metaLeadsChoice(std::move(status));
    notifyChanged();
}

void MetaLeadsSettingsState::clearFilters()
{
    m_filters = {};
    notifyChanged();
}

void MetaLeadsSettingsState::setSavingMapping(bool saving)
{
    m_savingMapping = saving;
    notifyChanged();
}

void MetaLeadsSettingsState::setSavingIntegrations(bool saving)
{
    m_savingIntegrations = saving;
    notifyChanged();
}

void MetaLeadsSettingsState::takeSavedIntegration(std::optional<QJsonObject> integration)
{
    m_integration = std::move(integration);
    notifyChanged();
}

} // namespace oravela

#include "moc_meta_leads_settings_state.cpp"
