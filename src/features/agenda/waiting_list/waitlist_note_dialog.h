#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace oravela {

// Asks for an optional note before a patient goes on the waiting list.
class WaitlistNoteDialog final : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the note as typed.
    static inline const QString dialogKey = QStringLiteral("waitlist_note");

    WaitlistNoteDialog(QWidget* context, const QString& patientName);

private:
    QLineEdit* m_note = nullptr;
};

// The note typed (maybe empty) once confirmed; nothing when cancelled or dismissed.
QCoro::Task<std::optional<QString>> showWaitlistNoteDialog(QWidget* context, QString patientName);

} // namespace oravela
