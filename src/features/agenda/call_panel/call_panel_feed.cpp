#include "features/agenda/call_panel/call_panel_feed.h"

#include <algorithm>

namespace oravela {

bool CallPanelFeed::applyCalls(int poll, JsonList calls)
{
    if (isStale(poll))
        return false;
    m_applied = poll;
    const std::optional<QString> newest = calls.isEmpty() ? std::nullopt : jsonIdAsString(calls.first().value(u"id"));
    // The first list only shows what is already current; an emptied list keeps the last id, so a call
    // coming back first is not announced twice.
    const bool announce = m_loaded && newest && newest != m_lastCallId;
    m_calls = std::move(calls);
    m_loaded = true;
    m_offline = false;
    if (newest)
        m_lastCallId = newest;
    return announce;
}

void CallPanelFeed::applyFailure(int poll)
{
    if (isStale(poll))
        return;
    m_applied = poll;
    m_offline = true;
}

int callPanelNameSize(int width)
{
    const double share = width >= callPanelWideFrom ? width * 0.66 : width;
    return std::clamp(static_cast<int>(share / 12), 36, 120);
}

} // namespace oravela
