/*
 * Composes the addresses for connecting assistants from one fixed site root and the origins in
 * BuildConfig.
 */
#include "features/ai_settings/models/ai_assistant_links.h"

#include "core/config/build_config.h"

namespace oravela {

namespace {

// The closing slash matters to isAssistantSite: without it, a longer host name with the same
// beginning would match too.
const QString assistantSiteRoot = QStringLiteral("https://claude.ai/");

} // namespace

QString AiAssistantLinks::directoryPage() { return assistantSiteRoot + QStringLiteral("directory/oravela"); }

QString AiAssistantLinks::helpPage()
{
    return BuildConfig::helpCentreOrigin() + QStringLiteral("/ia/assistentes-de-ia");
}

QString AiAssistantLinks::connectorAddress()
{
    QString origin = BuildConfig::apiOrigin();
    // Ending slashes are all dropped, so the path never follows a double slash.
    while (origin.endsWith(u'/'))
        origin.chop(1);
    return origin + QStringLiteral("/mcp");
}

bool AiAssistantLinks::isAssistantSite(const QString& address) { return address.startsWith(assistantSiteRoot); }

} // namespace oravela
