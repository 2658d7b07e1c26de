#include "features/access/widgets/access_record_tabs.h"

#include "features/access/widgets/audit_logs_tab.h"
#include "features/access/widgets/team_presence_card.h"

#include <QVBoxLayout>

namespace oravela {

QWidget* createAccessSessionsTab(QWidget* parent)
{
    auto* tab = new QWidget(parent);
    tab->setObjectName(QStringLiteral("accessSessionsTab"));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new TeamPresenceCard(tab));
    column->addStretch(1);
    return tab;
}

QWidget* createAccessAuditTab(const JsonList&, QWidget* parent) { return new AuditLogsTab(parent); }

// The member boxes that open a member's dashboard come with that dashboard; until then the tab shows the
// log alone.
void showAccessAuditMembers(QWidget*, const JsonList&) { }

} // namespace oravela
