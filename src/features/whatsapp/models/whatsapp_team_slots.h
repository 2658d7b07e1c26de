#pragma once

#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace oravela {

// The own team ids of a conversation list, each given a small number as the list is decoded, so that the
// byte read of each conversation can name its team: the decoding threads ask at once, hence the lock.
// Numbers start at 1 and stop at `lastSlot`; a list naming more teams than that answers `unknownSlot`
// for the others, whose records are read again.
class WhatsAppTeamSlots
{
public:
    static constexpr int lastSlot = 62;
    static constexpr int unknownSlot = 63;

    // 0 for a conversation without its own team (the default team's, which the teams answer tells).
    int slotOf(const std::optional<QString>& ownTeam);
    // The team id of a number `slotOf` gave; none for 0, `unknownSlot` or a number never given.
    std::optional<QString> teamAt(int slot) const;

private:
    mutable std::mutex m_lock;
    QStringList m_teams;
};

} // namespace oravela
