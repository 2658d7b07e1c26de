#pragma once

#include "core/state/provider.h"

#include <functional>

class QWidget;

namespace oravela {

// How a new support ticket is asked for.
struct SupportTicketStart
{
    // In a support session: the ticket goes on the support agent's own account.
    bool openAsStaff = false;
};

// How the program opens the support-ticket composer: the support screens install it. Until they do, callers
// tell the user that tickets cannot be opened here yet.
class SupportTicketLauncher
{
public:
    using Open = std::function<void(QWidget* context, const SupportTicketStart& start)>;

    bool isAvailable() const { return bool(m_open); }
    void install(Open open) { m_open = std::move(open); }
    void open(QWidget* context, const SupportTicketStart& start) const
    {
        if (m_open)
            m_open(context, start);
    }

private:
    Open m_open;
};

extern const Provider<SupportTicketLauncher> supportTicketLauncherProvider;

} // namespace oravela
