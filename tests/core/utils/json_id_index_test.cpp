// The id index of long lists: ids meet exactly when jsonIdAsString spells them alike, with numbers and
// digit texts mixed, and each id is spelled back as jsonIdAsString would.

#include "core/json/json_read.h"
#include "core/utils/json_id_index.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace oravela;

namespace {

QList<QJsonValue> jsonIdIndexValues()
{
    // Spellings that are easy to confuse sit side by side: the number 42 beside "42", " 42 ",
    // "042" and "+42", and zero beside "-0". 0x1p63 is one past the largest qint64, so it cannot
    // be held as an integer id.
    return { QJsonValue(42), QJsonValue(42.0), QJsonValue("42"), QJsonValue(" 42 "), QJsonValue("042"),
        QJsonValue("+42"), QJsonValue(-7), QJsonValue("-7"), QJsonValue(1.5), QJsonValue("1.5"), QJsonValue("abc"),
        QJsonValue(""), QJsonValue("  "), QJsonValue(QJsonValue::Null), QJsonValue(QJsonValue::Undefined),
        QJsonValue(true), QJsonValue("true"), QJsonValue(std::numeric_limits<qint64>::max()),
        QJsonValue(QString::number(std::numeric_limits<qint64>::max())), QJsonValue(std::numeric_limits<qint64>::min()),
        QJsonValue(0x1p63), QJsonValue(-0.0), QJsonValue("0"), QJsonValue("-0"), QJsonValue(std::nan("")),
        QJsonValue(QJsonObject { { "id", 1 } }) };
}

// The expected spelling of an id, taken from jsonIdAsString itself. A value that is no id gives an
// empty text, the same as an id that is blank once trimmed.
QString jsonIdIndexReference(const QJsonValue& value, bool trimmed)
{
    const QString text = jsonIdAsString(value).value_or(QString());
    return trimmed ? text.trimmed() : text;
}

} // namespace

TEST(JsonIdIndex, IdsMeetAsTheirTextsDo)
{
    const QList<QJsonValue> values = jsonIdIndexValues();
    for (const bool trimmed : { false, true }) {
        JsonIdIndex index(trimmed);
        QList<std::optional<qsizetype>> found;
        for (const QJsonValue& value : values) {
            // add gives nothing for a value without an id, so found keeps one entry per value and
            // stays aligned with values.
            const auto added = index.add(value);
            found.append(added ? std::optional(added->index) : std::nullopt);
        }
        for (qsizetype a = 0; a < values.size(); ++a) {
            const QString text = jsonIdIndexReference(values.at(a), trimmed);
            SCOPED_TRACE(QStringLiteral("%1 trimmed=%2").arg(text).arg(trimmed).toStdString());
            ASSERT_EQ(found.at(a).has_value(), !text.isEmpty());
            if (!found.at(a))
                continue;
            EXPECT_EQ(index.text(*found.at(a)), text);
            for (qsizetype b = 0; b < values.size(); ++b) {
                if (found.at(b)) {
                    // Every pair is compared in both directions: equal texts must share an index,
                    // and different texts must not.
                    EXPECT_EQ(*found.at(a) == *found.at(b), text == jsonIdIndexReference(values.at(b), trimmed));
                }
            }
        }
    }
}

TEST(JsonIdIndex, OnlyTheFirstSightIsNew)
{
    JsonIdIndex index;
    EXPECT_TRUE(index.add(QJsonValue(5))->added);
    // The number 5 and the text "5" are one id, so the second add is not new and the size ends at
    // 2, not 4.
    EXPECT_FALSE(index.add(QJsonValue("5"))->added);
    EXPECT_TRUE(index.add(QJsonValue("b"))->added);
    EXPECT_FALSE(index.add(QJsonValue("b"))->added);
    EXPECT_EQ(index.size(), 2);
}

TEST(JsonIdIndex, TheTextIsTheReadersText)
{
    for (const QJsonValue& value : jsonIdIndexValues()) {
        JsonIdIndex index;
        // A fresh index per value makes 0 the index of its only id.
        const QString text = index.add(value) ? index.text(0) : QString();
        EXPECT_EQ(text, jsonIdAsString(value).value_or(QString())) << text.toStdString();
    }
}
