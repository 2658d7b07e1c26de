#pragma once

namespace oravela {

class ScreenRegistry;

// The CRM's pages: the leads ("/crm", query "lead" opens that lead's editor after the first load), the
// indicators, the ready messages, the open registrations and the lead-ads settings.
void registerCrmScreens(ScreenRegistry& registry);

} // namespace oravela
