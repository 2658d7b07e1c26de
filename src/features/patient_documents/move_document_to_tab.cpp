/*
 * Moves a document in one coroutine: it loads the document and the types, asks for a tab in a
 * dialog and saves the chosen type's id. The context widget can be destroyed during any of the
 * waits, so its QPointer is tested after each one before it is used. A failed load, a closed
 * dialog or a definite refusal to save gives false, which spares the caller a reload.
 */
#include "features/patient_documents/move_document_to_tab.h"

#include "core/api/document/document_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patient_documents/models/document_tab_types.h"
#include "features/patient_documents/widgets/move_document_dialog.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

namespace {

struct DocumentAndTypes
{
    QJsonObject document;
    QList<QJsonObject> types;
};

// Both asked at once; each awaited to its end before a failure of either is raised.
QCoro::Task<DocumentAndTypes> loadDocumentAndTypes(QString documentId)
{
    const DocumentApi& api = readProvider(documentApiProvider);
    // Both tasks are created before the first co_await; awaiting each call directly would run the
    // requests one after the other.
    QCoro::Task<QJsonObject> document = api.getDocument(documentId);
    QCoro::Task<JsonList> types = api.getDocumentTypes();
    DocumentAndTypes loaded;
    std::exception_ptr failure;
    try {
        auto awaitedDocument = co_await std::move(document);
        loaded.document = std::move(awaitedDocument);
    } catch (...) {
        // Only stored here, so that the second task is still awaited and its result does not get
        // lost.
        failure = std::current_exception();
    }
    try {
        auto awaitedTypes = co_await std::move(types);
        loaded.types = std::move(awaitedTypes);
    } catch (...) {
        // If both requests fail, this one replaces the first and is what the caller sees.
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return loaded;
}

} // namespace

QCoro::Task<bool> moveDocumentToTab(QWidget* context, QString documentId)
{
    const QPointer<QWidget> guard(context);
    DocumentAndTypes loaded;
    try {
        QCoro::Task<DocumentAndTypes> load = loadDocumentAndTypes(documentId);
        // Awaited into a new local: assigned straight into `loaded`, GCC 12 -O2 freed its list twice.
        DocumentAndTypes result = co_await std::move(load);
        loaded = std::move(result);
    } catch (...) {
        if (guard)
            AppNotice::error(guard, QStringLiteral("Erro ao abrir o documento."));
        co_return false;
    }
    if (!guard)
        co_return false;
    // An id that is missing becomes an empty text, which documentTabChoice takes as no current
    // tab.
    const DocumentTabChoice choice = documentTabChoice(
        loaded.types, jsonIdAsString(loaded.document.value(u"document_type_id")).value_or(QString()));
    QCoro::Task<std::optional<QVariant>> dialog = runAppDialog(
        new MoveDocumentDialog(guard, readText(loaded.document, u"title"), choice), MoveDocumentDialog::dialogKey);
    const std::optional<QVariant> chosen = co_await std::move(dialog);
    // The dialog's answer is a position in choice.offered, so the same choice must serve the
    // dialog and the lookup below. Closing it without an answer becomes -1 and ends in false.
    const int index = chosen ? chosen->toInt() : -1;
    if (!guard || index < 0 || index >= choice.offered.size())
        co_return false;
    const QJsonObject type = choice.offered.at(index);
    try {
        // The id is sent as the JSON value it arrived as, so a number stays a number.
        QCoro::Task<QJsonObject> update
            = readProvider(documentApiProvider)
                  .updateDocument(documentId, { { "document_type_id", type.value(u"id") } });
        co_await std::move(update);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (guard)
            AppNotice::info(guard, writeFailureText(error, messageFromError(error)));
        // A lost answer may have moved it: the caller reads the record again.
        co_return isOutcomeUnknown(error);
    }
    // With the widget gone only the notice is skipped; the document has moved, so the result is
    // still true.
    if (guard)
        AppNotice::info(guard, QStringLiteral("Documento movido para ") + documentTabName(type) + u'.');
    co_return true;
}

} // namespace oravela
