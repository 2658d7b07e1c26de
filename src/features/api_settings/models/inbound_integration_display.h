#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// An inbound integration's row: its symbol, its state and the screen where it is connected (widget-free).
namespace InboundIntegrationDisplay {

struct Badge
{
    QString label;
    BadgeTone tone;
};

bool isConnected(const QJsonObject& integration);
// The icon file's name; a key this program does not know gets the plug.
QString iconName(const QString& key);
// The screen where the connection is made, when this program has one for the key.
std::optional<QString> route(const QString& key);
Badge badge(const QJsonObject& integration);
// "Gerenciar" or "Configurar", or nothing when there is no screen to go to or it is not offered yet.
std::optional<QString> shortcutLabel(const QJsonObject& integration);

} // namespace InboundIntegrationDisplay

} // namespace oravela
