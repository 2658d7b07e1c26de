/*
 * Splits a day's appointments and blocks between the panes of the twin view and orders the
 * professionals on offer. Both pane filters keep the given order and require professional and room
 * to match, but they treat a missing professional differently: such a block shows in every
 * professional's pane, an appointment does not.
 */
#include "features/agenda/models/twin_day_panes.h"

#include <QSet>

namespace oravela {

namespace {

QString paneTrimmed(const QJsonObject& record, QStringView key) { return readText(record, key).trimmed(); }

// A trimmed name match is enough; otherwise the user id decides, so an appointment whose name text
// differs still reaches its professional's pane.
bool paneMatchesProfessional(
    const QJsonObject& appointment, const std::optional<QString>& professional, const QSet<qint64>& ids)
{
    if (!professional)
        return true;
    if (paneTrimmed(appointment, u"professional_name") == professional->trimmed())
        return true;
    const auto userId = jsonIdAsInt(appointment.value(u"professional_user_id"));
    return userId && ids.contains(*userId);
}

// An empty value passes any choice, so a record without a room shows in the panes of all rooms.
bool paneAllows(const QString& value, const std::optional<QString>& chosen)
{
    return value.isEmpty() || !chosen || value == chosen->trimmed();
}

} // namespace

QStringList openingProfessionals(const QStringList& names, const JsonList& appointments)
{
    QSet<QString> booked;
    for (const QJsonObject& appointment : appointments)
        booked.insert(paneTrimmed(appointment, u"professional_name"));
    QStringList first;
    QStringList rest;
    for (const QString& name : names)
        (booked.contains(name) ? first : rest).append(name);
    return first + rest;
}

JsonList appointmentsForPane(const JsonList& appointments, const AgendaPaneChoice& choice, const JsonList& members)
{
    // Ids of the members bearing the chosen name, gathered once before the appointments are
    // filtered; several members may share it.
    QSet<qint64> ids;
    if (choice.professional) {
        for (const QJsonObject& member : members) {
            if (paneTrimmed(member, u"name") != choice.professional->trimmed())
                continue;
            if (const auto id = jsonIdAsInt(member.value(u"id")))
                ids.insert(*id);
        }
    }
    JsonList kept;
    for (const QJsonObject& appointment : appointments) {
        if (paneMatchesProfessional(appointment, choice.professional, ids)
            && paneAllows(paneTrimmed(appointment, u"room"), choice.room))
            kept.append(appointment);
    }
    return kept;
}

// A block with neither professional nor room passes for every choice.
JsonList blocksForPane(const JsonList& blocks, const AgendaPaneChoice& choice)
{
    JsonList kept;
    for (const QJsonObject& block : blocks) {
        if (paneAllows(paneTrimmed(block, u"professional_name"), choice.professional)
            && paneAllows(paneTrimmed(block, u"room"), choice.room))
            kept.append(block);
    }
    return kept;
}

} // namespace oravela
