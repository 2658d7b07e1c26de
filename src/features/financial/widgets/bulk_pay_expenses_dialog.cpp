#include "features/financial/widgets/bulk_pay_expenses_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/request_failure.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/expense_dialogs.h"
#include "features/financial/models/expense_payment_rules.h"
#include "features/financial/widgets/bulk_pay_row.h"
#include "features/financial/widgets/financial_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

namespace {

struct BulkPaymentJob
{
    QString entryId;
    QJsonObject body;
    std::shared_ptr<WriteAction> keys;
};

QString bulkFailureText(std::exception_ptr error)
{
    if (isOutcomeUnknown(error))
        return unconfirmedSaveText(error);
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        return messageFromError(error, QStringLiteral("Não foi possível registrar."));
    } catch (...) {
        return friendlyNoticeText(errorNotice(QStringLiteral("Não foi possível registrar"), error));
    }
}

// The key is drawn while the expense's own action holds: the payment sent again after a lost answer carries the
// key it had, and the service answers it with the first result instead of paying twice.
QCoro::Task<QJsonObject> sendBulkPayment(const FinancialApi& financial, const BulkPaymentJob& job)
{
    const WriteActionGuard keys(*job.keys);
    return financial.registerFinancialPayment(job.entryId, job.body);
}

// One request after another, each awaited, so the service sees the payments in the list's order.
QCoro::Task<> sendBulkPayments(
    QList<BulkPaymentJob> jobs, QPointer<BulkPayExpensesDialog> dialog, std::function<void(const BulkPayRound&)> finish)
{
    const FinancialApi& financial = readProvider(financialApiProvider);
    BulkPayRound round;
    for (const BulkPaymentJob& job : jobs) {
        std::exception_ptr failure;
        try {
            co_await sendBulkPayment(financial, job);
        } catch (...) {
            failure = std::current_exception();
        }
        // Refused: the corrected payment sent next is a new one.
        if (failure && !isOutcomeUnknown(failure))
            job.keys->renew();
        if (failure && isOutcomeUnknown(failure))
            round.outcomeUnknown = true;
        if (failure)
            round.failures.insert(job.entryId, bulkFailureText(failure));
        else
            round.registered.append(job.entryId);
    }
    if (!dialog)
        co_return;
    finish(round);
    // Rows that failed keep the dialog open with their reasons; the round's own warning said so.
    if (!round.failures.isEmpty())
        throw SaveCancelled();
}

QLabel* bulkHeaderLabel(const QString& text, int width, QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setFixedWidth(width - 8);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

} // namespace

BulkPayExpensesDialog::BulkPayExpensesDialog(QWidget* context, JsonList entries)
    : AppFormDialog(context, bulkDialogTitle(int(entries.size())), Sizing { .baseWidth = 1180, .cap = 1320 })
    , m_paidAt(financialToday())
    , m_compact(AppBreakpoints::isCompact(context))
{
    setObjectName(QStringLiteral("bulkPayExpensesDialog"));
    addHeader();
    addTable(entries);
    addBatchCommands();
    addFooterAndButtons();
    refresh();
    loadAccounts();
}

BulkPayExpensesDialog::~BulkPayExpensesDialog() = default;

qint64 BulkPayExpensesDialog::grandTotalCents() const
{
    qint64 total = 0;
    for (const BulkPayRow* row : m_rows)
        total += row->totalCents();
    return total;
}

void BulkPayExpensesDialog::addHeader()
{
    auto* help = new QLabel(QStringLiteral(
        "Forma e conta vêm do cadastro de cada conta; multa, juros e o total pago são editáveis por linha. "
        "Comprovante não entra no lote: depois, anexe um a um pelo clipe da linha paga."));
    help->setProperty("textRole", QStringLiteral("muted"));
    help->setWordWrap(true);
    fields()->addFullWidthField(help);
    m_date = new AppDateField(QStringLiteral("Data do pagamento (todas)"));
    m_date->setObjectName(QStringLiteral("bulkPayDate"));
    m_date->setHint(QStringLiteral("Não definida"));
    m_date->setLimits(QDate(2000, 1, 1), QDate(2100, 1, 1));
    m_date->setValue(m_paidAt);
    keepDayOnClear(m_date, [this](QDate day) { m_paidAt = day; });
    auto* dateRow = new QWidget;
    auto* dateLayout = new QHBoxLayout(dateRow);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    m_date->setParent(dateRow);
    m_date->setFixedWidth(320);
    dateLayout->addWidget(m_date);
    dateLayout->addStretch(1);
    fields()->addFullWidthField(dateRow);
}

