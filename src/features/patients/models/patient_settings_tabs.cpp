/*
 * Decides which settings tabs a user gets, how they are labelled and which one opens.
 * availablePatientSettingsTabs combines the user's rights with the actions the caller supplied,
 * and shownPatientSettingsTab then fits the requested tab to that list. The order of the appends
 * is the order of the resulting tabs.
 */
#include "features/patients/models/patient_settings_tabs.h"

#include <QJsonObject>

namespace oravela {

QString patientSettingsTabLabel(PatientSettingsTab tab)
{
    switch (tab) {
    case PatientSettingsTab::cadastro:
        return QStringLiteral("Cadastro");
    case PatientSettingsTab::bulkStatus:
        return QStringLiteral("Alterar status em massa");
    case PatientSettingsTab::exportPatients:
        return QStringLiteral("Exportar planilha");
    case PatientSettingsTab::importPatients:
        return QStringLiteral("Importar planilha");
    case PatientSettingsTab::deleted:
        return QStringLiteral("Excluídos");
    case PatientSettingsTab::duplicates:
        return QStringLiteral("Cadastros repetidos");
    case PatientSettingsTab::envio:
        return QStringLiteral("Envio ao paciente");
    case PatientSettingsTab::autocadastro:
        return QStringLiteral("Autocadastro");
    case PatientSettingsTab::parcerias:
        return QStringLiteral("Parcerias");
    case PatientSettingsTab::listas:
        return QStringLiteral("Listas");
    case PatientSettingsTab::aniversario:
        break;
    }
    return QStringLiteral("Aniversário");
}

QList<PatientSettingsTab> availablePatientSettingsTabs(const UserMap& user, const PatientSettingsActionsGiven& given)
{
    const bool administrator = isAdminRole(user);
    // The dot belongs to the key's name; it is no path into nested objects. Without a user, or
    // with a missing or non-boolean flag, this is false.
    const bool duplicatesRolledOut
        = user && user->value(u"feature_flags").toObject().value(u"patients.duplicates").toBool(false);
    QList<PatientSettingsTab> tabs;
    if (administrator)
        tabs.append(PatientSettingsTab::cadastro);
    // Both are needed: the action from the caller and the user's right to it.
    if (given.bulkStatus && canTenantAction(user, QStringLiteral("patients"), QStringLiteral("update")))
        tabs.append(PatientSettingsTab::bulkStatus);
    if (given.exportPatients && canTenantAction(user, QStringLiteral("patients"), QStringLiteral("export")))
        tabs.append(PatientSettingsTab::exportPatients);
    if (given.importPatients && canTenantAction(user, QStringLiteral("patients"), QStringLiteral("create")))
        tabs.append(PatientSettingsTab::importPatients);
    if (given.patientsChanged && administrator)
        tabs.append(PatientSettingsTab::deleted);
    // For example, an administrator with only patientsChanged given and the flag off gets
    // cadastro, deleted and the five tabs appended below, but not duplicates.
    if (given.patientsChanged && administrator && duplicatesRolledOut)
        tabs.append(PatientSettingsTab::duplicates);
    if (administrator) {
        tabs.append({ PatientSettingsTab::envio, PatientSettingsTab::autocadastro, PatientSettingsTab::parcerias,
            PatientSettingsTab::listas, PatientSettingsTab::aniversario });
    }
    return tabs;
}

std::optional<PatientSettingsTab> shownPatientSettingsTab(
    PatientSettingsTab asked, const QList<PatientSettingsTab>& available)
{
    if (available.contains(asked))
        return asked;
    // Checked before first(), which must not be called on an empty list.
    if (available.isEmpty())
        return std::nullopt;
    return available.first();
}

} // namespace oravela
