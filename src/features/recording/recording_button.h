#pragma once

#include <QPushButton>
#include <qcoro/qcorotask.h>

#include <exception>

namespace oravela {

class BusySpinner;
class RecordingController;

// The note composer's record button: tests the microphone, then records the consultation of its patient;
// while that recording runs it stops it, and while another patient's runs it waits.
class RecordingButton : public QPushButton
{
    Q_OBJECT

public:
    RecordingButton(QString patientId, QString patientName, QWidget* parent = nullptr);

    // A new recording cannot start (the note beside it is being saved); stopping one stays possible.
    void setStartBlocked(bool blocked);
    // Shown in place of the icon while the recorder starts or stops.
    bool showsSpinner() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void placeSpinner();
    QCoro::Task<void> press();
    QCoro::Task<void> startRecording();
    QCoro::Task<void> stopRecording();
    static QCoro::Task<bool> storageEnabled();
    void tellStartFailure(const std::exception_ptr& failure);

    RecordingController& m_controller;
    QString m_patientId;
    QString m_patientName;
    BusySpinner* m_spinner = nullptr;
    bool m_opening = false;
    bool m_startBlocked = false;
};

} // namespace oravela
