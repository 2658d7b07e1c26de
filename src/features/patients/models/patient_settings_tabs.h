#pragma once

#include "core/navigation/permissions.h"

#include <QList>
#include <QString>

namespace oravela {

// The tabs of the patients settings hub, in the order of its strip.
enum class PatientSettingsTab {
    cadastro,
    bulkStatus,
    exportPatients,
    importPatients,
    deleted,
    duplicates,
    envio,
    autocadastro,
    parcerias,
    listas,
    aniversario,
};

// Which of the caller's actions the hub was given.
struct PatientSettingsActionsGiven
{
    bool bulkStatus = false;
    bool exportPatients = false;
    bool importPatients = false;
    bool patientsChanged = false;
};

QString patientSettingsTabLabel(PatientSettingsTab tab);
// The tabs this user may see, in strip order.
QList<PatientSettingsTab> availablePatientSettingsTabs(const UserMap& user, const PatientSettingsActionsGiven& given);
// The tab shown: the asked one when available, else the first available one.
std::optional<PatientSettingsTab> shownPatientSettingsTab(
    PatientSettingsTab asked, const QList<PatientSettingsTab>& available);

} // namespace oravela
