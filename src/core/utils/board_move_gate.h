#pragma once

#include <QtGlobal>

#include <functional>

namespace oravela {

// Keeps the reloads of a board from undoing the cards moved on screen. A move shows at once and is sent
// afterwards; an answer to a load that was asked before the move describes the board without it, so it is
// dropped, and the board is loaded again once every move sent since has been answered (the new load then
// sees them stored).
class BoardMoveGate
{
public:
    using Ticket = quint64;
    enum class Verdict { apply, drop, dropAndReload };

    // Taken when a load is asked.
    Ticket loadStarted() const { return m_moves; }
    // What to do with the answer of the load of `ticket`.
    Verdict answer(Ticket ticket);
    // Whether to show the answer of the load of `ticket`; a dropped one that leaves the board due a fresh
    // load runs `reload`.
    bool admits(Ticket ticket, const std::function<void()>& reload);

    void moveStarted();
    // True when the board should be loaded again now: an answer was dropped meanwhile and no move is left
    // unanswered.
    bool moveFinished();
    int movesInFlight() const { return m_inFlight; }

private:
    Ticket m_moves = 0;
    int m_inFlight = 0;
    bool m_reloadDue = false;
};

} // namespace oravela
