/*
 * Builds the two web addresses of a landing page from the API origin: the public page and the
 * browser-based builder.
 */
#include "features/marketing/models/landing_page_links.h"

#include "core/routing/route_location.h"
#include "features/marketing/models/marketing_record_list.h"

namespace oravela {

QString landingPagePublicLink(const QString& apiOrigin, const QString& slug)
{
    return marketingPublicLink(apiOrigin, QStringLiteral("/lp/"), slug);
}

QString landingPageBuilderAddress(
    const QString& apiOrigin, const QString& pageId, const QString& handoffCode, const QString& tenantId)
{
    QString origin = apiOrigin;
    // Without this, an origin ending in "/" would give a double slash before "lp-builder".
    if (origin.endsWith(u'/'))
        origin.chop(1);
    const QString builder = origin + QStringLiteral("/lp-builder/") + encodePathSegment(pageId);
    // A second "#" would not start a new fragment, so an existing one is extended with "&".
    const QChar joiner = builder.contains(u'#') ? u'&' : u'#';
    return builder + joiner + QStringLiteral("code=") + encodePathSegment(handoffCode) + QStringLiteral("&tenant=")
        + encodePathSegment(tenantId);
}

} // namespace oravela
