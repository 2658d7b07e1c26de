/*
 * Offers to spread one document's new history origin to all documents with the same title, then
 * makes a single bulk API call and reports the count it returns. The context widget is held in a
 * QPointer across both awaits: if it is gone after the question, nothing is sent; if it goes
 * during the update, only the notice is skipped.
 */
#include "features/clinical_history/widgets/same_title_origin.h"

#include "core/api/document/document_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/utils/plural_text.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/clinical_history/models/history_entries.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

QCoro::Task<> offerSameTitleDocuments(QWidget* context, QString title, QString origin)
{
    const QPointer<QWidget> guard(context);
    // The trimmed title is the one shown and sent, so a title of blanks ends here without a
    // question.
    title = title.trimmed();
    if (title.isEmpty() || !guard)
        co_return;
    const QString label = historyOriginLabel(origin);
    QCoro::Task<bool> asking = confirmAction(guard,
        { .title = QStringLiteral("Aplicar aos outros iguais?"),
            .message = QStringLiteral("Mover para \"%1\" todos os documentos com o título \"%2\", deste e dos outros "
                                      "pacientes?")
                           .arg(label, title),
            .confirmLabel = QStringLiteral("Aplicar a todos"),
            .cancelLabel = QStringLiteral("Só este") });
    const bool applyToAll = co_await std::move(asking);
    if (!applyToAll || !guard)
        co_return;
    try {
        QCoro::Task<qint64> update = readProvider(documentApiProvider).setDocumentsHistoryOriginByTitle(title, origin);
        const qint64 changed = co_await std::move(update);
        if (guard) {
            AppNotice::info(guard,
                QStringLiteral("%1 com esse título agora %2 em %3.")
                    .arg(countedText(changed, QStringLiteral("documento"), QStringLiteral("documentos")),
                        pluralWord(changed, QStringLiteral("aparece"), QStringLiteral("aparecem")), label));
        }
    } catch (...) {
        // A failed update is not rethrown, so the awaiting caller cannot tell it from a success.
        if (guard)
            AppNotice::error(
                guard, errorNotice(QStringLiteral("Erro ao aplicar aos outros"), std::current_exception()));
    }
}

} // namespace oravela
