/*
 * Offers advice about the room's capacity setting when a conflict comes from a different
 * professional in the chosen room.
 */
#include "features/appointment_form/models/room_sharing_hint.h"

#include <algorithm>

namespace oravela {

std::optional<QString> roomSharingHint(const std::optional<QString>& room, const QString& professionalName,
    const JsonList& conflicts, const JsonList& roomObjects)
{
    if (!room || room->isEmpty())
        return std::nullopt;
    const bool shared = std::any_of(conflicts.cbegin(), conflicts.cend(), [&](const QJsonObject& conflict) {
        // The same professional's own booking in the room does not count as sharing; names are
        // compared without surrounding blanks.
        return readText(conflict, u"room") == *room
            && readText(conflict, u"professional_name").trimmed() != professionalName.trimmed();
    });
    if (!shared)
        return std::nullopt;
    // A room that is not listed, or has no readable capacity, counts as holding one patient, so
    // the hint is given. A capacity of 2 or more withholds it.
    qint64 capacity = 1;
    for (const QJsonObject& record : roomObjects) {
        if (readText(record, u"name") == *room) {
            capacity = jsonIdAsInt(record.value(u"capacity")).value_or(1);
            break;
        }
    }
    if (capacity > 1)
        return std::nullopt;
    return QString::fromUtf8("Sala dividida com outro profissional: em Equipe › Salas, no cadastro desta sala, o campo "
                             "\"Pacientes simultâneos nesta sala\" diz quantos cabem ao mesmo tempo. Ajustado, este "
                             "aviso deixa de aparecer.");
}

} // namespace oravela
