#pragma once

#include "features/recording_ai/recording_record_hosts.h"

#include <QObject>

namespace oravela {

class RecordingController;

// Lives as long as a record page: its patient is a viewer of the recording controller, texts stashed for
// the patient go into the page's note, and a recording of the patient that finished opens its dialog here.
class RecordingViewerLink : public QObject
{
    Q_OBJECT

public:
    RecordingViewerLink(MedicalRecordPanelContext record, RecordingTextSink sink, QObject* page);
    ~RecordingViewerLink() override;

private:
    void takeHandOffs();
    QCoro::Task<> openPending(FinalizedRecording recording);

    MedicalRecordPanelContext m_record;
    RecordingTextSink m_sink;
    RecordingController& m_controller;
    QString m_patientId;
    bool m_ready = false;
    bool m_dialogOpen = false;
};

} // namespace oravela
