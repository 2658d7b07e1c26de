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

// Only boolean entries survive the reading (a malformed set reads as empty); unknown categories are kept, so
// a write never drops what a newer service added.
QJsonObject notificationBoolMap(const QJsonValue& value);
// A category missing from the map is on.
bool notificationCategoryOn(const QJsonObject& map, const QString& key);

} // namespace oravela
