#pragma once

#include "core/api/api_caller.h"
#include "core/api/stock/stock_query.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Filters of the movement history; each goes only when given (the item list only when not empty).
struct StockMovementFilter
{
    std::optional<QString> itemId = std::nullopt;
    QStringList itemIds = {};
    std::optional<QString> category = std::nullopt;
    std::optional<QString> locationId = std::nullopt;
    std::optional<QString> physicalLocationId = std::nullopt;
    std::optional<QString> type = std::nullopt;
    std::optional<QString> patientId = std::nullopt;
    std::optional<QString> userId = std::nullopt;
    std::optional<QDate> dateFrom = std::nullopt;
    std::optional<QDate> dateTo = std::nullopt;
};

// Stock sent to another unit of the clinic.
struct StockTransfer
{
    QString destinationUnitId = {};
    double quantity = 0;
    std::optional<QString> lotId = std::nullopt;
    QString reason = {};
};

// The stock catalogue: items (paged, or every item), photos, purchase marks, sending to a unit, an item's
// suppliers, deletion requests, lots, kit components and movements.
class StockApi final
{
public:
    explicit StockApi(HttpClient& http);

    // One page: the items under "items", the number of the last page under "last_page".
    QCoro::Task<QJsonObject> getStockItems(const StockListFilter& filter = {}) const;
    // The same page with its "items" read apart as records (a long list on the decoding threads).
    QCoro::Task<ObjectWithRecords> getStockItemsWithRecords(const StockListFilter& filter) const;
    // Every item, asked for in pages of 200 one after the other until the last page (or a page without
    // items). A failure on any page fails the whole call.
    QCoro::Task<JsonList> getAllStockItems(
        std::optional<bool> isKit = std::nullopt, std::optional<bool> excludeHiddenCategories = std::nullopt) const;
    QCoro::Task<QJsonObject> getStockItem(const QString& itemId) const;
    QCoro::Task<QJsonObject> createStockItem(const QJsonObject& item) const;
    // Also sets prices, cost, alternate names and supplier links.
    QCoro::Task<QJsonObject> updateStockItem(const QString& itemId, const QJsonObject& item) const;
    QCoro::Task<QJsonObject> uploadStockItemPhoto(const QString& itemId, const PickedFile& photo) const;
    // Marks (or, with `requested` false, unmarks) items for purchase; answers the service's message.
    QCoro::Task<QString> markStockItemsRequested(const QStringList& itemIds, bool requested = true) const;
    QCoro::Task<QJsonObject> sendStockToUnit(const QString& itemId, const StockTransfer& transfer) const;
    QCoro::Task<JsonList> getStockItemSuppliers(const QString& itemId) const;

    QCoro::Task<QJsonObject> createStockDeletionRequest(const QString& itemId, const QStringList& lotIds,
        const std::optional<QJsonValue>& kitContent, const QString& reason) const;
    QCoro::Task<void> approveStockDeletionRequest(const QString& requestId) const;
    QCoro::Task<void> denyStockDeletionRequest(const QString& requestId) const;

    QCoro::Task<JsonList> getStockLots(
        const QString& itemId, bool includePending = false, bool forDeduction = false) const;
    QCoro::Task<QJsonObject> updateStockLot(const QString& itemId, const QString& lotId, const QJsonObject& lot) const;

    QCoro::Task<JsonList> getStockKitComponents(const QString& itemId, bool forExecution = false) const;
    QCoro::Task<QJsonObject> createStockKitComponent(const QString& itemId, const QJsonObject& component) const;
    QCoro::Task<void> deleteStockKitComponent(const QString& itemId, const QString& componentId) const;

    QCoro::Task<QJsonObject> createStockMovement(const QJsonObject& movement) const;
    // The whole answer; the movements stand under "movements".
    QCoro::Task<QJsonObject> getStockMovementsData(const StockMovementFilter& filter) const;
    // The same answer with its "movements" in sight (see JsonRecords).
    QCoro::Task<ObjectWithRecordsInSight> getStockMovementsInSight(const StockMovementFilter& filter) const;
    // The movements of one item.
    QCoro::Task<JsonList> getStockMovements(const QString& itemId) const;
    // Every entry of `filters` goes in the query, a list once per element under its key with "[]" (added
    // when missing); then `view`. A failure passes through unchanged.
    QCoro::Task<QByteArray> getStockMovementsPdf(const QJsonObject& filters, const QString& view) const;

    static constexpr qint64 allItemsPageSize = 200;

private:
    ApiCaller m_api;
};

extern const Provider<StockApi> stockApiProvider;

} // namespace oravela
