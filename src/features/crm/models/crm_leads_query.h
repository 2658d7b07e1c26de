#pragma once

#include "core/api/crm/crm_api.h"
#include "features/crm/models/crm_value_range.h"

#include <QString>

#include <optional>

namespace oravela {

// What the leads page asks the service for: the applied search, the five choice filters, the value range
// and the sort. The sort is not a filter: clearing keeps it.
struct CrmLeadsQuery
{
    using Choice = std::optional<QString> CrmLeadsQuery::*;

    QString search;
    std::optional<QString> stageId;
    std::optional<QString> status;
    // A member id, or "none" for the leads without a responsible.
    std::optional<QString> responsible;
    std::optional<QString> tagId;
    std::optional<QString> source;
    CrmValueRange range;
    QString sort = QStringLiteral("recent");

    bool hasActiveFilters() const;
    void clearFilters();
    std::optional<QString> searchText() const;
    CrmLeadFilter filter() const;
};

} // namespace oravela
