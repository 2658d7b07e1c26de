#include "features/stock/services/stock_kit_composition_writer.h"

#include "core/api/request_failure.h"
#include "core/api/stock/stock_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_numbers.h"

#include <QJsonDocument>
#include <QPointer>

#include <memory>

namespace oravela {

namespace {

// Each write of the composition under a key of its own within the save's try, drawn from what it writes:
// the retry of a write whose answer was lost meets it, while a changed quantity, or a component list that
// shifted in between, never replays another write's answer.
std::shared_ptr<WriteAttempt> compositionAttempt(const std::shared_ptr<WriteAttempt>& save, const QByteArray& what)
{
    if (!save)
        return nullptr;
    return std::make_shared<WriteAttempt>(WriteAttempt { save->base + ' ' + what, {} });
}

} // namespace

StockKitCompositionWriter::StockKitCompositionWriter(StockKitComposition& composition, QObject* parent)
    : QObject(parent)
    , m_composition(composition)
{
}

QCoro::Task<> StockKitCompositionWriter::write(QString kitId)
{
    QPointer<StockKitCompositionWriter> self(this);
    const StockApi& api = readProvider(stockApiProvider);
    WriteActionSlot& keys = readProvider(writeActionSlotProvider);
    const std::shared_ptr<WriteAttempt> saveTry = keys.currentAttempt();
    for (const StockKitCompositionCall& call : m_composition.saveCalls()) {
        std::exception_ptr failure;
        QJsonObject written;
        try {
            if (call.kind == StockKitCompositionCall::Kind::remove) {
                std::optional<QCoro::Task<void>> remove;
                {
                    const WriteActionGuard removal(
                        keys, compositionAttempt(saveTry, "remove " + call.recordId.toUtf8()));
                    remove.emplace(api.deleteStockKitComponent(kitId, call.recordId));
                }
                co_await std::move(*remove);
            } else {
                const QJsonObject body { { "component_item_id", call.itemId },
                    { "quantity", m_composition.perKitOf(call.itemId) } };
                std::optional<QCoro::Task<QJsonObject>> write;
                {
                    const WriteActionGuard component(keys,
                        compositionAttempt(saveTry, "write " + QJsonDocument(body).toJson(QJsonDocument::Compact)));
                    write.emplace(api.createStockKitComponent(kitId, body));
                }
                auto awaitedWritten = co_await std::move(*write);
                written = std::move(awaitedWritten);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        // A lost answer stays one: the save tells it as unknown and its retry keeps the keys.
        if (failure && isOutcomeUnknown(failure))
            std::rethrow_exception(failure);
        // The component is named: the user knows which line to look at.
        if (failure)
            throw PlainFailure(QStringLiteral("componente “%1”: %2")
                                   .arg(m_composition.nameOf(call.itemId), messageFromError(failure)));
        if (call.kind == StockKitCompositionCall::Kind::remove)
            m_composition.forgetRecord(call.itemId);
        else
            m_composition.rememberRecord(call.itemId, stockItemId(written.value(u"component").toObject()));
    }
}

} // namespace oravela

#include "moc_stock_kit_composition_writer.cpp"
