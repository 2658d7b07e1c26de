/*
 * Lets the user type a boleto line, has the service read it, shows the result and pays it from the
 * balance now or on a chosen day. read() fills m_slip, render() draws the card and the schedule
 * row from it, and pay() sends the line through m_save and sendOutflow. Editing the line drops
 * both the slip and the day, so what is paid is what was read. State changes go through render(),
 * or through renderActions() when only the buttons are affected. The reads and the date picker are
 * coroutines, so they check that the dialog still exists after each wait.
 */
#include "features/payment_account/widgets/pay_bill_dialog.h"

#include "core/api/payment_account/payment_account_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/payment_account/models/money_dialog_reads.h"
#include "features/payment_account/outflow_code_dialog.h"
#include "features/payment_account/pay_bill.h"
#include "features/payment_account/widgets/charge_text.h"
#include "features/payment_account/widgets/money_dialog_flow.h"
#include "features/payment_account/widgets/money_dialog_parts.h"
#include "features/payments/asaas_seal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Used for failures billPaymentMayHaveLeft recognises and for the save's own unconfirmed case, so
// both give the same warning against paying twice.
const QString billPaymentUnconfirmedText = QStringLiteral(
    "Não deu para confirmar se o pagamento entrou. NÃO pague de novo: abra o lançamento para ver a situação antes de "
    "tentar.");

// A payment that may have reached the bank: its answer was lost, or the connection failed on the way.
bool billPaymentMayHaveLeft(std::exception_ptr error)
{
    // An outcome already marked unknown needs no look at the failure's kind.
    if (isOutcomeUnknown(error))
        return true;
    // An exception_ptr can only be inspected by rethrowing it, so `error` must not be null. A
    // RequestFailure of kind ReceiveTimeout gives true; one of a kind not listed here, or an
    // exception of another type, falls through to false.
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        using Kind = RequestFailure::Kind;
        const Kind kind = failure.kind();
        return kind == Kind::ConnectionTimeout || kind == Kind::SendTimeout || kind == Kind::ReceiveTimeout
            || kind == Kind::ConnectionError;
    } catch (...) {
    }
    return false;
}

