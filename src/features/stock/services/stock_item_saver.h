#pragma once

#include "core/api/api_request.h"
#include "core/api/write_action.h"
#include "features/stock/models/stock_item_form_model.h"
#include "features/stock/models/stock_kit_composition.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace oravela {

// What came of a new kit's initial quantity: its failure, null once it entered or when none was owed.
struct StockKitQuantityResult
{
    std::exception_ptr failure;
};

class StockKitCompositionWriter;

// The stock item form's save, step by step: create or update the item, upload a picked photo, write a
// kit's composition, enter a new kit's initial quantity. Once the item exists the saver keeps its id, so a
// save run again after a later step failed updates that item and repeats only what is still owed (the
// photo, the composition, the kit's movement) instead of creating a second item.
class StockItemSaver : public QObject
{
    Q_OBJECT

public:
    StockItemSaver(StockItemFormModel& model, StockKitComposition& composition, QObject* parent = nullptr);

    // A new photo was picked (or removed): the next save uploads it.
    void setPhoto(std::optional<PickedFile> photo);
    bool hasCreated() const { return m_created; }

    // Runs the owed steps. Answers the failure of a new kit's initial quantity (the kit itself was saved), null
    // when none; any other failure is thrown and the form stays open.
    QCoro::Task<StockKitQuantityResult> save(StockItemFormValues values, QJsonObject payload);

Q_SIGNALS:
    // The service created the item: its record as answered.
    void created(const QJsonObject& item);

private:
    QCoro::Task<QString> saveItem(StockItemFormValues values, QJsonObject payload);
    QCoro::Task<> writeComposition(QString kitId);
    QCoro::Task<StockKitQuantityResult> enterKitQuantity();

    StockItemFormModel& m_model;
    StockKitComposition& m_composition;
    StockKitCompositionWriter* m_writer;
    std::optional<PickedFile> m_photo;
    bool m_created = false;
    std::optional<QJsonObject> m_kitMovement;
    // The try of the save under way, whose keys the kit's movement is sent with.
    std::shared_ptr<WriteAttempt> m_saveTry;
};

} // namespace oravela
