/*
 * Collects a mandatory reason, sends the deletion through a function supplied by the caller and
 * reports how the dialog ended. confirm() hands the send to SaveAction, and sendPatientDeletion()
 * puts the service's reply in a shared object. deletePatientWithReason() holds that object and the
 * lost-answer flag across the wait, then combines them with the closing value into a
 * PatientDeletionEnd.
 */
#include "features/patients/widgets/patient_deletion_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The two texts promise different outcomes, so the flag must agree with what the supplied send
// function really does; it only picks wording here.
QString patientDeletionText(const QString& name, bool administrator)
{
    const QString quoted = u'"' + name + u'"';
    if (administrator)
        return quoted
            + QStringLiteral(" sai da lista e fica 60 dias em Excluídos, onde dá para restaurar. Diga o motivo para "
                             "ficar registrado.");
    return QStringLiteral("A exclusão de ") + quoted
        + QStringLiteral(" precisa do aval do proprietário ou do gestor. Diga o motivo: eles recebem o pedido no "
                         "sininho.");
}

// Keeps the answer where the dialog's caller reads it once the dialog closed.
QCoro::Task<> sendPatientDeletion(PatientDeletionSend send, QString reason, std::shared_ptr<QJsonObject> answer)
{
    // If the send throws, the assignment below is not reached and the shared object stays empty.
    auto awaitedAnswer = co_await send(std::move(reason));
    *answer = std::move(awaitedAnswer);
}

} // namespace

// Members are initialised in declaration order, and m_save is given m_confirm, so the button has
// to stay declared before it.
PatientDeletionDialog::PatientDeletionDialog(
    QWidget* context, const QString& name, bool administrator, PatientDeletionSend send)
    : AppDialog(dialogParentFor(context))
    , m_reason(new QPlainTextEdit)
    , m_confirm(makeFilledButton(administrator ? QStringLiteral("Excluir") : QStringLiteral("Solicitar exclusão")))
    , m_save(new SaveAction(this, m_confirm, QStringLiteral("Não foi possível excluir o paciente")))
    , m_send(std::move(send))
    , m_answer(std::make_shared<QJsonObject>())
{
    const QString title = QStringLiteral("Excluir paciente");
    setObjectName(QStringLiteral("patientDeletionDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 440)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title));
    auto* text = new QLabel(patientDeletionText(name, administrator));
    // The patient's name is user text; as plain text, any markup characters in it show literally.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    m_reason->setObjectName(QStringLiteral("patientDeletionReason"));
    m_reason->setPlaceholderText(QStringLiteral("Ex.: cadastro duplicado, pedido do paciente"));
    m_reason->setTabChangesFocus(true);
    // Room for two lines of text.
    m_reason->setFixedHeight(m_reason->fontMetrics().lineSpacing() * 2 + 24);
    column->addWidget(new AppFieldFrame(QStringLiteral("Motivo da exclusão *"), m_reason));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_confirm->setObjectName(QStringLiteral("patientDeletionConfirm"));
    m_confirm->setProperty("variant", QStringLiteral("danger"));
    // The reason starts empty, and no textChanged has fired yet to disable the button.
    m_confirm->setEnabled(false);
    m_save->lockWhileSaving({ cancel, m_reason });
    connect(cancel, &QPushButton::clicked, this, &PatientDeletionDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &PatientDeletionDialog::confirm);
    // Typing spaces alone keeps the button disabled because reason() trims. The saving check stops
    // a text change from enabling it again during a send.
    connect(m_reason, &QPlainTextEdit::textChanged, this,
        [this] { m_confirm->setEnabled(!reason().isEmpty() && !m_save->isSaving()); });
    column->addWidget(new DialogActions({ cancel, m_confirm }));
    // Runs once control is back in the event loop, after construction has finished. With m_reason
    // as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_reason, qOverload<>(&QWidget::setFocus));
}

QString PatientDeletionDialog::reason() const { return m_reason->toPlainText().trimmed(); }

// Checks the reason again, not relying on the button's state. The lambda holds its own copies of
// the function and text and a share of the answer, so the send does not reach back into the
// dialog.
void PatientDeletionDialog::confirm()
{
    if (reason().isEmpty())
        return;
    m_save->run(
        [send = m_send, reason = reason(), answer = m_answer] { return sendPatientDeletion(send, reason, answer); });
}

std::shared_ptr<const bool> PatientDeletionDialog::answerLost() const { return m_save->answerLost(); }

QCoro::Task<PatientDeletionEnd> deletePatientWithReason(
    QWidget* context, QString name, bool administrator, PatientDeletionSend send)
{
    auto* dialog = new PatientDeletionDialog(context, name, administrator, std::move(send));
    // Both shared pointers are taken before the wait, because the dialog may be gone when it ends.
    const std::shared_ptr<const QJsonObject> answer = dialog->answer();
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    const std::optional<QVariant> closed = co_await runAppDialog(dialog, PatientDeletionDialog::dialogKey);
    // A queued answer stands for the service's; the dialog's own save closes it with true.
    if (closed && closed->typeId() == QMetaType::QJsonObject)
        co_return PatientDeletionEnd { FormDialogEnd::saved, closed->toJsonObject() };
    // The closing value says only that the save went through; the service's reply is read from the
    // shared object.
    if (closed && closed->typeId() == QMetaType::Bool && closed->toBool())
        co_return PatientDeletionEnd { FormDialogEnd::saved, *answer };
    // Read after closing, when the flag tells an ordinary cancel from a send whose outcome is
    // unknown.
    co_return PatientDeletionEnd { *lost ? FormDialogEnd::unconfirmed : FormDialogEnd::left, {} };
}

} // namespace oravela

#include "moc_patient_deletion_dialog.cpp"
