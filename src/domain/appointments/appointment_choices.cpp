/*
 * Builds the name lists and colour tables the agenda offers, out of JSON lists of members, rooms,
 * procedures and appointments. Both name lists start from reference data, add the names found only
 * on appointments, and sort last. The colour tables are keyed by text rather than by id, so a key
 * has to be formed the way appointmentCardColor later looks it up. Nothing is kept between calls.
 */
#include "domain/appointments/appointment_choices.h"

#include "domain/appointments/agenda_schedule.h"

#include <QSet>

#include <algorithm>

namespace oravela {

namespace {

// The list and the set must grow together: the set answers the duplicate test, the list is what
// the caller gets.
void agendaOptionsAppendNew(QStringList& list, QSet<QString>& seen, const QString& name)
{
    if (!seen.contains(name)) {
        seen.insert(name);
        list.append(name);
    }
}

void agendaOptionsSort(QStringList& list)
{
    // The order is case-sensitive and ignores the locale: "Zeca" comes before "ana", and "Álvaro"
    // after both.
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
}

void agendaColorPut(AgendaColorTable& table, const QString& key, const QString& color)
{
    if (!key.isEmpty() && !color.isEmpty())
        table.insert(key, color);
}

} // namespace

QStringList agendaProfessionalChoices(const JsonList& members, const QStringList& agendaProfessionalNames,
    const JsonList& appointments, const QStringList& excludedNames)
{
    QStringList memberNames;
    QSet<QString> hidden;
    QSet<qint64> memberIds;
    for (const QJsonObject& member : members) {
        const QString name = readText(member, u"name").trimmed();
        // Only an explicit false hides a member; an absent or null has_agenda counts as having an
        // agenda.
        if (member.value(u"has_agenda") == QJsonValue(false))
            hidden.insert(name);
        else if (!name.isEmpty())
            memberNames.append(name);
        // Ids are kept for hidden and nameless members too, so that their appointments are also
        // skipped by id below.
        if (const auto id = jsonIdAsInt(member.value(u"id")))
            memberIds.insert(*id);
    }
    for (const QString& name : excludedNames)
        hidden.insert(name.trimmed());
    QStringList result;
    QSet<QString> seen;
    for (const QString& name : memberNames)
        agendaOptionsAppendNew(result, seen, name);
    for (const QString& name : agendaProfessionalNames) {
        if (!name.trimmed().isEmpty())
            agendaOptionsAppendNew(result, seen, name.trimmed());
    }
    for (const QJsonObject& appointment : appointments) {
        const auto id = jsonIdAsInt(appointment.value(u"professional_user_id"));
        // The id decides before the name does: if a member was renamed, the old name on an
        // appointment does not show up as a second person.
        if (id && memberIds.contains(*id))
            continue;
        const QString name = readText(appointment, u"professional_name").trimmed();
        if (!name.isEmpty() && !hidden.contains(name))
            agendaOptionsAppendNew(result, seen, name);
    }
    agendaOptionsSort(result);
    return result;
}

QStringList agendaRoomChoices(const JsonList& rooms, const JsonList& appointments, const QStringList& inactiveRoomNames)
{
    QStringList names;
    for (const QJsonObject& room : rooms) {
        if (const QString name = readText(room, u"name"); !name.isEmpty())
            names.append(name);
    }
    QList<QJsonValue> appointmentRooms;
    for (const QJsonObject& appointment : appointments) {
        const QJsonValue room = appointment.value(u"room");
        // Null and other non-text rooms are dropped here, and the inactive names are matched
        // exactly, without trimming.
        if (room.isString() && !inactiveRoomNames.contains(room.toString()))
            appointmentRooms.append(room);
    }
    QStringList merged = mergeRooms(appointmentRooms, names);
    agendaOptionsSort(merged);
    return merged;
}

AgendaColorTable agendaProfessionalColors(const JsonList& members)
{
    AgendaColorTable table;
    for (const QJsonObject& member : members)
        agendaColorPut(table, readText(member, u"name"), readText(member, u"agenda_color"));
    return table;
}

AgendaColorTable agendaRoomColors(const JsonList& rooms)
{
    AgendaColorTable table;
    for (const QJsonObject& room : rooms)
        agendaColorPut(table, readText(room, u"name"), readText(room, u"color"));
    return table;
}

AgendaColorTable agendaServiceColors(const JsonList& procedures)
{
    AgendaColorTable table;
    for (const QJsonObject& procedure : procedures) {
        QString key = readText(procedure, u"label");
        if (key.isEmpty())
            key = readText(procedure, u"name");
        // Trimmed lower case matches the lookup in appointmentCardColor; changing one side alone
        // would lose the service colours.
        agendaColorPut(table, key.trimmed().toLower(), readText(procedure, u"color"));
    }
    return table;
}

} // namespace oravela
