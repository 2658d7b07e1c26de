#pragma once

#include "core/api/api_caller.h"
#include "core/api/stock/stock_query.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The registers stock items refer to (units of measure, categories, locations and the places inside them),
// alert rules, usage templates and the stock report. Bodies are the screen's maps.
class StockRegisterApi final
{
public:
    explicit StockRegisterApi(HttpClient& http);

    QCoro::Task<JsonList> getStockUnits() const;
    QCoro::Task<QJsonObject> createStockUnit(const QJsonObject& unit) const;
    QCoro::Task<QJsonObject> updateStockUnit(const QString& unitId, const QJsonObject& unit) const;
    QCoro::Task<void> deleteStockUnit(const QString& unitId) const;

    QCoro::Task<JsonList> getStockCategories() const;
    QCoro::Task<QJsonObject> createStockCategory(const QJsonObject& category) const;
    QCoro::Task<QJsonObject> updateStockCategory(const QString& categoryId, const QJsonObject& category) const;
    QCoro::Task<void> deleteStockCategory(const QString& categoryId) const;

    QCoro::Task<JsonList> getStockLocations() const;
    QCoro::Task<QJsonObject> createStockLocation(const QJsonObject& location) const;
    // Also makes a location the default.
    QCoro::Task<QJsonObject> updateStockLocation(const QString& locationId, const QJsonObject& location) const;
    QCoro::Task<void> deleteStockLocation(const QString& locationId) const;

    // The places inside the locations.
    QCoro::Task<JsonList> getStockPhysicalLocations() const;
    QCoro::Task<QJsonObject> createStockPhysicalLocation(const QJsonObject& place) const;
    QCoro::Task<QJsonObject> updateStockPhysicalLocation(const QString& placeId, const QJsonObject& place) const;
    // `mergeInto` names the place that receives the stock; without it the request has no body.
    QCoro::Task<void> deleteStockPhysicalLocation(
        const QString& placeId, const std::optional<QString>& mergeInto = std::nullopt) const;

    QCoro::Task<QJsonObject> getStockAlertRules() const;
    QCoro::Task<QJsonObject> updateStockAlertRules(const QJsonObject& rules) const;

    QCoro::Task<JsonList> getStockTemplates() const;
    // Creates the template without an id, else updates it; answers how many procedures the service updated
    // from it.
    QCoro::Task<qint64> saveStockTemplate(
        const std::optional<QString>& templateId, const QJsonObject& stockTemplate) const;
    QCoro::Task<void> deleteStockTemplate(const QString& templateId) const;

    QCoro::Task<QJsonObject> getStockReportSummary(const StockListFilter& filter) const;
    QCoro::Task<QJsonObject> getStockReportItems(std::optional<bool> isKit,
        const std::optional<QDate>& startDate = std::nullopt, const std::optional<QDate>& endDate = std::nullopt) const;
    // A failure ends with the service's own text (PlainFailure).
    QCoro::Task<QByteArray> getStockReportPdf(const StockListFilter& filter) const;

private:
    QCoro::Task<JsonList> list(QStringView segment, const QString& key) const;
    QCoro::Task<QJsonObject> create(QStringView segment, const QJsonObject& record) const;
    QCoro::Task<QJsonObject> update(QStringView segment, const QString& id, const QJsonObject& record) const;
    QCoro::Task<void> remove(QStringView segment, const QString& id) const;

    ApiCaller m_api;
};

extern const Provider<StockRegisterApi> stockRegisterApiProvider;

} // namespace oravela
