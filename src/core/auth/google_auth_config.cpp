/*
 * Turns the service's settings map into a Google config that falls back to disabled when
 * incomplete.
 */
#include "core/auth/google_auth_config.h"

#include <exception>

namespace oravela {

GoogleAuthConfig GoogleAuthConfig::fromMap(const QJsonObject& map)
{
    const QString clientId = map.value(u"client_id").toString();
    if (map.value(u"enabled").toBool(false) && !clientId.isEmpty())
        return GoogleAuthConfig { true, clientId };
    return {};
}

QCoro::Task<GoogleAuthConfig> GoogleAuthConfig::load(Loader loader)
{
    try {
        // Awaiting inside the try also catches an exception thrown after the loader has suspended.
        co_return fromMap(co_await loader());
    } catch (const std::exception&) {
        co_return GoogleAuthConfig {};
    }
}

} // namespace oravela
