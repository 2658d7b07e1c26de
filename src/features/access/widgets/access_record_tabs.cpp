#include "features/access/widgets/access_record_tabs.h"

#include "features/access/widgets/access_history_view.h"
#include "features/access/widgets/audit_logs_tab.h"
#include "features/access/widgets/team_presence_card.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

QWidget* createAccessSessionsTab(QWidget* parent)
{
    // The card and the team's history sit in one scrolling column.
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("accessSessionsTab"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* tab = new QWidget;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new TeamPresenceCard(tab));
    auto* heading = new QLabel(QStringLiteral("Entradas e saídas da equipe"), tab);
    heading->setProperty("textRole", QStringLiteral("titleSmall"));
    column->addWidget(heading);
    column->addWidget(new AccessHistoryView(std::nullopt, 30, tab));
    column->addStretch(1);
    scroll->setWidget(tab);
    return scroll;
}

QWidget* createAccessAuditTab(const JsonList&, QWidget* parent) { return new AuditLogsTab(parent); }

// The member boxes that open a member's dashboard come with that dashboard; until then the tab shows the
// log alone.
void showAccessAuditMembers(QWidget*, const JsonList&) { }

} // namespace oravela
