#include "core/desktop/service_link.h"

#include "core/config/build_config.h"
#include "core/desktop/desktop_service.h"
#include "core/state/provider_scope.h"

namespace oravela {

std::optional<QUrl> safeServiceLink(const QString& text, const QUrl& serviceOrigin)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // A user part ("https://bank@evil", "https://evil%2F@ok") makes the host hard to read for whoever checks it.
    if (text.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    if (url.scheme() == u"https")
        return url;
    const auto port = [](const QUrl& address) { return address.port(address.scheme() == u"http" ? 80 : 443); };
    const bool sameOrigin = url.scheme() == serviceOrigin.scheme() && url.host() == serviceOrigin.host()
        && port(url) == port(serviceOrigin);
    return sameOrigin ? std::optional(url) : std::nullopt;
}

bool openServiceLink(const QString& text)
{
    const std::optional<QUrl> url = safeServiceLink(text, QUrl(BuildConfig::apiOrigin()));
    return url && readProvider(desktopServiceProvider).openInBrowser(*url);
}

} // namespace oravela
