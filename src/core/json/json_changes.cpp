/*
 * The three save bodies rest on the same key-by-key comparison of the form as opened and as
 * edited; the loops walk only the edited keys, so one missing there is no change and
 * storedWithChanges keeps its stored value.
 */
#include "core/json/json_changes.h"

#include <QStringList>

namespace oravela {

QJsonObject changedEntries(const QJsonObject& opened, const QJsonObject& edited)
{
    QJsonObject changed;
    for (auto it = edited.begin(); it != edited.end(); ++it) {
        const auto before = opened.constFind(it.key());
        if (before == opened.constEnd() || before.value() != it.value())
            changed.insert(it.key(), it.value());
    }
    return changed;
}

QJsonObject storedWithChanges(QJsonObject stored, const QJsonObject& opened, const QJsonObject& edited)
{
    const QJsonObject changed = changedEntries(opened, edited);
    for (auto it = changed.begin(); it != changed.end(); ++it)
        stored.insert(it.key(), it.value());
    return stored;
}

QJsonObject untouchedKeysAsStored(QJsonObject edited, const QJsonObject& opened, const QJsonObject& stored)
{
    // A copy of the keys, since the loop inserts into and removes from `edited` while it runs.
    const QStringList keys = edited.keys();
    for (const QString& key : keys) {
        if (!opened.contains(key) || opened.value(key) != edited.value(key))
            continue;
        if (stored.contains(key))
            edited.insert(key, stored.value(key));
        else
            edited.remove(key);
    }
    return edited;
}

} // namespace oravela
