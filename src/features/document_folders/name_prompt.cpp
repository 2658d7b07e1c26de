/*
 * Asks for a name and saves it while the dialog is still open, so a failed save can be tried again
 * there. Each submit trims and checks the text, then hands SaveAction a task that runs the
 * caller's save and records the name once that succeeds. promptName waits for the dialog to close
 * and returns the recorded name. An answer registered under namePromptKey skips the dialog and
 * goes straight to the save.
 */
#include "features/document_folders/name_prompt.h"

#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace oravela {

namespace {

// A test's answer stands for the typed name; it is saved as the dialog would save it.
QCoro::Task<std::optional<QString>> saveAnsweredName(QPointer<QWidget> context, NamePrompt prompt, QString name)
{
    // A blank name means cancelled: the save is not run and no notice is shown.
    if (name.isEmpty())
        co_return std::nullopt;
    try {
        QCoro::Task<> saving = prompt.save(name);
        co_await std::move(saving);
    } catch (...) {
        // The widget may be destroyed while the save is awaited; the QPointer is then null and the
        // notice is skipped.
        if (context)
            AppNotice::info(context,
                prompt.failureWording ? prompt.failureWording(std::current_exception())
                                      : errorNotice(prompt.failureContext, std::current_exception()));
        co_return std::nullopt;
    }
    co_return name;
}

// The parameters are copies held by the coroutine, so they live until the save ends even if the
// lambda that started it is gone. An exception from `run` leaves before the assignment, so `saved`
// is set only by a save that succeeded.
QCoro::Task<> saveAndKeep(std::function<QCoro::Task<>(QString)> run, QString name, std::shared_ptr<QString> saved)
{
    QCoro::Task<> saving = run(name);
    co_await std::move(saving);
    *saved = name;
}

} // namespace

QCoro::Task<std::optional<QString>> promptName(QWidget* context, NamePrompt prompt)
{
    if (std::optional<std::optional<QVariant>> answered = takeModalAnswer(namePromptKey)) {
        // An answer without a value becomes an empty name, which saveAnsweredName takes as
        // cancelled.
        const QString name = answered->value_or(QVariant()).toString().trimmed();
        QCoro::Task<std::optional<QString>> saving = saveAnsweredName(context, std::move(prompt), name);
        co_return co_await std::move(saving);
    }
    auto* dialog
        = new AppFormDialog(context, prompt.title, FormDialogSizing { .requestedWidth = 420, .heightFraction = 0.5 });
    dialog->setObjectName(QStringLiteral("documentNamePrompt"));
    dialog->fields()->setTwoColumns(false);
    auto* edit = new QLineEdit(prompt.initial);
    edit->setObjectName(QStringLiteral("documentNameField"));
    auto* frame = new AppFieldFrame(QStringLiteral("Nome"), edit);
    dialog->fields()->addFullWidthField(frame);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("documentNameSave"));
    auto* action = new SaveAction(dialog, save, prompt.failureContext);
    action->setFailureNoticeType(AppNoticeType::info);
    if (prompt.failureWording)
        action->setFailureWording(prompt.failureWording);
    action->lockWhileSaving({ cancel, edit });
    // Shared between the submit handlers, the running save and this coroutine, which reads it
    // after the dialog has closed.
    auto saved = std::make_shared<QString>();
    // After a lost answer the same name sent again keeps its key; another name is another action.
    auto lastSent = std::make_shared<QString>();
    const auto submit
        = [dialog, edit, frame, action, saved, lastSent, run = prompt.save, blankError = prompt.blankError] {
              const QString name = edit->text().trimmed();
              // With a blankError the dialog stays open and shows it under the field; without one,
              // a blank name closes the dialog as cancelled.
              if (name.isEmpty() && !blankError.isEmpty()) {
                  frame->setErrorText(blankError);
                  return;
              }
              if (name.isEmpty()) {
                  dialog->reject();
                  return;
              }
              frame->setErrorText(QString());
              // Sending "Ana", failing and sending "Ana" again starts no new action; changing it
              // to "Bia" does. The first submit always does, because lastSent starts empty and a
              // blank name does not get this far.
              if (name != *lastSent)
                  action->startNewAction();
              *lastSent = name;
              action->run([run, name, saved] { return saveAndKeep(run, name, saved); });
          };
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(save, &QPushButton::clicked, dialog, submit);
    if (prompt.submitOnEnter)
        QObject::connect(edit, &QLineEdit::returnPressed, dialog, submit);
    dialog->setActions({ cancel, save });
    // The zero timer fires from the event loop, after this function has gone on to run the dialog.
    // With `edit` as its context, it is dropped if the field is destroyed first.
    QTimer::singleShot(0, edit, [edit] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, QString());
    const std::optional<QVariant> answer = co_await std::move(asking);
    // Both a true answer and a recorded name are needed. What is returned is the trimmed name that
    // was saved, not whatever the field holds now.
    if (!answer || !answer->toBool() || saved->isEmpty())
        co_return std::nullopt;
    co_return *saved;
}

} // namespace oravela
