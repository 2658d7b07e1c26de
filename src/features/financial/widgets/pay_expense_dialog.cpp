/*
 * Runs the payment of one expense from form to service. The constructor picks one of two modes
 * from the entry's status: a paid entry gets summary, receipts and note, any other also gets the
 * payment fields. submit checks the form, copies it into a job and gives that to SaveAction, which
 * runs a coroutine that uploads the files first and then registers the payment with their ids. A
 * flag shared between dialog, coroutine and showPayExpenseDialog remembers a lost answer, so it
 * can still be read when the dialog is gone.
 */
#include "features/financial/widgets/pay_expense_dialog.h"

#include "core/api/file/file_api.h"
#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_masks.h"
#include "core/utils/payment_methods.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/expense_dialogs.h"
#include "features/financial/models/expense_payment_rules.h"
#include "features/financial/widgets/financial_fields.h"
#include "features/financial/widgets/receipt_attachments_field.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace oravela {

namespace {

// All that a save needs, copied out of the form, so the coroutine reads no widget after it has
// been suspended.
struct ExpensePaymentJob
{
    QString entryId;
    ExpensePayment payment;
    QList<ChosenFile> files;
    QString notice;
};

// Parameters are taken by value because they must live in the coroutine's frame across each
// co_await; a reference could dangle. The dialog is a QPointer for the same reason: it may be
// destroyed meanwhile.
QCoro::Task<> registerExpensePayment(ExpensePaymentJob job, QPointer<QWidget> dialog, std::shared_ptr<bool> lost)
{
    FileApi& files = readProvider(fileApiProvider);
    const FinancialApi& financial = readProvider(financialApiProvider);
    const QString resourceType = QStringLiteral("financial");
    for (const ChosenFile& file : job.files) {
        auto upload = uploadStoredFile(files, file.name, file.bytes, resourceType);
        // Files go up one after another, so the ids keep the order of the files. If an upload
        // throws, the payment request below is not sent.
        const QString id = co_await std::move(upload);
        job.payment.receiptStoredFileIds.append(id);
    }
    const QJsonObject body = expensePaymentBody(job.payment).toJson();
    // Only this request is tied to the lost flag. An upload whose answer is lost cannot have
    // registered a payment.
    auto registering = notingLostAnswer(financial.registerFinancialPayment(job.entryId, body), std::move(lost));
    co_await std::move(registering);
    // The payment is registered by now; without a dialog only the notice is dropped.
    if (dialog)
        AppNotice::success(dialog, job.notice);
}

QString payMoneyText(qint64 cents) { return formatFinancialCents(cents); }

// Creditor and category appear only when the entry has them. With an amount of 10000 cents, 4000
// paid and 6000 open, "Já pago" and "Restante" are added; with nothing paid they are left out, as
// the rest would repeat "Valor".
QList<std::pair<QString, QString>> paySummaryLines(const QJsonObject& entry, qint64 amount, qint64 open)
{
    const QString description = readText(entry, u"description");
    QList<std::pair<QString, QString>> lines { { "Despesa",
        description.isEmpty() ? QStringLiteral("—") : description } };
    const QString supplier = readText(entry, u"supplier");
    if (!supplier.isEmpty())
        lines.append({ "Credor", supplier });
    const QJsonObject category = readMap(entry, u"category");
    if (category.contains(u"name"))
        lines.append({ "Categoria", readText(category, u"name") });
    const std::optional<QDate> due = financialDueDate(entry);
    const QJsonValue dueValue = entry.value(u"due_date");
    // Three cases: a readable date is formatted, other non-empty text is kept, and a missing,
    // empty or non-string value leaves this default.
    QString dueText = QStringLiteral("Sem data");
    if (due)
        dueText = financialDateText(*due);
    else if (dueValue.isString() && !dueValue.toString().isEmpty())
        dueText = dueValue.toString(); // shown as written when it is not a date
    lines.append({ "Vencimento", dueText });
    lines.append({ "Valor", payMoneyText(amount) });
    const qint64 paid = financialPaidCents(entry);
    if (paid > 0) {
        lines.append({ "Já pago", payMoneyText(paid) });
        lines.append({ "Restante", payMoneyText(open) });
    }
    return lines;
}

} // namespace

QWidget* expenseSummaryCard(const QList<std::pair<QString, QString>>& lines, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("expenseSummaryCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card, since a style without one would also give the labels inside it
    // the background and rounded corners.
    card->setStyleSheet(QStringLiteral("QWidget#expenseSummaryCard { background: %1; border-radius: 10px; }")
                            .arg(appColors().gold50.name()));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, 96);
    grid->setColumnStretch(1, 1);
    for (int row = 0; row < lines.size(); ++row) {
        auto* label = new QLabel(lines.at(row).first, card);
        label->setProperty("textRole", QStringLiteral("muted"));
        auto* value = new QLabel(lines.at(row).second, card);
        // Values hold text from the entry, which must not be taken for markup.
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(value, row, 1);
    }
    return card;
}

