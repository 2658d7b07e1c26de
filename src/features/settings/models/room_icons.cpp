/*
 * Holds the catalogue of room icons and maps a stored key to the icon drawn. Both lookups go
 * through normalizeRoomIconKey, so a key outside the catalogue ends as the default icon.
 */
#include "features/settings/models/room_icons.h"

namespace oravela {

const QList<RoomIconOption>& roomIconOptions()
{
    // The default key must remain one of these entries, since normalizing returns it without
    // looking it up. The order here is also the display order.
    static const QList<RoomIconOption> options {
        { QStringLiteral("meeting_room"), QStringLiteral("Consultório") },
        { QStringLiteral("chair_alt"), QStringLiteral("Poltrona") },
        { QStringLiteral("spa"), QStringLiteral("Estética") },
        { QStringLiteral("medical_services"), QStringLiteral("Procedimentos") },
        { QStringLiteral("local_hospital"), QStringLiteral("Clínica") },
        { QStringLiteral("biotech"), QStringLiteral("Laboratório") },
        { QStringLiteral("science"), QStringLiteral("Exames") },
        { QStringLiteral("face"), QStringLiteral("Dermatologia") },
        { QStringLiteral("visibility"), QStringLiteral("Oftalmologia") },
        { QStringLiteral("hearing"), QStringLiteral("Audiologia") },
        { QStringLiteral("child_care"), QStringLiteral("Pediatria") },
        { QStringLiteral("psychology"), QStringLiteral("Psicologia") },
        { QStringLiteral("fitness_center"), QStringLiteral("Fisioterapia") },
        { QStringLiteral("air"), QStringLiteral("Inalação") },
        { QStringLiteral("videocam"), QStringLiteral("Telemedicina") },
        { QStringLiteral("groups"), QStringLiteral("Grupo") },
        { QStringLiteral("inventory_2"), QStringLiteral("Recursos") },
        { QStringLiteral("wc"), QStringLiteral("Banheiro") },
        { QStringLiteral("kitchen"), QStringLiteral("Cozinha") },
        { QStringLiteral("support_agent"), QStringLiteral("Recepção") },
    };
    return options;
}

QString normalizeRoomIconKey(const QString& key)
{
    if (key.isEmpty())
        return defaultRoomIconKey;
    // The comparison is exact: "spa" is returned as it is, while "Spa" or "spa " falls through to
    // "meeting_room".
    for (const RoomIconOption& option : roomIconOptions()) {
        if (option.key == key)
            return key;
    }
    return defaultRoomIconKey;
}

// Going through the normalizer keeps unknown stored text from being used as an icon name.
QString roomIconFromKey(const QString& key)
{
    // Every catalogue key names its own icon.
    return normalizeRoomIconKey(key);
}

} // namespace oravela
