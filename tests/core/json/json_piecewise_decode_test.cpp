// A large answer read in pieces must read exactly as QJsonDocument::fromJson reads it, and anything the
// pieces cannot follow must fall back to the whole reading with the same error.

#include "core/json/json_piecewise_decode.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <any>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace oravela;

namespace {

// An object answer over the piecewise threshold: `records` records whose texts hold the characters that
// could mislead a scan (quotes, escapes, commas and brackets inside strings, nested lists and objects).
QByteArray largeAnswer(int records, const QByteArray& head = "{\"total\": 3, \"conversations\": [",
    const QByteArray& tail = "], \"stamp\": \"a,b]\"}")
{
    QByteArray body = head;
    for (int i = 0; i < records; ++i) {
        if (i > 0)
            body += i % 3 == 0 ? ",\n  " : ",";
        body += "{\"id\": " + QByteArray::number(i)
            + ", \"text\": \"vírgula, \\\"aspas\\\" ] } [ { \\\\\", \"tags\": [[1, 2], {\"a\": [3, \"]\"]}],"
              " \"ok\": true, \"n\": null, \"x\": -1.5e3}";
    }
    return body + tail;
}

// An answer whose longest list holds a few large records (a board's columns, each listing its cards): then
// `afterLast` before the list closes and `middle` as one more record in its middle.
QByteArray boardAnswer(int columns, const QByteArray& afterLast = {}, const QByteArray& middle = {})
{
    QByteArray body = "{\"columns\": [";
    for (int column = 0; column < columns; ++column) {
        if (column > 0)
            body += ", ";
        if (column == columns / 2 && !middle.isEmpty())
            body += middle + ", ";
        body += largeAnswer(1200, "{\"id\": " + QByteArray::number(column) + ", \"tasks\": [", "], \"n\": 1}");
    }
    return body + afterLast + "], \"pipes\": [{\"id\": 1}]}";
}

TEST(JsonPiecewiseDecodeTest, ReadsAsTheWholeReadingDoes)
{
    const struct
    {
        const char* name;
        QByteArray body;
    } cases[] = {
        { "large list", largeAnswer(4000) },
        // Just over the threshold: two pieces, the first read on the page's thread.
        { "two pieces", largeAnswer(2400) },
        { "list first and last", largeAnswer(4000, "  {\"conversations\":[", "]}\n") },
        { "two lists", largeAnswer(4000, "{\"small\": [1, 2], \"conversations\": [", "], \"more\": [[], {}]}") },
        { "empty key and unicode key", largeAnswer(4000, "{\"\": 1, \"conversa\\u00e7\\u00f5es\": [", "]}") },
        { "small answer", QByteArray("{\"a\": [1, 2, 3]}") },
        // Seams are guessed where a brace, a comma and a brace meet: here they also meet inside strings
        // and inside nested lists, and around a list that is not the longest.
        { "seams inside strings and deeper down",
            "{\"rows\": [" + QByteArray("{\"s\": \"},{\", \"deep\": [{}, {\"x\": 1}]},").repeated(20000) + "{}]}" },
        { "a longer list after the cut one",
            largeAnswer(2000, "{\"first\": [", "], \"second\": [" + largeAnswer(4000, "", "") + "], \"n\": 1}") },
        { "a shorter list after the cut one",
            largeAnswer(4400, "{\"first\": [", "], \"second\": [" + largeAnswer(595, "", "") + "], \"n\": 1}") },
        { "records of lists", "{\"rows\": [" + QByteArray("[1, {\"a\": 2}],").repeated(40000) + "[]]}" },
        // Each record lists objects of its own, whose seams outnumber the list's (a member's days).
        { "records listing records",
            "{\"users\": ["
                + QByteArray("{\"id\": 1, \"days\": [" + QByteArray("{\"d\": 1, \"p\": [{}]}, ").repeated(40) + "{}]},")
                      .repeated(800)
                + "{}]}" },
        // A board: a few large records, each with its own long list, cut a record a piece.
        { "a few large records", boardAnswer(5) },
        { "two large records", boardAnswer(2) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonParseError wholeError {};
        const QJsonDocument whole = QJsonDocument::fromJson(c.body, &wholeError);
        ASSERT_EQ(wholeError.error, QJsonParseError::NoError);
        QJsonParseError error {};
        const QJsonDocument read = decodeJsonPiecewise(c.body, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_EQ(read, whole);
    }
    const QJsonObject object = decodeJsonPiecewise(largeAnswer(4000)).object();
    const QJsonArray list = object.value(u"conversations").toArray();
    ASSERT_EQ(list.size(), 4000);
    EXPECT_EQ(list.at(3999).toObject().value(u"id").toInt(), 3999);
    EXPECT_EQ(list.at(0).toObject().value(u"text").toString(), u"vírgula, \"aspas\" ] } [ { \\");
    EXPECT_EQ(object.value(u"stamp").toString(), u"a,b]");
}

TEST(JsonPiecewiseDecodeTest, WhatThePiecesCannotFollowIsReadWholeWithItsError)
{
    const struct
    {
        const char* name;
        QByteArray body;
    } cases[] = {
        // The later key wins in the whole reading; the pieces must not put the long list back.
        { "key given twice", largeAnswer(4000, "{\"conversations\": [", "], \"conversations\": []}") },
        { "key given twice, escaped", largeAnswer(4000, "{\"conversations\": [", "], \"conversation\\u0073\": 7}") },
        { "a list answer", largeAnswer(4000, "[{\"conversations\": [", "]}]") },
        { "a record broken", largeAnswer(4000, "{\"conversations\": [", ", {\"id\": }]}") },
        { "a record broken in the middle",
            largeAnswer(2000, "{\"conversations\": [", ", {\"id\": }, " + largeAnswer(2000, "", "") + "]}") },
        { "text after the object", largeAnswer(4000, "{\"conversations\": [", "]} x") },
        { "never closed", largeAnswer(4000, "{\"conversations\": [", "]") },
        { "string never closed", largeAnswer(4000, "{\"conversations\": [", "], \"a\": \"b}") },
        // The cut falls inside the long last record, so the only comma after it is the stray last one.
        { "a comma before the list closes",
            largeAnswer(10, "{\"conversations\": [", ", {\"long\": \"" + QByteArray(700 * 1024, 'x') + "\"},]}") },
        { "a comma after a few large records", boardAnswer(3, ",") },
        { "a few large records, one broken", boardAnswer(4, "", "{\"id\": }") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonParseError wholeError {};
        const QJsonDocument whole = QJsonDocument::fromJson(c.body, &wholeError);
        QJsonParseError error {};
        const QJsonDocument read = decodeJsonPiecewise(c.body, &error);
        EXPECT_EQ(error.error, wholeError.error);
        EXPECT_EQ(error.offset, wholeError.offset);
        EXPECT_EQ(read, whole);
    }
}

// What taking the records apart must give: the whole reading, its list under `key` as records and out of the
// object when every item is an object, and untouched otherwise.
JsonWithRecords recordsOfWholeReading(const QByteArray& body, const QString& key)
{
    const QJsonDocument whole = QJsonDocument::fromJson(body);
    QJsonObject object = whole.object();
    const QJsonArray list = object.value(key).toArray();
    const bool records = object.value(key).isArray()
        && std::all_of(list.cbegin(), list.cend(), [](const QJsonValue& item) { return item.isObject(); });
    if (!whole.isObject() || !records)
        return { whole, std::nullopt };
    object.remove(key);
    return { QJsonDocument(object), toJsonList(list) };
}

TEST(JsonPiecewiseDecodeTest, RecordsTakenApartAreTheWholeReadingsList)
{
    const QByteArray nonObjectInTheMiddle
        = largeAnswer(2000, "{\"conversations\": [", ", 7, " + largeAnswer(2000, "", "") + "]}");
    const struct
    {
        const char* name;
        QByteArray body;
        const char* key;
    } cases[] = {
        { "the long list", largeAnswer(4000), "conversations" },
        { "two pieces", largeAnswer(2400), "conversations" },
        { "a shorter list than the cut one",
            largeAnswer(4400, "{\"first\": [", "], \"second\": [" + largeAnswer(595, "", "") + "], \"n\": 1}"),
            "second" },
        { "a key the answer lacks", largeAnswer(4000), "messages" },
        { "a key that is no list", largeAnswer(4000), "stamp" },
        { "a list of lists", "{\"rows\": [" + QByteArray("[1, {\"a\": 2}],").repeated(40000) + "[]]}", "rows" },
        { "one item no object", nonObjectInTheMiddle, "conversations" },
        { "a few large records", boardAnswer(5), "columns" },
        { "a small answer", QByteArray("{\"conversations\": [{\"id\": 1}], \"n\": 2}"), "conversations" },
        { "key given twice", largeAnswer(4000, "{\"conversations\": [", "], \"conversations\": [{}]}"),
            "conversations" },
        { "a list answer", largeAnswer(4000, "[{\"conversations\": [", "]}]"), "conversations" },
        { "a record broken", largeAnswer(4000, "{\"conversations\": [", ", {\"id\": }]}"), "conversations" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QString::fromLatin1(c.key);
        QJsonParseError wholeError {};
        QJsonDocument::fromJson(c.body, &wholeError);
        const JsonWithRecords expected = recordsOfWholeReading(c.body, key);
        QJsonParseError error {};
        const JsonWithRecords read = decodeJsonWithRecords(c.body, key, &error);
        EXPECT_EQ(error.error, wholeError.error);
        EXPECT_EQ(read.document, expected.document);
        ASSERT_EQ(read.records.has_value(), expected.records.has_value());
        if (read.records) {
            EXPECT_EQ(*read.records, *expected.records);
        }
        EXPECT_TRUE(read.readings.empty());
        // Asked of each record on the threads that read the pieces, the readings line up with the records.
        const RecordReading idByte = [](const QJsonObject& record) { return char(record.value(u"id").toInt() % 97); };
        const JsonWithRecords withReadings = decodeJsonWithRecords(c.body, key, nullptr, idByte);
        EXPECT_EQ(withReadings.records, expected.records);
        std::vector<char> wanted;
        for (const QJsonObject& record : expected.records.value_or(JsonList()))
            wanted.push_back(idByte(record));
        EXPECT_EQ(withReadings.readings, wanted);
        // A reading of any type a run: the runs follow each other and hold every record once.
        const RecordRunReading idsOfRun = [](const JsonList& run) {
            QList<int> ids;
            for (const QJsonObject& record : run)
                ids.append(record.value(u"id").toInt());
            return std::any(ids);
        };
        const JsonWithRecords withRuns = decodeJsonReadingRuns(c.body, key, nullptr, idsOfRun);
        EXPECT_EQ(withRuns.records, expected.records);
        QList<int> joined;
        for (const std::any& run : withRuns.runReadings)
            joined += std::any_cast<const QList<int>&>(run);
        QList<int> wantedIds;
        for (const QJsonObject& record : expected.records.value_or(JsonList()))
            wantedIds.append(record.value(u"id").toInt());
        EXPECT_EQ(joined, wantedIds);
        EXPECT_EQ(withRuns.runReadings.empty(), !expected.records.has_value());
        // A run whose reading fails leaves the records whole and the answer without run readings.
        const RecordRunReading failsOnOne = [&idsOfRun](const JsonList& run) {
            if (std::any_of(run.cbegin(), run.cend(), [](const QJsonObject& r) { return r.value(u"id").toInt() == 1; }))
                throw std::runtime_error("unreadable");
            return idsOfRun(run);
        };
        const JsonWithRecords failed = decodeJsonReadingRuns(c.body, key, nullptr, failsOnOne);
        EXPECT_EQ(failed.records, expected.records);
        if (wantedIds.contains(1)) {
            EXPECT_TRUE(failed.runReadings.empty());
        }
    }
    const JsonWithRecords read = decodeJsonWithRecords(largeAnswer(4000), QStringLiteral("conversations"));
    ASSERT_TRUE(read.records);
    ASSERT_EQ(read.records->size(), 4000);
    EXPECT_EQ(read.records->at(3999).value(u"id").toInt(), 3999);
    EXPECT_EQ(read.document.object().value(u"stamp").toString(), u"a,b]");
}

// Cores spared for a thread with work of its own are left out of the reading, down to two readers: with one
// spared it is read on one thread fewer than the machine has, with all of them spared on two.
TEST(JsonPiecewiseDecodeTest, ReadsOnlyOnTheCoresNotSpared)
{
    const int cores = QThread::idealThreadCount();
    if (cores < 3)
        GTEST_SKIP() << "a machine of " << cores << " cores reads a long answer on them all or whole";
    const QByteArray body = largeAnswer(20000);
    const QString key = QStringLiteral("conversations");
    const auto readingThreads = [&](int spared) {
        QMutex lock;
        QSet<QThread*> threads;
        const RecordRunReading reading = [&](const JsonList& run) {
            const QMutexLocker locked(&lock);
            threads.insert(QThread::currentThread());
            return std::any(run.size());
        };
        const JsonWithRecords read = decodeJsonReadingRuns(body, key, nullptr, reading, spared);
        EXPECT_EQ(read.records.value_or(JsonList()).size(), 20000);
        return std::pair(threads.size(), read.runReadings.size());
    };
    const auto [allSpared, allSparedRuns] = readingThreads(cores);
    EXPECT_LE(allSpared, 2);
    EXPECT_GT(allSparedRuns, std::size_t(1)) << "still read in pieces";
    EXPECT_LE(readingThreads(1).first, cores - 1);
    EXPECT_GT(readingThreads(0).second, std::size_t(1));
}

} // namespace
