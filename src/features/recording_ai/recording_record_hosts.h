#pragma once

#include "features/medical_records/medical_record_slots.h"
#include "features/recording/recording_hand_offs.h"
#include "features/recording_ai/recording_ai_dialog.h"

#include <functional>

namespace oravela {

// Puts a text chosen in the recording dialog into the patient's clinical note on the record page.
using RecordingTextSink = std::function<void(const MedicalRecordPanelContext& record, const RecordingAiChoice& text)>;

// The record page's part of the recordings: the page tells the recording controller that its patient is on
// screen while it lives, takes the text chosen for its note elsewhere, and opens the dialog of a recording
// of its patient that just finished.
MedicalRecordCompanion recordingRecordCompanion(RecordingTextSink sink);

// The record page's "Gravações" tab.
QWidget* createRecordingsPanel(const MedicalRecordPanelContext& record, RecordingTextSink sink, QWidget* parent);

// The dialog of a recording that just finished (or whose AI work ended), as the floating indicator opens it.
QCoro::Task<std::optional<RecordingAiChoice>> openRecordingAssistant(QWidget* context, FinalizedRecording recording);

} // namespace oravela
