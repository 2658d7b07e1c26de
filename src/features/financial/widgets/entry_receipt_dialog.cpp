/*
 * Shows the receipt of a financial entry, with the make-up of its payment when that could be
 * loaded. showEntryReceiptDialog asks for the payments first and opens the dialog only when the
 * request has ended, whether it succeeded or not. The optional list carries that outcome: no value
 * means the load failed, while an empty list is a real answer.
 */
#include "features/financial/widgets/entry_receipt_dialog.h"

#include "core/api/financial/financial_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/entry_receipt_rules.h"
#include "features/payments/patient_receipt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QWidget* receiptLine(const EntryReceiptLine& line)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* label = new QLabel(line.label, row);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
    layout->addWidget(label, 1);
    auto* value = new QLabel(line.value, row);
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setStyleSheet(line.emphasis ? QStringLiteral("font-size: 18px; font-weight: 700") : QString());
    // Label and value have the same stretch, so they share the row evenly and a long value wraps
    // inside its half.
    layout->addWidget(value, 1);
    return row;
}

AppDialog* entryReceiptDialog(QWidget* context, const QJsonObject& entry, const std::optional<JsonList>& payments)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("entryReceiptDialog"));
    // Leaves 32 pixels of a small parent free: a parent 400 wide gives a minimum of 368, one 1000
    // wide gives 420.
    dialog->setMinimumWidth(std::min(420, dialogParentFor(context)->width() - 32));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 20);
    auto* title = new AppDialogTitle(QStringLiteral("Recibo de pagamento"));
    title->setShowCloseButton(true);
    layout->addWidget(title);
    for (const EntryReceiptLine& line : entryReceiptLines(entry, payments))
        layout->addWidget(receiptLine(line));
    // Three cases follow: payments that failed to load show a notice in the danger colour,
    // payments with nothing to break down add no section, and the others add a divider, a heading
    // and their lines.
    const QList<EntryReceiptLine> composition
        = payments ? entryReceiptComposition(*payments) : QList<EntryReceiptLine>();
    if (!payments) {
        auto* unknown = new QLabel(QStringLiteral("Não foi possível carregar a composição e as taxas do pagamento."));
        unknown->setWordWrap(true);
        unknown->setStyleSheet(QStringLiteral("color: %1").arg(appColors().danger.name()));
        layout->addWidget(unknown);
    } else if (!composition.isEmpty()) {
        layout->addWidget(new DividerLine(dialog));
        auto* heading = new QLabel(QStringLiteral("Composição do pagamento"));
        heading->setStyleSheet(QStringLiteral("font-weight: 600; margin-top: 8px"));
        layout->addWidget(heading);
        for (const EntryReceiptLine& line : composition)
            layout->addWidget(receiptLine(line));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (canPrintPatientReceipt(entry)) {
        QPushButton* print = makeOutlinedButton(QStringLiteral("Imprimir recibo"));
        print->setIcon(themedIcon(u"print", appColors().sage700));
        // The entry is copied into the handler because the reference ends with this function,
        // while the button can be pressed as long as the dialog is open.
        QObject::connect(print, &QPushButton::clicked, dialog,
            [dialog, entry] { whileAlive(dialog, showPatientReceiptPdf(dialog, entry), [] {}); });
        buttons->addWidget(print);
    }
    QPushButton* close = makeFilledButton(QStringLiteral("Fechar"));
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    buttons->addWidget(close);
    layout->addLayout(buttons);
    return dialog;
}

} // namespace

// The entry is taken by value so that it lives in the coroutine across the wait for the payments.
QCoro::Task<> showEntryReceiptDialog(QWidget* context, QJsonObject entry)
{
    const std::optional<QString> id = financialEntryId(entry);
    // Without an id there is nothing to ask the service for, so no dialog opens.
    if (!id)
        co_return;
    const QPointer<QWidget> opener(context);
    std::optional<JsonList> payments;
    try {
        auto awaitedPayments = co_await readProvider(financialApiProvider).getFinancialEntryPayments(*id);
        payments = std::move(awaitedPayments);
    } catch (...) {
        // Shown in the dialog: the fees are unknown, not zero.
    }
    // The page may have been closed during the request; the dialog needs a living opener to find
    // its parent.
    if (!opener)
        co_return;
    auto* dialog = entryReceiptDialog(opener, entry, payments);
    co_await runAppDialog(dialog, entryReceiptDialogKey);
}

} // namespace oravela
