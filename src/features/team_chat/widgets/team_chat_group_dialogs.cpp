#include "features/team_chat/widgets/team_chat_group_dialogs.h"

#include "core/state/provider_scope.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/widgets/team_chat_create_group_dialog.h"
#include "features/team_chat/widgets/team_chat_manage_group_dialog.h"

#include <QVariant>

#include <memory>

namespace oravela {

QCoro::Task<std::optional<QString>> showCreateGroupDialog(QPointer<QWidget> context)
{
    if (!context)
        co_return std::nullopt;
    auto* dialog = new TeamChatCreateGroupDialog(context);
    const std::shared_ptr<const bool> answerLost = dialog->answerLost();
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, QStringLiteral("teamChatCreateGroup"));
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer || answer->typeId() != QMetaType::QString) {
        // Left after a lost answer: the group may exist, so the list is read again to show it.
        if (*answerLost)
            co_await readProvider(teamChatConversationsProvider).refresh();
        co_return std::nullopt;
    }
    co_return answer->toString();
}

QCoro::Task<void> showManageGroupDialog(QPointer<QWidget> context, QString conversationId)
{
    if (!context)
        co_return;
    auto* dialog = new TeamChatManageGroupDialog(context, conversationId);
    const std::shared_ptr<const bool> answerLost = dialog->answerLost();
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, QStringLiteral("teamChatManageGroup"));
    co_await std::move(running);
    // A change whose answer was lost may be stored: the list is read again to show the group as it is.
    if (*answerLost)
        co_await readProvider(teamChatConversationsProvider).refresh();
}

} // namespace oravela
