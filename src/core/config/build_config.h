#pragma once

#include <QString>
#include <QUrl>

namespace oravela {

// Settings fixed when the program is built (CMake cache variables of the same names).
struct BuildConfig
{
    static QString apiOrigin();
    static QString webOrigin();
    static QString releaseBase();
    static QString crashDsn();
    static QString releaseId();
    // Where the map's raster tiles are served ("{z}/{x}/{y}.png" below it); empty for the API origin's
    // "/tiles".
    static QString mapTileOrigin();
    // The only host whose https authorisation page the social scheduler's connect may open.
    static QString postizHost();
    // Where the help centre's guides are ("/primeiros-passos/..." below it).
    static QString helpCentreOrigin();
    // Postcode lookups ask the development service's stand-in rather than the public services.
    static bool postcodeStandIn();
};

// An API origin is acceptable when it is https, or plain http on this machine's loopback.
bool isAllowedApiOrigin(const QUrl& origin);

} // namespace oravela
