/*
 * Writes an approved import to the service in a fixed order: the supplier, the owed lines one
 * after another, then the purchase and its files once no line failed or stayed unconfirmed. The
 * steps share one StockAiImport, which the shared pointer keeps alive while they wait for answers.
 * It also holds the progress (supplier id, posted lines, purchase mark), so a later run skips what
 * is done. Failed writes are gathered in the outcome or noted on the import instead of ending the
 * run.
 */
#include "features/stock/services/stock_ai_import_approval.h"

#include "core/api/file/file_api.h"
#include "core/api/stock/stock_api.h"
#include "core/api/supplier/supplier_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"

#include <QJsonArray>

#include <optional>
#include <stdexcept>

namespace oravela {

namespace {

QString approvalRecordId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

QCoro::Task<> approvalRegisterSupplier(std::shared_ptr<StockAiImport> import)
{
    // An id already held means the supplier exists, perhaps from an earlier run, so none is
    // created again; a blank name leaves the import without one.
    if (!import->supplierId.isEmpty() || import->supplier.trimmed().isEmpty())
        co_return;
    const QJsonObject body = import->supplierBody();
    try {
        // The optional lets the request start inside the block, while the guard is alive, and be
        // awaited after the guard is gone, so the guard does not stay in force while this
        // coroutine is suspended.
        std::optional<QCoro::Task<QJsonObject>> create;
        {
            const WriteActionGuard keys(import->supplierWrites.begin(body));
            create.emplace(readProvider(supplierApiProvider).createSupplier(body));
        }
        const QJsonObject created = co_await std::move(*create);
        import->supplierId = approvalRecordId(created);
        import->supplierName = created.value(u"name").toString();
    } catch (...) {
        // Without a supplier the lines still go in; only the purchase and the files are skipped.
        import->supplierWrites.failed(body, std::current_exception());
    }
}

// Adds the invoice's name to the item's alternate names; a failure changes nothing.
QCoro::Task<> approvalLearnName(std::shared_ptr<StockAiImport> import, QString itemId, QString readName)
{
    const std::optional<QJsonObject> item = import->item(itemId);
    if (!item || readName.isEmpty())
        co_return;
    // The update carries the whole list, so the names already held are copied first: two held
    // names plus the new one send three.
    QJsonArray names;
    for (const QJsonValue& name : item->value(u"alternate_names").toArray())
        names.append(name.toString());
    names.append(readName);
    const QJsonObject body { { "alternate_names", names } };
    try {
        QCoro::Task<QJsonObject> update = readProvider(stockApiProvider).updateStockItem(itemId, body);
        co_await std::move(update);
    } catch (...) {
        co_return;
    }
    // Held copies change only after the service took the list, so a failed update leaves them as
    // they were.
    for (QJsonObject& held : import->items()) {
        if (approvalRecordId(held) == itemId)
            held.insert("alternate_names", names);
    }
}

// How one line's write ended: no failure when it went in.
struct LinePost
{
    std::exception_ptr failure;
};

// One line into the stock, or why it did not go (or may not have).
QCoro::Task<LinePost> approvalPostLine(std::shared_ptr<StockAiImport> import, int key)
{
    StockAiImportLine* line = import->line(key);
    if (!line)
        co_return LinePost { std::make_exception_ptr(std::runtime_error("line gone")) };
    const StockApi& api = readProvider(stockApiProvider);
    // hitsExistingLot() is tested first because the lot is dereferenced below. An undecided
    // updateCostOnly counts as false, and the line then goes in as a movement.
    const bool costOnly = line->hitsExistingLot() && line->updateCostOnly.value_or(false);
    const QString itemId = line->itemId;
    const QString lotId = costOnly ? jsonIdAsString(line->existingLot->value(u"id")).value_or(QString()) : QString();
    const QJsonObject body = costOnly ? import->lotCostBody(*line) : import->movementBody(*line);
    std::exception_ptr failure;
    try {
        std::optional<QCoro::Task<QJsonObject>> send;
        {
            const WriteActionGuard keys(line->writes.begin(body));
            send.emplace(costOnly ? api.updateStockLot(itemId, lotId, body) : api.createStockMovement(body));
        }
        co_await std::move(*send);
    } catch (...) {
        failure = std::current_exception();
    }
    // The line is looked up again by key, since it may have gone while the answer travelled. The
    // same body that was sent goes with the failure.
    if (StockAiImportLine* sent = import->line(key); sent && failure)
        sent->writes.failed(body, failure);
    co_return LinePost { failure };
}

QCoro::Task<QStringList> approvalRecordPurchase(std::shared_ptr<StockAiImport> import, QDate today)
{
    QStringList failures;
    // The mark covers the files too: a later run returns here with an empty list and sends neither
    // purchase nor attachments.
    if (import->supplierId.isEmpty() || import->purchaseRecorded)
        co_return failures;
    // Marked before sending: an answer lost on the way must not make a second purchase.
    import->purchaseRecorded = true;
    const QString supplierId = import->supplierId;
    const QJsonObject purchase = import->purchaseBody(today);
    try {
        QCoro::Task<QJsonObject> create
            = readProvider(supplierApiProvider).createSupplierPurchase(supplierId, purchase);
        co_await std::move(create);
    } catch (...) {
        failures.append(QStringLiteral("a compra no fornecedor"));
    }
    FileApi& files = readProvider(fileApiProvider);
    for (int index = 0; index < import->pickedFiles.size(); ++index) {
        const PickedFile file = import->pickedFiles.at(index);
        if (file.bytes.isEmpty())
            continue;
        const QString name = import->attachmentName(index);
        const QString mimeType = storedFileMimeType(file.fileName);
        // One try covers both steps, as the attachment needs the stored id from the upload. If the
        // second of three files fails at either step, its name is noted once and the third is
        // still sent.
        try {
            QCoro::Task<QString> upload = uploadStoredFileFromBytes(
                files, file.bytes, file.fileName, mimeType, QStringLiteral("supplier_attachment"));
            const QString storedId = co_await std::move(upload);
            const QJsonObject attachment { { "name", name }, { "stored_file_id", storedId } };
            QCoro::Task<QJsonObject> attach
                = readProvider(supplierApiProvider).createSupplierAttachment(supplierId, attachment);
            co_await std::move(attach);
        } catch (...) {
            // The stock is in; a file that did not go is said but does not hold the dialog.
            failures.append(u"o anexo " + name);
        }
    }
    co_return failures;
}

} // namespace

QCoro::Task<StockAiImportApprovalOutcome> runStockAiImportApproval(std::shared_ptr<StockAiImport> import, QDate today)
{
    StockAiImportApprovalOutcome outcome;
    // Keys are kept instead of the line pointers, because lines may go while the loop waits; each
    // is found again by key.
    std::vector<int> owed;
    for (const StockAiImportLine* line : import->owedLines())
        owed.push_back(line->key);
    // With nothing owed but some lines already posted, the run goes on, so the purchase can still
    // be made.
    if (owed.empty() && import->postedCount() == 0)
        co_return outcome;
    QCoro::Task<> supplier = approvalRegisterSupplier(import);
    co_await std::move(supplier);
    for (const int key : owed) {
        QCoro::Task<LinePost> post = approvalPostLine(import, key);
        const LinePost sent = co_await std::move(post);
        const std::exception_ptr failure = sent.failure;
        StockAiImportLine* line = import->line(key);
        if (!line)
            continue;
        // Tested before the plain failure, since a lost answer is a failure too. Of five lines
        // with three in, one refused and one unanswered, failures and unconfirmed get one name
        // each, and the purchase waits.
        if (isOutcomeUnknown(failure)) {
            outcome.unconfirmed.append(line->shownName());
            outcome.lostAnswer = failure;
            continue;
        }
        if (failure) {
            outcome.failures.append(line->shownName());
            continue;
        }
        line->posted = true;
        if (line->learnName) {
            // Cleared before the update is sent, so the name is tried once even if that update
            // fails.
            line->learnName = false;
            QCoro::Task<> learn = approvalLearnName(import, line->itemId, line->readName);
            co_await std::move(learn);
        }
    }
    outcome.posted = import->postedCount();
    if (!outcome.failures.isEmpty() || !outcome.unconfirmed.isEmpty())
        co_return outcome;
    QCoro::Task<QStringList> purchase = approvalRecordPurchase(import, today);
    auto awaitedLaterFailures = co_await std::move(purchase);
    outcome.laterFailures = std::move(awaitedLaterFailures);
    // Set even when laterFailures has entries: by now the lines are in, and those entries concern
    // just the purchase and files.
    outcome.finished = true;
    co_return outcome;
}

} // namespace oravela
