#include "features/team_chat/widgets/team_chat_group_dialogs.h"

#include "features/team_chat/widgets/team_chat_create_group_dialog.h"
#include "features/team_chat/widgets/team_chat_manage_group_dialog.h"

namespace oravela {

QCoro::Task<std::optional<QString>> showCreateGroupDialog(QPointer<QWidget> context)
{
    if (!context)
        co_return std::nullopt;
    auto* dialog = new TeamChatCreateGroupDialog(context);
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, QStringLiteral("teamChatCreateGroup"));
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer || answer->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return answer->toString();
}

QCoro::Task<void> showManageGroupDialog(QPointer<QWidget> context, QString conversationId)
{
    if (!context)
        co_return;
    auto* dialog = new TeamChatManageGroupDialog(context, conversationId);
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, QStringLiteral("teamChatManageGroup"));
    co_await std::move(running);
}

} // namespace oravela
