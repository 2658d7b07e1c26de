#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace oravela {

// One kind of notification a user or the clinic switches on or off.
struct NotificationCategory
{
    QString key;
    QString label;
    QString description;
    QString icon;
};

// The seven categories, in the order they are shown.
const QList<NotificationCategory>& notificationCategories();

// A preferences map as the service sends it: the entries whose value is a boolean; anything that is not a
// map gives an empty map. Keys the client does not list are kept and go back with every write.
QJsonObject notificationBoolMap(const QJsonValue& value);
// A category missing from the map is on.
bool notificationCategoryOn(const QJsonObject& map, const QString& key);

} // namespace oravela
