#pragma once

#include <QString>

namespace oravela {

// An unread count as a badge reads it: the number up to 99, "99+" from 100; empty (no badge) below 1.
QString teamChatBadgeText(qint64 count);

} // namespace oravela
