/*
 * Lists the marketing sub-modules as a constant table that tells the tab chips what to show and
 * where to lead.
 */
#include "features/marketing/models/marketing_modules.h"

namespace oravela {

const QList<MarketingModuleConfig>& marketingModuleConfigs()
{
    // Entries are filled by position as key, route, icon, title and subtitle. All five are
    // strings, so a swapped pair compiles unnoticed. The table is built on the first call and
    // shared by reference afterwards.
    static const QList<MarketingModuleConfig> modules {
        { QStringLiteral("landing_pages"), QStringLiteral("/marketing/landing-pages"), QStringLiteral("web"),
            QStringLiteral("Landing Pages"), QStringLiteral("Páginas de conversão para campanhas") },
        { QStringLiteral("redes_sociais"), QStringLiteral("/marketing/redes-sociais"), QStringLiteral("share"),
            QStringLiteral("Redes Sociais"), QStringLiteral("Gerencie suas postagens nas redes sociais") },
        { QStringLiteral("comunicacao_social"), QStringLiteral("/marketing/comunicacao-social"),
            QStringLiteral("forum"), QStringLiteral("Comunicação Social"),
            QStringLiteral("Gestão de comunicação e engajamento") },
        { QStringLiteral("nps"), QStringLiteral("/marketing/nps"), QStringLiteral("sentiment_satisfied"),
            QStringLiteral("NPS"), QStringLiteral("Pesquisas de satisfação com pacientes") },
    };
    return modules;
}

} // namespace oravela
