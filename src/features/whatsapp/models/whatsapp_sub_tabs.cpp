/*
 * Keeps the one ordered list of sub-tab keys, from which the fallback key and the positions are
 * derived.
 */
#include "features/whatsapp/models/whatsapp_sub_tabs.h"

#include "core/routing/route_location.h"

namespace oravela {

const QStringList& whatsAppSubTabKeys()
{
    static const QStringList keys { QStringLiteral("instancias"), QStringLiteral("templates"),
        QStringLiteral("disparos"), QStringLiteral("equipes") };
    return keys;
}

QString normalizeWhatsAppSubTab(const std::optional<QString>& key)
{
    return key && whatsAppSubTabKeys().contains(*key) ? *key : whatsAppSubTabKeys().first();
}

// `indexOf` gives -1 for an unknown key, which is raised to 0.
int whatsAppSubTabIndex(const QString& key) { return std::max(0, int(whatsAppSubTabKeys().indexOf(key))); }

QString whatsAppSubTabPath(const QString& key)
{
    // The key is escaped but not checked against the list.
    return QStringLiteral("/configuracoes?tab=whatsapp&whatsapp_tab=") + encodeQueryComponent(key);
}

} // namespace oravela
