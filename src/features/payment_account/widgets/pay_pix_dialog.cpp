/*
 * Takes a Pix copy-and-paste code, has the service decode it, shows receiver and amount, and pays
 * it from the balance. read() fills m_decoded, render() builds the card from it, and pay() sends
 * the same code through m_save and sendOutflow. Any edit of the code discards the decoded answer,
 * which hides the pay button until the next read.
 */
#include "features/payment_account/widgets/pay_pix_dialog.h"

#include "core/api/payment_account/payment_account_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/payment_account/models/money_dialog_reads.h"
#include "features/payment_account/outflow_code_dialog.h"
#include "features/payment_account/widgets/charge_text.h"
#include "features/payment_account/widgets/money_dialog_flow.h"
#include "features/payment_account/widgets/money_dialog_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// The closing render() needs m_save, m_read, m_below and m_pay, so it has to stay after they are
// created.
PayPixDialog::PayPixDialog(QWidget* context, std::function<void()> onUnconfirmed)
    : AppFormDialog(context, QStringLiteral("Pagar Pix com o saldo"), FormDialogSizing { .requestedWidth = 480 })
    , m_onUnconfirmed(std::move(onUnconfirmed))
    , m_attempt(new OutflowAttempt(this))
{
    setObjectName(QStringLiteral("payPixDialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_code = new QPlainTextEdit;
    m_code->setObjectName(QStringLiteral("payPixCode"));
    m_code->setPlaceholderText(QStringLiteral("00020126…6304ABCD"));
    // Tab moves on to the next control instead of putting a tab character into the code.
    m_code->setTabChangesFocus(true);
    keepTextAreaLines(m_code, 2, 4);
    column->addWidget(new AppFieldFrame(QStringLiteral("Copia e cola do Pix"), m_code, content));
    m_read = moneyDialogTonalButton(QStringLiteral("Ler Pix"), QStringLiteral("search"), content);
    m_read->setObjectName(QStringLiteral("payPixRead"));
    connect(m_read, &QPushButton::clicked, this, [this] { whileAlive(this, read(), [] {}); });
    column->addWidget(m_read, 0, Qt::AlignLeft);
    // An empty place under the read button that receives the decoded card.
    m_below = new QVBoxLayout;
    m_below->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_below);
    fields()->addFullWidthField(content);

    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_pay = makeFilledButton(QStringLiteral("Pagar"));
    m_pay->setObjectName(QStringLiteral("payPixPay"));
    m_pay->setIcon(themedIcon(u"pix", appColors().surface));
    connect(m_pay, &QPushButton::clicked, this, &PayPixDialog::pay);
    setActions({ m_cancel, m_pay });
    m_save = new SaveAction(this, m_pay, QStringLiteral("Não foi possível pagar este Pix"));
    // Locking the code field keeps the payment on screen the same as the one being sent.
    m_save->lockWhileSaving({ m_cancel, m_code });
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível pagar este Pix."));
    });
    m_save->setUnconfirmedWording(QStringLiteral(
        "Não deu para confirmar se o Pix saiu. NÃO pague de novo: confira o extrato da conta antes de tentar."));
    // Only the end of a save matters here: renderActions() leaves the pay button alone during it,
    // and must then restore its text and enabled state. The card has no controls that follow the
    // save, so it is not rebuilt.
    connect(m_save, &SaveAction::savingChanged, this, [this](bool saving) {
        if (!saving)
            renderActions();
    });
    connect(m_code, &QPlainTextEdit::textChanged, this, &PayPixDialog::codeEdited);
    render();
}

PayPixDialog::~PayPixDialog() = default;

void PayPixDialog::showEvent(QShowEvent* event)
{
    AppFormDialog::showEvent(event);
    m_code->setFocus(Qt::OtherFocusReason);
}

// Outer spaces and line breaks are cut, as often come along with a paste; those inside the code
// stay. Reading, comparing and paying all use this form.
QString PayPixDialog::payload() const { return m_code->toPlainText().trimmed(); }

// A full render is needed only to remove a card. With none shown, typing just updates whether the
// code can be read.
void PayPixDialog::codeEdited()
{
    // Another code is another payment: what was read no longer holds (the send tells whether it is another).
    if (m_decoded) {
        m_decoded.reset();
        render();
        return;
    }
    renderActions();
}

// Decodes the current code and keeps the answer in m_decoded. When it fails, readForMoneyDialog
// has given the reason and the field stays ready for another try.
QCoro::Task<> PayPixDialog::read()
{
    // Guards the members used after the wait, during which the dialog may be destroyed.
    const QPointer<PayPixDialog> self(this);
    const QString code = payload();
    if (code.isEmpty() || m_reading)
        co_return;
    // Marks the read before drawing, so the spinner shows and a second call returns at once.
    m_reading = true;
    m_decoded.reset();
    render();
    auto asking = readForMoneyDialog(this, readProvider(paymentAccountApiProvider).decodePixPayment(code),
        QStringLiteral("Não foi possível ler este Pix."));
    std::optional<QJsonObject> decoded = co_await std::move(asking);
    if (!self)
        co_return;
    // A code edited while it was read is another payment: what was read of the old one is not shown for it.
    if (payload() == code)
        m_decoded = std::move(decoded);
    // Reset on failure and after an edit too; otherwise the read button would stay disabled.
    m_reading = false;
    render();
}