// The base class is built first, so the title reads the parameter before it is moved from; the
// members after m_entry must read m_entry instead. That relies on m_entry being declared ahead of
// them.
PayExpenseDialog::PayExpenseDialog(QWidget* context, QJsonObject entry)
    : AppFormDialog(context,
        financialEntryStatus(entry) == u"paid" ? QStringLiteral("Anexar comprovante")
                                               : QStringLiteral("Registrar pagamento"))
    , m_entry(std::move(entry))
    , m_attachOnly(financialEntryStatus(m_entry) == u"paid")
    , m_amountCents(financialAmountCents(m_entry))
    , m_openCents(expenseOpenCents(m_entry))
    , m_paidAt(financialToday())
    , m_method(expensePaymentMethodOf(m_entry))
    , m_accountId(jsonIdAsString(m_entry.value(u"bank_account_id")))
{
    setObjectName(QStringLiteral("payExpenseDialog"));
    addSummary();
    if (!m_attachOnly)
        addPaymentFields();
    // Must come before addButtons, which connects the save action to m_receipts and locks the
    // fields.
    addNoteAndReceipts();
    addButtons();
    loadAccounts();
}

PayExpenseDialog::~PayExpenseDialog() = default;

qint64 PayExpenseDialog::paidCents() const
{
    // Without an amount field (receipts only), or with text that cannot be parsed, the result is
    // 0.
    return m_amount ? AppMasks::parseCurrencyCents(m_amount->text()).value_or(0) : 0;
}

void PayExpenseDialog::addSummary()
{
    fields()->addFullWidthField(expenseSummaryCard(paySummaryLines(m_entry, m_amountCents, m_openCents)));
}

void PayExpenseDialog::addPaymentFields()
{
    m_date = new AppDateField(QStringLiteral("Data do pagamento"));
    m_date->setObjectName(QStringLiteral("payExpenseDate"));
    m_date->setHint(QStringLiteral("Não definida"));
    m_date->setLimits(QDate(2000, 1, 1), QDate(2100, 1, 1));
    m_date->setValue(m_paidAt);
    // submit reads m_paidAt, not the field, so each day chosen has to be stored here.
    keepDayOnClear(m_date, [this](QDate day) { m_paidAt = day; });
    fields()->addField(m_date);

    m_amount = new QLineEdit;
    m_amount->setObjectName(QStringLiteral("payExpenseAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_amount, AppMasks::currency());
    // The open balance is offered as the amount, turned from cents into units: 12345 becomes
    // 123.45. With nothing open the field starts empty and the user has to type one.
    if (m_openCents >= 1)
        setMaskedText(m_amount, AppMasks::formatCurrency(double(m_openCents) / 100.0));
    auto* amountFrame = new AppFieldFrame(QStringLiteral("Valor pago (R$)"), m_amount);
    amountFrame->setValidator([this]() -> std::optional<QString> {
        // Empty, unreadable and zero amounts are all 0 here and are refused. An amount above the
        // open balance passes; showNote gets both figures to comment on it.
        if (paidCents() <= 0)
            return QStringLiteral("Informe o valor pago.");
        return std::nullopt;
    });
    connect(m_amount, &QLineEdit::textChanged, this, &PayExpenseDialog::showNote);
    fields()->addField(amountFrame);

    m_methodField = new AppSelectField(QStringLiteral("Forma de pagamento"));
    m_methodField->setObjectName(QStringLiteral("payExpenseMethod"));
    m_methodField->setOptions(paymentMethodChoices(PaymentMethodSet::expensePayment));
    // An empty method is handed over as a null value, and a null value coming back is stored as an
    // empty string.
    m_methodField->setValue(m_method.isEmpty() ? QVariant() : QVariant(m_method));
    connect(m_methodField, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_method = value.isNull() ? QString() : value.toString(); });
    fields()->addField(m_methodField);

    m_account = new AppSelectField(QStringLiteral("Conta de origem (opcional)"));
    m_account->setObjectName(QStringLiteral("payExpenseAccount"));
    // Filled from an empty list until loadAccounts has its answer.
    m_account->setOptions(bankAccountChoices({}));
    m_account->setValue(m_accountId ? QVariant(*m_accountId) : QVariant());
    // Connected after the first setValue, so setting the entry's own account cannot write back
    // into m_accountId.
    connect(m_account, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // Both a null and an empty value mean that no account is given.
        m_accountId
            = value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
    });
    fields()->addField(m_account);

    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("payExpenseNote"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(appColors().gold700.name()));
    fields()->addFullWidthField(m_note);
    // The prefilled amount was set before textChanged was connected, so the first note has to be
    // worked out here.
    showNote();
}