void BulkPayExpensesDialog::addTable(const JsonList& entries)
{
    m_table = new QWidget;
    m_table->setObjectName(QStringLiteral("bulkPayTable"));
    auto* column = new QVBoxLayout(m_table);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!m_compact) {
        m_table->setMinimumWidth(BulkPayColumns::tableWidth);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(0, 0, 0, 6);
        header->setSpacing(8);
        const QList<std::pair<QString, int>> titles { { "Descrição", BulkPayColumns::description },
            { "Venc.", BulkPayColumns::due }, { "Valor", BulkPayColumns::value }, { "Forma", BulkPayColumns::method },
            { "Conta de origem", BulkPayColumns::account }, { "Multa", BulkPayColumns::fine },
            { "Juros", BulkPayColumns::interest }, { "Total pago", BulkPayColumns::total } };
        for (const auto& [title, width] : titles)
            header->addWidget(
                bulkHeaderLabel(title, width, m_table, title == u"Valor" ? Qt::AlignRight : Qt::AlignLeft));
        header->addStretch(1);
        column->addLayout(header);
    }
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    column->addLayout(m_rowsLayout);
    for (const QJsonObject& entry : entries) {
        auto* row = new BulkPayRow(entry, m_compact, m_table);
        connect(row, &BulkPayRow::totalChanged, this, &BulkPayExpensesDialog::refresh);
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    m_tableArea = new QScrollArea;
    m_tableArea->setObjectName(QStringLiteral("bulkPayTableArea"));
    m_tableArea->setFrameShape(QFrame::NoFrame);
    m_tableArea->setWidgetResizable(true);
    m_tableArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableArea->setWidget(m_table);
    fields()->addFullWidthField(m_tableArea);
}

void BulkPayExpensesDialog::addBatchCommands()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("bulkBatchCommands"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("Aplicar a todas as linhas"), panel);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    layout->addWidget(title);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    m_batchMethodField = new AppSelectField(QStringLiteral("Forma de pagamento"), panel);
    m_batchMethodField->setObjectName(QStringLiteral("bulkBatchMethod"));
    m_batchMethodField->setOptions(paymentMethodChoices(PaymentMethodSet::expensePayment));
    m_batchMethodField->setFixedWidth(200);
    connect(m_batchMethodField, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_batchMethod = value.isNull() ? QString() : value.toString(); });
    m_batchAccountField = new AppSelectField(QStringLiteral("Conta de origem"), panel);
    m_batchAccountField->setObjectName(QStringLiteral("bulkBatchAccount"));
    m_batchAccountField->setOptions(bankAccountChoices({}));
    m_batchAccountField->setFixedWidth(220);
    connect(m_batchAccountField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_batchAccount
            = value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
    });
    m_apply = makeOutlinedButton(QStringLiteral("Aplicar a todas"), panel);
    m_apply->setObjectName(QStringLiteral("bulkApplyAll"));
    m_apply->setIcon(themedIcon(u"content_copy", appColors().sage700));
    connect(m_apply, &QPushButton::clicked, this, &BulkPayExpensesDialog::applyToAll);
    line->addWidget(m_batchMethodField);
    line->addWidget(m_batchAccountField);
    line->addWidget(m_apply, 0, Qt::AlignBottom);
    line->addStretch(1);
    layout->addLayout(line);
    fields()->addFullWidthField(panel);
}

void BulkPayExpensesDialog::addFooterAndButtons()
{
    auto* footer = new QWidget;
    auto* line = new QHBoxLayout(footer);
    line->setContentsMargins(0, 4, 0, 0);
    m_footerCount = new QLabel(footer);
    m_footerCount->setObjectName(QStringLiteral("bulkFooterCount"));
    m_footerTotal = new QLabel(footer);
    m_footerTotal->setObjectName(QStringLiteral("bulkFooterTotal"));
    m_footerTotal->setStyleSheet(QStringLiteral("font-weight: 600;"));
    line->addWidget(m_footerCount);
    line->addStretch(1);
    line->addWidget(m_footerTotal);
    fields()->addFullWidthField(footer);

    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_cancel->setObjectName(QStringLiteral("bulkCancel"));
    m_submit = makeFilledButton(bulkSubmitText(int(m_rows.size())));
    m_submit->setObjectName(QStringLiteral("bulkSubmit"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(m_registered); });
    connect(m_submit, &QPushButton::clicked, this, &BulkPayExpensesDialog::submit);
    setActions({ m_cancel, m_submit });
    m_saveAction = new SaveAction(this, m_submit, QStringLiteral("Não foi possível registrar"));
    m_saveAction->lockWhileSaving({ m_cancel, m_apply, m_table, m_date });
    // The save puts back the button text it started with; the count may have changed meanwhile.
    connect(m_saveAction, &SaveAction::savingChanged, this, [this](bool saving) {
        if (!saving)
            refresh();
    });
}

