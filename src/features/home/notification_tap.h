#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// Opens what a notification points to: a WhatsApp conversation, else its link. An in-app link goes
// through the router; an outside address opens only in the system browser and only over https; anything
// else opens nothing.
void handleNotificationTap(const QJsonObject& data, const QString& link, const QString& type);

} // namespace oravela
