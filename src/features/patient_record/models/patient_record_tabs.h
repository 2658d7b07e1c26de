#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One tab of the patient record page: its address key, its label and, for the tabs that show a count,
// the key of that count.
struct PatientRecordTab
{
    QString key;
    QString label;
    std::optional<QString> countKey;
};

// The tabs in the order the page shows them.
const QList<PatientRecordTab>& patientRecordTabs();

// The index of the tab named by an address's "tab" value (any case; "tratamento" is the plans tab); the first
// tab for none or an unknown key.
int patientRecordTabIndex(const std::optional<QString>& key);

// The count a tab shows after its label: only a count tab's, and only once known.
std::optional<qsizetype> patientRecordTabCount(const PatientRecordTab& tab, std::optional<qsizetype> count);

} // namespace oravela
