#pragma once

#include "core/state/provider.h"

#include <QString>

#include <functional>
#include <optional>

namespace oravela {

// How the program opens the support chat, with an optional first message: the support chat installs it.
// Until it does, nothing offers to ask the support.
class SupportChatOpener
{
public:
    using Open = std::function<void(const std::optional<QString>& draft)>;

    bool isAvailable() const { return bool(m_open); }
    void install(Open open) { m_open = std::move(open); }
    void openWithDraft(const std::optional<QString>& draft) const
    {
        if (m_open)
            m_open(draft);
    }

private:
    Open m_open;
};

extern const Provider<SupportChatOpener> supportChatOpenerProvider;

} // namespace oravela
