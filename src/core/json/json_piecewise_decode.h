#pragma once

#include "core/json/json_read.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <optional>

namespace oravela {

// QJsonDocument::fromJson, reading a large object answer's longest list in pieces on several threads at
// once: a list of thousands of records is most of the time a page waits for. Any answer this does not
// follow (not an object, a key given twice, text that does not read) is read whole, with its error.
QJsonDocument decodeJsonPiecewise(const QByteArray& body, QJsonParseError* error = nullptr);

// An answer read as decodeJsonPiecewise reads it, with its object's list under `key` taken out as records
// when every item of it is an object (otherwise left in the document). Read in pieces, each piece's records
// are made on its own thread, and no list of all of them is joined into the document.
struct JsonWithRecords
{
    QJsonDocument document;
    std::optional<JsonList> records;
};
JsonWithRecords decodeJsonWithRecords(const QByteArray& body, const QString& key, QJsonParseError* error = nullptr);

} // namespace oravela
