/*
 * Asks the permission helpers once per right and stores the answers as plain flags. The flags stay
 * independent here; only canCompose() and canEditEntries() join them. A user with nothing but the
 * evolutions "create" right can compose but cannot edit entries.
 */
#include "features/medical_records/medical_record_slots.h"

namespace oravela {

MedicalRecordRights MedicalRecordRights::of(const UserMap& user)
{
    MedicalRecordRights rights;
    rights.canWrite = hasTenantPermission(user, QStringLiteral("medical_records.write"));
    const QString evolutions = QStringLiteral("medical_records.evolutions");
    rights.canWriteEvolution = canTenantAction(user, evolutions, QStringLiteral("create"));
    rights.canEditEvolution = canTenantAction(user, evolutions, QStringLiteral("update"));
    rights.canDeleteRecords = canTenantAction(user, QStringLiteral("medical_records"), QStringLiteral("delete"));
    rights.canDeleteDocuments = canTenantAction(user, QStringLiteral("documents"), QStringLiteral("delete"));
    rights.canDeleteFinancial = canTenantAction(user, QStringLiteral("financial"), QStringLiteral("delete"));
    return rights;
}

} // namespace oravela
