/*
 * Drives the states derived from the organisation settings. setUser compares user maps, and on a
 * move it raises the generation, lets the subclass reset, then loads; the answer reaches the
 * subclass's apply only if the generation is unchanged.
 */
#include "core/theme/state/organization_settings_notifier.h"

#include "core/api/http_client.h"
#include "core/api/result_readers.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/navigation/session_identity.h"
#include "core/state/provider_scope.h"

namespace oravela {

namespace {

ApiRequest organizationRequest() { return ApiRequest::get(apiPath({ u"settings", u"organization" })); }

QCoro::Task<QJsonObject> fetchOrganization(HttpClient* http)
{
    const ApiRequest request = organizationRequest();
    const ApiResponse response = co_await http->send(request);
    co_return requireObject(response.json.toObject().value(u"organization"), QStringLiteral("organization"));
}

} // namespace

OrganizationLoader organizationLoaderFor(ProviderScope& scope)
{
    return [&scope] { return fetchOrganization(&scope.read(httpClientProvider)); };
}

OrganizationSettingsNotifier::OrganizationSettingsNotifier(OrganizationLoader loader, QObject* parent)
    : Notifier(parent)
    , m_loader(std::move(loader))
{
}

void OrganizationSettingsNotifier::followSession(OrganizationSettingsNotifier& notifier, ProviderScope& scope)
{
    followSessionUser(&notifier, scope.read(authProvider));
}

void OrganizationSettingsNotifier::setUser(std::optional<QJsonObject> user)
{
    const bool same = sameUserAndClinic(m_user, user);
    m_user = std::move(user);
    // Without a user the code goes on even when nothing changed; the reset is then harmless to
    // repeat and load stops at once.
    if (same && m_user)
        return;
    ++m_generation;
    reset();
    load();
}

void OrganizationSettingsNotifier::load()
{
    if (!m_user)
        return;
    // The generation is copied when the load starts. A load begun at 3 is ignored if a clinic
    // switch or a saved value has made it 4 by the time it answers.
    whileAlive(
        this, m_loader(),
        [this, generation = m_generation](const QJsonObject& organization) {
            if (generation == m_generation)
                apply(organization);
        },
        [](std::exception_ptr) { /* the state stays as it is; nothing to tell the user */ });
}

} // namespace oravela

#include "moc_organization_settings_notifier.cpp"
