/*
 * Builds the small dialog that asks for the name of one list entry, and runs it as a coroutine
 * that hands the text back to the caller. The constructor lays out title, field and buttons, and
 * its finish step passes the trimmed text to closeWith(). askPatientOptionText() opens the dialog,
 * waits for its answer and turns that QVariant into an optional string.
 */
#include "features/patients/widgets/settings/patient_option_edit_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

PatientOptionEditDialog::PatientOptionEditDialog(
    QWidget* context, const QString& noun, const QString& text, bool adding)
    : AppDialog(dialogParentFor(context))
{
    const QString title = (adding ? QStringLiteral("Adicionar ") : QStringLiteral("Editar ")) + noun;
    setObjectName(QStringLiteral("patientOptionEditDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title, this));
    auto* label = new QLabel(QStringLiteral("Nome do ") + noun, this);
    column->addWidget(label);
    auto* input = new QLineEdit(text, this);
    input->setObjectName(QStringLiteral("patientOptionText"));
    label->setBuddy(input);
    column->addWidget(input);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    QPushButton* confirm = makeFilledButton(adding ? QStringLiteral("Adicionar") : QStringLiteral("Salvar"), this);
    connect(cancel, &QPushButton::clicked, this, &PatientOptionEditDialog::reject);
    // The text is not checked here: a field holding nothing but spaces becomes an empty string and
    // goes to closeWith() like any other answer.
    const auto finish = [this, input] { closeWith(input->text().trimmed()); };
    connect(confirm, &QPushButton::clicked, this, finish);
    connect(input, &QLineEdit::returnPressed, this, finish);
    column->addWidget(new DialogActions({ cancel, confirm }, this));
    input->setFocus();
}

// The strings are taken by value because the coroutine suspends while the dialog is open, and a
// reference to a caller's temporary could be gone by then.
QCoro::Task<std::optional<QString>> askPatientOptionText(QWidget* context, QString noun, QString text, bool adding)
{
    const std::optional<QVariant> answer = co_await runAppDialog(
        new PatientOptionEditDialog(context, noun, text, adding), PatientOptionEditDialog::dialogKey);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

} // namespace oravela

#include "moc_patient_option_edit_dialog.cpp"
