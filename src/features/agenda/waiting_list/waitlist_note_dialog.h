#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;

namespace oravela {

class SaveAction;

// Puts the patient on the list with the note as typed; the dialog stays open until it succeeded.
using WaitlistNoteSave = std::function<QCoro::Task<>(QString note)>;

// Asks for an optional note before a patient goes on the waiting list.
class WaitlistNoteDialog final : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the note as typed.
    static inline const QString dialogKey = QStringLiteral("waitlist_note");

    WaitlistNoteDialog(QWidget* context, const QString& patientName, WaitlistNoteSave save = {});

private:
    void confirm();

    QLineEdit* m_note = nullptr;
    WaitlistNoteSave m_save;
    SaveAction* m_saveAction = nullptr;
};

// The note typed (maybe empty) once confirmed and, with a `save`, stored; nothing when cancelled or
// dismissed. An answer given for the dialog (ModalAnswers) is saved like a confirmation.
QCoro::Task<std::optional<QString>> showWaitlistNoteDialog(
    QWidget* context, QString patientName, WaitlistNoteSave save = {});

} // namespace oravela
