#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace oravela {

// The parameters of a callback's query text as sent ("a=1&b=x%20y"): pairs apart by "&", name and value
// apart by the first "=", both percent-decoded with "+" as a blank; a pair without "=" is a name with an
// empty value. Only the query counts: a "?" inside a value is part of that value. Nothing when a name
// appears twice (which one would count is anybody's guess) or when a name or value holds a line break or
// another control character.
std::optional<QHash<QString, QString>> readCallbackQuery(const QString& encodedQuery);

} // namespace oravela
