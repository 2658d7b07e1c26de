#include "features/agenda/actions/appointment_cancel_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/agenda/actions/appointment_action_rules.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

AppointmentCancelDialog::AppointmentCancelDialog(QWidget* context, const QJsonObject& appointment)
    : AppDialog(dialogParentFor(context))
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
    text->setWordWrap(true);
    column->addWidget(text);
    if (cancelOffersWaitlist(appointment)) {
        m_waitlist = new QCheckBox(QStringLiteral("Pôr o paciente na lista de espera"));
        column->addWidget(m_waitlist);
        auto* hint = new QLabel(QStringLiteral("Ele quer outro horário: aparece quando abrir uma vaga"));
        hint->setProperty("textRole", QStringLiteral("caption"));
        hint->setWordWrap(true);
        column->addWidget(hint);
    }
    QPushButton* no = makeTextButton(QStringLiteral("Não"));
    QPushButton* yes = makeFilledButton(QStringLiteral("Sim, cancelar"));
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(yes, &QPushButton::clicked, this, [this] { closeWith(m_waitlist && m_waitlist->isChecked()); });
    column->addWidget(new DialogActions({ no, yes }));
}

QCoro::Task<std::optional<bool>> AppointmentCancelDialog::ask(QWidget* context, QJsonObject appointment)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new AppointmentCancelDialog(context, appointment), dialogKey);
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toBool();
}

} // namespace oravela

#include "moc_appointment_cancel_dialog.cpp"
