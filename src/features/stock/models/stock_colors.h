#pragma once

#include <QString>
#include <QStringList>

namespace oravela {

// The colours offered for a new or edited stock, in menu order.
const QStringList& stockColorPalette();
// The #RRGGBB a stored stock colour draws: a known colour name ("ruby"), else the text when it is a
// #RRGGBB colour, else the default indigo.
QString stockColorHex(const QString& stored);
// The colour a stock is edited with: its trimmed text, the default indigo when it has none.
QString stockEditColor(const QString& stored);

} // namespace oravela
