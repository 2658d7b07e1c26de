/*
 * Builds both manual addresses by appending a fixed path to the configured API origin.
 */
#include "features/api_settings/models/api_manual_links.h"

#include "core/config/build_config.h"

namespace oravela {

namespace {

QString apiOrigin()
{
    QString origin = BuildConfig::apiOrigin();
    // The paths begin with a slash, so every trailing one goes: "host//" becomes "host".
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin;
}

} // namespace

QString ApiManualLinks::manualAddress() { return apiOrigin() + QStringLiteral("/docs/api/"); }

QString ApiManualLinks::openApiAddress() { return apiOrigin() + QStringLiteral("/docs/api/openapi.yaml"); }

} // namespace oravela
