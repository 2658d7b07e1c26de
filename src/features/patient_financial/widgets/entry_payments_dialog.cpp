/*
 * Shows what was paid for one financial entry, either as a history or as a receipt with a summary
 * and a print button. `showEntryPayments` loads the history first and builds the dialog only from
 * a complete answer, so the dialog does no loading of the list itself. The constructor turns each
 * payment into one row through `addItem`, which also makes the buttons that open receipt files.
 * Stored files are resolved to an address on click, while a plain receipt link is opened directly.
 */
#include "features/patient_financial/widgets/entry_payments_dialog.h"

#include "core/api/file/file_api.h"
#include "core/api/financial/financial_api.h"
#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "domain/financial/financial_entry.h"
#include "features/patient_financial/models/entry_payment_texts.h"
#include "features/payments/patient_receipt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The stored file's address is asked for when the user opens it: it does not last.
QCoro::Task<> openStoredReceipt(QWidget* context, QString storedFileId)
{
    // The dialog may be closed while the address is being fetched; the failure is then dropped,
    // since there is no widget left to show it on.
    const QPointer<QWidget> alive(context);
    try {
        auto task = readProvider(fileApiProvider).getStoredFileDownloadUrl(storedFileId);
        const QJsonObject reply = co_await std::move(task);
        // Thrown inside the try block so that an unusable address reaches the same notice as a
        // failed request.
        if (!openServiceLink(readText(reply, u"download_url")))
            throw PlainFailure(QStringLiteral("URL de download inválida."));
    } catch (...) {
        if (alive)
            AppNotice::error(
                context, errorNotice(QStringLiteral("Erro ao abrir comprovante"), std::current_exception()));
    }
}

} // namespace

// The base class is initialised before `m_inputs`, so the title can still read `inputs` before it
// is moved from. From there on only `m_inputs` may be used.
EntryPaymentsDialog::EntryPaymentsDialog(QWidget* context, Inputs inputs)
    : AppFormDialog(context,
        (inputs.receiptView ? QStringLiteral("Recibo") : QStringLiteral("Histórico")) + QStringLiteral(" — ")
            + inputs.reference,
        FormDialogSizing { .requestedWidth = 420 })
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("entryPaymentsDialog"));
    if (m_inputs.receiptView)
        fields()->addFullWidthField(
            makeWrappedLabel(entryReceiptSummary(m_inputs.entry, m_inputs.pricesHidden), this, "muted"));
    auto* listHost = new QWidget(this);
    auto* list = new QVBoxLayout(listHost);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    // Receipts that belong to the entry and to no payment come first, gathered in a single row.
    if (!m_inputs.receipts.isEmpty())
        addItem(list, QStringLiteral("Comprovante anexado"), QStringLiteral("Sem baixa registrada"), {}, {},
            m_inputs.receipts);
    for (const QJsonObject& payment : m_inputs.payments) {
        QString title = financialPaymentEventLabel(payment);
        // With prices hidden the title is masked unless the payment carries a discount of at least
        // one cent; such a payment keeps its label. The details line gets the same flag and does
        // its own masking.
        if (m_inputs.pricesHidden && financialDiscountCents(payment) < 1)
            title = QStringLiteral("****");
        addItem(list, title, paymentEventDetails(payment, m_inputs.pricesHidden), readText(payment, u"notes"),
            readText(payment, u"receipt_url"), readList(payment, u"receipts"));
    }
    // Fallback for an entry without payment records or receipts. The entry itself may still hold a
    // paid total: 0 cents gives the "no payment" text, while 15000 cents gives a row with that
    // total, or "****" when prices are hidden.
    if (m_inputs.payments.isEmpty() && m_inputs.receipts.isEmpty()) {
        const qint64 received = financialPaidCents(m_inputs.entry);
        if (received < 1)
            list->addWidget(makeWrappedLabel(QStringLiteral("Nenhum pagamento registrado."), listHost, "muted"));
        else
            addItem(list,
                QStringLiteral("Total já recebido: ")
                    + (m_inputs.pricesHidden ? QStringLiteral("****") : formatCents(received)),
                recordedTotalDetails(m_inputs.entry), {}, {}, {});
    }
    // Must follow the last `addItem`: the stretch keeps the rows at the top, and it counts as a
    // layout item, which the divider test in `addItem` relies on not seeing.
    list->addStretch();
    fields()->addFullWidthField(listHost);

    QList<QPushButton*> actions;
    // Printing is offered only in the receipt view and only for an entry the receipt module
    // accepts; the history view has the close button alone.
    if (m_inputs.receiptView && canPrintPatientReceipt(m_inputs.entry)) {
        QPushButton* print = makeOutlinedButton(QStringLiteral("Imprimir recibo"), this);
        print->setObjectName(QStringLiteral("entryPaymentsPrint"));
        print->setIcon(themedIcon(u"print", appColors().sage700));
        connect(print, &QPushButton::clicked, this,
            [this] { whileAlive(this, showPatientReceiptPdf(this, m_inputs.entry), [] {}); });
        actions.append(print);
    }
    QPushButton* close = makeFilledButton(QStringLiteral("Fechar"), this);
    connect(close, &QPushButton::clicked, this, [this] { closeWith(true); });
    actions.append(close);
    setActions(actions);
}

