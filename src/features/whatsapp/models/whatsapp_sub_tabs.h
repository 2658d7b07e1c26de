#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The sub-tabs of the WhatsApp settings, in their order: "instancias", "templates", "disparos", "equipes".
const QStringList& whatsAppSubTabKeys();
// The key itself when it is one of them, else "instancias" (also for none).
QString normalizeWhatsAppSubTab(const std::optional<QString>& key);
// The position of `key` among them; 0 for any other key.
int whatsAppSubTabIndex(const QString& key);
// The settings address that shows the sub-tab.
QString whatsAppSubTabPath(const QString& key);

} // namespace oravela
