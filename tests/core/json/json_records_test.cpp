// Records read in sight must read exactly as QJsonDocument::fromJson reads them, one by one or whole, and an
// answer they cannot stand for must be left to the usual reading.

#include "core/json/json_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Records holding what a reader could get wrong: escapes, texts beyond ASCII, numbers of every kind (one past
// the signed 64-bit range too), nested lists and objects, nulls and a key given twice.
QByteArray trickyAnswer()
{
    // The text is put together by hand, not written by QJsonDocument, because the latter would
    // drop the second "dup" and choose its own escapes and number forms.
    QByteArray records;
    for (int i = 0; i < 300; ++i) {
        // JSON allows no comma before the first item or after the last.
        if (i > 0)
            records += ",";
        records += "{\"id\": " + QByteArray::number(i)
            + ", \"name\": \"Jo\\u00e3o \\\"Z\\\" \\n\\\\ Ç€𝄞 \\ud83d\\ude00 \\u0000 " + QByteArray::number(i)
            + "\", \"big\": 18446744073709551615, \"neg\": -9223372036854775808"
            + ", \"past53\": 9007199254740993, \"zero\": -0, \"sci\": 1E2, \"tenth\": 0.1"
            + ", \"money\": 12.5, \"exp\": -1.5e3, \"tiny\": 5e-324, \"ok\": true, \"no\": false"
            // Every seventh record lacks some keys.
            + (i % 7 ? ", \"none\": null, \"tags\": [[1, 2], {\"a\": [3, \"]\"]}]" : "")
            + ", \"empty\": {}, \"list\": [], \"dup\": 1, \"dup\": \"two\"}";
    }
    // Members stand before and after the list, and some of the hard values are repeated outside
    // it, so the rest of the answer is tested as strictly as the records.
    return "{\"total\": 300, \"movements\": [" + records
        + "], \"item_options\": [{\"id\": \"sb1\", \"name\": \"Luva\"}], \"page\": {\"n\": 1.0}, \"note\": null"
          ", \"past53\": 9007199254740993, \"zero\": -0, \"big\": 18446744073709551615, \"text\": "
          "\"\\u00e9\\n\\u0000\"}";
}

// The yardstick for these tests: the list as QJsonDocument reads it. A missing key gives an empty
// list and an item that is no object an empty object, so it suits bodies whose list is known to be
// sound.
JsonList recordsOf(const QByteArray& body, const QString& key)
{
    JsonList list;
    for (const QJsonValue& value : QJsonDocument::fromJson(body).object().value(key).toArray())
        list.append(value.toObject());
    return list;
}

TEST(JsonRecordsTest, ReadsRecordsAndTheRestAsQJsonDocumentDoes)
{
    const QByteArray body = trickyAnswer();
    const std::optional<JsonRecords::Answer> answer = JsonRecords::fromAnswer(body, QStringLiteral("movements"));
    ASSERT_TRUE(answer);
    // The expected rest is the whole document without the list, which shows that the records are
    // taken out of the object and not held twice.
    QJsonObject rest = QJsonDocument::fromJson(body).object();
    rest.remove(QStringLiteral("movements"));
    EXPECT_EQ(answer->object, rest);

    const JsonList expected = recordsOf(body, QStringLiteral("movements"));
    const JsonRecords& records = answer->records;
    ASSERT_EQ(records.size(), expected.size());
    // This has to come before list(), which makes the records whole.
    EXPECT_FALSE(records.isWhole());
    // Record 0 is one of those without "none" and "tags", as 0 % 7 is 0; 17 and 299 leave 3 and 5
    // and have them. The first and last also check the edges of the list.
    for (const qsizetype i : { qsizetype(0), qsizetype(17), expected.size() - 1 })
        EXPECT_EQ(records.at(i), expected.at(i)) << i;
    // Read in place, member by member, they give the values QJsonDocument gives.
    int wrong = 0;
    // Mismatches are counted rather than reported one by one, so a fault common to 300 records
    // fails as a single check.
    records.readEach([&](qsizetype i, const JsonView& record) {
        record.forEachMember([&](std::string_view key, const JsonView& value) {
            // A string_view need not end in a NUL, so its length is passed along.
            const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
            // "dup" is left out because the text holds it twice, as 1 and as "two", while a
            // QJsonObject keeps one value for a key; a walk over the members may meet the value
            // that was replaced.
            if (key != "dup" && value.toJsonValue() != expected.at(i).value(name))
                ++wrong;
        });
        // In records 0, 7, 14 and so on the key is absent and QJsonObject gives undefined, which
        // is not equal to null. A missing member must therefore stay distinct from one that is
        // null.
        wrong += record["none"].toJsonValue() == expected.at(i).value(u"none") ? 0 : 1;
    });
    EXPECT_EQ(wrong, 0);
    // A record read before the whole list is made reads the same after it.
    EXPECT_EQ(records.list(), expected);
    EXPECT_TRUE(records.isWhole());
    EXPECT_EQ(records.at(17), expected.at(17));
}