void PayExpenseDialog::addNoteAndReceipts()
{
    m_receipts = new ReceiptAttachmentsField(
        m_attachOnly ? QStringLiteral("Comprovante") : QStringLiteral("Comprovante (opcional)"));
    fields()->addFullWidthField(m_receipts);
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("payExpenseNotes"));
    // Room for two lines of the current font, plus 18 pixels.
    m_notes->setFixedHeight(2 * m_notes->fontMetrics().lineSpacing() + 18);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observação (opcional)"), m_notes));
}

void PayExpenseDialog::addButtons()
{
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_cancel->setObjectName(QStringLiteral("payExpenseCancel"));
    m_submit = makeFilledButton(m_attachOnly ? QStringLiteral("Anexar") : QStringLiteral("Registrar pagamento"));
    m_submit->setObjectName(QStringLiteral("payExpenseSubmit"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_submit, &QPushButton::clicked, this, &PayExpenseDialog::submit);
    setActions({ m_cancel, m_submit });
    m_saveAction = new SaveAction(this, m_submit, QStringLiteral("Não foi possível registrar o pagamento"));
    m_saveAction->setFailureWording([](std::exception_ptr error) {
        return requestFailureNotice(QStringLiteral("Não foi possível registrar o pagamento"), std::move(error));
    });
    // Cancel and the whole form are locked during a save, so neither the dialog's answer nor the
    // input can change under a running request.
    m_saveAction->lockWhileSaving({ m_cancel, fields() });
    // The receipts field keeps its own lock, which also covers chips it makes anew.
    connect(m_saveAction, &SaveAction::savingChanged, m_receipts, &ReceiptAttachmentsField::setLocked);
}

void PayExpenseDialog::loadAccounts()
{
    // A paid expense has no account field, so the accounts are not requested.
    if (!m_account)
        return;
    // Bound to the dialog's life, because the callback uses its members.
    whileAlive(
        this, readProvider(financialRegisterApiProvider).getBankAccounts(true),
        [this](JsonList accounts) {
            m_account->setOptions(bankAccountChoices(accounts));
            // The value is set again now that its option may exist. It comes from m_accountId,
            // which holds the entry's account or what the user has chosen since.
            m_account->setValue(m_accountId ? QVariant(*m_accountId) : QVariant());
        },
        [](std::exception_ptr) {
            // Only "Não informada" is offered.
        });
}

void PayExpenseDialog::showNote()
{
    // textChanged is connected before the note label is made, so the label is checked first.
    if (!m_note)
        return;
    const std::optional<QString> note = expensePaymentNote(paidCents(), m_openCents);
    m_note->setText(note.value_or(QString()));
    m_note->setVisible(note.has_value());
}

void PayExpenseDialog::submit()
{
    // Stops a second submit from starting another payment while one is running.
    if (m_saveAction->isSaving())
        return;
    // Receipts are optional with a payment, but without one they are all there is to send.
    if (m_attachOnly && m_receipts->files().isEmpty()) {
        AppNotice::warning(this, QStringLiteral("Anexe ao menos um comprovante."));
        return;
    }
    if (!validateAndScrollToFirstError(fields()))
        return;
    // showPayExpenseDialog turns away entries without an id, so the empty fallback is not reached
    // through it.
    ExpensePaymentJob job { financialEntryId(m_entry).value_or(QString()), {}, m_receipts->files(), {} };
    job.payment.attachOnly = m_attachOnly;
    job.payment.paidAt = m_paidAt;
    // In receipts-only mode this is 0, as there is no amount field.
    job.payment.paidCents = paidCents();
    job.payment.paymentMethod = m_method;
    job.payment.bankAccountId = m_accountId;
    job.payment.notes = m_notes->toPlainText();
    // Worded before the save from the balance the dialog opened with, so the text does not depend
    // on the dialog still existing.
    job.notice = expensePaymentNotice(m_attachOnly, job.payment.paidCents, m_openCents);
    // The lambda keeps its own job and passes a copy to each run, so ids gathered in one run do
    // not carry over to the next.
    m_saveAction->run(
        [job, self = QPointer<QWidget>(this), lost = m_answerLost] { return registerExpensePayment(job, self, lost); });
}

QCoro::Task<bool> showPayExpenseDialog(QWidget* context, QJsonObject entry)
{
    if (!financialEntryId(entry))
        co_return false;
    auto* dialog = new PayExpenseDialog(context, std::move(entry));
    // Taken before the dialog runs, as the dialog may no longer exist once the answer is there.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    auto run = runAppDialog(dialog, payExpenseDialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    // A lost answer counts as true. If the connection drops after sending and the user then
    // cancels, the dialog answers false but the payment may stand, so the caller is still told of
    // a change.
    co_return (answer && answer->toBool()) || *lost;
}

} // namespace oravela

#include "moc_pay_expense_dialog.cpp"
