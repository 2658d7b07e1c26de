#pragma once

#include <QString>

namespace oravela {

// The service's public page of a landing page: the API origin, "/lp/" and the slug as one encoded segment.
QString landingPagePublicLink(const QString& apiOrigin, const QString& slug);

// The web builder of a landing page with the session in the fragment, where that page reads it: the API
// origin (one trailing "/" dropped), "/lp-builder/" and the encoded id, then "#token=…&tenant=…" with both
// percent-encoded ("&" when the address already has a fragment). This address carries the session's token:
// it is opened, never logged, shown or copied.
QString landingPageBuilderAddress(
    const QString& apiOrigin, const QString& pageId, const QString& token, const QString& tenantId);

} // namespace oravela
