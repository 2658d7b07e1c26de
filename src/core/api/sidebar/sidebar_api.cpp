/*
 * Sends the sidebar preference and quick-slot calls and converts slots between JSON and
 * QuickSlotList. Reading and updating the slots share slotList, so an update answers with the list
 * found in the service's reply, not with the one sent.
 */
#include "core/api/sidebar/sidebar_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

#include <QJsonArray>

namespace oravela {

namespace {

QuickSlotList slotList(const QJsonValue& body)
{
    const QJsonValue quickSlots = requireObject(body, QStringLiteral("resposta")).value(u"slots");
    if (quickSlots.isUndefined() || quickSlots.isNull())
        return {};
    // A wrong type is an error rather than an empty list, so a malformed answer is not taken for a
    // user without slots.
    if (!quickSlots.isArray())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"slots\" não é uma lista."));
    QuickSlotList list;
    // One entry per element, in order, because the index is the slot's position.
    for (const QJsonValue& slot : quickSlots.toArray())
        list.append(jsonIdAsString(slot));
    return list;
}

QJsonArray slotArray(const QuickSlotList& quickSlots)
{
    // An empty slot keeps its place: {"/agenda", nullopt, "/caixa"} becomes ["/agenda", null,
    // "/caixa"].
    QJsonArray array;
    for (const std::optional<QString>& slot : quickSlots)
        array.append(valueOrNull(slot));
    return array;
}

} // namespace

const Provider<SidebarApi> sidebarApiProvider { "sidebarApiProvider", areaOnHttpClient<SidebarApi> };

SidebarApi::SidebarApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> SidebarApi::getSidebarPreferences() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"sidebar-preferences" })));
}

QCoro::Task<QJsonObject> SidebarApi::updateSidebarPreferences(const QStringList& items, const QStringList& hidden) const
{
    // Both lists go out in full on each update, even when only one has changed.
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"sidebar-preferences" }))
                                 .withBody(QJsonObject { { "items", QJsonArray::fromStringList(items) },
                                     { "hidden", QJsonArray::fromStringList(hidden) } }));
}

QCoro::Task<QuickSlotList> SidebarApi::getQuickSlots() const
{
    return m_api.fetchMapped<QuickSlotList>(ApiRequest::get(apiPath({ u"quick-slots" })), &slotList);
}

QCoro::Task<QuickSlotList> SidebarApi::updateQuickSlots(const QuickSlotList& quickSlots) const
{
    return m_api.fetchMapped<QuickSlotList>(
        ApiRequest::put(apiPath({ u"quick-slots" })).withBody(QJsonObject { { "slots", slotArray(quickSlots) } }),
        &slotList);
}

} // namespace oravela
