#pragma once

#include <QString>

namespace oravela {

// The service's public page of a landing page: the API origin, "/lp/" and the slug as one encoded segment.
QString landingPagePublicLink(const QString& apiOrigin, const QString& slug);

// The web builder of a landing page: the API origin (one trailing "/" dropped), "/lp-builder/" and the
// encoded id, then "#code=…&tenant=…" with both percent-encoded ("&" when the address already has a
// fragment). The code is the service's one-minute, one-use hand-off, never the session's token: the address
// lands in the browser's history.
QString landingPageBuilderAddress(
    const QString& apiOrigin, const QString& pageId, const QString& handoffCode, const QString& tenantId);

} // namespace oravela
