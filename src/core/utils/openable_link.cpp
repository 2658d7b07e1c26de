/*
 * Decides whether a text may be opened as a link. The raw text is checked first, for unreadable
 * characters and for what stands in the host part, and only then parsed, because the parsed
 * address no longer shows how the host was written. What remains must be https or match the
 * service's own origin.
 */
#include "core/utils/openable_link.h"

#include "core/config/build_config.h"

#include <algorithm>

namespace oravela {

namespace {

bool isUnreadableInLink(QChar c)
{
    // Format characters include zero-width and direction marks, which change how an address looks
    // without being seen. Browsers read a backslash as a slash, which would move the end of the
    // host.
    return c.unicode() <= 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() <= 0x9F) || c.isSpace()
        || c.category() == QChar::Other_Format || c == u'\\';
}

// The raw text between "scheme://" and the path, query or fragment; nothing when the text has no "//".
std::optional<QStringView> rawAuthority(QStringView text)
{
    // No colon, or one at the very start, means there is no scheme. The result is a view into the
    // given text, which must outlive it.
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0 || !text.mid(colon + 1).startsWith(u"//"))
        return std::nullopt;
    const QStringView rest = text.mid(colon + 3);
    const auto end
        = std::find_if(rest.begin(), rest.end(), [](QChar c) { return c == u'/' || c == u'?' || c == u'#'; });
    return rest.left(end - rest.begin());
}

// Fills in the usual port when none is written, so an origin with ":443" equals the same https
// origin without it.
int defaultPort(const QUrl& url) { return url.port(url.scheme() == u"http" ? 80 : 443); }

bool isServiceOrigin(const QUrl& url, const QUrl& serviceOrigin)
{
    // Parsed addresses have a lower-case scheme and host, so the configured side is lowered to
    // match. An empty configured host matches nothing.
    return url.scheme() == serviceOrigin.scheme().toLower()
        && url.host(QUrl::FullyEncoded) == serviceOrigin.host(QUrl::FullyEncoded).toLower()
        && !serviceOrigin.host().isEmpty() && defaultPort(url) == defaultPort(serviceOrigin);
}

} // namespace

std::optional<QUrl> openableLink(const QString& text, const QUrl& serviceOrigin)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || std::any_of(trimmed.begin(), trimmed.end(), isUnreadableInLink))
        return std::nullopt;
    // A user part, even encoded ("%40"), and an encoded host ("%65vil") both hide the host from the reader.
    const std::optional<QStringView> authority = rawAuthority(trimmed);
    if (!authority || authority->contains(u'@') || authority->contains(u'%'))
        return std::nullopt;
    // Strict mode refuses malformed text instead of repairing it into some other address.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.host(QUrl::FullyEncoded).isEmpty())
        return std::nullopt;
    // Plain http can pass only through the origin match, when the service itself is configured
    // with http.
    if (url.scheme() == u"https" || isServiceOrigin(url, serviceOrigin))
        return url;
    return std::nullopt;
}

std::optional<QUrl> openableLink(const QString& text) { return openableLink(text, QUrl(BuildConfig::apiOrigin())); }

} // namespace oravela
