#include "features/agenda/models/agenda_filter_options.h"

#include "features/agenda/models/agenda_schedule.h"
#include "features/agenda/widgets/agenda_filter_chip_row.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace oravela {

namespace {

void agendaOptionsAppendNew(QStringList& list, QSet<QString>& seen, const QString& name)
{
    if (!seen.contains(name)) {
        seen.insert(name);
        list.append(name);
    }
}

void agendaOptionsSort(QStringList& list)
{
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
        if (member.value(u"has_agenda") == QJsonValue(false))
            hidden.insert(name);
        else if (!name.isEmpty())
            memberNames.append(name);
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
        if (room.isString() && !inactiveRoomNames.contains(room.toString()))
            appointmentRooms.append(room);
    }
    QStringList merged = mergeRooms(appointmentRooms, names);
    agendaOptionsSort(merged);
    return merged;
}

QList<AgendaChipOption> agendaChipOptions(
    const QStringList& choices, const AgendaColorTable& colors, AgendaChipKind kind)
{
    static constexpr std::array<QRgb, 5> professionalPalette { 0xFF8B5CF6, 0xFF3B82F6, 0xFF10B981, 0xFFF59E0B,
        0xFFEF4444 };
    static constexpr std::array<QRgb, 5> roomPalette { 0xFF6366F1, 0xFF22C55E, 0xFFF97316, 0xFFEC4899, 0xFF14B8A6 };
    const auto& palette = kind == AgendaChipKind::professional ? professionalPalette : roomPalette;
    QList<AgendaChipOption> options;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const QString& name = choices.at(i);
        const auto own = colors.contains(name) ? agendaColorFromHex(colors.value(name)) : std::nullopt;
        options.append({ name, own.value_or(QColor::fromRgba(palette.at(size_t(i % 5)))), std::nullopt,
            kind == AgendaChipKind::professional });
    }
    return options;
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
        agendaColorPut(table, key.trimmed().toLower(), readText(procedure, u"color"));
    }
    return table;
}

QString agendaFilterHidesAllMessage(int hiddenCount, const QString& periodLabel,
    const std::optional<QString>& professionalName, bool otherFiltersActive)
{
    if (hiddenCount < 1)
        return {};
    const QString count
        = hiddenCount == 1 ? QStringLiteral("1 agendamento") : QStringLiteral("%1 agendamentos").arg(hiddenCount);
    if (!professionalName || otherFiltersActive)
        return QStringLiteral("Os filtros escolhidos escondem %1 %2.").arg(count, periodLabel);
    return QStringLiteral("Nenhum agendamento de %1 %2. Há %3 de outros profissionais.")
        .arg(*professionalName, periodLabel, count);
}

} // namespace oravela
