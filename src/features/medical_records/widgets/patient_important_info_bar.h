#pragma once

#include <QJsonObject>
#include <QWidget>

namespace oravela {

// What could harm the patient at a glance: blood type, allergies, medications in use and other warnings.
// Long values show their start with "… ver tudo"; a user who may write to the record edits all four in one
// dialog, and the saved patient is announced.
class PatientImportantInfoBar : public QWidget
{
    Q_OBJECT

public:
    PatientImportantInfoBar(const QJsonObject& patient, bool canWrite, QWidget* parent = nullptr);

    void setPatient(const QJsonObject& patient, bool canWrite);

Q_SIGNALS:
    void patientChanged(const QJsonObject& patient);
    // The editor was left after a save whose answer was lost: the patient is to be read again.
    void patientMayHaveChanged();

private:
    void rebuild();
    QWidget* item(const QString& key, const QString& label, const QString& icon, QWidget* parent);
    void editAll();

    QJsonObject m_patient;
    bool m_canWrite = false;
    QWidget* m_content = nullptr;
};

} // namespace oravela