EntryPaymentsDialog::~EntryPaymentsDialog() = default;

// Builds one row: texts on the left, taking the spare width, and file buttons on the right. The
// details label is added even when empty, while notes are left out when empty. A row with a
// receipt link and three files gets four buttons, the link first.
void EntryPaymentsDialog::addItem(QVBoxLayout* list, const QString& title, const QString& details, const QString& notes,
    const QString& receiptUrl, const JsonList& files)
{
    // A divider goes before each row except the first, so none trails after the last. The layout's
    // own count serves as the test, so no index needs passing in.
    if (list->count() > 0)
        list->addWidget(new DividerLine(list->parentWidget()));
    auto* item = new QWidget(list->parentWidget());
    item->setObjectName(QStringLiteral("entryPaymentItem"));
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeWrappedLabel(title, item));
    texts->addWidget(makeWrappedLabel(details, item, "caption"));
    if (!notes.isEmpty())
        texts->addWidget(makeWrappedLabel(notes, item, "caption"));
    row->addLayout(texts, 1);
    if (!receiptUrl.isEmpty()) {
        auto* open = new AppIconButton(AppIconKind::attachFile, QStringLiteral("Ver comprovante"), item);
        // The link is captured by copy because the parameter is a reference that ends with this
        // call, long before a click. The same holds for the stored file id below.
        connect(open, &AppIconButton::clicked, this, [this, receiptUrl] {
            openLinkOrNotice(this, receiptUrl, QStringLiteral("Não foi possível abrir o recibo."));
        });
        row->addWidget(open);
    }
    for (const QJsonObject& file : files) {
        const QString name = readText(file, u"file_name");
        // The file's name serves as the button's text, so several files in one row can be told
        // apart; a nameless file gets the general wording.
        auto* open = new AppIconButton(
            AppIconKind::attachFile, name.isEmpty() ? QStringLiteral("Ver comprovante") : name, item);
        const QString storedFileId = jsonIdAsString(file.value(u"stored_file_id")).value_or(QString());
        connect(open, &AppIconButton::clicked, this,
            [this, storedFileId] { whileAlive(this, openStoredReceipt(this, storedFileId), [] {}); });
        row->addWidget(open);
    }
    list->addWidget(item);
}

// The arguments are taken by value because the coroutine goes on after the caller's own objects
// may be gone. The task ends only when the dialog closes, not when it opens, so a caller that
// awaits it stays busy for as long as the dialog is shown.
QCoro::Task<> showEntryPayments(
    QWidget* context, QJsonObject entry, QString reference, bool receiptView, bool pricesHidden)
{
    const QPointer<QWidget> alive(context);
    const QString id = financialEntryId(entry).value_or(QString());
    QJsonObject history;
    try {
        auto task = readProvider(financialApiProvider).getFinancialEntryPaymentHistory(id);
        auto awaitedHistory = co_await std::move(task);
        history = std::move(awaitedHistory);
    } catch (...) {
        if (alive)
            AppNotice::error(
                context, errorNotice(QStringLiteral("Erro ao carregar histórico"), std::current_exception()));
        co_return;
    }
    // `context` becomes the dialog's parent widget below, so it must still exist after the wait.
    if (!alive)
        co_return;
    // `entry` is moved only here, after its id was read for the request.
    EntryPaymentsDialog::Inputs inputs { .entry = std::move(entry),
        .reference = std::move(reference),
        .payments = readList(history, u"payments"),
        .receipts = readList(history, u"receipts"),
        .receiptView = receiptView,
        .pricesHidden = pricesHidden };
    auto* dialog = new EntryPaymentsDialog(context, std::move(inputs));
    co_await runAppDialog(dialog, EntryPaymentsDialog::dialogKey);
}

} // namespace oravela

#include "moc_entry_payments_dialog.cpp"
