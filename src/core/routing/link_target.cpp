/*
 * Sorts a trimmed link into in-app, browser or refused, with refused as the default result.
 */
#include "core/routing/link_target.h"

#include "core/utils/openable_link.h"

#include <algorithm>

namespace oravela {

namespace {

bool linkHasControlCharacters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

LinkTarget classifyLink(const QString& link)
{
    const QString text = link.trimmed();
    // Trimming comes first, so a line end after the link is harmless while one inside it refuses
    // the link. These checks cover in-app paths too, which never reach openableLink.
    if (text.isEmpty() || linkHasControlCharacters(text) || text.contains(u'\\'))
        return {};
    if (text.startsWith(u'/'))
        return text.startsWith(QStringLiteral("//")) ? LinkTarget {} : LinkTarget { LinkTarget::Kind::inApp, text, {} };
    const std::optional<QUrl> url = openableLink(text);
    if (!url)
        return {};
    return { LinkTarget::Kind::browser, {}, *url };
}

} // namespace oravela
