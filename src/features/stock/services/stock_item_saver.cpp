/*
 * Runs the save as a chain of awaited steps on one object: the id answered by saveItem feeds the
 * photo upload and the composition write, and the kit's movement goes last. m_photo and
 * m_kitMovement hold what is still owed between two runs. The saver can be destroyed while a
 * request is pending, so a QPointer taken beforehand is tested before members are touched again.
 */
#include "features/stock/services/stock_item_saver.h"

#include "core/api/request_failure.h"
#include "core/api/stock/stock_api.h"
#include "core/api/write_action.h"
#include "core/state/provider_scope.h"
#include "features/stock/services/stock_kit_composition_writer.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_numbers.h"

#include <QPointer>

namespace oravela {

StockItemSaver::StockItemSaver(StockItemFormModel& model, StockKitComposition& composition, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_composition(composition)
    , m_writer(new StockKitCompositionWriter(composition, this))
{
}

void StockItemSaver::setPhoto(std::optional<PickedFile> photo) { m_photo = std::move(photo); }

QCoro::Task<StockKitQuantityResult> StockItemSaver::save(StockItemFormValues values, QJsonObject payload)
{
    QPointer<StockItemSaver> self(this);
    // Taken before any request: the composition's writes run under attempts of their own, and
    // enterKitQuantity needs this one back afterwards.
    m_saveTry = readProvider(writeActionSlotProvider).currentAttempt();
    const QString id = co_await saveItem(values, payload);
    if (!self)
        co_return StockKitQuantityResult {};
    if (m_photo) {
        QCoro::Task<QJsonObject> upload = readProvider(stockApiProvider).uploadStockItemPhoto(id, *m_photo);
        co_await std::move(upload);
        if (!self)
            co_return StockKitQuantityResult {};
        // Cleared only once the upload has returned; if it throws, the photo stays for the next
        // save.
        m_photo.reset();
    }
    if (m_model.isKit()) {
        co_await writeComposition(id);
        if (!self)
            co_return StockKitQuantityResult {};
    }
    co_return co_await enterKitQuantity();
}

QCoro::Task<QString> StockItemSaver::saveItem(StockItemFormValues values, QJsonObject payload)
{
    QPointer<StockItemSaver> self(this);
    const StockApi& api = readProvider(stockApiProvider);
    if (!m_model.creating()) {
        const QString id = m_model.itemId();
        QCoro::Task<QJsonObject> update = api.updateStockItem(id, payload);
        co_await std::move(update);
        co_return id;
    }
    QCoro::Task<QJsonObject> create = api.createStockItem(payload);
    const QJsonObject answer = co_await std::move(create);
    const QJsonObject item = answer.value(u"item").toObject();
    const QString id = stockItemId(item);
    if (id.isEmpty())
        throw PlainFailure(QStringLiteral("o serviço não devolveu o item cadastrado."));
    // With the saver gone the item still exists, so its id is answered, but the model is left
    // alone and nothing is signalled.
    if (!self)
        co_return id;
    // From here on the form goes on with this item: saving again must not create another one.
    m_kitMovement = m_model.kitMovement(values, id);
    m_model.becomeEdit(id);
    m_created = true;
    Q_EMIT created(item);
    co_return id;
}

QCoro::Task<> StockItemSaver::writeComposition(QString kitId)
{
    QCoro::Task<> write = m_writer->write(kitId);
    co_await std::move(write);
}

QCoro::Task<StockKitQuantityResult> StockItemSaver::enterKitQuantity()
{
    // Only the create path of saveItem fills this, so an edit, or a save after the movement was
    // already tried, ends here with a null failure.
    if (!m_kitMovement)
        co_return StockKitQuantityResult {};
    const QJsonObject movement = *m_kitMovement;
    QPointer<StockItemSaver> self(this);
    std::exception_ptr failure;
    try {
        std::optional<QCoro::Task<QJsonObject>> enter;
        {
            // The composition's writes each had a key of their own: the movement is the save's again.
            const WriteActionGuard keys(readProvider(writeActionSlotProvider), m_saveTry);
            // The guard covers just the call that starts the request; the optional carries the
            // task out of the block, so the await runs with the guard already released.
            enter.emplace(readProvider(stockApiProvider).createStockMovement(movement));
        }
        co_await std::move(*enter);
    } catch (...) {
        // Kept rather than thrown: the kit is saved by now, so the failure travels in the result
        // and save ends normally.
        failure = std::current_exception();
    }
    // Dropped after a failure too, so a later save does not send the movement again.
    if (self)
        m_kitMovement.reset();
    co_return StockKitQuantityResult { failure };
}

} // namespace oravela

#include "moc_stock_item_saver.cpp"
