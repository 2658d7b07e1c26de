#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// What the one-field name dialog asks and does with the name.
struct NamePrompt
{
    QString title;
    QString initial;
    // "<failureContext>: <reason>" when the save fails.
    QString failureContext;
    std::function<QCoro::Task<>(QString name)> save;
    // Where a name is one of several edits in a row, Enter only ends the typing and "Salvar" saves.
    bool submitOnEnter = true;
    // Where a name must be given: a blank one stays in the dialog with this error instead of cancelling.
    QString blankError = {};
    // Where the notice is the failure's own text (a fallback of the caller's when it has none) rather than
    // the context and the reason.
    std::function<QString(std::exception_ptr)> failureWording = {};
};

// ModalAnswers key: a test answers with the name as if typed and saved.
inline const QString namePromptKey = QStringLiteral("documentNamePrompt");

// The dialog "Nome" with "Cancelar" and "Salvar" (Enter saves unless told). The trimmed name is saved while the dialog
// stays open, so a failure keeps what was typed for another try; a blank name is a cancel (or, with
// `blankError`, an error on the field) and sends nothing. Gives the saved name, or none.
QCoro::Task<std::optional<QString>> promptName(QWidget* context, NamePrompt prompt);

} // namespace oravela
