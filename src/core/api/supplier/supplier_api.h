#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Suppliers with their catalogue of stock items, their files or links, and what the clinic bought from
// them.
class SupplierApi final
{
public:
    explicit SupplierApi(HttpClient& http);

    // `isActive` goes as the word true or false when given.
    QCoro::Task<JsonList> getSuppliers(std::optional<bool> isActive = std::nullopt) const;
    QCoro::Task<QJsonObject> createSupplier(const QJsonObject& supplier) const;
    QCoro::Task<QJsonObject> updateSupplier(const QString& supplierId, const QJsonObject& supplier) const;
    QCoro::Task<void> deleteSupplier(const QString& supplierId) const;

    QCoro::Task<JsonList> getSupplierCatalog(const QString& supplierId) const;
    QCoro::Task<void> addSupplierCatalogItem(const QString& supplierId, const QString& stockItemId) const;
    QCoro::Task<void> removeSupplierCatalogItem(const QString& supplierId, const QString& stockItemId) const;

    QCoro::Task<JsonList> getSupplierAttachments(const QString& supplierId) const;
    // `name` with either `stored_file_id` (uploaded beforehand) or `file_url`.
    QCoro::Task<QJsonObject> createSupplierAttachment(const QString& supplierId, const QJsonObject& attachment) const;
    QCoro::Task<void> deleteSupplierAttachment(const QString& supplierId, const QString& attachmentId) const;

    QCoro::Task<QJsonObject> getSupplierPurchases(const QString& supplierId) const;
    QCoro::Task<QJsonObject> createSupplierPurchase(const QString& supplierId, const QJsonObject& purchase) const;
    QCoro::Task<QJsonObject> updateSupplierPurchase(
        const QString& supplierId, const QString& purchaseId, const QJsonObject& purchase) const;
    QCoro::Task<void> deleteSupplierPurchase(const QString& supplierId, const QString& purchaseId) const;

private:
    ApiCaller m_api;
};

extern const Provider<SupplierApi> supplierApiProvider;

} // namespace oravela
