/*
 * Builds the two record tabs of the access page as plain QWidget pointers, so the page needs none
 * of the concrete widget types. The audit tab can be handed new members later through
 * showAccessAuditMembers(), which finds the concrete type again by a cast.
 */
#include "features/access/widgets/access_record_tabs.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/access/widgets/access_history_view.h"
#include "features/access/widgets/audit_logs_tab.h"
#include "features/access/widgets/team_presence_card.h"

#include <QFrame>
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
    column->setSpacing(12);
    column->addWidget(new TeamPresenceCard(tab));
    // The team's history stands in a card of its own under the presence card.
    auto* card = new QFrame(tab);
    card->setObjectName(QStringLiteral("teamAccessHistoryCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(12, 12, 12, 12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* icon = new QLabel(card);
    icon->setObjectName(QStringLiteral("accessTeamHistoryIcon"));
    // Drawn once, with the accent colour and pixel ratio in force when the tab is created.
    icon->setPixmap(iconPixmap(u"swap_vert", currentAccent().primary, 18, card->devicePixelRatioF()));
    header->addWidget(icon);
    auto* heading = new QLabel(QStringLiteral("Entradas e saídas da equipe"), card);
    heading->setProperty("textRole", QStringLiteral("titleSmall"));
    header->addWidget(heading, 1);
    inside->addLayout(header);
    inside->addWidget(new AccessHistoryView(std::nullopt, 30, card));
    column->addWidget(card);
    // Spare height goes below the history card instead of stretching the cards.
    column->addStretch(1);
    // The scroll area takes ownership of the tab here; until then it has no parent.
    scroll->setWidget(tab);
    return scroll;
}

QWidget* createAccessAuditTab(const JsonList& members, QWidget* parent)
{
    auto* tab = new AuditLogsTab(parent);
    tab->setMembers(members);
    return tab;
}

// Expects the widget createAccessAuditTab() returned. A null pointer or a widget of another type
// fails the cast, and the call does nothing.
void showAccessAuditMembers(QWidget* auditTab, const JsonList& members)
{
    if (auto* tab = qobject_cast<AuditLogsTab*>(auditTab))
        tab->setMembers(members);
}

} // namespace oravela