// Checks the same payable() condition that enables the button, then sends. The attempt is told the
// code first, so that it can tell a repeat of this payment from a new one.
void PayPixDialog::pay()
{
    if (m_save->isSaving() || !m_decoded || !PixPaymentRead::of(*m_decoded).payable())
        return;
    m_attempt->sendFor(QJsonObject { { "payload", payload() } });
    // The code is copied into the call and so is fixed from here on. No mayHaveLeft is given,
    // which leaves an unknown outcome as the case that triggers onUnconfirmed.
    const OutflowSend send { this, m_attempt,
        [payload = payload()](
            QJsonObject confirmation) { return readProvider(paymentAccountApiProvider).payPix(payload, confirmation); },
        parentWidget(), QStringLiteral("Pix enviado."), m_onUnconfirmed };
    // The lambda copies `send`, which would otherwise be gone once pay() returns.
    m_save->run([send] { return sendOutflow(send); }, true);
}

// Replaces the card as a whole; there is either a card or a read button, never both.
void PayPixDialog::render()
{
    delete m_shown;
    // Keeps the next delete harmless when nothing has been decoded in between.
    m_shown = nullptr;
    m_read->setVisible(!m_decoded);
    moneyDialogButtonBusy(m_read, QStringLiteral("search"), m_reading);
    if (m_decoded) {
        m_shown = buildDecodedCard(*m_decoded);
        m_below->addWidget(m_shown);
        // A widget added under a visible parent stays hidden until it is shown.
        m_shown->show();
    }
    renderActions();
    updateSizing();
}

// The card hangs under the same parent as the read button, the dialog's content widget, and is
// removed by the next render.
QWidget* PayPixDialog::buildDecodedCard(const QJsonObject& decoded)
{
    const PixPaymentRead pix = PixPaymentRead::of(decoded);
    QFrame* box = chargeBox(QStringLiteral("payPixCard"), 10, m_read->parentWidget());
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(chargeText(pix.receiverName.value_or(QStringLiteral("Recebedor não informado")), 14,
                           ChargeTextLook::semiBold, box),
        1);
    if (!pix.canPay)
        heading->addWidget(new StatusBadge(QStringLiteral("Não dá pra pagar"), BadgeTone::danger, {}, box));
    column->addLayout(heading);
    // Document first, then bank; a missing or empty one takes no line.
    for (const std::optional<QString>& line : { pix.receiverDocument, pix.receiverBank }) {
        if (line && !line->isEmpty())
            column->addWidget(chargeText(*line, 12, ChargeTextLook::muted, box));
    }
    column->addWidget(moneyDialogLine(QStringLiteral("Valor do Pix"), formatCents(pix.valueCents), true, box));
    // When the Pix cannot be paid at all, the reason takes the place of the balance, which would
    // not matter then. Otherwise the balance line turns to the error look if it falls short.
    if (!pix.canPay) {
        column->addWidget(
            moneyDialogStatus(pix.cannotPayReason.value_or(QStringLiteral("Este Pix não pode ser pago.")), false, box));
    } else {
        QString balance = QStringLiteral("Saldo disponível: ") + formatCents(pix.balanceCents);
        if (!pix.sufficient)
            balance += QStringLiteral(" — não cobre este pagamento");
        column->addWidget(moneyDialogStatus(balance, pix.sufficient, box));
    }
    return box;
}

// Brings both buttons in line with the code, the decoded answer and the save, without touching the
// card.
void PayPixDialog::renderActions()
{
    m_read->setEnabled(!m_reading && !payload().isEmpty() && !m_save->isSaving());
    m_pay->setVisible(m_decoded.has_value());
    if (m_save->isSaving())
        return;
    // An empty object stands in when nothing is decoded; the pay button is hidden at that point,
    // and the test on m_decoded below keeps it disabled as well.
    const PixPaymentRead pix = PixPaymentRead::of(m_decoded.value_or(QJsonObject()));
    m_pay->setText(QStringLiteral("Pagar ") + formatCents(pix.valueCents));
    m_pay->setEnabled(m_decoded && pix.payable());
}

// Not a coroutine itself: it creates the dialog at once and hands back the task that waits for the
// answer.
QCoro::Task<std::optional<bool>> showPayPixDialog(QWidget* context, std::function<void()> onUnconfirmed)
{
    return moneyDialogAnswer(new PayPixDialog(context, std::move(onUnconfirmed)), PayPixDialog::dialogKey);
}

} // namespace oravela

#include "moc_pay_pix_dialog.cpp"
