#pragma once

#include "core/json/json_read.h"
#include "features/patients/widgets/settings/patient_settings_list.h"

class QLabel;

namespace oravela {

// The hub's "Cadastros repetidos": the groups of records the service takes for one person, each other
// record merged into the group's first one through the merge dialog.
class DuplicatePatientsPanel : public PatientSettingsList
{
    Q_OBJECT

public:
    explicit DuplicatePatientsPanel(Changed onPatientsChanged, QWidget* parent = nullptr);

    const JsonList& groups() const { return m_groups; }
    static QString reasonLabel(const QString& reason);
    static QString countLine(qint64 total, qsizetype listed);
    static QString details(const QJsonObject& patient);

    void merge(const QJsonObject& staying, const QJsonObject& source);

private:
    void load() override;
    void redraw();
    QWidget* groupCard(const QJsonObject& group);

    qint64 m_total = 0;
    JsonList m_groups;
    QLabel* m_count = nullptr;
};

} // namespace oravela
