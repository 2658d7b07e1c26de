#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace oravela {

// QJsonDocument::fromJson, reading a large object answer's longest list in pieces on several threads at
// once: a list of thousands of records is most of the time a page waits for. Any answer this does not
// follow (not an object, a key given twice, text that does not read) is read whole, with its error.
QJsonDocument decodeJsonPiecewise(const QByteArray& body, QJsonParseError* error = nullptr);

} // namespace oravela
