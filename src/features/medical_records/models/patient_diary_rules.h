#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// The entries whose body holds the query, ignoring case, accents and surrounding blanks; all of them for a
// blank query. Order kept.
JsonList filterDiaryEntries(const JsonList& entries, const QString& query);
// Only the pinned ones (`is_favorite` true), order kept.
JsonList pinnedDiaryEntries(const JsonList& entries);
// "dd/MM/yy HH:mm · Author", on the clinic's clock; either part left out when missing.
QString diaryMetaLine(const QJsonObject& entry);
// What the empty list says, for the query typed.
QString diaryEmptyText(const QString& query);
// `entries` with the entry of the same id replaced by `entry` (nothing changes without one).
JsonList replacedDiaryEntry(JsonList entries, const QJsonObject& entry);
// `entries` with `entry` in place of the one of its id, or added at the end when none has it.
JsonList withDiaryEntry(JsonList entries, const QJsonObject& entry);
JsonList withoutDiaryEntry(JsonList entries, const QString& id);

} // namespace oravela
