#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

inline const QString analysisTextDialogKey = QStringLiteral("recordingAnalysisText");

// The instructions of one analysis ("Texto da …"), with a way back to the service's default text. Answers
// the text trimmed ("Usar este texto"), none when cancelled.
QCoro::Task<std::optional<QString>> askAnalysisText(
    QWidget* context, QString label, QString prompt, QString defaultPrompt);

} // namespace oravela
