#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The members list with one member's record and setting picked out (either may be missing).
struct TimeClockMemberRead
{
    JsonList members;
    std::optional<QJsonObject> member;
    std::optional<QJsonObject> setting;
};

// Reads the settings' members list for one member; a failure passes through.
QCoro::Task<TimeClockMemberRead> readTimeClockMember(qint64 userId);

} // namespace oravela
