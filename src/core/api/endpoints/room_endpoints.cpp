/*
 * Handles the settings for rooms, agenda professionals and telemedicine, sending requests to fixed
 * settings paths and unpacking the replies with inherited fetch helpers. Professionals can be read
 * in two ways from one address: as a simple list, or with history and hours, where a local
 * converter builds a combined result from several keys. That converter is strict about wrong types
 * but lenient about missing lists. Deleting a professional has its own converter too, so that a
 * reply without an object is still accepted.
 */
#include "core/api/endpoints/room_endpoints.h"

#include "core/api/request_failure.h"

namespace oravela {

namespace {

QString roomsPath() { return apiPath({ u"settings", u"rooms" }); }

QString professionalsPath() { return apiPath({ u"settings", u"agenda-professionals" }); }

// Builds the combined result in two steps: the two required-shape lists first, then the optional
// hours list, which may end the work early.
AgendaProfessionalsHistory professionalsWithHistory(const QJsonValue& body)
{
    const QJsonObject reply = requireObject(body, QStringLiteral("resposta"));
    // The initialisers are matched by position, so their order must follow the field order of the
    // struct. The last field starts as nullopt and is filled further down.
    AgendaProfessionalsHistory result {
        requireList(reply.value(u"professionals"), QStringLiteral("professionals"), ApiClientBase::Absent::IsEmpty),
        requireList(reply.value(u"history"), QStringLiteral("history"), ApiClientBase::Absent::IsEmpty),
        std::nullopt,
    };
    const QJsonValue withHours = reply.value(u"with_hours");
    // Leaves withHours as nullopt, which differs from an empty list: a missing or null key means
    // the reply says nothing about hours, while [] means it names nobody.
    if (withHours.isUndefined() || withHours.isNull())
        return result;
    if (!withHours.isArray())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"with_hours\" não é uma lista."));
    JsonList names;
    // Plain values are wrapped as objects, so "A" becomes {"name": "A"} and fits a JsonList. An
    // item for which jsonIdAsString yields nothing gets an empty name instead of an error, which
    // keeps the number of entries the same.
    for (const QJsonValue& name : withHours.toArray())
        names.append(QJsonObject { { "name", jsonIdAsString(name).value_or(QString()) } });
    result.withHours = names;
    return result;
}

// Any body that is not an object, null included, becomes an empty object instead of raising an
// error.
QJsonObject objectOrEmpty(const QJsonValue& body) { return body.isObject() ? body.toObject() : QJsonObject(); }

} // namespace

QCoro::Task<JsonList> RoomEndpoints::getRooms(std::optional<bool> active) const
{
    // The filter has three states: true, false, or not set. It is passed on as an optional so that
    // false is not confused with no filter.
    return fetchList(ApiRequest::get(roomsPath()).withQuery(ApiQuery().bit("active", active)), "rooms");
}

QCoro::Task<QJsonObject> RoomEndpoints::createRoom(const QJsonObject& room) const
{
    return fetchNested(ApiRequest::post(roomsPath()).withBody(room), "room");
}

QCoro::Task<QJsonObject> RoomEndpoints::updateRoom(const QString& roomId, const QJsonObject& room) const
{
    return fetchNested(ApiRequest::put(apiPath({ u"settings", u"rooms", roomId })).withBody(room), "room");
}

QCoro::Task<void> RoomEndpoints::deleteRoom(const QString& roomId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"settings", u"rooms", roomId })));
}

QCoro::Task<JsonList> RoomEndpoints::getAgendaProfessionals(std::optional<bool> active) const
{
    // Absent::IsEmpty accepts a reply without "professionals" as an empty list, matching the
    // lenient reading in professionalsWithHistory.
    return fetchList(ApiRequest::get(professionalsPath()).withQuery(ApiQuery().bit("active", active)), "professionals",
        Absent::IsEmpty);
}

QCoro::Task<AgendaProfessionalsHistory> RoomEndpoints::getAgendaProfessionalsWithHistory() const
{
    // Both query switches are needed, since the converter reads the history and the hours from
    // this one reply.
    return fetchMapped<AgendaProfessionalsHistory>(
        ApiRequest::get(professionalsPath()).withQuery(ApiQuery().add("with_history", 1).add("with_hours", 1)),
        &professionalsWithHistory);
}

QCoro::Task<QJsonObject> RoomEndpoints::createAgendaProfessional(const QJsonObject& professional) const
{
    return fetchNested(ApiRequest::post(professionalsPath()).withBody(professional), "professional");
}

QCoro::Task<QJsonObject> RoomEndpoints::updateAgendaProfessional(
    const QString& professionalId, const QJsonObject& professional) const
{
    return fetchNested(
        ApiRequest::put(apiPath({ u"settings", u"agenda-professionals", professionalId })).withBody(professional),
        "professional");
}

QCoro::Task<QJsonObject> RoomEndpoints::deleteAgendaProfessional(const QString& professionalId) const
{
    // fetchMapped is used so the caller can see details in the reply when there are some; an empty
    // result object means the reply held none.
    return fetchMapped<QJsonObject>(
        ApiRequest::del(apiPath({ u"settings", u"agenda-professionals", professionalId })), &objectOrEmpty);
}

QCoro::Task<QJsonObject> RoomEndpoints::getTelemedicineSettings() const
{
    return fetchNested(ApiRequest::get(apiPath({ u"settings", u"telemedicine" })), "settings");
}

QCoro::Task<QJsonObject> RoomEndpoints::updateTelemedicineSettings(const QJsonObject& settings) const
{
    // The updated settings are read from the same "settings" key as in the getter.
    return fetchNested(ApiRequest::put(apiPath({ u"settings", u"telemedicine" })).withBody(settings), "settings");
}

} // namespace oravela
