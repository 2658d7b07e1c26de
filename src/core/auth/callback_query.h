#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace oravela {

// The parameters of a callback's query text as it arrived ("a=1&b=x%20y"), decoded ("+" reads as a space,
// a lone name as one with no value). Only the query counts: a "?" inside a value stays part of it. Nothing
// when a name comes twice (which one would count is anybody's guess) or when a name or value holds a line
// break or another control character.
std::optional<QHash<QString, QString>> readCallbackQuery(const QString& encodedQuery);

} // namespace oravela
