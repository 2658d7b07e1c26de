/*
 * Translates an inbound integration's JSON into what its row shows. The key selects icon and route
 * from one fixed table, the status selects the badge, and shortcutLabel() needs both: a route to
 * go to and a status that is already on offer.
 */
#include "features/api_settings/models/inbound_integration_display.h"

#include <QHash>

namespace oravela {

namespace {

// A null route marks an integration that has an icon but no screen here; the icon is set in every
// entry.
struct KnownIntegration
{
    const char* icon;
    const char* route;
};

// The table is built on the first call and kept from then on, so iterators and pointers into it
// stay valid.
const QHash<QString, KnownIntegration>& knownIntegrations()
{
    static const QHash<QString, KnownIntegration> known {
        { QStringLiteral("whatsapp"), { "chat", "/configuracoes?tab=whatsapp" } },
        { QStringLiteral("patient_payments"), { "credit_card", "/configuracoes?tab=pagamentos" } },
        { QStringLiteral("ads_leads"), { "campaign", "/crm/meta-leads" } },
        { QStringLiteral("fiscal"), { "receipt", "/fiscal" } },
        { QStringLiteral("memed"), { "medication", nullptr } },
        { QStringLiteral("social"), { "share", "/marketing/redes-sociais" } },
        { QStringLiteral("financial"), { "account_balance", nullptr } },
        { QStringLiteral("forms"), { "assignment", nullptr } },
        { QStringLiteral("devices"), { "monitor_heart", "/configuracoes/equipamentos" } },
        { QStringLiteral("erp"), { "calculate", nullptr } },
    };
    return known;
}

QString statusOf(const QJsonObject& integration) { return integration.value(u"status").toString(); }

} // namespace

bool InboundIntegrationDisplay::isConnected(const QJsonObject& integration)
{
    return statusOf(integration) == u"connected";
}

QString InboundIntegrationDisplay::iconName(const QString& key)
{
    const auto found = knownIntegrations().constFind(key);
    return found == knownIntegrations().cend() ? QStringLiteral("cable") : QString::fromLatin1(found->icon);
}

std::optional<QString> InboundIntegrationDisplay::route(const QString& key)
{
    const auto found = knownIntegrations().constFind(key);
    // Two cases end alike: a key outside the table, and one such as "memed" that is listed with a
    // null route.
    if (found == knownIntegrations().cend() || !found->route)
        return std::nullopt;
    return QString::fromLatin1(found->route);
}

InboundIntegrationDisplay::Badge InboundIntegrationDisplay::badge(const QJsonObject& integration)
{
    const QString status = statusOf(integration);
    if (status == u"connected")
        return { QStringLiteral("Conectado"), BadgeTone::success };
    if (status == u"coming_soon")
        return { QStringLiteral("Em breve"), BadgeTone::neutral };
    // Any other status, a missing one included, is shown as available.
    return { QString::fromUtf8("Disponível"), BadgeTone::info };
}

std::optional<QString> InboundIntegrationDisplay::shortcutLabel(const QJsonObject& integration)
{
    // A label is returned only when route() has a value for the same key, and callers may rely on
    // that. "whatsapp" gives "Gerenciar" when connected and nothing when "coming_soon"; "erp"
    // gives nothing in any status.
    if (statusOf(integration) == u"coming_soon" || !route(integration.value(u"key").toString()))
        return std::nullopt;
    return isConnected(integration) ? QStringLiteral("Gerenciar") : QStringLiteral("Configurar");
}

} // namespace oravela
