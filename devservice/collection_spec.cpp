/*
 * Builds a CollectionSpec from one manifest entry, filling in defaults and throwing through
 * refuse() as soon as the entry proves unusable. The message quotes the entry's path, which is
 * blank when the path itself is what is missing.
 */
#include "collection_spec.h"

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
    // Only an absent key means all five. A key that is present with an empty array, or with
    // something other than an array, gives no operations at all.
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

CollectionSpec CollectionSpec::fromJson(const QJsonObject& entry)
{
    CollectionSpec spec;
    spec.path = entry.value(u"path").toString();
    spec.collection = entry.value(u"collection").toString();
    if (spec.path.isEmpty() || spec.collection.isEmpty())
        refuse(entry, QStringLiteral("needs a path and a collection"));
    // A missing list_key falls back to the collection's name, so "rooms" lists under "rooms";
    // item_key has no such fallback and stays empty.
    spec.listKey = entry.value(u"list_key").toString(spec.collection);
    spec.itemKey = entry.value(u"item_key").toString();
    spec.operations = operationsOf(entry);
    spec.singleton = entry.value(u"singleton").toBool();
    spec.filter = CollectionFilter::fromJson(entry.value(u"filters").toObject());
    spec.paging = ListPaging::fromName(entry.value(u"paging").toString());
    spec.listExtra = entry.value(u"list_extra").toObject();
    return spec;
}

} // namespace oravela::dev
