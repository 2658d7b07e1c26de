#pragma once

#include <QStringList>

namespace oravela {

// The banks and payment institutions the bank field suggests, as "code - name", in their fixed order.
const QStringList& brazilianBanks();
// The banks whose entry contains the typed text, case and accents aside, in list order; every bank for a
// blank text or when the whole list was asked for.
QStringList bankSuggestions(const QString& typed, bool showAll);

} // namespace oravela
