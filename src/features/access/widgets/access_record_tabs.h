#pragma once

#include "core/json/json_read.h"

class QWidget;

namespace oravela {

// The access page's "Sessões ativas" and "Auditoria": who is online with the recent accesses, and the audit
// log. Both load their own data; the audit tab is handed the members again after every reload of the list.
QWidget* createAccessSessionsTab(QWidget* parent);
QWidget* createAccessAuditTab(const JsonList& members, QWidget* parent);
void showAccessAuditMembers(QWidget* auditTab, const JsonList& members);

} // namespace oravela
