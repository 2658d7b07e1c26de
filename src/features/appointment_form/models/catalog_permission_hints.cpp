/*
 * Decides whether a user is shut out of a catalogue and holds the Portuguese texts that tell them
 * which permission to ask for.
 */
#include "features/appointment_form/models/catalog_permission_hints.h"

namespace oravela {

bool appointmentCatalogBlocked(const UserMap& user, const QString& area)
{
    // Holding one of the three permissions is enough to unblock; area "rooms" makes the first one
    // "settings.rooms.read".
    return !hasTenantPermission(user, QStringLiteral("settings.%1.read").arg(area))
        && !hasTenantPermission(user, QStringLiteral("settings.read"))
        && !hasTenantPermission(user, QStringLiteral("agenda.read"));
}

QString roomsPermissionHint()
{
    return QStringLiteral("Você não tem permissão para ver as salas. Peça a quem administra para marcar "
                          "\"Configurações › Salas › ver\" no seu perfil de acesso.");
}

QString activitiesPermissionHint()
{
    return QStringLiteral("Você não tem permissão para ver as atividades da clínica. Peça a quem administra para "
                          "marcar \"Configurações › Procedimentos › ver\" no seu perfil de acesso.");
}

} // namespace oravela
