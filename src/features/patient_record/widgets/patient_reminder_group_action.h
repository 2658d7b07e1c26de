#pragma once

#include <QWidget>

class QPushButton;

namespace oravela {

// The record header's "WhatsApp do paciente" button; shown only to users who may read both the patient
// and the clinic's conversations.
class PatientReminderGroupAction : public QWidget
{
    Q_OBJECT

public:
    PatientReminderGroupAction(QString patientId, QString patientName, QWidget* parent = nullptr);

private:
    void redraw();
    void open();

    QString m_patientId;
    QString m_patientName;
    QPushButton* m_button = nullptr;
};

} // namespace oravela
