#pragma once

#include <QString>

class QWidget;

namespace oravela {

// The record page's line that says which post-visits of the patient have prepared documents waiting, each
// with "Conferir" (the recording's dialog on its post-visit tab). Nothing is shown while none waits.
QWidget* createPostVisitReadyHint(const QString& patientId, QWidget* parent);

} // namespace oravela
