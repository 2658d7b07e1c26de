#pragma once

#include "core/json/json_read.h"
#include "core/json/json_records.h"

#include <vector>

namespace oravela {

// The lines a lead row holds besides its title: what its height depends on.
struct CrmLeadRowLines
{
    bool email = false;
    bool phone = false;
    bool origin = false;
    bool responsible = false;
    bool tags = false;
    bool conversation = false;
};

CrmLeadRowLines crmLeadRowLines(const QJsonObject& lead);
CrmLeadRowLines crmLeadRowLines(const JsonView& lead);
// Every lead's lines, in order (thousands are read on a few threads).
std::vector<CrmLeadRowLines> crmLeadRowLinesOf(const JsonList& leads);
// The same read in place, without making the leads.
std::vector<CrmLeadRowLines> crmLeadRowLinesOf(const JsonRecords& leads);

} // namespace oravela
