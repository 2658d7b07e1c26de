/*
 * Has the service read a picked document while a progress dialog is open, and gives back the
 * extracted JSON or nothing. The progress dialog is closed on success and failure alike, before
 * any notice appears. The opener and the dialog are both held in QPointers, since either may be
 * destroyed during the wait.
 */
#include "features/financial/widgets/document_scan_dialog.h"

#include "core/api/financial_report/financial_report_api.h"
#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace oravela {

namespace {

AppDialog* documentScanProgress(QWidget* context)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("documentScanProgress"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The guard refuses every attempt to leave, which is why the end of the scan uses forceReject.
    dialog->setLeaveGuard([] { return false; }, [] {});
    auto* layout = new QHBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(new BusySpinner(22, appColors().sage600, dialog));
    layout->addWidget(new QLabel(QStringLiteral("Lendo o documento com IA…"), dialog));
    dialog->open();
    return dialog;
}

bool documentReaderMissing(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        // HTTP 501 means the service does not offer the reader; other failures get the general
        // advice.
        return failure.status() == 501;
    } catch (...) {
        return false;
    }
}

} // namespace

QCoro::Task<std::optional<QJsonObject>> readDocumentWithProgress(QWidget* context, PickedFile file)
{
    const QPointer<QWidget> opener(context);
    const QPointer<AppDialog> progress(documentScanProgress(context));
    std::exception_ptr error;
    QJsonObject extracted;
    try {
        auto awaitedExtracted = co_await readProvider(financialReportApiProvider).scanFinancialDocument(file);
        extracted = std::move(awaitedExtracted);
    } catch (...) {
        error = std::current_exception();
    }
    if (progress)
        progress->forceReject();
    // The result is returned even if the opener is gone; only the notice needs it.
    if (!error)
        co_return extracted;
    if (opener)
        AppNotice::info(opener,
            documentReaderMissing(error)
                ? QStringLiteral("A IA de leitura de documentos não está configurada.")
                : QStringLiteral(
                    "Não foi possível ler o documento. Tente uma foto mais nítida ou o PDF do boleto/nota."));
    co_return std::nullopt;
}

} // namespace oravela