TEST(JsonRecordsTest, WholeListMadeAsideIsTakenOnceReady)
{
    const QByteArray body = trickyAnswer();
    const JsonRecords records = JsonRecords::fromAnswer(body, QStringLiteral("movements"))->records;
    // The copy is taken before the list is made and must still see it, so copies have to share the
    // state in which the whole list is kept.
    const JsonRecords copy = records;
    // A single record can be read before the whole list exists.
    EXPECT_EQ(copy.at(3), recordsOf(body, QStringLiteral("movements")).at(3));
    records.makeWholeAside();
    // Waits for the work in Qt's global pool. No event loop turns between here and the next check,
    // so the finished list must be visible without a queued signal or event.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(copy.isWhole());
    EXPECT_EQ(copy.list(), recordsOf(body, QStringLiteral("movements")));
}

TEST(JsonRecordsTest, LeavesAnswersItCannotStandForToTheUsualReading)
{
    // In these cases fromAnswer must refuse the answer as a whole: one item that is no object
    // spoils the list even if the others are fine. The number is ten times 2^64 - 1, whereas 2^64
    // - 1 itself is accepted in trickyAnswer(). The byte \xff cannot occur in UTF-8.
    const struct
    {
        const char* name;
        QByteArray body;
    } cases[] = {
        { "a list", "[{\"id\": 1}]" },
        { "no such key", "{\"items\": [{\"id\": 1}]}" },
        { "not a list", "{\"movements\": {\"id\": 1}}" },
        { "an item that is no object", "{\"movements\": [{\"id\": 1}, 2]}" },
        { "the key twice", "{\"movements\": [{\"id\": 1}], \"movements\": [{\"id\": 2}]}" },
        { "broken text", "{\"movements\": [{\"id\": 1}" },
        { "a number past every 64-bit range", "{\"movements\": [{\"id\": 184467440737095516150}]}" },
        { "text that is no UTF-8", "{\"movements\": [{\"name\": \"\xff\"}]}" },
        { "empty", "" },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(JsonRecords::fromAnswer(c.body, QStringLiteral("movements"))) << c.name;
}

TEST(JsonRecordsTest, ReadsEachRecordInPlace)
{
    // The first lead has a no-break space as its phone and "n" twice; the second has no "user" and
    // another type for "n".
    const QByteArray body = "{\"leads\": [{\"email\": \"  \", \"phone\": \"\\u00a0\", \"n\": 7, \"n\": 8,"
                            " \"user\": {\"name\": \"Ana\"}, \"tags\": [1, 2]},"
                            " {\"email\": \" a \", \"phone\": \"ção\", \"n\": \"x\", \"tags\": []}]}";
    const JsonRecords records = JsonRecords::fromAnswer(body, QStringLiteral("leads"))->records;
    // Holds values instead of views, because the checks run after the callbacks have returned.
    struct Read
    {
        bool emailBlank;
        bool phoneBlank;
        QJsonValue n;
        QString user;
        qsizetype tags;
        bool missing;
    };
    const auto read = [](const JsonView& lead) {
        // The values come back in the order of the keys asked for, which the names on the left
        // rely on.
        const auto [email, phone, n] = lead.values<3>({ "email", "phone", "n" });
        // Lookups may be chained without checks: a member of something missing, or of a text such
        // as "Ana", is missing in turn, and its toString() is empty. The second lead depends on
        // this for its user.
        return Read { email.isBlankText(), phone.isBlankText(), n.toJsonValue(), lead["user"]["name"].toString(),
            lead["tags"].size(), lead["nothing"].isMissing() && lead["user"]["name"]["x"].isMissing() };
    };
    const std::vector<Read> readings = records.readEachAs<Read>(read);
    // Stops the test before the indexing below if a record is lacking.
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_TRUE(readings[0].emailBlank);
    EXPECT_TRUE(readings[0].phoneBlank);
    const QJsonArray qtLeads = QJsonDocument::fromJson(body).object().value(u"leads").toArray();
    EXPECT_EQ(readings[0].n, qtLeads.at(0).toObject().value(u"n"));
    // The check above ties the result to Qt's; this one fixes it as the later of the two, 8 and
    // not 7.
    EXPECT_EQ(readings[0].n, QJsonValue(8));
    EXPECT_EQ(readings[0].user, u"Ana");
    EXPECT_EQ(readings[0].tags, 2);
    EXPECT_TRUE(readings[0].missing);
    EXPECT_FALSE(readings[1].emailBlank);
    EXPECT_FALSE(readings[1].phoneBlank);
    EXPECT_EQ(readings[1].n, QJsonValue(QStringLiteral("x")));
    EXPECT_EQ(readings[1].tags, 0);

    // Records that came made, or whose answer was let go of once whole, read the same.
    const JsonList made = records.list();
    // list() has just made the first of these whole, and the second was built from a list and had
    // no JSON text to begin with. The same reader must work on both.
    for (const JsonRecords& again : { records, JsonRecords(made) }) {
        const std::vector<Read> second = again.readEachAs<Read>(read);
        ASSERT_EQ(second.size(), 2u);
        EXPECT_EQ(second[0].n, QJsonValue(8));
        EXPECT_EQ(second[1].user, QString());
    }
}

} // namespace
