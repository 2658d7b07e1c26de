#pragma once

#include "core/json/json_read.h"
#include "core/json/json_view.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace oravela {

class JsonRecordsState;
class JsonRecordsForm;

// The records of a JsonRecords read in place, from any thread and several at once: what a reading on pooled
// threads takes. It keeps what it reads from alive.
class JsonRecordViews
{
public:
    qsizetype size() const;
    JsonView at(qsizetype index) const;

private:
    friend class JsonRecords;
    std::shared_ptr<const JsonRecordsForm> m_form;
};

// The records of a long list answer, read by simdjson at once (a few milliseconds for thousands, against ten
// or more for QJsonDocument): their count is known and the answer checked whole, but each record is made a
// QJsonObject only when first read, so a page builds only the rows in sight before its first frame. The whole
// list, as QJsonDocument reads it, is made on pooled threads when asked (makeWholeAside, right after that frame),
// or on the spot by list(). Copies share the records. Used on one thread at a time.
class JsonRecords
{
public:
    JsonRecords();
    // Records already made.
    explicit JsonRecords(JsonList records);

    // The answer `body`, an object, with its list under `key` read apart, and the rest of its members; none
    // when the answer is no such object, the list holds anything but objects or the key is given twice.
    struct Answer;
    static std::optional<Answer> fromAnswer(const QByteArray& body, const QString& key);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // The record at `index` (0 <= index < size()), as QJsonDocument reads it.
    QJsonObject at(qsizetype index) const;
    // Every record, made now if they are not yet.
    const JsonList& list() const;
    // Every record is made (list() costs nothing).
    bool isWhole() const;
    // Starts making every record on pooled threads; list() and at() take them from there once they are made.
    void makeWholeAside() const;

    // Every record in its place, without making any: what a page needs of every row (its height, its sort key)
    // before the first frame. Records that came made, or whose answer was let go of, are read from their text
    // again.
    JsonRecordViews views() const;
    // `read` of each of views(), in order.
    void readEach(const std::function<void(qsizetype index, const JsonView& record)>& read) const;
    template <typename T> std::vector<T> readEachAs(const std::function<T(const JsonView&)>& read) const
    {
        std::vector<T> readings;
        readings.reserve(std::size_t(size()));
        readEach([&](qsizetype, const JsonView& record) { readings.push_back(read(record)); });
        return readings;
    }

private:
    std::shared_ptr<JsonRecordsState> m_state;
};

struct JsonRecords::Answer
{
    // The answer's other members.
    QJsonObject object;
    JsonRecords records;
};

} // namespace oravela
