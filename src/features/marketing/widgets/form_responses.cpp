/*
 * Runs the three jobs a form's answers have, as coroutines: showing them in a dialog, copying them
 * as CSV, and importing a CSV file. Each holds its context widget through a QPointer and looks at
 * it again after a wait, since the widget can be destroyed while the coroutine is suspended.
 * Failures of the service's requests are caught here and told as notices. The dialog started by
 * the first job calls the other two, and its closing answer decides whether the answers are loaded
 * again.
 */
#include "features/marketing/widgets/form_responses.h"

#include "core/api/marketing/marketing_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "features/marketing/models/marketing_responses.h"
#include "features/marketing/widgets/form_responses_dialog.h"

#include <QPointer>

#include <exception>
#include <optional>

namespace oravela {

// The strings are taken by value because the coroutine outlives the call; a reference could dangle
// after the first wait.
QCoro::Task<> showFormResponses(QWidget* context, QString formId, QString formName)
{
    const QPointer<QWidget> alive(context);
    // Shown again after an import that brought answers in.
    for (bool again = true; again && alive;) {
        JsonList responses;
        try {
            QCoro::Task<JsonList> request = readProvider(marketingApiProvider).getMarketingFormResponses(formId);
            auto awaitedResponses = co_await std::move(request);
            responses = std::move(awaitedResponses);
        } catch (...) {
            if (alive)
                AppNotice::show(
                    alive, errorNotice(QStringLiteral("Erro ao carregar respostas"), std::current_exception()));
            co_return;
        }
        if (!alive)
            co_return;
        auto* dialog = new FormResponsesDialog(alive, formId, formName, std::move(responses));
        auto running = runAppDialog(dialog, FormResponsesDialog::dialogKey);
        const std::optional<QVariant> answer = co_await std::move(running);
        // Closing without an answer, or with another one, ends the loop. Only the reload answer
        // brings a fresh request and a new dialog.
        again = answer && answer->toString() == FormResponsesDialog::reloadAnswer;
    }
}

QCoro::Task<> exportFormResponses(QWidget* context, QString formId, QString formName)
{
    const QPointer<QWidget> alive(context);
    QJsonObject reply;
    try {
        QCoro::Task<QJsonObject> request = readProvider(marketingApiProvider).exportMarketingFormResponses(formId);
        auto awaitedReply = co_await std::move(request);
        reply = std::move(awaitedReply);
    } catch (...) {
        if (alive)
            AppNotice::show(alive, errorNotice(QStringLiteral("Erro ao exportar respostas"), std::current_exception()));
        co_return;
    }
    if (!alive)
        co_return;
    const QString csv = readText(reply, u"csv");
    // Leaving here keeps what the clipboard already held.
    if (csv.isEmpty()) {
        AppNotice::show(alive, QStringLiteral("Nenhuma resposta para exportar"));
        co_return;
    }
    // The answers are the respondents' own text: none reaches a spreadsheet as a formula.
    if (copyToClipboard(neutralizedMarketingCsv(csv), alive))
        AppNotice::show(alive, marketingExportNotice(formName, reply));
}

QCoro::Task<bool> importFormResponsesCsv(
    QWidget* context, QString formId, std::shared_ptr<FormResponsesImports> imports)
{
    const QPointer<QWidget> alive(context);
    const FilePickOptions options { .multiple = false, .extensions = { QStringLiteral("csv"), QStringLiteral("txt") } };
    QCoro::Task<std::optional<QList<ChosenFile>>> pick = readProvider(filePickerProvider).pickFiles(context, options);
    const std::optional<QList<ChosenFile>> files = co_await std::move(pick);
    // No files, or an empty list, means nothing was chosen: that is no import and needs no notice.
    if (!alive || !files || files->isEmpty())
        co_return false;
    const ChosenFile file = files->first();
    const FormResponsesImport attempt { formId, file.bytes, file.name };
    // Optional so that the task can be created inside the guard's block and awaited after it.
    std::optional<QCoro::Task<QJsonObject>> request;
    {
        // The guard covers the creation of the request and ends before the wait. Other code runs
        // while this coroutine is suspended, and its writes must not fall under these keys.
        const WriteActionGuard keys(imports->begin(attempt));
        request.emplace(
            readProvider(marketingApiProvider).importMarketingFormResponsesCsv(formId, file.bytes, file.name));
    }
    QJsonObject reply;
    try {
        auto awaitedReply = co_await std::move(*request);
        reply = std::move(awaitedReply);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Recorded before the context is checked, so the failure is kept even if the widget is
        // gone. The coroutine's own shared pointer keeps imports alive until then.
        imports->failed(attempt, failure);
        if (alive)
            // A file the service took though its answer was lost is told as unconfirmed, not as refused.
            AppNotice::error(
                alive, writeFailureText(failure, QStringLiteral("Não foi possível importar esse arquivo.")));
        co_return false;
    }
    if (!alive)
        co_return false;
    AppNotice::success(alive, marketingImportNotice(reply));
    // A file that brought in no answers gives false, so the caller has nothing to reload.
    co_return marketingImportedCount(reply) > 0;
}

} // namespace oravela
