/*
 * Runs the dialog that shows what anticipating a charge would yield and then asks for it. The
 * constructor draws a waiting state and starts the simulation, whose answer or error is stored in
 * members and drawn by render(). The confirm button leads through request() to SaveAction, which
 * runs sendAnticipation() as a coroutine independent of the dialog. Drawing rests on three
 * members: the simulating flag, the error text and the simulation, checked in that order.
 */
#include "features/payment_account/widgets/anticipate_dialog.h"

#include "core/api/payment_account/payment_account_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/notices/app_notice.h"
#include "features/payment_account/models/money_dialog_reads.h"
#include "features/payment_account/widgets/charge_text.h"
#include "features/payment_account/widgets/money_dialog_flow.h"
#include "features/payment_account/widgets/money_dialog_parts.h"
#include "features/payments/asaas_seal.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* anticipationNote(const QString& text, QWidget* parent)
{
    QLabel* note = chargeText(text, 12, ChargeTextLook::plain, parent);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
    return note;
}

// Works on its own copies of the id and the hook, so it can go on after the dialog is gone. The
// notice's widget is held in a QPointer because it may be deleted while the answer is awaited.
QCoro::Task<> sendAnticipation(QString chargeId, QPointer<QWidget> noticeContext, std::function<void()> onUnconfirmed)
{
    auto sending = readProvider(paymentAccountApiProvider).requestAnticipation(chargeId);
    QJsonObject answer;
    try {
        auto answered = co_await std::move(sending);
        answer = std::move(answered);
    } catch (...) {
        // The charge may have been anticipated: the page shows what the service now holds, even if the dialog
        // is then left.
        if (isOutcomeUnknown(std::current_exception()) && onUnconfirmed)
            onUnconfirmed();
        // Passing the exception on lets the caller see the failure; without it the task would end
        // as a success and go on to the notice.
        throw;
    }
    const QString message = readText(answer, u"message");
    if (noticeContext)
        AppNotice::info(noticeContext, message.isEmpty() ? QStringLiteral("Antecipação pedida.") : message);
}

} // namespace

AnticipateDialog::AnticipateDialog(
    QWidget* context, QString chargeId, std::optional<QString> patientName, std::function<void()> onUnconfirmed)
    : AppFormDialog(context, QStringLiteral("Antecipar recebimento"), FormDialogSizing { .requestedWidth = 440 })
    , m_chargeId(std::move(chargeId))
    , m_patientName(std::move(patientName))
    , m_onUnconfirmed(std::move(onUnconfirmed))
{
    setObjectName(QStringLiteral("anticipateDialog"));
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(content);
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_confirm = makeFilledButton(QStringLiteral("Antecipar"));
    m_confirm->setObjectName(QStringLiteral("anticipateConfirm"));
    connect(m_confirm, &QPushButton::clicked, this, &AnticipateDialog::request);
    setActions({ m_cancel, m_confirm });
    // Has to exist before the first render(), because renderActions() asks it whether a save is
    // running.
    m_save = new SaveAction(this, m_confirm, QStringLiteral("Não foi possível antecipar"));
    m_save->lockWhileSaving({ m_cancel });
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível antecipar."));
    });
    // renderActions() does nothing during a save, so the label and enabled state are worked out
    // again when the save ends.
    connect(m_save, &SaveAction::savingChanged, this, [this](bool saving) {
        if (!saving)
            renderActions();
    });
    // Draws the spinner before the simulation is started; simulate() draws again when its answer
    // arrives.
    render();
    whileAlive(this, simulate(), [] {});
}

AnticipateDialog::~AnticipateDialog() = default;

