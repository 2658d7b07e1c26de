/*
 * Asks for the name and the instruction of an AI prompt, starting empty or filled from the prompt
 * being edited. Both texts go trimmed to the caller's save callback; the form itself knows neither
 * the prompt's id nor where it is stored. One SaveAction runs the save and words its failures, and
 * the caller is resumed with how the form ended.
 */
#include "features/recording_ai/widgets/prompt_form_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "features/recording_ai/models/recording_ai_rules.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

QCoro::Task<FormDialogEnd> askPromptForm(QWidget* context, std::optional<QJsonObject> prompt, PromptSave save)
{
    auto* dialog = new AppFormDialog(
        context, prompt ? QStringLiteral("Editar prompt") : QStringLiteral("Novo prompt"), { .baseWidth = 760 });
    dialog->setObjectName(QStringLiteral("recordingPromptForm"));
    auto* name = new QLineEdit(prompt ? prompt->value(u"name").toString() : QString());
    name->setObjectName(QStringLiteral("promptName"));
    auto* text = new QPlainTextEdit(prompt ? prompt->value(u"prompt").toString() : QString());
    text->setObjectName(QStringLiteral("promptText"));
    text->setPlaceholderText(QStringLiteral("Ex.: Faça um resumo no estilo anamnese médica, respondendo: queixa "
                                            "principal, histórico, medicações…"));
    keepTextAreaLines(text, 4, 8);
    dialog->fields()->addField(new AppFieldFrame(QStringLiteral("Nome (ex.: Consulta de retorno)"), name));
    dialog->fields()->addFullWidthField(
        new AppFieldFrame(QStringLiteral("O que a IA deve fazer com a gravação"), text));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(QStringLiteral("Salvar"));
    auto* saving = new SaveAction(dialog, confirm, QStringLiteral("Erro ao salvar o prompt"));
    // Cancel and both fields are locked with the save, so the text on screen stays the text being
    // stored.
    saving->lockWhileSaving({ cancel, name, text });
    saving->setFailureWording([](std::exception_ptr failure) {
        return recording_ai::failureText(
            failure, QStringLiteral("Erro ao salvar o prompt."), QStringLiteral("Erro ao salvar o prompt"));
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    // A prompt needs both texts: until then there is nothing to save, and what was typed stays in the form.
    const auto complete
        = [name, text] { return !name->text().trimmed().isEmpty() && !text->toPlainText().trimmed().isEmpty(); };
    const auto offerSave = [confirm, complete] { confirm->setEnabled(complete()); };
    QObject::connect(name, &QLineEdit::textChanged, confirm, offerSave);
    QObject::connect(text, &QPlainTextEdit::textChanged, confirm, offerSave);
    // The signals report later changes only, so the first state is set by hand: a new form starts
    // with the button disabled, an edit with both texts filled starts with it enabled.
    offerSave();
    QObject::connect(confirm, &QPushButton::clicked, dialog, [name, text, saving, save, complete] {
        // Blank counts as missing: a name of two spaces trims to nothing and is not saved.
        if (!complete())
            return;
        const PromptFormAnswer answer { name->text().trimmed(), text->toPlainText().trimmed() };
        // The callback and the answer are captured by copy because this click handler may return
        // before the save has finished.
        saving->run([save, answer] { return save(answer); });
    });
    dialog->setActions({ cancel, confirm });
    if (!prompt)
        name->setFocus();
    auto shown = runFormDialog(dialog, promptFormDialogKey, saving->answerLost());
    const FormDialogEnd end = co_await std::move(shown);
    co_return end;
}

} // namespace oravela
