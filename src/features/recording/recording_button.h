#pragma once

#include <QPushButton>
#include <qcoro/qcorotask.h>

namespace oravela {

class RecordingController;

// The note composer's record button: tests the microphone, then records the consultation of its patient;
// while that recording runs it stops it, and while another patient's runs it waits.
class RecordingButton : public QPushButton
{
    Q_OBJECT

public:
    RecordingButton(QString patientId, QString patientName, QWidget* parent = nullptr);

private:
    void render();
    QCoro::Task<void> press();
    QCoro::Task<void> startRecording();
    QCoro::Task<void> stopRecording();
    static QCoro::Task<bool> storageEnabled();

    RecordingController& m_controller;
    QString m_patientId;
    QString m_patientName;
    bool m_opening = false;
};

} // namespace oravela
