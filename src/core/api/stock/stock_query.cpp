/*
 * Turns a stock filter into query parameters; the ApiQuery method used for each field decides when
 * it is sent and in what form.
 */
#include "core/api/stock/stock_query.h"

namespace oravela {

ApiQuery stockQueryParameters(const StockListFilter& filter)
{
    // `excludeHiddenCategories` set to false sends nothing, while `isKit` set to false sends
    // is_kit=0.
    return ApiQuery()
        .opt("expiring_days", filter.expiringDays)
        .opt("sort", filter.sort)
        .opt("order", filter.order)
        .opt("kit_membership", filter.kitMembership)
        .flag("exclude_hidden_categories", filter.excludeHiddenCategories)
        .text("q", filter.q)
        .opt("category", filter.category)
        .list("categories", filter.categories)
        .opt("location_id", filter.locationId)
        .list("location_ids", filter.locationIds)
        .bit("is_kit", filter.isKit)
        .list("quantity_tags", filter.quantityTags)
        .list("expiry_tags", filter.expiryTags)
        .date("expires_before", filter.expiresBefore)
        .opt("page", filter.page)
        .opt("per_page", filter.perPage);
}

} // namespace oravela