void BulkPayExpensesDialog::reject()
{
    if (m_registered && !m_saveAction->isSaving()) {
        closeWith(true);
        return;
    }
    AppFormDialog::reject();
}

void BulkPayExpensesDialog::loadAccounts()
{
    whileAlive(
        this, readProvider(financialRegisterApiProvider).getBankAccounts(true),
        [this](JsonList accounts) {
            m_accounts = std::move(accounts);
            const QList<AppSelectOption> options = bankAccountChoices(m_accounts);
            m_batchAccountField->setOptions(options);
            for (BulkPayRow* row : std::as_const(m_rows))
                row->setAccountOptions(options);
            for (BulkPayRow* row : std::as_const(m_paid))
                row->setAccountOptions(options);
        },
        [](std::exception_ptr) {
            // Only "Não informada" is offered.
        });
}

void BulkPayExpensesDialog::applyToAll()
{
    for (BulkPayRow* row : std::as_const(m_rows)) {
        row->setMethod(m_batchMethod);
        row->setAccountId(m_batchAccount);
    }
}

void BulkPayExpensesDialog::submit()
{
    if (m_saveAction->isSaving())
        return;
    if (std::any_of(m_rows.cbegin(), m_rows.cend(), [](const BulkPayRow* row) { return row->totalCents() < 1; })) {
        AppNotice::warning(this, QStringLiteral("Informe o valor total pago em todas as linhas."));
        return;
    }
    QList<BulkPaymentJob> jobs;
    for (const BulkPayRow* row : std::as_const(m_rows)) {
        RegisterPaymentBody body;
        body.paidAt = m_paidAt;
        PaymentSplitBody split;
        split.amountCents = row->totalCents();
        if (!row->method().isEmpty())
            split.paymentMethod = row->method();
        split.bankAccountId = row->accountId();
        body.splits = QList<PaymentSplitBody> { split };
        body.notes = bulkChargesNote(row->fineCents(), row->interestCents()).value_or(QString());
        std::shared_ptr<WriteAction>& keys = m_paymentKeys[row->entryId()];
        if (!keys)
            keys = std::make_shared<WriteAction>();
        jobs.append({ row->entryId(), body.toJson(), keys });
    }
    const QPointer<BulkPayExpensesDialog> self(this);
    m_saveAction->run([jobs, self] {
        return sendBulkPayments(jobs, self, [self](const BulkPayRound& round) {
            if (self)
                self->finishRound(round);
        });
    });
}

void BulkPayExpensesDialog::finishRound(const BulkPayRound& round)
{
    const int attempted = int(m_rows.size());
    if (!round.registered.isEmpty() || round.outcomeUnknown)
        m_registered = true;
    if (round.failures.isEmpty()) {
        AppNotice::success(this, bulkSuccessNotice(attempted));
        return;
    }
    QList<BulkPayRow*> left;
    for (BulkPayRow* row : std::as_const(m_rows)) {
        if (round.registered.contains(row->entryId())) {
            m_rowsLayout->removeWidget(row);
            row->hide();
            m_paid.append(row);
            continue;
        }
        row->setError(round.failures.value(row->entryId()));
        left.append(row);
    }
    m_rows = left;
    refresh();
    AppNotice::warning(this, bulkPartialWarning(int(round.registered.size()), attempted));
}

void BulkPayExpensesDialog::refresh()
{
    const int count = int(m_rows.size());
    dialogTitle()->setText(bulkDialogTitle(count));
    m_submit->setText(bulkSubmitText(count));
    m_submit->setEnabled(count > 0 && !m_saveAction->isSaving());
    m_footerCount->setText(bulkFooterCount(count));
    m_footerTotal->setText(QStringLiteral("Total: ") + formatFinancialCents(grandTotalCents()));
    for (int index = 0; index < count; ++index)
        m_rows.at(index)->setStriped(index % 2 == 1);
    m_table->adjustSize();
    const int bar = m_compact ? 0 : m_tableArea->horizontalScrollBar()->sizeHint().height();
    m_tableArea->setFixedHeight(m_table->sizeHint().height() + bar);
}

QCoro::Task<bool> showBulkPayExpensesDialog(QWidget* context, JsonList entries)
{
    if (entries.isEmpty())
        co_return false;
    auto* dialog = new BulkPayExpensesDialog(context, std::move(entries));
    auto run = runAppDialog(dialog, bulkPayExpensesDialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_bulk_pay_expenses_dialog.cpp"
