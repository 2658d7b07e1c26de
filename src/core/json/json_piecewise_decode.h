#pragma once

#include "core/json/json_read.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <any>
#include <functional>
#include <optional>
#include <vector>

namespace oravela {

// QJsonDocument::fromJson, reading a large object answer's longest list in pieces on several threads at
// once: a list of thousands of records is most of the time a page waits for. Any answer this does not
// follow (not an object, a key given twice, text that does not read) is read whole, with its error.
// `sparedCores` of the machine's cores are left out of the reading, for a thread with work of its own meanwhile,
// as long as two are left to it.
QJsonDocument decodeJsonPiecewise(const QByteArray& body, QJsonParseError* error = nullptr, int sparedCores = 0);

// A byte a caller wants of each record of a long list, asked on the thread that made the record while it is
// still in that core's cache: read later, record after record, thousands cost a memory fetch or more each.
// It may be asked on any thread, and of several records at once.
using RecordReading = std::function<char(const QJsonObject&)>;

// What a caller makes of a run of a long list's records, of any type, asked as RecordReading is: on the thread
// that made the run, once a run, of its records in their order, on several threads at once. The runs follow
// each other and hold every record once. A run whose reading throws leaves the answer without run readings.
using RecordRunReading = std::function<std::any(const JsonList&)>;
// What a caller makes of all the runs' readings at once (taken out of the vector as it likes), asked on the
// thread that decoded the answer once its last run is read: the UI thread may be busy when the answer is ready.
// A join that throws leaves the answer without it.
using RecordRunsJoin = std::function<std::any(const JsonList&, std::vector<std::any>&)>;

// An answer read as decodeJsonPiecewise reads it, with its object's list under `key` taken out as records
// when every item of it is an object (otherwise left in the document). Read in pieces, each piece's records
// are made on its own thread, and no list of all of them is joined into the document. Given a reading, the
// records come with its byte for each, in their order; without records, or without a reading, none.
struct JsonWithRecords
{
    QJsonDocument document;
    std::optional<JsonList> records;
    std::vector<char> readings;
    // A run reading's answer for each run of `records`, in their order.
    std::vector<std::any> runReadings;
};
JsonWithRecords decodeJsonWithRecords(const QByteArray& body, const QString& key, QJsonParseError* error = nullptr,
    const RecordReading& reading = {}, int sparedCores = 0);
// decodeJsonWithRecords with a run reading: read whole, the records are one run.
JsonWithRecords decodeJsonReadingRuns(const QByteArray& body, const QString& key, QJsonParseError* error,
    const RecordRunReading& reading, int sparedCores = 0);

} // namespace oravela
