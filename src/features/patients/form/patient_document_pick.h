#pragma once

#include "core/api/api_request.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QWidget;

namespace oravela {

// The largest document a patient file may be.
inline constexpr qint64 patientDocumentMaxBytes = 10'485'760;

// Picks one document (PDF or picture) from the computer, or with `camera` photographs it; none when the
// user cancelled. A file above 10 MB or an empty one fails with a PlainFailure carrying the user's text.
QCoro::Task<std::optional<PickedFile>> pickPatientDocument(QWidget* context, bool camera = false);
// The size and emptiness checks of a picked document; the user's text when it is refused.
std::optional<QString> patientDocumentProblem(const QByteArray& bytes);
// The user's text of a failed pick, read or open.
QString patientDocumentError(std::exception_ptr error);

} // namespace oravela
