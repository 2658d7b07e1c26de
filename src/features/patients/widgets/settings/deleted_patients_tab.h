#pragma once

#include "core/json/json_read.h"
#include "features/patients/widgets/settings/patient_settings_list.h"

namespace oravela {

class ClinicClock;

// The hub's "Excluídos": patients deleted in the last 60 days, restored one at a time; a record that left
// through a merge comes back by undoing the merge, after a question.
class DeletedPatientsTab : public PatientSettingsList
{
    Q_OBJECT

public:
    explicit DeletedPatientsTab(Changed onPatientsChanged, QWidget* parent = nullptr);

    bool isRestoring() const { return !m_restoring.isEmpty(); }
    const JsonList& entries() const { return m_entries; }
    // The lines under the name, deletion time on the clinic's clock.
    static QStringList detailLines(const QJsonObject& entry, const ClinicClock& clock);

    void restore(const QJsonObject& entry);

private:
    void load() override;
    void redraw();
    QWidget* entryRow(const QJsonObject& entry);
    void sendRestore(const QJsonObject& entry);

    QString m_restoring;
    JsonList m_entries;
};

} // namespace oravela
