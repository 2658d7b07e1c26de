#pragma once

#include "collection_filter.h"
#include "list_paging.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace oravela::dev {

// One entry of the manifest: a collection of the store served under "/v1/" + path by the generic routes.
//   path        "settings/rooms" (may hold "{name}" segments before the collection's own);
//   collection  the store's collection, filled from "<area>/<collection>.json";
//   list_key    the key a list answers under; item_key the key of one record;
//   operations  any of list, get, create, update, delete (all five when absent);
//   singleton   true for one record read and changed at the path itself (get, update);
//   filters     see CollectionFilter; paging see ListPaging;
//   list_extra  fixed members added to the list answer.
struct CollectionSetup
{
    QString path;
    QString collection;
    QString listKey;
    QString itemKey;
    QStringList operations;
    bool singleton = false;
    CollectionFilter filter;
    ListPaging paging;
    QJsonObject listExtra;

    // Throws std::runtime_error for an entry that lacks its path or collection or names an unknown operation.
    static CollectionSetup fromJson(const QJsonObject& entry);

    bool serves(const QString& operation) const { return operations.contains(operation); }
};

} // namespace oravela::dev
