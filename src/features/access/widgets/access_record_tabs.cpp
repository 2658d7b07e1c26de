#include "features/access/widgets/access_record_tabs.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/access/widgets/access_history_view.h"
#include "features/access/widgets/audit_logs_tab.h"
#include "features/access/widgets/team_presence_card.h"

#include <QHBoxLayout>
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
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* mark = new QLabel(tab);
    mark->setObjectName(QStringLiteral("accessTeamHistoryIcon"));
    mark->setPixmap(iconPixmap(u"swap_vert", currentAccent().primary, 18, tab->devicePixelRatioF()));
    heading->addWidget(mark);
    auto* title = new QLabel(QStringLiteral("Entradas e saídas da equipe"), tab);
    title->setProperty("textRole", QStringLiteral("titleSmall"));
    heading->addWidget(title, 1);
    column->addLayout(heading);
    column->addWidget(new AccessHistoryView(std::nullopt, 30, tab));
    column->addStretch(1);
    scroll->setWidget(tab);
    return scroll;
}

QWidget* createAccessAuditTab(const JsonList& members, QWidget* parent)
{
    auto* tab = new AuditLogsTab(parent);
    tab->setMembers(members);
    return tab;
}

void showAccessAuditMembers(QWidget* auditTab, const JsonList& members)
{
    if (auto* tab = qobject_cast<AuditLogsTab*>(auditTab))
        tab->setMembers(members);
}

} // namespace oravela
