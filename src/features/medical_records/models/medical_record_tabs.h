#pragma once

#include "core/navigation/permissions.h"
#include "features/medical_records/medical_record_slots.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace oravela {

// One row of the record page's tab catalogue.
struct MedicalRecordTabInfo
{
    MedicalRecordTab tab;
    // Also the tab's identity: lookups find a tab by its label among the visible ones.
    QString label;
    // The values of the address's "tab" key that open it (every alias other screens link with).
    QStringList queryKeys;
    // Reading any of these modules shows the tab; empty: always shown.
    QStringList readModules;
};

const QList<MedicalRecordTabInfo>& medicalRecordTabCatalogue();
QString medicalRecordTabLabel(MedicalRecordTab tab);
std::optional<MedicalRecordTab> medicalRecordTabOfLabel(const QString& label);

// Whoever reads the record and its evolutions sees every tab; anybody else a tab whose module they read.
bool medicalRecordTabIsVisible(const UserMap& user, const QString& label);
// The labels, in the catalogue's order, for which `shows` holds.
QStringList medicalRecordTabLabels(const std::function<bool(const QString&)>& shows);
// The label a "tab" value names (compared in lower case); none for an unknown value.
std::optional<QString> medicalRecordTabForQuery(const std::optional<QString>& value);
// Index of the tab to open first among the visible labels: the one the value names, else the first.
int medicalRecordInitialTab(const std::optional<QString>& value, const QStringList& visibleLabels);

// Where the back button leads: the patient's page when the record was opened from it ("de" = "ficha"),
// else the patients list.
QString prontuarioBackTarget(const std::optional<QString>& cameFrom, const QString& patientId);

} // namespace oravela
