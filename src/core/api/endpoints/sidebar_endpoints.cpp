/*
 * Builds the requests for the sidebar preferences and the quick slots, and converts quick slots
 * between JSON and a typed list. Preferences stay plain JSON objects in both directions. Reading
 * and saving quick slots both run the reply through slotList, so callers get the same shape either
 * way, while slotArray is the reverse step for the request body.
 */
#include "core/api/endpoints/sidebar_endpoints.h"

#include "core/api/request_failure.h"

#include <QJsonArray>

namespace oravela {

namespace {

QuickSlotList slotList(const QJsonValue& body)
{
    const QJsonValue quickSlots = requireObject(body, QStringLiteral("resposta")).value(u"slots");
    // A missing key and an explicit null both count as no slots; any other value that is not an
    // array throws instead of passing for an empty list.
    if (quickSlots.isUndefined() || quickSlots.isNull())
        return {};
    if (!quickSlots.isArray())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"slots\" não é uma lista."));
    QuickSlotList list;
    for (const QJsonValue& slot : quickSlots.toArray())
        list.append(jsonIdAsString(slot));
    return list;
}

QJsonArray slotArray(const QuickSlotList& quickSlots)
{
    QJsonArray array;
    // An empty slot becomes null rather than being skipped, so later slots keep their index:
    // {"/a", nullopt, "/b"} goes out as ["/a", null, "/b"].
    for (const std::optional<QString>& slot : quickSlots)
        array.append(slot ? QJsonValue(*slot) : QJsonValue(QJsonValue::Null));
    return array;
}

} // namespace

QCoro::Task<QJsonObject> SidebarEndpoints::getSidebarPreferences() const
{
    return fetchObject(ApiRequest::get(apiPath({ u"sidebar-preferences" })));
}

QCoro::Task<QJsonObject> SidebarEndpoints::updateSidebarPreferences(
    const QStringList& items, const QStringList& hidden) const
{
    return fetchObject(ApiRequest::put(apiPath({ u"sidebar-preferences" }))
                           .withBody(QJsonObject { { "items", QJsonArray::fromStringList(items) },
                               { "hidden", QJsonArray::fromStringList(hidden) } }));
}

QCoro::Task<QuickSlotList> SidebarEndpoints::getQuickSlots() const
{
    return fetchMapped<QuickSlotList>(ApiRequest::get(apiPath({ u"quick-slots" })), &slotList);
}

QCoro::Task<QuickSlotList> SidebarEndpoints::updateQuickSlots(const QuickSlotList& quickSlots) const
{
    return fetchMapped<QuickSlotList>(
        ApiRequest::put(apiPath({ u"quick-slots" })).withBody(QJsonObject { { "slots", slotArray(quickSlots) } }),
        &slotList);
}

} // namespace oravela
