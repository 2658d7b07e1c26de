#pragma once

#include "core/json/json_read.h"

#include <optional>

namespace oravela {

// The calls the panel shows, fed by numbered polls: the answer of a poll older than the one already
// applied is dropped, so a slow old list never replaces a newer one nor announces a call again.
class CallPanelFeed
{
public:
    // The number of a new poll.
    int startPoll() { return ++m_started; }
    // Applies a poll's list (newest call first); true when its newest call must be announced.
    bool applyCalls(int poll, JsonList calls);
    // A failed poll marks the panel offline unless a newer poll already answered.
    void applyFailure(int poll);

    const JsonList& calls() const { return m_calls; }
    bool loaded() const { return m_loaded; }
    bool offline() const { return m_offline; }

private:
    bool isStale(int poll) const { return poll <= m_applied; }

    int m_started = 0;
    int m_applied = 0;
    JsonList m_calls;
    std::optional<QString> m_lastCallId;
    bool m_loaded = false;
    bool m_offline = false;
};

// The size of the current patient's name for a call area `width` wide.
int callPanelNameSize(int width);
// The area is split side by side from this width up.
inline constexpr int callPanelWideFrom = 900;

} // namespace oravela
