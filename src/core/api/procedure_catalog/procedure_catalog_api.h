#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Procedure catalogue and pricing calls: procedures with their supplies and concierge flows,
// procedure categories and the clinic's pricing parameters.
class ProcedureCatalogApi final
{
public:
    explicit ProcedureCatalogApi(HttpClient& http);

    // Procedures. `query` is sent only when not empty; `activeOnly` adds active=1 (never 0).
    QCoro::Task<JsonList> getProcedures(std::optional<QString> query = std::nullopt, bool activeOnly = false) const;
    QCoro::Task<QJsonObject> createProcedure(const QJsonObject& procedure) const;
    QCoro::Task<QJsonObject> updateProcedure(const QString& procedureId, const QJsonObject& changes) const;
    QCoro::Task<void> deleteProcedure(const QString& procedureId) const;
    // The copy, from the answer's "procedure".
    QCoro::Task<QJsonObject> duplicateProcedure(const QString& procedureId) const;
    // How many procedures the service deleted (0 when it does not say).
    QCoro::Task<qint64> bulkDeleteProcedures(const QStringList& procedureIds) const;

    // Supplies and concierge flows of one procedure. The supplies and the composition are the same
    // request: the first keeps only "supplies", the second the whole answer.
    QCoro::Task<JsonList> getProcedureSupplies(const QString& procedureId) const;
    QCoro::Task<QJsonObject> getProcedureComposition(const QString& procedureId) const;
    // Entries of `supplies`: stock_item_id, item_name, quantity. All three lists are always sent.
    QCoro::Task<JsonList> syncProcedureSupplies(const QString& procedureId, const JsonList& supplies,
        const QStringList& stockTemplateIds, const QStringList& templateExcludedItemIds) const;
    QCoro::Task<JsonList> getProcedureConcierge(const QString& procedureId) const;
    QCoro::Task<QJsonObject> saveProcedureConcierge(const QString& procedureId, const QJsonObject& flow) const;
    QCoro::Task<void> resetProcedureConcierge(const QString& procedureId, const QString& flowKey) const;

    // Categories and pricing.
    QCoro::Task<JsonList> getProcedureCategories() const;
    QCoro::Task<QJsonObject> createProcedureCategory(const QJsonObject& category) const;
    QCoro::Task<QJsonObject> updateProcedureCategory(const QString& categoryId, const QJsonObject& category) const;
    // `cascade` also deletes the category's procedures; without it no query is sent.
    QCoro::Task<void> deleteProcedureCategory(const QString& categoryId, bool cascade) const;
    QCoro::Task<QJsonObject> getPricingConfig() const;
    QCoro::Task<QJsonObject> updatePricingConfig(const QJsonObject& config) const;

private:
    ApiCaller m_api;
};

extern const Provider<ProcedureCatalogApi> procedureCatalogApiProvider;

} // namespace oravela
