#pragma once

#include "core/api/api_request.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The filters of the stock lists and reports. Each goes only when set: texts and numbers when given, the
// search text and the lists when not empty, `excludeHiddenCategories` only when true, `isKit` as 1 or 0.
struct StockListFilter
{
    std::optional<QString> category = std::nullopt;
    std::optional<QDate> expiresBefore = std::nullopt;
    std::optional<bool> isKit = std::nullopt;
    std::optional<QString> locationId = std::nullopt;
    std::optional<QString> q = std::nullopt;
    QStringList categories = {};
    std::optional<bool> excludeHiddenCategories = std::nullopt;
    std::optional<qint64> expiringDays = std::nullopt;
    QStringList expiryTags = {};
    std::optional<QString> kitMembership = std::nullopt;
    QStringList locationIds = {};
    std::optional<QString> order = std::nullopt;
    std::optional<qint64> page = std::nullopt;
    std::optional<qint64> perPage = std::nullopt;
    QStringList quantityTags = {};
    std::optional<QString> sort = std::nullopt;
};

// The one builder of the stock list query, shared by the item list and the stock reports.
ApiQuery stockQueryParameters(const StockListFilter& filter);

} // namespace oravela
