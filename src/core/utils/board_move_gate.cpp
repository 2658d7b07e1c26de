/*
 * A ticket is the number of moves started when its load was asked, so a ticket equal to m_moves
 * means no move has begun since.
 */
#include "core/utils/board_move_gate.h"

namespace oravela {

BoardMoveGate::Verdict BoardMoveGate::answer(Ticket ticket)
{
    if (ticket == m_moves)
        return Verdict::apply;
    if (m_inFlight > 0) {
        // Reloading now could miss the moves still unanswered; the last moveFinished reports it
        // instead.
        m_reloadDue = true;
        return Verdict::drop;
    }
    return Verdict::dropAndReload;
}

bool BoardMoveGate::admits(Ticket ticket, const std::function<void()>& reload)
{
    switch (answer(ticket)) {
    case Verdict::apply:
        return true;
    case Verdict::drop:
        return false;
    case Verdict::dropAndReload:
        reload();
        return false;
    }
    return false;
}

void BoardMoveGate::moveStarted()
{
    ++m_moves;
    ++m_inFlight;
}

bool BoardMoveGate::moveFinished()
{
    if (m_inFlight > 0)
        --m_inFlight;
    if (m_inFlight > 0 || !m_reloadDue)
        return false;
    m_reloadDue = false;
    return true;
}

} // namespace oravela
