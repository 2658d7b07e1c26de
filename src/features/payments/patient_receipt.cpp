/*
 * Decides whether an entry can have a receipt and opens that receipt in the print preview. After a
 * payment the entry is fetched again by id, tested, and then handed to the same function that
 * shows a receipt for an entry already at hand.
 */
#include "features/payments/patient_receipt.h"

#include "core/api/error_texts.h"
#include "core/api/financial/financial_api.h"
#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/widgets/notices/app_notice.h"
#include "domain/financial/financial_entry.h"
#include "features/documents/document_print_preview_dialog.h"

#include <QPointer>

namespace oravela {

bool canPrintPatientReceipt(const QJsonObject& entry)
{
    return jsonIdAsString(entry.value(u"patient_id")).has_value() && financialPaidCents(entry) > 0;
}

namespace {

PrintPreviewOptions receiptPreviewOptions(const QJsonObject& entry)
{
    // Patient name and date are set only when the entry yields them; otherwise the options keep
    // their defaults.
    PrintPreviewOptions options;
    options.templateMemoryKey = QStringLiteral("receipt");
    const QString patient = readText(entry, u"patient_name");
    if (!patient.isEmpty())
        options.patientName = patient;
    // A moment is read on the clinic's clock: its UTC date can be the next day.
    if (const std::optional<QDate> paidOn = serviceClinicDay(entry.value(u"paid_at")))
        options.documentDate = *paidOn;
    return options;
}

PdfLoader receiptLoader(const QString& entryId)
{
    // The id is captured by copy because the loader is called after this function has returned,
    // with the template wanted at that moment.
    return [entryId](std::optional<QString> templateId) {
        return readProvider(financialApiProvider).getFinancialEntryReceiptPdf(entryId, templateId);
    };
}

QString receiptTitle() { return QStringLiteral("Recibo"); }

} // namespace

QCoro::Task<> showPatientReceiptPdf(QWidget* context, QJsonObject entry)
{
    const auto loader = receiptLoader(financialEntryId(entry).value_or(QString()));
    const QString title = receiptTitle();
    const PrintPreviewOptions options = receiptPreviewOptions(entry);
    co_await DocumentPrintPreviewDialog::show(context, loader, title, options);
}

QCoro::Task<> printPatientReceiptAfterPayment(QWidget* context, QString entryId)
{
    // The widget can be destroyed while the request is awaited; the QPointer then turns null,
    // which both paths below test before using it.
    QPointer<QWidget> guard(context);
    QJsonObject entry;
    try {
        auto awaitedEntry = co_await readProvider(financialApiProvider).getFinancialEntry(entryId);
        entry = std::move(awaitedEntry);
    } catch (const RequestFailure& failure) {
        if (guard)
            AppNotice::error(
                guard, messageFromRequestError(failure, QStringLiteral("Não foi possível abrir o recibo.")));
        co_return;
    }
    // The test runs on the reloaded entry, so one with no patient or nothing paid ends silently.
    if (!guard || !canPrintPatientReceipt(entry))
        co_return;
    co_await showPatientReceiptPdf(guard, entry);
}

} // namespace oravela