QCoro::Task<> AnticipateDialog::simulate()
{
    // The dialog can be closed and destroyed during the await. This guarded pointer is a local of
    // the coroutine, so it can still be tested afterwards, when touching a member would no longer
    // be valid.
    const QPointer<AnticipateDialog> self(this);
    m_simulating = true;
    m_simulationError.reset();
    render();
    auto asking = readProvider(paymentAccountApiProvider).simulateAnticipation(m_chargeId);
    std::exception_ptr failure;
    try {
        QJsonObject answer = co_await std::move(asking);
        if (self)
            m_simulation = std::move(answer);
    } catch (...) {
        // The exception is only kept here, so that the check for a living dialog comes before the
        // error text is written to a member.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        m_simulationError = messageFromError(failure, QStringLiteral("Não foi possível simular esta antecipação."));
    // Cleared before render(), which would otherwise draw the spinner again and keep the confirm
    // button disabled.
    m_simulating = false;
    render();
}

void AnticipateDialog::request()
{
    // Repeats the button's conditions at the moment of the click: no save under way, a simulation
    // present, and figures that allow the request. Testing m_simulation first keeps the
    // dereference valid.
    if (m_save->isSaving() || !m_simulation || !AnticipationSimulation::of(*m_simulation).allowsRequest())
        return;
    // The lambda captures copies and not `this`, so the request reads nothing from the dialog once
    // it has started. The notice is tied to the dialog's parent, which can outlast the dialog.
    m_save->run([id = m_chargeId, context = QPointer<QWidget>(parentWidget()),
                    reload = m_onUnconfirmed] { return sendAnticipation(id, context, reload); },
        true);
}

// Rebuilds the whole body on each call: the old widget is deleted, which also takes it out of the
// layout, and exactly one of spinner, error note or figures replaces it. Buttons and dialog size
// are then brought in line with the new content.
void AnticipateDialog::render()
{
    delete m_body;
    m_body = nullptr;
    auto* content = m_column->parentWidget();
    if (m_simulating) {
        m_body = new QWidget(content);
        auto* centre = new QVBoxLayout(m_body);
        centre->setContentsMargins(0, 16, 0, 16);
        centre->addWidget(new BusySpinner(28, appColors().sage600, m_body), 0, Qt::AlignCenter);
    } else if (m_simulationError) {
        m_body = anticipationNote(*m_simulationError, content);
        m_body->setObjectName(QStringLiteral("anticipateError"));
    } else {
        m_body = buildFigures();
    }
    m_column->addWidget(m_body);
    m_body->show();
    renderActions();
    updateSizing();
}

// Builds the figures as a new widget owned by the content widget; render() keeps it in m_body and
// deletes it on the next pass. A contract block and a documentation requirement are tested
// separately, so both notes can appear together.
QWidget* AnticipateDialog::buildFigures()
{
    const AnticipationSimulation figures = AnticipationSimulation::of(m_simulation.value_or(QJsonObject()));
    auto* box = new QWidget(m_column->parentWidget());
    box->setObjectName(QStringLiteral("anticipateFigures"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_patientName && !m_patientName->isEmpty())
        column->addWidget(chargeText(*m_patientName, 15, ChargeTextLook::semiBold, box));
    column->addWidget(chargeText(QStringLiteral("O Asaas antecipa ")
            + countedText(figures.days, QStringLiteral("dia"), QStringLiteral("dias"))
            + QStringLiteral(" e desconta a taxa agora."),
        13, ChargeTextLook::muted, box));
    column->addWidget(
        moneyDialogLine(QStringLiteral("Valor da cobrança"), formatCents(figures.totalCents), false, box));
    column->addWidget(
        moneyDialogLine(QStringLiteral("Taxa da antecipação"), formatCents(figures.feeCents), false, box));
    column->addWidget(new DividerLine(box));
    column->addWidget(moneyDialogLine(QStringLiteral("Você recebe"), formatCents(figures.netCents), true, box));
    if (figures.blockedByContract)
        column->addWidget(anticipationNote(
            QStringLiteral("Esta cobrança tem efeito de contrato e o Asaas não deixa antecipar."), box));
    if (figures.documentationRequired)
        column->addWidget(anticipationNote(QStringLiteral("Esta antecipação pede nota fiscal ou contrato. Por enquanto "
                                                          "isso só sai pelo painel do Asaas."),
            box));
    column->addWidget(new AsaasSeal(box), 0, Qt::AlignLeft);
    return box;
}

void AnticipateDialog::renderActions()
{
    if (m_save->isSaving())
        return;
    // Before an answer arrives, or after a failed one, the figures are read from an empty object.
    // The label can still be written then, and the conditions below keep the button disabled.
    const AnticipationSimulation figures = AnticipationSimulation::of(m_simulation.value_or(QJsonObject()));
    m_confirm->setText(QStringLiteral("Antecipar ") + formatCents(figures.netCents));
    m_confirm->setEnabled(!m_simulating && !m_simulationError && m_simulation && figures.allowsRequest());
}

QCoro::Task<std::optional<bool>> showAnticipateDialog(
    QWidget* context, QString chargeId, std::optional<QString> patientName, std::function<void()> onUnconfirmed)
{
    // Ownership of the new dialog is handed on with it; the shared dialogKey names this kind of
    // dialog to the helper.
    return moneyDialogAnswer(
        new AnticipateDialog(context, std::move(chargeId), std::move(patientName), std::move(onUnconfirmed)),
        AnticipateDialog::dialogKey);
}

} // namespace oravela

#include "moc_anticipate_dialog.cpp"
