#pragma once

#include <QJsonObject>
#include <QStringList>

namespace oravela {

// What the service answers for an imported clock file (`imported`, `duplicates`, `before_from`, `unmatched`),
// as the import dialog's lines: the count imported first, then the punches left aside, then one line per
// identifier of the file that belongs to nobody of the team.
QStringList repImportLines(const QJsonObject& result);
// The line of one unmatched identifier (`kind` "pis" or a CPF, `id`, `name`, `punches`).
QString repUnmatchedLine(const QJsonObject& entry);
bool repImportAddedPunches(const QJsonObject& result);

} // namespace oravela
