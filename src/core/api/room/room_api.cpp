/*
 * Turns operations on rooms, agenda professionals and telemedicine settings into HTTP requests and
 * picks a reader for each answer. The methods build an ApiRequest from path, query and body and
 * hand it to the shared ApiCaller, whose fetch method follows the expected answer: a list or
 * record under a key, a mapped result, or nothing. The professionals' history answer has a mapper
 * of its own, built on the shared shape checks.
 */
#include "core/api/room/room_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

QString roomsPath() { return apiPath({ u"settings", u"rooms" }); }

QString professionalsPath() { return apiPath({ u"settings", u"agenda-professionals" }); }

// Missing "professionals" or "history" read as empty lists, while withHours keeps "not sent"
// (nullopt) apart from "sent but empty" (an empty list).
AgendaProfessionalsHistory professionalsWithHistory(const QJsonValue& body)
{
    const QJsonObject reply = requireObject(body, QStringLiteral("resposta"));
    AgendaProfessionalsHistory result {
        requireList(reply.value(u"professionals"), QStringLiteral("professionals"), Absent::IsEmpty),
        requireList(reply.value(u"history"), QStringLiteral("history"), Absent::IsEmpty),
        std::nullopt,
    };
    const QJsonValue withHours = reply.value(u"with_hours");
    if (withHours.isUndefined() || withHours.isNull())
        return result;
    JsonList names;
    // The missing case has returned above, so what throws here is a value that is not a list. For
    // example, ["A", 7] becomes [{"name": "A"}, {"name": "7"}].
    for (const QString& name : requireTexts(withHours, QStringLiteral("with_hours"), Absent::IsError))
        names.append(QJsonObject { { "name", name } });
    result.withHours = names;
    return result;
}

} // namespace

const Provider<RoomApi> roomApiProvider { "roomApiProvider", areaOnHttpClient<RoomApi> };

RoomApi::RoomApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> RoomApi::getRooms(std::optional<bool> active) const
{
    return m_api.fetchList(ApiRequest::get(roomsPath()).withQuery(ApiQuery().bit("active", active)), "rooms");
}

// Not a coroutine itself, like the other methods here: the request is built during the call and
// the task returned is the ApiCaller's own.
QCoro::Task<QJsonObject> RoomApi::createRoom(const QJsonObject& room) const
{
    return m_api.fetchNested(ApiRequest::post(roomsPath()).withBody(room), "room");
}

QCoro::Task<QJsonObject> RoomApi::updateRoom(const QString& roomId, const QJsonObject& room) const
{
    return m_api.fetchNested(ApiRequest::put(apiPath({ u"settings", u"rooms", roomId })).withBody(room), "room");
}

QCoro::Task<void> RoomApi::deleteRoom(const QString& roomId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"settings", u"rooms", roomId })));
}

QCoro::Task<JsonList> RoomApi::getAgendaProfessionals(std::optional<bool> active) const
{
    return m_api.fetchList(ApiRequest::get(professionalsPath()).withQuery(ApiQuery().bit("active", active)),
        "professionals", Absent::IsEmpty);
}

QCoro::Task<AgendaProfessionalsHistory> RoomApi::getAgendaProfessionalsWithHistory() const
{
    // Both extras are asked for in one request; the mapper still accepts an answer that leaves
    // either of them out.
    return m_api.fetchMapped<AgendaProfessionalsHistory>(
        ApiRequest::get(professionalsPath()).withQuery(ApiQuery().add("with_history", 1).add("with_hours", 1)),
        &professionalsWithHistory);
}

QCoro::Task<QJsonObject> RoomApi::createAgendaProfessional(const QJsonObject& professional) const
{
    return m_api.fetchNested(ApiRequest::post(professionalsPath()).withBody(professional), "professional");
}

QCoro::Task<QJsonObject> RoomApi::updateAgendaProfessional(
    const QString& professionalId, const QJsonObject& professional) const
{
    return m_api.fetchNested(
        ApiRequest::put(apiPath({ u"settings", u"agenda-professionals", professionalId })).withBody(professional),
        "professional");
}

QCoro::Task<QJsonObject> RoomApi::deleteAgendaProfessional(const QString& professionalId) const
{
    // objectOrEmpty does not throw over the body's shape, so a delete answered with an empty body
    // gives an empty object here, where fetchNested would look for a record.
    return m_api.fetchMapped<QJsonObject>(
        ApiRequest::del(apiPath({ u"settings", u"agenda-professionals", professionalId })), objectOrEmpty);
}

QCoro::Task<QJsonObject> RoomApi::getTelemedicineSettings() const
{
    return m_api.fetchNested(ApiRequest::get(apiPath({ u"settings", u"telemedicine" })), "settings");
}

QCoro::Task<QJsonObject> RoomApi::updateTelemedicineSettings(const QJsonObject& settings) const
{
    // The result is the record under "settings" in the answer, not the `settings` argument, so
    // callers should go on with what the service returned.
    return m_api.fetchNested(ApiRequest::put(apiPath({ u"settings", u"telemedicine" })).withBody(settings), "settings");
}

} // namespace oravela
