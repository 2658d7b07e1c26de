#include "features/team_chat/chat_head_offsets.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<ProviderFamily<ChatHeadOffsets>> chatHeadOffsetsProvider { "chatHeadOffsetsProvider",
    [](ProviderScope&) {
        return std::make_unique<ProviderFamily<ChatHeadOffsets>>(
            [](const QString&) { return std::make_unique<ChatHeadOffsets>(); });
    } };

void ChatHeadOffsets::set(const QString& chatHeadId, QPointF offset)
{
    m_offsets.insert(chatHeadId, offset);
    notifyChanged();
}

} // namespace oravela

#include "moc_chat_head_offsets.cpp"
