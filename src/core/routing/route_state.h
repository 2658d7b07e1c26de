#pragma once

#include "core/routing/route_location.h"

#include <QHash>
#include <QString>

#include <optional>

namespace oravela {

// What a page is built from: the requested address, the matched pattern's path parameters and the key
// that tells whether a new address still shows the same page.
struct RouteState
{
    RouteLocation location;
    QString pattern;
    QHash<QString, QString> params;
    QString pageKey;

    const QString& uri() const { return location.text(); }
    QString path() const { return location.matchPath(); }
    // A path parameter; the matched pattern guarantees it.
    QString param(const QString& name) const { return params.value(name); }
    std::optional<QString> query(const QString& key) const { return location.queryValue(key); }
    QString queryOr(const QString& key, const QString& fallback) const { return query(key).value_or(fallback); }
};

} // namespace oravela
