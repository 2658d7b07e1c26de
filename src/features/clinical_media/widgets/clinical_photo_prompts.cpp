/*
 * Two small modal prompts built on the same one-column form dialog, each a coroutine that fills
 * its dialog, runs it and waits for its end. The name prompt saves through the callback it is
 * given and returns only a bool, while the folder picker saves nothing and hands the chosen id
 * back, so the move itself is left to the caller.
 */
#include "features/clinical_media/widgets/clinical_photo_prompts.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/select/app_select_field.h"

#include <QLineEdit>
#include <QTimer>

#include <memory>

namespace oravela {

namespace {

AppFormDialog* smallDialog(QWidget* context, const QString& title)
{
    auto* dialog = new AppFormDialog(context, title, FormDialogSizing { .requestedWidth = 420, .heightFraction = 0.6 });
    dialog->fields()->setTwoColumns(false);
    return dialog;
}

} // namespace

QCoro::Task<bool> promptClinicalPhotoFolderName(QWidget* context, ClinicalPhotoNamePrompt prompt)
{
    AppFormDialog* dialog = smallDialog(context, prompt.title);
    dialog->setObjectName(QStringLiteral("clinicalPhotoNamePrompt"));
    auto* edit = new QLineEdit(prompt.initial);
    edit->setPlaceholderText(prompt.hint);
    dialog->fields()->addFullWidthField(new AppFieldFrame(QString(), edit));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar"));
    auto* action = new SaveAction(dialog, save, prompt.failureContext);
    action->setFailureNoticeType(AppNoticeType::info);
    action->lockWhileSaving({ cancel, edit });
    // The callback is copied out of the prompt, and the name is copied at the press, so a save
    // works on what was typed then. "  Raio X " is saved as "Raio X"; a name of blanks only closes
    // the dialog like a cancel, with no save.
    const auto submit = [dialog, edit, action, run = prompt.save] {
        const QString name = edit->text().trimmed();
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        action->run([run, name] { return run(name); });
    };
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(save, &QPushButton::clicked, dialog, submit);
    QObject::connect(edit, &QLineEdit::returnPressed, dialog, submit);
    dialog->setActions({ cancel, save });
    // The dialog is not running yet, so the focus waits for the first turn of the event loop. With
    // the field as context, the call is dropped if the field is destroyed before that.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
    // A save whose answer was lost may have stored the folder: the tree is read again even if the user
    // gives up on the prompt.
    QCoro::Task<FormDialogEnd> run = runFormDialog(dialog, "clinical_photo_folder_name", action->answerLost());
    const FormDialogEnd end = co_await std::move(run);
    co_return end != FormDialogEnd::left;
}

QCoro::Task<std::optional<std::optional<QString>>> pickClinicalPhotoFolder(
    QWidget* context, JsonList folders, std::optional<QString> currentFolderId)
{
    AppFormDialog* dialog = smallDialog(context, QStringLiteral("Mover foto para…"));
    dialog->setObjectName(QStringLiteral("clinicalPhotoFolderPicker"));
    auto* field = new AppSelectField(QStringLiteral("Pasta"));
    QList<AppSelectOption> options { { QString(), QStringLiteral("Soltas") } };
    for (const QJsonObject& folder : folders)
        options.append({ jsonIdAsString(folder.value(u"id")).value_or(QString()), readText(folder, u"name") });
    field->setOptions(options);
    // No current folder becomes the empty text, which is the value of the first option, so
    // "Soltas" is shown as chosen.
    field->setValue(currentFolderId.value_or(QString()));
    dialog->fields()->addFullWidthField(field);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* move = makeFilledButton(QStringLiteral("Mover"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(
        move, &QPushButton::clicked, dialog, [dialog, field] { dialog->closeWith(field->value().toString()); });
    dialog->setActions({ cancel, move });
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, clinicalPhotoFolderPickerKey);
    if (!answer)
        co_return std::nullopt;
    // An empty text gives a filled outer optional with an empty inner one; "7" gives "7" in both.
    // The typed std::optional<QString>() matters: a plain std::nullopt here would read as a
    // dismissed dialog.
    const QString chosen = answer->toString();
    co_return chosen.isEmpty() ? std::optional<QString>() : std::optional<QString>(chosen);
}

} // namespace oravela
