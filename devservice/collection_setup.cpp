/*
 * Turns one manifest entry into the settings its routes run on, filling in defaults and throwing
 * on an entry that lacks a path or collection or names an unknown operation. The filter and paging
 * parts are handed to their own parsers.
 */
#include "collection_setup.h"

#include <QJsonArray>

#include <stdexcept>

namespace oravela::dev {

namespace {

const QStringList allOperations { "list", "get", "create", "update", "delete" };

[[noreturn]] void refuse(const QJsonObject& entry, const QString& problem)
{
    throw std::runtime_error(
        "manifest entry " + entry.value(u"path").toString().toStdString() + ": " + problem.toStdString());
}

QStringList operationsOf(const QJsonObject& entry)
{
    // A missing key allows all five operations, while an empty array allows none.
    if (!entry.contains(u"operations"))
        return allOperations;
    QStringList operations;
    for (const QJsonValue& operation : entry.value(u"operations").toArray()) {
        if (!allOperations.contains(operation.toString()))
            refuse(entry, QStringLiteral("unknown operation \"%1\"").arg(operation.toString()));
        operations.append(operation.toString());
    }
    return operations;
}

} // namespace

CollectionSetup CollectionSetup::fromJson(const QJsonObject& entry)
{
    CollectionSetup setup;
    setup.path = entry.value(u"path").toString();
    setup.collection = entry.value(u"collection").toString();
    // Checked before the defaults, since the list key falls back on the collection's name.
    if (setup.path.isEmpty() || setup.collection.isEmpty())
        refuse(entry, QStringLiteral("needs a path and a collection"));
    // An entry for the collection "rooms" without a list_key answers its list under "rooms".
    setup.listKey = entry.value(u"list_key").toString(setup.collection);
    setup.itemKey = entry.value(u"item_key").toString();
    setup.operations = operationsOf(entry);
    setup.singleton = entry.value(u"singleton").toBool();
    setup.filter = CollectionFilter::fromJson(entry.value(u"filters").toObject());
    setup.paging = ListPaging::fromName(entry.value(u"paging").toString());
    setup.listExtra = entry.value(u"list_extra").toObject();
    return setup;
}

} // namespace oravela::dev
