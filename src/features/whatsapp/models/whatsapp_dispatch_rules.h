#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QHash>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

// The route of every automatic message that follows the default, and of the default itself.
inline const QString whatsAppDefaultRouteKey = QStringLiteral("default");

// Route key → the number chosen, or none (the route follows the default).
using WhatsAppDispatchRoutes = QHash<QString, std::optional<QString>>;

// The routes of an answer: texts kept, anything else as none; an answer without routes gives none.
WhatsAppDispatchRoutes readWhatsAppDispatchRoutes(const QJsonValue& routes);

// How a number reads in the selects: "Recepção — (11) 93333-2222", the name or the phone alone, "Número".
QString dispatchInstanceLabel(const QJsonObject& instance);

// The choices of one select: first the one without a number ("Primeiro número conectado" for the default,
// "Usar o padrão (…)" for a purpose), then every number, " — desconectado" after those not connected.
QList<AppSelectOption> dispatchRouteOptions(
    const JsonList& instances, bool forDefault, const std::optional<QString>& defaultInstanceId);

} // namespace oravela
