#pragma once

#include "core/state/provider.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// How a new support ticket is asked for: the values a new draft starts with (an active draft is reopened
// as it is).
struct SupportTicketStart
{
    QString initialSubject {};
    std::optional<QString> initialDescription {};
    QString initialCategory = QStringLiteral("bug");
    std::optional<QString> helpUrl {};
    std::optional<QString> helpLabel {};
    // In a support session: the ticket goes on the support agent's own account.
    bool openAsStaff = false;
};

// The ticket a clinic coming from another program opens to send its old data.
SupportTicketStart oldSystemBackupTicketStart();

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
