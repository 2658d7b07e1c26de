/*
 * Edits the clinic's loss reasons as lines of text and sends the list as a whole. save parses and
 * checks the text, then hands the request to SaveAction, which reports a failure through its
 * failed signal. Both kinds of error end in showError, so one label holds the latest message.
 */
#include "features/crm/widgets/crm_loss_reasons_editor.h"

#include "core/api/crm/crm_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/crm/models/crm_loss_reasons.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

namespace {

const QString crmLossReasonsSaveError
    = QStringLiteral("Não foi possível salvar. Verifique sua permissão e tente novamente.");

} // namespace

CrmLossReasonsEditor::CrmLossReasonsEditor(QWidget* context, const QStringList& reasons)
    : AppFormDialog(context, QStringLiteral("Motivos de perda da clínica"),
        Sizing { .requestedWidth = 520, .heightFraction = 0.85 })
{
    setObjectName(QStringLiteral("crmLossReasonsEditor"));
    fields()->setTwoColumns(false);
    fields()->addFullWidthField(makeWrappedLabel(
        QStringLiteral("Um motivo por linha, até 50 motivos. Alterar esta lista preserva os motivos já registrados."),
        nullptr, "muted"));
    // One reason a line, the form that save parses back into a list.
    m_reasons = new QPlainTextEdit(reasons.join(u'\n'));
    m_reasons->setObjectName(QStringLiteral("crmLossReasonsField"));
    m_reasons->setPlaceholderText(QStringLiteral("Preço\nSem horário\nEscolheu outra clínica"));
    keepTextAreaLines(m_reasons, 4, 10);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Motivos"), m_reasons));
    m_error = makeWrappedLabel(QString(), nullptr, "danger");
    m_error->setObjectName(QStringLiteral("crmLossReasonsError"));
    m_error->hide();
    fields()->addFullWidthField(m_error);

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_saveButton = makeFilledButton(QStringLiteral("Salvar motivos"));
    m_saveButton->setObjectName(QStringLiteral("crmLossReasonsSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &CrmLossReasonsEditor::save);
    setActions({ cancel, m_saveButton });
    m_saveAction = new SaveAction(this, m_saveButton, QStringLiteral("Motivos de perda"));
    m_saveAction->setSavingLabel(QStringLiteral("Salvando…"));
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // The exception is ignored, so a refusal reads the same whatever its cause.
    m_saveAction->setFailureWording([](std::exception_ptr) { return crmLossReasonsSaveError; });
    // A refusal is said under the field, not again in a notice.
    m_saveAction->setFailureNoticeShown(false);
    // The text stays as it was sent while the request runs, so after a failure the field still
    // holds the list that was tried.
    m_saveAction->lockWhileSaving({ cancel, m_reasons });
    // A refusal reads the editor's own words; a lost answer says the list may already be stored.
    connect(m_saveAction, &SaveAction::failed, this, &CrmLossReasonsEditor::showError);
}

// isHidden looks at the label's own state. isVisible would also be false while the dialog is not
// on screen, and a message already set would go unreported.
QString CrmLossReasonsEditor::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void CrmLossReasonsEditor::showError(const QString& text)
{
    m_error->setText(text);
    // An empty text hides the label, so clearing the message leaves no blank line in the form.
    m_error->setVisible(!text.isEmpty());
}

void CrmLossReasonsEditor::save()
{
    const QStringList reasons = crmLossReasonsFromText(m_reasons->toPlainText());
    // The check runs on the parsed list, and that same list is sent. On an error nothing goes out
    // and the editor stays open with its text.
    if (const std::optional<QString> error = crmLossReasonsError(reasons)) {
        showError(*error);
        return;
    }
    // Removes the message of an earlier try, which would otherwise stand beside the new save while
    // it runs.
    showError(QString());
    const CrmApi& crm = readProvider(crmApiProvider);
    // The list is captured by value because the request may be made after this method has
    // returned. The API object is captured by reference, so it has to outlive the save.
    m_saveAction->run([&crm, reasons] { return crm.updateCrmLossReasons(reasons); });
}

QCoro::Task<> editCrmLossReasons(QWidget* context, QStringList reasons)
{
    // The answer is dropped, so a caller that shows the reasons can't tell a save from a cancel
    // here and has to read them again to be current.
    QCoro::Task<std::optional<QVariant>> editing
        = runAppDialog(new CrmLossReasonsEditor(context, reasons), CrmLossReasonsEditor::dialogKey);
    co_await std::move(editing);
}

} // namespace oravela

#include "moc_crm_loss_reasons_editor.cpp"
