/*
 * Runs a withdrawal from the receiving account to a Pix key or to another Asaas account. Opening
 * the dialog starts loadQuote(), and its answer, the typed amount and the chosen destination are
 * the state everything else is derived from. Every edit passes through edited(), which rebuilds
 * the summary and updates the send button; send() checks the same sums again, then gives the
 * request to the SaveAction, which runs sendOutflow. The sums are computed afresh from the quote
 * and the amount text each time, so summary, button and request agree.
 */
#include "features/payment_account/widgets/withdraw_dialog.h"

#include "core/api/payment_account/payment_account_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "features/payment_account/models/money_dialog_reads.h"
#include "features/payment_account/outflow_code_dialog.h"
#include "features/payment_account/widgets/charge_text.h"
#include "features/payment_account/widgets/money_dialog_flow.h"
#include "features/payment_account/widgets/money_dialog_parts.h"
#include "features/payments/asaas_seal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLineEdit* withdrawField(const QString& objectName, const QString& hint)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    return edit;
}

} // namespace

WithdrawDialog::WithdrawDialog(QWidget* context, std::function<void()> onUnconfirmed)
    : AppFormDialog(context, QStringLiteral("Sacar para o banco"), FormDialogSizing { .requestedWidth = 440 })
    , m_onUnconfirmed(std::move(onUnconfirmed))
    , m_attempt(new OutflowAttempt(this))
{
    setObjectName(QStringLiteral("withdrawDialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_explanation = chargeText({}, 13, ChargeTextLook::muted, content);
    column->addWidget(m_explanation);
    // The bar starts without segments; render() fills it, because each item carries its own
    // selected state.
    m_choice = new AppSegmentedBar({}, content);
    m_choice->setObjectName(QStringLiteral("withdrawDestination"));
    column->addWidget(m_choice);
    m_progress = new QWidget(content);
    auto* centre = new QVBoxLayout(m_progress);
    centre->setContentsMargins(0, 12, 0, 12);
    centre->addWidget(new BusySpinner(28, appColors().sage600, m_progress), 0, Qt::AlignCenter);
    column->addWidget(m_progress);

    m_form = new QWidget(content);
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    m_amount = withdrawField(QStringLiteral("withdrawAmount"), QStringLiteral("R$ 0,00"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_amount, AppMasks::currency());
    form->addWidget(new AppFieldFrame(QStringLiteral("Valor"), m_amount, m_form));
    m_pixKey = withdrawField(
        QStringLiteral("withdrawPixKey"), QStringLiteral("CPF, CNPJ, e-mail, telefone ou chave aleatória"));
    m_pixKeyFrame = new AppFieldFrame(QStringLiteral("Chave Pix de destino"), m_pixKey, m_form);
    form->addWidget(m_pixKeyFrame);
    m_wallet = withdrawField(
        QStringLiteral("withdrawWallet"), QStringLiteral("O identificador que a outra conta Asaas informa"));
    m_walletFrame = new AppFieldFrame(QStringLiteral("Carteira (walletId) da conta de destino"), m_wallet, m_form);
    form->addWidget(m_walletFrame);
    m_summaryHolder = new QVBoxLayout;
    m_summaryHolder->setContentsMargins(0, 0, 0, 0);
    form->addLayout(m_summaryHolder);
    column->addWidget(m_form);
    column->addWidget(new AsaasSeal(content), 0, Qt::AlignLeft);
    fields()->addFullWidthField(content);

    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_send = makeFilledButton(QStringLiteral("Sacar"));
    m_send->setObjectName(QStringLiteral("withdrawSend"));
    m_send->setIcon(themedIcon(u"south_west", appColors().surface));
    connect(m_send, &QPushButton::clicked, this, &WithdrawDialog::send);
    setActions({ m_cancel, m_send });
    m_save = new SaveAction(this, m_send, QStringLiteral("Não foi possível enviar o saque"));
    // What the confirmed request carries is what the user saw: nothing changes while it is on its way.
    m_save->lockWhileSaving({ m_cancel, m_choice, m_amount, m_pixKey, m_wallet });
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível enviar o saque."));
    });
    // An unconfirmed result needs its own text: the money may already have left, and the ordinary
    // failure message would invite a second withdrawal.
    m_save->setUnconfirmedWording(QStringLiteral(
        "Não deu para confirmar se o saque saiu. NÃO saque de novo: confira as transferências antes de tentar."));
    // renderActions() does nothing during a save, so the button's label and state are brought up
    // to date when the save ends.
    connect(m_save, &SaveAction::savingChanged, this, [this](bool saving) {
        if (!saving)
            renderActions();
    });
    for (QLineEdit* edit : { m_amount, m_pixKey, m_wallet })
        connect(edit, &QLineEdit::textChanged, this, &WithdrawDialog::edited);
    // Must come after the fields, buttons and m_save exist, since render() ends in
    // renderActions(), which asks m_save whether a save is running.
    render();
    whileAlive(this, loadQuote(), [] {});
}

WithdrawDialog::~WithdrawDialog() = default;

QCoro::Task<> WithdrawDialog::loadQuote()
{
    // The dialog can be closed and destroyed while the quote is being read. The guarded pointer
    // turns null then, and the coroutine stops before it touches a member.
    const QPointer<WithdrawDialog> self(this);
    m_loading = true;
    render();
    auto asking = readForMoneyDialog(
        this, readProvider(paymentAccountApiProvider).quoteTransfer(), QStringLiteral("Não foi possível ler o saldo."));
    std::optional<QJsonObject> quote = co_await std::move(asking);
    if (!self)
        co_return;
    // Without a quote m_quote stays empty: the spinner still gives way to the form, but edited()
    // builds no summary.
    m_quote = std::move(quote);
    m_loading = false;
    render();
}

// Choosing the current destination again changes nothing, and a running save blocks the switch.
// The text of the field being hidden is kept, so switching back finds it again, but only the
// visible field counts as the destination.
void WithdrawDialog::chooseOtherAccount(bool otherAccount)
{
    if (m_save->isSaving() || otherAccount == m_otherAccount)
        return;
    m_otherAccount = otherAccount;
    edited();
    render();
}

bool WithdrawDialog::destinationFilled() const
{
    // Text of spaces alone counts as empty, matching send(), which trims the value it puts into
    // the request.
    return !(m_otherAccount ? m_wallet : m_pixKey)->text().trimmed().isEmpty();
}

void WithdrawDialog::edited()
{
    // Deleting the widget also takes it out of its layout. The pointer is cleared because no new
    // summary follows when there is no quote, and the next edit deletes it again.
    delete m_summary;
    m_summary = nullptr;
    if (m_quote) {
        m_summary = buildSummary();
        m_summaryHolder->addWidget(m_summary);
        // A child added to a visible parent starts hidden, and layouts give hidden widgets no
        // room, so it is shown before the dialog's size is updated.
        m_summary->show();
    }
    renderActions();
    updateSizing();
}

void WithdrawDialog::send()
{
    const WithdrawSums sums = WithdrawSums::of(m_quote, m_amount->text());
    // The button's enabled state is not relied on: a running save, an uncovered amount or a blank
    // destination ends the call before anything is built.
    if (m_save->isSaving() || !sums.sufficient() || !destinationFilled())
        return;
    PaymentAccountTransfer transfer { .valueCents = sums.amountCents };
    // Only the chosen destination is filled in. A Pix withdrawal leaves operationType as it is and
    // walletId unset; a transfer between accounts leaves pixKey unset.
    if (m_otherAccount) {
        transfer.operationType = QStringLiteral("INTERNAL");
        transfer.walletId = m_wallet->text().trimmed();
    } else {
        transfer.pixKey = m_pixKey->text().trimmed();
    }
    // Another amount or destination is another withdrawal, with keys of its own.
    m_attempt->sendFor(QJsonObject { { "value_cents", transfer.valueCents },
        { "pix_key", transfer.pixKey.value_or(QString()) }, { "wallet_id", transfer.walletId.value_or(QString()) } });
    // The transfer is captured by value, so the request carries what was read when the button was
    // pressed and does not depend on locals that are gone once send() returns.
    const OutflowSend send { this, m_attempt,
        [transfer](QJsonObject confirmation) {
            return readProvider(paymentAccountApiProvider).createTransfer(transfer, confirmation);
        },
        parentWidget(), QStringLiteral("Saque enviado."), m_onUnconfirmed };
    // The lambda holds its own copy of `send`, because the task goes on after this function has
    // returned.
    m_save->run([send] { return sendOutflow(send); }, true);
}

// Applies the destination and the loading state to the whole dialog and ends with edited(), so the
// summary and the send button follow every change of either.
void WithdrawDialog::render()
{
    m_explanation->setText(m_otherAccount
            ? QStringLiteral("Transferência entre contas Asaas: cai na hora e não tem tarifa de TED.")
            : QStringLiteral("O dinheiro sai do saldo da conta de recebimento e cai na chave Pix da clínica."));
    QList<AppSegmentedItem> items {
        { QStringLiteral("Chave Pix"), !m_otherAccount, [this] { chooseOtherAccount(false); }, AppIconKind::pix },
        { QStringLiteral("Conta Asaas"), m_otherAccount, [this] { chooseOtherAccount(true); }, AppIconKind::swap },
    };
    m_choice->setItems(items);
    // The spinner replaces the form only while no quote is held; loading with a quote present
    // would leave the form in place.
    const bool waiting = m_loading && !m_quote;
    m_progress->setVisible(waiting);
    m_form->setVisible(!waiting);
    m_pixKeyFrame->setVisible(!m_otherAccount);
    m_walletFrame->setVisible(m_otherAccount);
    edited();
}

// Returns a new box owned by m_form, which edited() discards at the next change. It is called only
// when a quote is held.
QWidget* WithdrawDialog::buildSummary()
{
    const WithdrawSums sums = WithdrawSums::of(m_quote, m_amount->text());
    QFrame* box = chargeBox(QStringLiteral("withdrawSummary"), 10, m_form);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    column->addWidget(moneyDialogLine(QStringLiteral("Saldo disponível"), formatCents(sums.balanceCents), false, box));
    // A fee of 0 gets no line, and without an amount the divider and the total are left out as
    // well.
    if (sums.feeCents > 0)
        column->addWidget(moneyDialogLine(QStringLiteral("Tarifa do Pix"), formatCents(sums.feeCents), false, box));
    if (sums.amountCents > 0) {
        column->addWidget(new DividerLine(box));
        column->addWidget(
            moneyDialogLine(QStringLiteral("Total a debitar"), formatCents(sums.totalCents()), true, box));
    }
    // An amount of 0 is not a shortfall, so an untouched form shows the neutral note. From 1 cent
    // on, the warning appears as soon as the sums are not sufficient.
    if (sums.amountCents < 1 || sums.sufficient())
        column->addWidget(moneyDialogStatus(sums.coveredNote(), true, box));
    else
        column->addWidget(moneyDialogStatus(QStringLiteral("Saldo não cobre este saque"), false, box));
    return box;
}

// During a save the send button is left as it is, so a late quote or edit cannot enable it again
// before the request has ended.
void WithdrawDialog::renderActions()
{
    if (m_save->isSaving())
        return;
    const WithdrawSums sums = WithdrawSums::of(m_quote, m_amount->text());
    m_send->setText(sums.buttonLabel());
    m_send->setEnabled(sums.sufficient() && destinationFilled());
}

// The answer comes from how the dialog closes; Cancel, for instance, closes it with false.
// onUnconfirmed is separate from that answer and travels with the request into sendOutflow.
QCoro::Task<std::optional<bool>> showWithdrawDialog(QWidget* context, std::function<void()> onUnconfirmed)
{
    return moneyDialogAnswer(new WithdrawDialog(context, std::move(onUnconfirmed)), WithdrawDialog::dialogKey);
}

} // namespace oravela

#include "moc_withdraw_dialog.cpp"
