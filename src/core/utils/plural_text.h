#pragma once

#include <QString>

namespace oravela {

// The word a count takes in Portuguese: the singular for one, the plural for any other count, none included
// ("1 voto", "0 votos", "2 votos").
QString pluralWord(qint64 count, const QString& singular, const QString& plural);

// The count as a figure followed by its word: countedText(1, "voto", "votos") is "1 voto".
QString countedText(qint64 count, const QString& singular, const QString& plural);

} // namespace oravela
