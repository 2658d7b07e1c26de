/*
 * Tables of small JSON values run through the readers that turn them into ids, texts, numbers,
 * flags and counts, to pin down which forms are accepted and what comes back otherwise. Rows given
 * as JSON text go through parsed(), so their numbers are held just as a parsed answer holds them;
 * rows built in C++ cover what JSON text cannot say, such as undefined, NaN and infinity. Several
 * tests read a value twice, once bare and once as a field of a record with a default, so that the
 * two ways must agree. The tests share no state and need no order.
 */
#include "core/json/json_read.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace oravela;

namespace {

// A value as the service's JSON text gives it (Qt keeps whole numbers of the text as 64-bit integers).
QJsonValue parsed(const char* text) { return QJsonDocument::fromJson(QByteArray("[") + text + ']').array().first(); }

} // namespace

TEST(JsonIds, AsStringAndAsInt)
{
    // An empty optional means the reading refuses the value. That differs from an empty text,
    // which is still an id: the row for "" expects a text that holds nothing.
    struct Case
    {
        QJsonValue value;
        std::optional<QString> text;
        std::optional<qint64> number;
    };
    // The large rows stand at the edges of exactness. 9007199254740991 is 2^53 - 1 and exact even
    // as a double. 9007199254740993 is 2^53 + 1, which no double can hold, so a reading that went
    // through double would give ...992 and name another record. 9223372036854775808 is 2^63, one
    // more than a qint64 holds, and must give no id at all, though the same digits in a text
    // remain a valid text id.
    const Case cases[] = {
        { QJsonValue(QJsonValue::Undefined), std::nullopt, std::nullopt },
        { QJsonValue(QJsonValue::Null), std::nullopt, std::nullopt },
        { QJsonValue(42), QStringLiteral("42"), 42 },
        { QJsonValue(-7), QStringLiteral("-7"), -7 },
        { QJsonValue(QStringLiteral("42")), QStringLiteral("42"), 42 },
        { QJsonValue(QStringLiteral("42a")), QStringLiteral("42a"), std::nullopt },
        { QJsonValue(QStringLiteral("")), QStringLiteral(""), std::nullopt },
        { QJsonValue(4.5), std::nullopt, std::nullopt },
        { QJsonValue(true), std::nullopt, std::nullopt },
        { QJsonValue(QJsonArray { 1 }), std::nullopt, std::nullopt },
        { QJsonValue(QJsonObject { { QStringLiteral("id"), 1 } }), std::nullopt, std::nullopt },
        { QJsonValue(9007199254740991.0), QStringLiteral("9007199254740991"), 9007199254740991LL },
        { parsed("9007199254740993"), QStringLiteral("9007199254740993"), 9007199254740993LL },
        { parsed("9223372036854775807"), QStringLiteral("9223372036854775807"), 9223372036854775807LL },
        { parsed("-9223372036854775807"), QStringLiteral("-9223372036854775807"), INT64_MIN + 1 },
        // The parser reads any whole number below -2^63 as -2^63 itself: no id rather than another one, and so
        // for the same digits in a text.
        { parsed("-9223372036854775808"), std::nullopt, std::nullopt },
        { QJsonValue(QStringLiteral("-9223372036854775808")), QStringLiteral("-9223372036854775808"), std::nullopt },
        { QJsonValue(QStringLiteral("-9223372036854775807")), QStringLiteral("-9223372036854775807"), INT64_MIN + 1 },
        { parsed("-1"), QStringLiteral("-1"), -1 },
        { parsed("0"), QStringLiteral("0"), 0 },
        { parsed("0.1"), std::nullopt, std::nullopt },
        { parsed("9223372036854775808"), std::nullopt, std::nullopt },
        { parsed("-1e300"), std::nullopt, std::nullopt },
        { parsed("-9223372036854775809"), std::nullopt, std::nullopt },
        { QJsonValue(-0x1p63), std::nullopt, std::nullopt },
        { QJsonValue(std::nan("")), std::nullopt, std::nullopt },
        { QJsonValue(std::numeric_limits<double>::infinity()), std::nullopt, std::nullopt },
        { QJsonValue(42.0), QStringLiteral("42"), 42 },
        // Texts are ids as they are written: no blanks or sign around the digits.
        { QJsonValue(QStringLiteral(" 42")), QStringLiteral(" 42"), std::nullopt },
        { QJsonValue(QStringLiteral("42 ")), QStringLiteral("42 "), std::nullopt },
        { QJsonValue(QStringLiteral("+42")), QStringLiteral("+42"), std::nullopt },
        { QJsonValue(QStringLiteral("-42")), QStringLiteral("-42"), -42 },
        { QJsonValue(QStringLiteral("-")), QStringLiteral("-"), std::nullopt },
        { QJsonValue(QStringLiteral("4 2")), QStringLiteral("4 2"), std::nullopt },
        { QJsonValue(QStringLiteral("42.0")), QStringLiteral("42.0"), std::nullopt },
        { QJsonValue(QStringLiteral("9223372036854775808")), QStringLiteral("9223372036854775808"), std::nullopt },
        { QJsonValue(QStringLiteral("\u0664\u0662")), QStringLiteral("\u0664\u0662"), std::nullopt },
    };
    for (const Case& c : cases) {
        // A QJsonDocument takes an array or an object at its top, hence the wrapping. Undefined,
        // NaN and infinity have no JSON form and print as [null], so a failure there is told apart
        // by its expected values.
        SCOPED_TRACE(QJsonDocument(QJsonArray { c.value }).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(jsonIdAsString(c.value), c.text);
        EXPECT_EQ(jsonIdAsInt(c.value), c.number);
    }
}

TEST(JsonRead, OptionalTextIsATextOrNothing)
{
    // Rows carry a name because undefined and null would look alike if printed as JSON.
    struct Case
    {
        const char* name;
        QJsonValue value;
        std::optional<QString> text;
    };
    const Case cases[] = {
        { "text", QJsonValue(QStringLiteral("Ana")), QStringLiteral("Ana") },
        { "empty text is a text", QJsonValue(QStringLiteral("")), QStringLiteral("") },
        { "absent", QJsonValue(QJsonValue::Undefined), std::nullopt },
        { "null", QJsonValue(QJsonValue::Null), std::nullopt },
        { "number", QJsonValue(42), std::nullopt },
        { "boolean", QJsonValue(true), std::nullopt },
        { "object", QJsonValue(QJsonObject { { QStringLiteral("a"), 1 } }), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(optionalText(c.value), c.text);
        // A field that is absent is what QJsonObject::value() reports as undefined, so that row
        // reads from an object without the key. The other rows store the value under "k", and the
        // record reading must match the bare one.
        const QJsonObject record
            = c.value.isUndefined() ? QJsonObject() : QJsonObject { { QStringLiteral("k"), c.value } };
        EXPECT_EQ(readOptionalText(record, u"k"), c.text);
    }
}

TEST(JsonRead, DefaultsForMissingAndWrongTypes)
{
    // The fields hold convertible and unusable forms side by side: digits in a text for "age", the
    // number 1 for "active", a word for "flag", and lists in which one item has another type than
    // its neighbour.
    const QJsonObject record { { QStringLiteral("name"), QStringLiteral("Ana") },
        { QStringLiteral("age"), QStringLiteral("31") }, { QStringLiteral("price"), 12.5 },
        { QStringLiteral("active"), 1 }, { QStringLiteral("flag"), QStringLiteral("false") },
        { QStringLiteral("tags"), QJsonArray { QStringLiteral("a"), 2 } },
        { QStringLiteral("items"), QJsonArray { QJsonObject { { QStringLiteral("id"), 1 } }, 3 } },
        { QStringLiteral("nothing"), QJsonValue::Null } };
    EXPECT_EQ(readText(record, u"name"), QStringLiteral("Ana"));
    EXPECT_EQ(readText(record, u"missing", QStringLiteral("—")), QStringLiteral("—"));
    // A null field counts as missing and gives the default, here the empty text.
    EXPECT_EQ(readText(record, u"nothing"), QString());
    EXPECT_EQ(readInt(record, u"age"), 31);
    // "Ana" has no digits to read, so the default -1 comes back rather than the 0 a failed
    // conversion would leave.
    EXPECT_EQ(readInt(record, u"name", -1), -1);
    EXPECT_DOUBLE_EQ(readDouble(record, u"price"), 12.5);
    EXPECT_TRUE(readBool(record, u"active"));
    // The default is true on purpose: false can then come only from reading the word "false", not
    // from falling back.
    EXPECT_FALSE(readBool(record, u"flag", true));
    EXPECT_TRUE(readBool(record, u"missing", true));
    // The number 2 is turned into the text "2" and keeps its place in the list.
    EXPECT_EQ(readTexts(record, u"tags"), (QStringList { QStringLiteral("a"), QStringLiteral("2") }));
    // Of the two items, the object stays and the bare 3 is dropped, so the size of the result may
    // be smaller than that of the JSON list.
    EXPECT_EQ(readList(record, u"items").size(), 1);
    EXPECT_TRUE(readMap(record, u"name").isEmpty());
}

// Flags are true, false, 0, 1 or those words; anything else is no flag and gives the caller's default.
TEST(JsonRead, FlagsAreReadOnlyFromTheirFewForms)
{
    // Words are matched without regard to case ("FALSE" is false) but not trimmed (" true" is no
    // flag). Numbers go by their value, so 1.0 counts as 1 and -0 as 0, while 2 is not taken as
    // true.
    const struct
    {
        const char* json;
        std::optional<bool> flag;
    } cases[] = {
        { "true", true },
        { "false", false },
        { "1", true },
        { "0", false },
        { "1.0", true },
        { "-0", false },
        { "\"true\"", true },
        { "\"FALSE\"", false },
        { "\"1\"", true },
        { "\"0\"", false },
        { "2", std::nullopt },
        { "-1", std::nullopt },
        { "0.5", std::nullopt },
        { "9223372036854775808", std::nullopt },
        { "1e300", std::nullopt },
        { "\" true\"", std::nullopt },
        { "\"1 \"", std::nullopt },
        { "\"sim\"", std::nullopt },
        { "\"\"", std::nullopt },
        { "null", std::nullopt },
        { "[]", std::nullopt },
        { "{}", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const QJsonValue value = parsed(c.json);
        EXPECT_EQ(jsonFlag(value), c.flag);
        const QJsonObject record { { QStringLiteral("f"), value } };
        // Both defaults are tried because one alone cannot tell a flag that was read from a
        // fallback. "0" gives false both times; "2" gives false here and true in the next check.
        EXPECT_EQ(readBool(record, u"f", false), c.flag.value_or(false));
        EXPECT_EQ(readBool(record, u"f", true), c.flag.value_or(true));
    }
    // This double lies one past the largest qint64, where an unchecked conversion to a whole
    // number is undefined in C++.
    EXPECT_EQ(jsonFlag(QJsonValue(0x1p63)), std::nullopt) << "2^63 is no flag";
    EXPECT_EQ(jsonFlag(QJsonValue(QJsonValue::Undefined)), std::nullopt);
}

TEST(JsonRead, LargeNumbersStayExactOrGiveTheDefault)
{
    // One value has three readings with different limits: its whole part, which takes no default,
    // a count with default 5 and a text with default "fb".
    struct Case
    {
        const char* json;
        std::optional<qint64> whole;
        qint64 readAsInt;
        QString readAsText;
    };
    // Cutting goes towards zero, so -12.9 gives -12 and not -13. The row -9223372036854777856 is
    // the next double below -2^63, 2048 further down; it stays a number of its own and is out of
    // range for all three readings. A text such as "77" can be a count and a text but has no whole
    // part, since that reading takes numbers alone.
    const Case cases[] = {
        { "9007199254740993", 9007199254740993LL, 9007199254740993LL, QStringLiteral("9007199254740993") },
        { "9223372036854775807", INT64_MAX, INT64_MAX, QStringLiteral("9223372036854775807") },
        // Also what the parser makes of any whole number below it: an amount, but no count, id or text.
        { "-9223372036854775808", INT64_MIN, 5, QStringLiteral("fb") },
        { "-9223372036854775809", INT64_MIN, 5, QStringLiteral("fb") },
        { "\"-9223372036854775808\"", std::nullopt, 5, QStringLiteral("-9223372036854775808") },
        { "-1", -1, -1, QStringLiteral("-1") },
        // An amount is cut; a count with a fraction is none.
        { "12.9", 12, 5, QStringLiteral("12.9") },
        { "-12.9", -12, 5, QStringLiteral("-12.9") },
        { "1.5", 1, 5, QStringLiteral("1.5") },
        { "\" 42\"", std::nullopt, 5, QStringLiteral(" 42") },
        { "9223372036854775808", std::nullopt, 5, QStringLiteral("fb") },
        { "-9223372036854777856", std::nullopt, 5, QStringLiteral("fb") },
        { "1e300", std::nullopt, 5, QStringLiteral("fb") },
        { "\"77\"", std::nullopt, 77, QStringLiteral("77") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const QJsonValue value = parsed(c.json);
        // The value stands both as a field and as the single item of a list, so readTexts can be
        // held against readText.
        const QJsonObject record { { QStringLiteral("n"), value }, { QStringLiteral("list"), QJsonArray { value } } };
        EXPECT_EQ(jsonWholePart(value), c.whole);
        EXPECT_EQ(readInt(record, u"n", 5), c.readAsInt);
        EXPECT_EQ(readText(record, u"n", QStringLiteral("fb")), c.readAsText);
        // A list has no default to offer, so an item without a text form is left out: 1e300 reads
        // as "fb" alone but gives an empty list, while 12.9 gives a list holding "12.9". No row
        // has "fb" as its own text, which keeps this test clear.
        const QStringList texts = c.readAsText == u"fb" ? QStringList {} : QStringList { c.readAsText };
        EXPECT_EQ(readTexts(record, u"list"), texts);
    }
}

// A count is digits and nothing else: a padded or signed text is a count the program could not read.
TEST(JsonRead, CountsAreReadOnlyFromBareDigits)
{
    // Leading zeros are digits too, so "007" is 7. Twenty nines overflow a qint64 and give nothing
    // rather than a capped number. Digits outside ASCII are refused. The number -1 is refused here
    // although readInt accepts it.
    const struct
    {
        const char* json;
        std::optional<qint64> count;
    } cases[] = {
        { "42", 42 },
        { "0", 0 },
        { "\"42\"", 42 },
        { "\"007\"", 7 },
        { "\" 42\"", std::nullopt },
        { "\"42 \"", std::nullopt },
        { "\"42\\n\"", std::nullopt },
        { "\"\\t42\"", std::nullopt },
        { "\"+42\"", std::nullopt },
        { "\"-1\"", std::nullopt },
        { "\"\"", std::nullopt },
        { "\"\u0664\u0662\"", std::nullopt },
        { "\"99999999999999999999\"", std::nullopt },
        { "-1", std::nullopt },
        { "1.5", std::nullopt },
        { "true", std::nullopt },
        { "null", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The missing count comes back as an empty optional, so the caller can tell it from a real
        // 0.
        EXPECT_EQ(readCount(QJsonObject { { QStringLiteral("n"), parsed(c.json) } }, u"n"), c.count);
    }
}