// 7 March 2025 becomes 07/03/2025; an invalid date gives an empty string.
QString billDayText(const QDate& day) { return day.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// The order of construction matters: m_save is built around m_pay, and the final render() reads
// m_save, m_read, m_below and m_pay, so all of them must exist by then. `entryId` is only kept for
// the payment call, while `entryDescription` is only used for the heading.
PayBillDialog::PayBillDialog(QWidget* context, std::optional<QString> entryDescription, std::optional<QString> entryId,
    std::function<void()> onUnconfirmed)
    : AppFormDialog(context, QStringLiteral("Pagar conta com o saldo"), FormDialogSizing { .requestedWidth = 580 })
    , m_entryId(std::move(entryId))
    , m_onUnconfirmed(std::move(onUnconfirmed))
    , m_attempt(new OutflowAttempt(this))
{
    setObjectName(QStringLiteral("payBillDialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Without a description there is no expense to name, so the sentence about settling it is left
    // out too.
    if (entryDescription && !entryDescription->isEmpty()) {
        auto* heading = new QVBoxLayout;
        heading->setSpacing(2);
        QLabel* title = chargeText(*entryDescription, 15, ChargeTextLook::semiBold, content);
        title->setObjectName(QStringLiteral("payBillEntry"));
        heading->addWidget(title);
        heading->addWidget(chargeText(QStringLiteral("A despesa é baixada assim que o banco confirmar o pagamento."),
            12, ChargeTextLook::muted, content));
        column->addLayout(heading);
    }
    m_line = new QLineEdit;
    m_line->setObjectName(QStringLiteral("payBillLine"));
    m_line->setPlaceholderText(QStringLiteral("00000.00000 00000.000000 00000.000000 0 00000000000000"));
    m_line->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(new AppFieldFrame(QStringLiteral("Linha digitável ou código de barras"), m_line, content));
    m_read = moneyDialogTonalButton(QStringLiteral("Ler boleto"), QStringLiteral("search"), content);
    m_read->setObjectName(QStringLiteral("payBillRead"));
    connect(m_read, &QPushButton::clicked, this, [this] { whileAlive(this, read(), [] {}); });
    column->addWidget(m_read, 0, Qt::AlignLeft);
    // Stays empty until a boleto is read. It holds a fixed place between the read button and the
    // seal, so each rebuilt card lands in the same spot.
    m_below = new QVBoxLayout;
    m_below->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_below);
    column->addWidget(new AsaasSeal(content), 0, Qt::AlignLeft);
    fields()->addFullWidthField(content);

    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_pay = makeFilledButton(QStringLiteral("Pagar"));
    m_pay->setObjectName(QStringLiteral("payBillPay"));
    m_pay->setIcon(themedIcon(u"payments", appColors().surface));
    connect(m_pay, &QPushButton::clicked, this, &PayBillDialog::pay);
    setActions({ m_cancel, m_pay });
    m_save = new SaveAction(this, m_pay, QStringLiteral("Não foi possível pagar esta conta"));
    // The line is locked along with the cancel button, because editing it during a send would drop
    // the slip being paid.
    m_save->lockWhileSaving({ m_cancel, m_line });
    m_save->setFailureNoticeType(AppNoticeType::info);
    // Tests the error with the same function that pay() passes as mayHaveLeft, so the wording and
    // the onUnconfirmed callback agree on which failures are doubtful.
    m_save->setFailureWording([](std::exception_ptr error) {
        if (billPaymentMayHaveLeft(error))
            return billPaymentUnconfirmedText;
        return messageFromError(error, QStringLiteral("Não foi possível pagar esta conta."));
    });
    m_save->setUnconfirmedWording(billPaymentUnconfirmedText);
    // The date buttons are drawn with the boleto: they follow the send in both directions.
    connect(m_save, &SaveAction::savingChanged, this, [this] { render(); });
    connect(m_line, &QLineEdit::textChanged, this, &PayBillDialog::lineEdited);
    // Enter starts a read even while the read button is hidden or disabled, so read() has to check
    // its own conditions.
    connect(m_line, &QLineEdit::returnPressed, this, [this] { whileAlive(this, read(), [] {}); });
    render();
}

PayBillDialog::~PayBillDialog() = default;

// The focus is set after the base class has handled the event, and again whenever the dialog is
// shown.
void PayBillDialog::showEvent(QShowEvent* event)
{
    AppFormDialog::showEvent(event);
    m_line->setFocus(Qt::OtherFocusReason);
}

// The one form of the line used for reading, comparing and paying. Outer spaces go, so a field of
// blanks counts as empty; dots and spaces inside the line stay.
QString PayBillDialog::line() const { return m_line->text().trimmed(); }

// Runs on every change of the text, even a trailing space that line() would trim away. The card is
// rebuilt only if there was one; otherwise just the buttons need to follow the text.
void PayBillDialog::lineEdited()
{
    // Another line is another boleto: what was read and the day chosen for it go.
    m_scheduleDate.reset();
    if (m_slip) {
        m_slip.reset();
        render();
        return;
    }
    renderActions();
}

// Asks the service about the typed line and keeps the answer in m_slip. A failed read yields none:
// readForMoneyDialog has shown the reason, and the dialog returns to its state before a read.
QCoro::Task<> PayBillDialog::read()
{
    // The dialog can be destroyed during the wait; touching a member after that would be a use
    // after free.
    const QPointer<PayBillDialog> self(this);
    const QString typed = line();
    if (typed.isEmpty() || m_reading || m_save->isSaving())
        co_return;
    // Set before render() so the spinner appears, and before the wait so a second Enter returns at
    // the check above.
    m_reading = true;
    m_slip.reset();
    m_scheduleDate.reset();
    render();
    auto asking = readForMoneyDialog(this, readProvider(paymentAccountApiProvider).simulateBillPayment(typed),
        QStringLiteral("Não foi possível ler este boleto."));
    std::optional<QJsonObject> slip = co_await std::move(asking);
    if (!self)
        co_return;
    // A line edited while it was read is another boleto: what was read of the old one is not shown for it.
    if (line() == typed)
        m_slip = std::move(slip);
    // Cleared whether the read succeeded, failed or was outdated by an edit. Left set, it would
    // keep the read button disabled and turn away later reads.
    m_reading = false;
    render();
}

// Offers the days on which this boleto can be scheduled and passes the choice to setScheduleDate.
// Closing the picker without a day leaves the earlier choice as it was.
QCoro::Task<> PayBillDialog::pickScheduleDate()
{
    const QPointer<PayBillDialog> self(this);
    if (!m_slip || m_save->isSaving())
        co_return;
    // Today comes from the clinic's clock, not from the computer's date, and the window is
    // computed afresh each time the picker is opened.
    const std::optional<BillScheduleWindow> window
        = billScheduleWindow(BillSlip::of(*m_slip), readProvider(clinicClockProvider).today());
    if (!window) {
        AppNotice::info(this,
            QStringLiteral(
                "Este boleto não dá para agendar: o vencimento é antes da primeira data que o Asaas aceita."));
        co_return;
    }
    const QString title = QStringLiteral("Agendar o pagamento");
    // Opens on the day already chosen, or on the first allowed day when there is none.
    auto picking = showAppDatePicker(this, window->first, m_scheduleDate.value_or(window->first), window->last, title);
    const std::optional<QDate> picked = co_await std::move(picking);
    // The slip is checked again after the wait, because a day must not be stored without a boleto
    // it belongs to.
    if (!self || !picked || !m_slip)
        co_return;
    setScheduleDate(*picked);
}

// No date means paying now. Choosing the same day again returns early, which avoids rebuilding the
// card for nothing.
void PayBillDialog::setScheduleDate(std::optional<QDate> date)
{
    if (date == m_scheduleDate)
        return;
    m_scheduleDate = date;
    render();
}

// Repeats the conditions under which renderActions() enables the button, so a call from elsewhere
// cannot send without a slip or with too little balance.
void PayBillDialog::pay()
{
    if (m_save->isSaving() || !m_slip || !BillSlip::of(*m_slip).sufficient)
        return;
    // The service gets the ISO form, such as 2025-03-07, while the dialog shows 07/03/2025. No
    // chosen day stays none in the call and becomes an empty text in the attempt's key data.
    const std::optional<QString> day
        = m_scheduleDate ? std::optional(m_scheduleDate->toString(Qt::ISODate)) : std::nullopt;
    // Another line, or paying now instead of on a day, is another payment with keys of its own.
    m_attempt->sendFor(QJsonObject { { "line", line() }, { "schedule_date", day.value_or(QString()) } });
    // The line, entry and day are copied into the call, so it does not depend on the dialog's
    // fields when it runs with the confirmation. The success notice goes to the dialog's parent,
    // not to the dialog.
    const OutflowSend send { this, m_attempt,
        [line = line(), entryId = m_entryId, day](QJsonObject confirmation) {
            return readProvider(paymentAccountApiProvider).payBill(line, confirmation, entryId, day);
        },
        parentWidget(), QStringLiteral("Pagamento enviado."), m_onUnconfirmed, &billPaymentMayHaveLeft };
    // `send` is local to pay(), so the lambda holds its own copy for as long as the save needs it.
    m_save->run([send] { return sendOutflow(send); }, true);
}

// Throws the card and schedule row away and builds them again from m_slip, m_scheduleDate and the
// saving state. Nothing inside m_shown may be kept by pointer across a call.
void PayBillDialog::render()
{
    delete m_shown;
    // Without this reset, a render with no slip would leave a dangling pointer for the next one to
    // delete.
    m_shown = nullptr;
    // The read button and the card take turns: a read slip hides the button, and editing the line
    // brings it back.
    m_read->setVisible(!m_slip);
    moneyDialogButtonBusy(m_read, QStringLiteral("search"), m_reading);
    if (m_slip) {
        m_shown = new QWidget(m_read->parentWidget());
        auto* column = new QVBoxLayout(m_shown);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        column->addWidget(buildSlipCard(*m_slip, m_shown));
        column->addWidget(buildScheduleRow(*m_slip, m_shown));
        m_below->addWidget(m_shown);
        // Qt does not show a child by itself when it is created under a parent that is already
        // visible.
        m_shown->show();
    }
    renderActions();
    // Comes last, once the new content and buttons are in place, since the card changes the height
    // the dialog needs.
    updateSizing();
}

// Parses the raw answer again on each build. Fee, interest and discount lines appear only above
// zero, so a plain boleto shows just its value and the total.
QWidget* PayBillDialog::buildSlipCard(const QJsonObject& simulation, QWidget* parent)
{
    const BillSlip slip = BillSlip::of(simulation);
    QFrame* box = chargeBox(QStringLiteral("payBillSlip"), 10, parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    const QString beneficiary = slip.beneficiary && !slip.beneficiary->isEmpty()
        ? *slip.beneficiary
        : QStringLiteral("Beneficiário não informado");
    heading->addWidget(chargeText(beneficiary, 14, ChargeTextLook::semiBold, box), 1);
    if (slip.overdue)
        heading->addWidget(new StatusBadge(QStringLiteral("Vencido"), BadgeTone::danger, {}, box));
    column->addLayout(heading);
    if (slip.beneficiaryDocument && !slip.beneficiaryDocument->isEmpty())
        column->addWidget(chargeText(*slip.beneficiaryDocument, 12, ChargeTextLook::muted, box));
    column->addWidget(moneyDialogLine(QStringLiteral("Valor do boleto"), formatCents(slip.valueCents), false, box));
    if (slip.additionalCents > 0)
        column->addWidget(
            moneyDialogLine(QStringLiteral("Juros e multa"), formatCents(slip.additionalCents), false, box));
    // The discount is held as a positive number and shown as a deduction: 500 cents are formatted
    // as -500.
    if (slip.discountCents > 0)
        column->addWidget(moneyDialogLine(QStringLiteral("Desconto"), formatCents(-slip.discountCents), false, box));
    if (slip.feeCents > 0)
        column->addWidget(moneyDialogLine(QStringLiteral("Tarifa do Asaas"), formatCents(slip.feeCents), false, box));
    column->addWidget(new DividerLine(box));
    column->addWidget(moneyDialogLine(QStringLiteral("Total a debitar"), formatCents(slip.totalCents()), true, box));
    QString balance = QStringLiteral("Saldo disponível: ") + formatCents(slip.balanceCents);
    if (!slip.sufficient)
        balance += QStringLiteral(" — não cobre este pagamento");
    column->addWidget(moneyDialogStatus(balance, slip.sufficient, box));
    if (slip.dueDate)
        column->addWidget(
            chargeText(QStringLiteral("Vencimento: ") + billDayText(*slip.dueDate), 12, ChargeTextLook::muted, box));
    return box;
}

// The row has two buttons at most: one to go back to paying now, only when a day is set, and one
// to choose or change the day.
QWidget* PayBillDialog::buildScheduleRow(const QJsonObject& simulation, QWidget* parent)
{
    const BillSlip slip = BillSlip::of(simulation);
    // Read once per build; the savingChanged connection renders again at both ends of a send,
    // which disables and re-enables these buttons.
    const bool sending = m_save->isSaving();
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("payBillSchedule"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(chargeIcon(QStringLiteral("calendar_month"), appColors().inkMuted, 18, row));
    QString text;
    if (m_scheduleDate)
        text = QStringLiteral("Agendado para ") + billDayText(*m_scheduleDate)
            + QStringLiteral(" — o saldo precisa estar lá no dia");
    else
        text = slip.overdue ? QStringLiteral("Boleto vencido: o pagamento sai hoje") : QStringLiteral("Pagar agora");
    layout->addWidget(chargeText(text, 13, ChargeTextLook::muted, row), 1);
    if (m_scheduleDate) {
        QPushButton* now = makeTextButton(QStringLiteral("Pagar agora"), row);
        now->setEnabled(!sending);
        connect(now, &QPushButton::clicked, this, [this] { setScheduleDate(std::nullopt); });
        layout->addWidget(now);
    }
    // An overdue boleto is paid today or not at all.
    if (!slip.overdue) {
        QPushButton* pick
            = makeTextButton(m_scheduleDate ? QStringLiteral("Trocar data") : QStringLiteral("Agendar"), row);
        pick->setObjectName(QStringLiteral("payBillPickDay"));
        pick->setEnabled(!sending);
        connect(pick, &QPushButton::clicked, this, [this] { whileAlive(this, pickScheduleDate(), [] {}); });
        layout->addWidget(pick);
    }
    return row;
}

// Also called alone while typing, so it touches only the two buttons and leaves the card as it is.
void PayBillDialog::renderActions()
{
    m_read->setEnabled(!m_reading && !line().isEmpty() && !m_save->isSaving());
    m_pay->setVisible(m_slip.has_value());
    // While a send runs, the pay button's text and enabled state are left to m_save; the next
    // render after it restores them.
    if (m_save->isSaving())
        return;
    // With no slip, an empty object is parsed just to have values to read; the button is hidden
    // then and its text is not seen.
    const BillSlip slip = BillSlip::of(m_slip.value_or(QJsonObject()));
    m_pay->setText(m_scheduleDate ? QStringLiteral("Agendar pagamento")
                                  : QStringLiteral("Pagar ") + formatCents(slip.totalCents()));
    m_pay->setEnabled(m_slip && slip.sufficient);
}

// Gives true or false as the dialog closed with, and none when it closed without a value.
QCoro::Task<std::optional<bool>> showPayBillDialog(QWidget* context, std::optional<QString> entryDescription,
    std::optional<QString> entryId, std::function<void()> onUnconfirmed)
{
    auto* dialog
        = new PayBillDialog(context, std::move(entryDescription), std::move(entryId), std::move(onUnconfirmed));
    auto running = runAppDialog(dialog, payBillDialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // An invalid QVariant converts to false, which would look like a press on "Cancelar", so it is
    // turned into none first.
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toBool();
}

} // namespace oravela

#include "moc_pay_bill_dialog.cpp"
