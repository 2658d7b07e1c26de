#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <optional>

namespace oravela {

// The keys of an answer's objects in the order its text gives them, which a QJsonObject does not keep (it
// holds its keys sorted): the root object's keys and, for each member that is an object, its own, down to
// `depth` levels below the root. Lists are not entered; a key given twice comes once, where it first came.
struct JsonMemberOrder
{
    QStringList keys;
    QHash<QString, JsonMemberOrder> members;
};

// None when the text is no JSON object.
std::optional<JsonMemberOrder> jsonMemberOrder(const QByteArray& text, int depth);

} // namespace oravela
