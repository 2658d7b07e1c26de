#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace oravela {

class AppFieldWithAddButton;
class PatientPickerField;

// The form's patient: the picker ("appointmentPatient") with "Cadastrar paciente" beside it
// ("appointmentNewPatient") and the patient's history line ("patientHistoryLine") under it.
class AppointmentPatientSection : public QWidget
{
    Q_OBJECT

public:
    AppointmentPatientSection(const std::optional<QString>& editedAppointmentId, bool autofocus, QWidget* parent);

    // Shows a patient without telling it back; loads its history.
    void setPatient(const std::optional<QJsonObject>& patient);

Q_SIGNALS:
    void patientChanged(const std::optional<QJsonObject>& patient);

private:
    void choose(const std::optional<QJsonObject>& patient);
    void patientShown(const std::optional<QJsonObject>& patient);
    QCoro::Task<> createPatient();
    QCoro::Task<> loadHistory(QString patientId);
    void showHistory();

    std::optional<QString> m_editedId;
    std::optional<QString> m_historyPatientId;
    std::optional<JsonList> m_appointments;
    PatientPickerField* m_picker = nullptr;
    AppFieldWithAddButton* m_field = nullptr;
    // The history mark and line, shown together.
    QWidget* m_historyRow = nullptr;
    QLabel* m_historyIcon = nullptr;
    QLabel* m_history = nullptr;
};

} // namespace oravela
