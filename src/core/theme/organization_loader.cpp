/*
 * Supplies the organisation request and the session tracking that a branding state is built on.
 * The loader produces a fresh fetch per call, followSessionUser feeds user maps to a callback, and
 * sessionMove tells that callback's owner whether to keep, clear or reload.
 */
#include "core/theme/organization_loader.h"

#include "core/api/api_client.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"

namespace oravela {

namespace {

ApiRequest organizationRequest()
{
    return ApiRequest::get(apiPath({u"settings", u"organization"}));
}

QCoro::Task<QJsonObject> fetchOrganization(const ApiClient* api)
{
    const ApiResponse response = co_await api->send(organizationRequest());
    co_return requireObject(response.json.toObject().value(u"organization"), QStringLiteral("organization"));
}

std::optional<QString> field(const std::optional<QJsonObject>& user, QStringView key)
{
    return user ? jsonIdAsString(user->value(key)) : std::nullopt;
}

} // namespace

OrganizationLoader organizationLoaderFor(ProviderScope& scope)
{
    // The scope is captured by reference and the client is read from it on each call, so the scope
    // must outlive the loader.
    return [&scope] { return fetchOrganization(&scope.read(apiClientProvider)); };
}

void followSessionUser(ProviderScope& scope, QObject* receiver,
                       std::function<void(std::optional<QJsonObject>)> setUser)
{
    AuthNotifier& auth = scope.read(authProvider);
    setUser(auth.user());
    QObject::connect(&auth, &Notifier::changed, receiver, [&auth, setUser] { setUser(auth.user()); });
}

SessionMove sessionMove(const std::optional<QJsonObject>& previous, const std::optional<QJsonObject>& next)
{
    // Two missing ids compare equal, so loggedOut results only when neither map yields an id or
    // clinic and the next one is none.
    const bool same = field(previous, u"id") == field(next, u"id")
                      && field(previous, u"current_tenant_id") == field(next, u"current_tenant_id");
    if (!same)
        return SessionMove::otherScope;
    return next ? SessionMove::sameScope : SessionMove::loggedOut;
}

} // namespace oravela
