/*
 * Asks whether to cancel an appointment and, on a yes, runs the caller's save while the question
 * is still open. The constructor builds the question from the appointment, confirm() handles the
 * yes, and ask() wraps both in a coroutine. The save can start from the dialog or from ask()
 * itself, and a shared flag keeps ask() from repeating one the dialog already ran.
 */
#include "features/agenda/actions/appointment_cancel_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "features/agenda/actions/appointment_action_rules.h"
#include "features/agenda/widgets/agenda_counted_save.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

AppointmentCancelDialog::AppointmentCancelDialog(
    QWidget* context, const QJsonObject& appointment, AppointmentCancelSave save)
    : AppDialog(dialogParentFor(context))
    , m_save(std::move(save))
{
    const QString title = QStringLiteral("Cancelar agendamento");
    setObjectName(QStringLiteral("appointmentCancelDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 460)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title));
    auto* text = new QLabel(cancelQuestionText(appointment));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    // `m_waitlist` stays null when the offer does not apply, so code that uses the box has to
    // allow for that.
    if (cancelOffersWaitlist(appointment)) {
        m_waitlist = new QCheckBox(QStringLiteral("Pôr o paciente na lista de espera"));
        m_waitlist->setObjectName(QStringLiteral("appointmentCancelWaitlist"));
        column->addWidget(m_waitlist);
        auto* hint = new QLabel(QStringLiteral("Ele quer outro horário: aparece quando abrir uma vaga"));
        hint->setProperty("textRole", QStringLiteral("caption"));
        hint->setWordWrap(true);
        column->addWidget(hint);
    }
    QPushButton* no = makeTextButton(QStringLiteral("Não"));
    QPushButton* yes = makeFilledButton(QStringLiteral("Sim, cancelar"));
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(yes, &QPushButton::clicked, this, &AppointmentCancelDialog::confirm);
    column->addWidget(new DialogActions({ no, yes }));
    m_saveAction = new SaveAction(this, yes, QStringLiteral("Erro ao cancelar"));
    m_saveAction->lockWhileSaving({ no, m_waitlist });
}

void AppointmentCancelDialog::confirm()
{
    // The box is read once, before saving starts, so the saved choice and the dialog's answer
    // cannot differ.
    const bool waitlist = m_waitlist && m_waitlist->isChecked();
    if (!m_save) {
        closeWith(waitlist);
        return;
    }
    m_saveAction->run([save = m_save, waitlist] { return save(waitlist); }, waitlist);
}

QCoro::Task<std::optional<bool>> AppointmentCancelDialog::ask(
    QWidget* context, QJsonObject appointment, AppointmentCancelSave save)
{
    auto saveRan = std::make_shared<bool>(false);
    auto countedSave = agendaCountedSave(save, saveRan);
    auto* dialog = new AppointmentCancelDialog(context, appointment, std::move(countedSave));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, dialogKey);
    // No answer has to stay distinct from false: false is a yes with the box left unticked.
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    const bool waitlist = answer->toBool();
    // A flag still false means the answer arrived without the dialog's own save, so the
    // cancellation is done here. An exception from it reaches whoever awaits ask().
    if (save && !*saveRan) {
        auto saving = save(waitlist);
        co_await std::move(saving);
    }
    co_return waitlist;
}

} // namespace oravela

#include "moc_appointment_cancel_dialog.cpp"
