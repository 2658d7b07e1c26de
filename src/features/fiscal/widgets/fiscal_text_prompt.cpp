/*
 * Asks for one line of text in a small form dialog and hands it back to the awaiting caller.
 */
#include "features/fiscal/widgets/fiscal_text_prompt.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

// The prompt is taken by value because the coroutine still reads it after the caller's own
// statement may have ended.
QCoro::Task<std::optional<QString>> askFiscalText(QWidget* context, FiscalTextPrompt prompt)
{
    auto* dialog
        = new AppFormDialog(context, prompt.title, FormDialogSizing { .requestedWidth = 420, .heightFraction = 0.5 });
    dialog->setObjectName(QStringLiteral("fiscalTextPrompt"));
    auto* edit = new QLineEdit(prompt.text);
    edit->setObjectName(QStringLiteral("fiscalTextPromptInput"));
    edit->setInputMethodHints(prompt.hints);
    auto* frame = new AppFieldFrame(prompt.label, edit);
    if (!prompt.helper.isEmpty())
        frame->setHelperText(prompt.helper);
    dialog->fields()->addFullWidthField(frame);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(prompt.confirmLabel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The button and Enter share this answer. Blank input is not refused: "  " is trimmed to an
    // empty text and sent as an answer, so callers that need a text must check for it.
    const auto answer = [dialog, edit] { dialog->closeWith(edit->text().trimmed()); };
    QObject::connect(confirm, &QPushButton::clicked, dialog, answer);
    QObject::connect(edit, &QLineEdit::returnPressed, dialog, answer);
    dialog->setActions({ cancel, confirm });
    // Focus waits for the next turn of the event loop, after the dialog has started; with `edit`
    // as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
    auto running = runAppDialog(dialog, prompt.answerKey);
    const std::optional<QVariant> closed = co_await std::move(running);
    if (!closed)
        co_return std::nullopt;
    co_return closed->toString();
}

} // namespace oravela
