#pragma once

#include "features/recording/recording_hand_offs.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// The text the professional chose in the recording dialog for the clinical note: where it came from, when
// the consultation was recorded and the text itself.
using RecordingAiChoice = StashedAiText;

// The recording and AI dialog of one transcription session of the patient: summary, transcript,
// conversation, self-analyses and post-visit. Answers the text chosen for the note, or none. `session`
// may hold only its "id"; the rest arrives with the first answer of the service.
QCoro::Task<std::optional<RecordingAiChoice>> showRecordingAiDialog(
    QWidget* context, bool canWrite, QString patientId, QJsonObject session);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::StashedAiText)
