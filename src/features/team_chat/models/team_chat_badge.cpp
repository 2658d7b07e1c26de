#include "features/team_chat/models/team_chat_badge.h"

namespace oravela {

QString teamChatBadgeText(qint64 count)
{
    if (count < 1)
        return {};
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

} // namespace oravela
