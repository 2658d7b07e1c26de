#pragma once

#include "core/json/json_read.h"

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace oravela {

// The note colours, in the order the picker shows them: key and colour.
const std::vector<std::pair<QString, QColor>>& teamNotePalette();
// The colour of a palette key; none for anything else (no colour, an unknown key).
std::optional<QColor> teamNoteColor(const QJsonValue& key);
bool isTeamNotePinned(const QJsonObject& note);
bool isTeamNoteArchived(const QJsonObject& note);
// Pinned notes first, then the others; each group newest first, notes without a readable date kept in place.
JsonList sortedTeamNotes(const JsonList& notes);
// How many of the sorted notes are pinned (they lead the list).
int pinnedTeamNoteCount(const JsonList& sorted);
// The writers of the notes, by id, in the order first met; a later name of the same id wins.
std::vector<std::pair<QString, QString>> teamNoteAuthors(const JsonList& notes);
// "Author · dd/MM/yyyy HH:mm · Tag · arquivada", on the clinic's clock; missing parts left out.
QString teamNoteMetaLine(const QJsonObject& note);
// The note's text without markup, for measuring and for the cut preview.
QString teamNotePlainText(const QJsonObject& note);

} // namespace oravela
