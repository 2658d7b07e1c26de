/*
 * Keeps the support panel matched to the chat controller: the button and the installed opener
 * change only the controller, and its change signal brings follow() to make or remove the panel.
 * Notifications that open close the chat through the same path. The opener is installed for the
 * lifetime of this object.
 */
#include "features/home/shell_support_chat.h"

#include "core/notifications/notifications_controller.h"
#include "core/state/provider_scope.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/team_chat/support_chat_opener.h"
#include "features/team_chat/support_chat_panel.h"

#include <QBoxLayout>

namespace oravela {

ShellSupportChat::ShellSupportChat(QBoxLayout& column, QWidget& host, QObject* parent)
    : QObject(parent)
    , m_column(column)
    , m_host(host)
{
    SupportChatController& chat = readProvider(supportChatProvider);
    connect(&chat, &Notifier::changed, this, &ShellSupportChat::follow);
    NotificationsController& notifications = readProvider(notificationsProvider);
    connect(&notifications, &Notifier::changed, this, [&notifications, &chat] {
        if (notifications.isOpen())
            chat.close();
    });
    readProvider(supportChatOpenerProvider).install([](const std::optional<QString>& draft) {
        readProvider(notificationsProvider).close();
        readProvider(supportChatProvider).openWithDraft(draft);
    });
    // The chat may already be open at this point, with no change left to announce it.
    follow();
}

// An empty function takes the opener's place, so the one installed by the constructor does not
// outlive the shell's column.
ShellSupportChat::~ShellSupportChat() { readProvider(supportChatOpenerProvider).install({}); }

void ShellSupportChat::toggleFromButton()
{
    SupportChatController& chat = readProvider(supportChatProvider);
    // With the chat open the toggle closes it, so the notifications are left as they are.
    if (!chat.isOpen())
        readProvider(notificationsProvider).close();
    chat.toggle();
}

void ShellSupportChat::follow()
{
    const bool open = readProvider(supportChatProvider).isOpen();
    // A change that leaves the open state as it was matches neither branch, and the panel on
    // screen is kept.
    if (open && !m_panel) {
        m_panel = new SupportChatPanel(&m_host);
        m_panel->setProperty(shellSidePanelProperty, true);
        m_column.addWidget(m_panel);
        m_panel->show();
    } else if (!open && m_panel) {
        // Its own "Fechar" may be what closed it: it goes once the click is over.
        m_panel->hide();
        m_panel->setParent(nullptr);
        m_panel->deleteLater();
        // The deferred deletion would leave the pointer set until the event loop runs; cleared
        // now, a reopening before then makes a new panel instead of keeping the dying one.
        m_panel = nullptr;
    }
}

} // namespace oravela

#include "moc_shell_support_chat.cpp"
