/*
 * Merges an edited body with the stored object: a key whose value still equals the opened one
 * takes the stored value.
 */
#include "core/json/edited_body.h"

#include <QStringList>

namespace oravela {

QJsonObject untouchedKeysAsStored(QJsonObject body, const QJsonObject& opened, const QJsonObject& stored)
{
    const QStringList keys = body.keys();
    for (const QString& key : keys) {
        if (!opened.contains(key) || opened.value(key) != body.value(key))
            continue;
        // With 1 opened and unchanged, a stored 5 gives 5; a key no longer stored is dropped.
        if (stored.contains(key))
            body.insert(key, stored.value(key));
        else
            body.remove(key);
    }
    return body;
}

} // namespace oravela
