#include "core/json/json_read.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;

TEST(JsonIds, AsStringAndAsInt)
{
    struct Case
    {
        QJsonValue value;
        std::optional<QString> text;
        std::optional<qint64> number;
    };
    const Case cases[] = {
        {QJsonValue(QJsonValue::Undefined), std::nullopt, std::nullopt},
        {QJsonValue(QJsonValue::Null), std::nullopt, std::nullopt},
        {QJsonValue(42), QStringLiteral("42"), 42},
        {QJsonValue(-7), QStringLiteral("-7"), -7},
        {QJsonValue(QStringLiteral("42")), QStringLiteral("42"), 42},
        {QJsonValue(QStringLiteral("42a")), QStringLiteral("42a"), std::nullopt},
        {QJsonValue(QStringLiteral("")), QStringLiteral(""), std::nullopt},
        {QJsonValue(4.5), QStringLiteral("4.5"), std::nullopt},
        {QJsonValue(true), QStringLiteral("true"), std::nullopt},
        {QJsonValue(9007199254740991.0), QStringLiteral("9007199254740991"), 9007199254740991LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(jsonIdAsString(c.value), c.text);
        EXPECT_EQ(jsonIdAsInt(c.value), c.number);
    }
}

TEST(JsonRead, DefaultsForMissingAndWrongTypes)
{
    const QJsonObject record{{QStringLiteral("name"), QStringLiteral("Ana")},
                             {QStringLiteral("age"), QStringLiteral("31")},
                             {QStringLiteral("price"), 12.5},
                             {QStringLiteral("active"), 1},
                             {QStringLiteral("flag"), QStringLiteral("false")},
                             {QStringLiteral("tags"), QJsonArray{QStringLiteral("a"), 2}},
                             {QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("id"), 1}}, 3}},
                             {QStringLiteral("nothing"), QJsonValue::Null}};
    EXPECT_EQ(readText(record, u"name"), QStringLiteral("Ana"));
    EXPECT_EQ(readText(record, u"missing", QStringLiteral("—")), QStringLiteral("—"));
    EXPECT_EQ(readText(record, u"nothing"), QString());
    EXPECT_EQ(readInt(record, u"age"), 31);
    EXPECT_EQ(readInt(record, u"name", -1), -1);
    EXPECT_DOUBLE_EQ(readDouble(record, u"price"), 12.5);
    EXPECT_TRUE(readBool(record, u"active"));
    EXPECT_FALSE(readBool(record, u"flag", true));
    EXPECT_TRUE(readBool(record, u"missing", true));
    EXPECT_EQ(readTexts(record, u"tags"), (QStringList{QStringLiteral("a"), QStringLiteral("2")}));
    EXPECT_EQ(readList(record, u"items").size(), 1);
    EXPECT_TRUE(readMap(record, u"name").isEmpty());
}
