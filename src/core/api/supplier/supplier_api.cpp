/*
 * Maps supplier records and their catalogue, attachments and purchases onto requests under
 * `suppliers`. Two local helpers build the paths of a supplier and of one of its parts, while
 * paths that also name a single entry are written out. Saved records are unwrapped from a named
 * key in the reply, lists are read from theirs, and deletions expect no content.
 */
#include "core/api/supplier/supplier_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

QString supplierPath(const QString& supplierId) { return apiPath({ u"suppliers", supplierId }); }

// Stops at the part, as in suppliers, 7, catalog. A path to one entry inside the part needs a
// fourth element and is built with apiPath directly.
QString supplierPartPath(const QString& supplierId, QStringView part)
{
    return apiPath({ u"suppliers", supplierId, part });
}

} // namespace

const Provider<SupplierApi> supplierApiProvider { "supplierApiProvider", areaOnHttpClient<SupplierApi> };

SupplierApi::SupplierApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> SupplierApi::getSuppliers(std::optional<bool> isActive) const
{
    // The optional has three states: false is a real filter and is sent, while an unset value
    // leaves `is_active` out of the query.
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"suppliers" })).withQuery(ApiQuery().word("is_active", isActive)), "suppliers");
}

QCoro::Task<QJsonObject> SupplierApi::createSupplier(const QJsonObject& supplier) const
{
    // The record is read from under "supplier" in the reply, so callers get its fields directly
    // and not the wrapper around them.
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"suppliers" })).withBody(supplier), "supplier");
}

QCoro::Task<QJsonObject> SupplierApi::updateSupplier(const QString& supplierId, const QJsonObject& supplier) const
{
    return m_api.fetchNested(ApiRequest::put(supplierPath(supplierId)).withBody(supplier), "supplier");
}

QCoro::Task<void> SupplierApi::deleteSupplier(const QString& supplierId) const
{
    return m_api.fetchNothing(ApiRequest::del(supplierPath(supplierId)));
}

QCoro::Task<JsonList> SupplierApi::getSupplierCatalog(const QString& supplierId) const
{
    // The key is "items" although the path says catalog. Absent::IsEmpty is passed here but not
    // for the supplier or attachment lists.
    return m_api.fetchList(ApiRequest::get(supplierPartPath(supplierId, u"catalog")), "items", Absent::IsEmpty);
}

QCoro::Task<void> SupplierApi::addSupplierCatalogItem(const QString& supplierId, const QString& stockItemId) const
{
    // Adding names the stock item in the body, while removal names it in the path. The reply is
    // not read for an entry, so a caller that wants to show the new one has to fetch the catalogue
    // again.
    return m_api.fetchNothing(ApiRequest::post(supplierPartPath(supplierId, u"catalog"))
                                  .withBody(JsonBody().put("stock_item_id", stockItemId).toObject()));
}

QCoro::Task<void> SupplierApi::removeSupplierCatalogItem(const QString& supplierId, const QString& stockItemId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"suppliers", supplierId, u"catalog", stockItemId })));
}

QCoro::Task<JsonList> SupplierApi::getSupplierAttachments(const QString& supplierId) const
{
    return m_api.fetchList(ApiRequest::get(supplierPartPath(supplierId, u"attachments")), "attachments");
}

QCoro::Task<QJsonObject> SupplierApi::createSupplierAttachment(
    const QString& supplierId, const QJsonObject& attachment) const
{
    return m_api.fetchNested(
        ApiRequest::post(supplierPartPath(supplierId, u"attachments")).withBody(attachment), "attachment");
}

QCoro::Task<void> SupplierApi::deleteSupplierAttachment(const QString& supplierId, const QString& attachmentId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"suppliers", supplierId, u"attachments", attachmentId })));
}

QCoro::Task<QJsonObject> SupplierApi::getSupplierPurchases(const QString& supplierId) const
{
    // Unlike the catalogue and the attachments, purchases come back as a whole object, so anything
    // the service puts beside the list reaches the caller.
    return m_api.fetchObject(ApiRequest::get(supplierPartPath(supplierId, u"purchases")));
}

QCoro::Task<QJsonObject> SupplierApi::createSupplierPurchase(
    const QString& supplierId, const QJsonObject& purchase) const
{
    return m_api.fetchNested(
        ApiRequest::post(supplierPartPath(supplierId, u"purchases")).withBody(purchase), "purchase");
}

QCoro::Task<QJsonObject> SupplierApi::updateSupplierPurchase(
    const QString& supplierId, const QString& purchaseId, const QJsonObject& purchase) const
{
    // The purchase is addressed through its supplier, so both ids are needed; the updated record
    // is read from the same key as on creation.
    return m_api.fetchNested(
        ApiRequest::put(apiPath({ u"suppliers", supplierId, u"purchases", purchaseId })).withBody(purchase),
        "purchase");
}

QCoro::Task<void> SupplierApi::deleteSupplierPurchase(const QString& supplierId, const QString& purchaseId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"suppliers", supplierId, u"purchases", purchaseId })));
}

} // namespace oravela
