/*
 * Builds a form with one text field, waits until it closes and turns its answer into an optional
 * text. What is typed reaches the caller through "Usar este texto" and no other button.
 */
#include "features/recording_ai/widgets/analysis_text_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

QCoro::Task<std::optional<QString>> askAnalysisText(
    QWidget* context, QString label, QString prompt, QString defaultPrompt)
{
    auto* dialog = new AppFormDialog(context, QStringLiteral("Texto da ") + label, { .baseWidth = 760 });
    dialog->setObjectName(QStringLiteral("recordingAnalysisText"));
    auto* field = new QPlainTextEdit(prompt);
    field->setObjectName(QStringLiteral("analysisText"));
    keepTextAreaLines(field, 10, 18);
    dialog->fields()->addFullWidthField(
        new AppFieldFrame(QStringLiteral("O que a IA deve analisar na consulta"), field));
    QPushButton* standard = makeTextButton(QStringLiteral("Voltar ao texto padrão"));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* use = makeFilledButton(QStringLiteral("Usar este texto"));
    // The button changes the field and leaves the dialog open, so the default text must still be
    // accepted with "Usar este texto", and cancelling drops it.
    QObject::connect(
        standard, &QPushButton::clicked, dialog, [field, defaultPrompt] { field->setPlainText(defaultPrompt); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    // The field is read at the click, not earlier. An emptied field answers with an empty string,
    // which the caller can tell from the nullopt of a cancelled dialog.
    QObject::connect(
        use, &QPushButton::clicked, dialog, [dialog, field] { dialog->closeWith(field->toPlainText().trimmed()); });
    dialog->setActions({ standard, cancel, use });
    auto shown = runAppDialog(dialog, analysisTextDialogKey);
    const std::optional<QVariant> answer = co_await std::move(shown);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela
