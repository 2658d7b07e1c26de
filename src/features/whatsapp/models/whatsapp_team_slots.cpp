/*
 * Numbers team ids by their position in a list that only grows, so a number once given keeps its
 * meaning.
 */
#include "features/whatsapp/models/whatsapp_team_slots.h"

namespace oravela {

int WhatsAppTeamSlots::slotOf(const std::optional<QString>& ownTeam)
{
    if (!ownTeam)
        return 0;
    const std::scoped_lock locked(m_lock);
    // Search and append share one lock, so two threads asking for the same new team get the same
    // number.
    const qsizetype known = m_teams.indexOf(*ownTeam);
    if (known >= 0)
        return int(known) + 1;
    if (m_teams.size() >= lastSlot)
        return unknownSlot;
    m_teams.append(*ownTeam);
    return int(m_teams.size());
}

std::optional<QString> WhatsAppTeamSlots::teamAt(int slot) const
{
    const std::scoped_lock locked(m_lock);
    if (slot < 1 || slot > m_teams.size())
        return std::nullopt;
    return m_teams.at(slot - 1);
}

} // namespace oravela
