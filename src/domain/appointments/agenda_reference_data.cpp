/*
 * Reads six catalogues side by side and joins them into one AgendaReferenceData. Each request
 * passes through catalogueOrEmpty, which turns a failed task into an empty list, and
 * buildAgendaReferenceData then derives names, default rooms and unavailable professionals without
 * further waiting.
 */
#include "domain/appointments/agenda_reference_data.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/room/room_api.h"
#include "core/state/provider_scope.h"

#include <utility>

namespace oravela {

namespace {

QStringList agendaReferenceNames(const JsonList& records, bool activeOnly)
{
    QStringList names;
    for (const QJsonObject& record : records) {
        const QString name = readText(record, u"name");
        // A record whose "active" is missing or not a boolean counts as inactive here, as toBool()
        // then gives false.
        if (!name.isEmpty() && (!activeOnly || record.value(u"active").toBool()))
            names.append(name);
    }
    return names;
}

} // namespace

QCoro::Task<JsonList> catalogueOrEmpty(QCoro::Task<JsonList> task)
{
    try {
        // Awaited inside the try, because a failure stored in the task is rethrown at this point.
        JsonList list = co_await std::move(task);
        co_return list;
    } catch (...) {
        co_return JsonList {};
    }
}

AgendaReferenceData buildAgendaReferenceData(JsonList members, JsonList procedures, JsonList rooms,
    JsonList professionals, JsonList categories, const JsonList& inactiveRooms)
{
    AgendaReferenceData data;
    data.inactiveRoomNames = agendaReferenceNames(inactiveRooms, false);
    data.agendaProfessionalNames = agendaReferenceNames(professionals, true);
    QHash<QString, QString> roomNameById;
    // Only `rooms` feeds this lookup, so a default room found just in inactiveRooms gives the
    // professional no default. Both sides use jsonIdAsString so that ids compare in one form.
    for (const QJsonObject& room : rooms) {
        if (const auto id = jsonIdAsString(room.value(u"id")))
            roomNameById.insert(*id, readText(room, u"name"));
    }
    for (const QJsonObject& professional : professionals) {
        const QString name = readText(professional, u"name");
        if (name.isEmpty())
            continue;
        const QString room
            = roomNameById.value(jsonIdAsString(professional.value(u"default_room_id")).value_or(QString()));
        if (!room.isEmpty())
            data.defaultRoomByProfessional.insert(name.trimmed(), room);
        // Anything but a JSON true is inactive, matching agendaReferenceNames: each named
        // professional lands either in agendaProfessionalNames or here, never in both. Inactive
        // ones still keep their default room above.
        if (professional.value(u"active") != QJsonValue(true))
            data.unavailableProfessionals.append(
                QJsonObject { { "id", professional.value(u"id") }, { "name", name }, { "reason", "Inativo" } });
    }
    // Moved only now, since the loop above still reads `rooms`.
    data.members = std::move(members);
    data.procedures = std::move(procedures);
    data.rooms = std::move(rooms);
    data.procedureCategories = std::move(categories);
    return data;
}

QCoro::Task<AgendaReferenceData> loadAgendaReferenceData()
{
    // Started together so the slowest catalogue sets the wait, not their sum.
    auto members = catalogueOrEmpty(readProvider(accessMemberApiProvider).getMembers());
    auto procedures = catalogueOrEmpty(readProvider(procedureCatalogApiProvider).getProcedures(std::nullopt, true));
    auto rooms = catalogueOrEmpty(readProvider(roomApiProvider).getRooms(true));
    auto professionals = catalogueOrEmpty(readProvider(roomApiProvider).getAgendaProfessionals());
    auto categories = catalogueOrEmpty(readProvider(procedureCatalogApiProvider).getProcedureCategories());
    auto inactiveRooms = catalogueOrEmpty(readProvider(roomApiProvider).getRooms(false));
    // Waiting in turn does not serialise the requests: QCoro tasks begin when called, so the later
    // ones progress during the earlier waits.
    JsonList memberList = co_await std::move(members);
    JsonList procedureList = co_await std::move(procedures);
    JsonList roomList = co_await std::move(rooms);
    JsonList professionalList = co_await std::move(professionals);
    JsonList categoryList = co_await std::move(categories);
    const JsonList inactiveList = co_await std::move(inactiveRooms);
    co_return buildAgendaReferenceData(std::move(memberList), std::move(procedureList), std::move(roomList),
        std::move(professionalList), std::move(categoryList), inactiveList);
}

} // namespace oravela
