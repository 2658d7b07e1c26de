#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Where the consultation starts and ends in the audio; the part ids only with two or more parts, no end:
// up to the end.
struct RecordingTrimRange
{
    std::optional<QString> startPartId;
    double startSeconds = 0;
    std::optional<QString> endPartId;
    std::optional<double> endSeconds;
};

inline const QString recordingTrimDialogKey = QStringLiteral("recordingTrim");

// "Cortar início e fim do áudio" over the recording's parts (stored file ids, in order); none when cancelled.
QCoro::Task<std::optional<RecordingTrimRange>> showRecordingTrimDialog(QWidget* context, QStringList partIds);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::RecordingTrimRange)
