#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// Asks for the text of one entry of an option list; the answer is trimmed.
class PatientOptionEditDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("patientOptionEdit");

    PatientOptionEditDialog(QWidget* context, const QString& noun, const QString& text, bool adding);
};

// The typed text, or nothing when the user cancelled.
QCoro::Task<std::optional<QString>> askPatientOptionText(QWidget* context, QString noun, QString text, bool adding);

} // namespace oravela
