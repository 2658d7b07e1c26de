/*
 * Adapts the record page and a finished recording to this feature's viewer link, sessions panel
 * and dialog; no state is kept between calls.
 */
#include "features/recording_ai/recording_record_hosts.h"

#include "features/recording_ai/widgets/patient_transcription_sessions_panel.h"
#include "features/recording_ai/widgets/recording_viewer_link.h"

#include <QJsonArray>

namespace oravela {

MedicalRecordCompanion recordingRecordCompanion(RecordingTextSink sink)
{
    // The sink stays in the closure and is not moved out of it, so the companion can be called
    // again for another page.
    return [sink = std::move(sink)](
               const MedicalRecordPanelContext& record, QObject* page) { new RecordingViewerLink(record, sink, page); };
}

QWidget* createRecordingsPanel(const MedicalRecordPanelContext& record, RecordingTextSink sink, QWidget* parent)
{
    return new PatientTranscriptionSessionsPanel(record, std::move(sink), parent);
}

QCoro::Task<std::optional<RecordingAiChoice>> openRecordingAssistant(QWidget* context, FinalizedRecording recording)
{
    // The dialog starts from the session's id alone, with a null transcript and an empty chat.
    const QJsonObject stub { { "id", recording.sessionId }, { "transcript", QJsonValue::Null },
        { "ai_chat", QJsonArray() } };
    auto shown = showRecordingAiDialog(context, true, recording.patientId, stub);
    std::optional<RecordingAiChoice> text = co_await std::move(shown);
    co_return text;
}

} // namespace oravela
