/*
 * Holds the page's search, filters and sort, and turns them into what the service call takes. The
 * search travels apart from the filter, through searchText.
 */
#include "features/crm/models/crm_leads_query.h"

namespace oravela {

bool CrmLeadsQuery::hasActiveFilters() const
{
    // The search counts as a filter here, the sort does not.
    return !search.isEmpty() || stageId || status || responsible || tagId || source || range.isSet();
}

void CrmLeadsQuery::clearFilters()
{
    search.clear();
    stageId.reset();
    status.reset();
    responsible.reset();
    tagId.reset();
    source.reset();
    range = {};
}

std::optional<QString> CrmLeadsQuery::searchText() const
{
    return search.isEmpty() ? std::nullopt : std::optional<QString>(search);
}

CrmLeadFilter CrmLeadsQuery::filter() const
{
    CrmLeadFilter filter;
    filter.stageId = stageId;
    filter.status = status;
    filter.assignedUserId = responsible;
    filter.source = source;
    filter.minValue = range.min;
    filter.maxValue = range.max;
    filter.sort = sort;
    // The page picks one tag at most, while the service filter takes a list.
    if (tagId)
        filter.tags = QStringList { *tagId };
    return filter;
}

} // namespace oravela
