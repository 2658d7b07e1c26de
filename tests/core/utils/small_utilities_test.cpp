/*
 * Checks small text, date and sorting helpers by feeding them literal inputs and comparing the
 * results with expected values. Mostly a table of cases drives one loop, and a scoped trace names
 * the row in any failure message, so a new case is usually just a new row. The helpers are called
 * directly with no shared fixture, and the age tests pass in their own "today", so the order of
 * the tests does not matter. The sorting tests go further and check properties over combinations
 * of cells.
 */
#include "core/utils/age_text.h"
#include "core/utils/email_typo.h"
#include "core/utils/gender_text.h"
#include "core/utils/phone_call_uri.h"
#include "core/utils/secure_password.h"
#include "core/utils/table_sort.h"

#include <gtest/gtest.h>

using namespace oravela;

// Every spelling the register has held reads as one key and one label; anything else is shown as unknown,
// never as the raw value.
TEST(GenderTextTest, KnownSpellingsHaveOneLabelAndTheRestIsADash)
{
    const struct
    {
        const char* text;
        // Blank and unknown spellings both have no key, yet their labels differ: blank gives an
        // empty label, unknown gives the dash. An engaged optional holding an empty string would
        // not equal `nullopt`.
        std::optional<QString> key;
        const char* label;
    } cases[] = {
        { "female", "female", "Feminino" },
        { " F ", "female", "Feminino" },
        { "Masculino", "male", "Masculino" },
        { "o", "other", "Outro" },
        { "nao_binario", std::nullopt, "—" },
        { "<b>x</b>", std::nullopt, "—" },
        { "  ", std::nullopt, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(genderKey(QString::fromUtf8(c.text)), c.key);
        EXPECT_EQ(genderLabel(QString::fromUtf8(c.text)), QString::fromUtf8(c.label));
    }
}

TEST(EmailTypoTest, SuggestsOnlyOneEditAwayFromAKnownDomain)
{
    struct Case
    {
        const char* text;
        std::optional<QString> suggestion;
    };
    // "ymail.com" is one letter from "gmail.com" and still gets no suggestion. Two swapped
    // neighbours ("gmial") are corrected, while two replaced letters ("gxaix") are not. A missing
    // ".com" or an added ".br" is corrected too, though more than one character differs. The part
    // before the @ keeps its capitals; the suggested domain is lower case. With either side of the
    // @ empty there is no suggestion.
    const Case cases[] = {
        { "maria@gmail.com", std::nullopt },
        { "maria@ymail.com", std::nullopt },
        { "maria@gmial.com", "maria@gmail.com" },
        { "Maria.Souza@GMAL.COM", "Maria.Souza@gmail.com" },
        { "ana@hotmial.com", "ana@hotmail.com" },
        { "ana@gmail", "ana@gmail.com" },
        { "ana@gmail.com.br", "ana@gmail.com" },
        { "ana@gxaix.com", std::nullopt },
        { "@", std::nullopt },
        { "ana@", std::nullopt },
        { "@gmail.com", std::nullopt },
        { "sem-arroba", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(suggestEmailFix(QString::fromUtf8(c.text)), c.suggestion);
    }
}

TEST(AgeTextTest, WritesAgesInPortuguese)
{
    // A fixed day keeps the expected ages true whenever the test runs. Born 1990-05-12, the person
    // has not had the 2027 birthday by 15 March, so 2027 - 1990 - 1 = 36.
    const QDate today(2027, 3, 15);
    struct Case
    {
        const char* birth;
        const char* age;
        // Below one year the token equals the full text; from one year on it is the bare number of
        // years, so "1 ano e 11 meses" becomes "1". A future, unreadable or empty birth date gives
        // empty text for both.
        const char* token;
    };
    const Case cases[] = {
        { "2027-03-15", "recém-nascido", "recém-nascido" },
        { "2027-03-03", "12 dias", "12 dias" },
        { "2027-02-14", "1 mês e 1 dia", "1 mês e 1 dia" },
        { "2026-10-15", "5 meses", "5 meses" },
        { "2025-04-15", "1 ano e 11 meses", "1" },
        { "2026-03-15", "1 ano", "1" },
        { "1990-05-12T10:00:00Z", "36 anos", "36" },
        { "2027-04-20", "", "" },
        { "not a date", "", "" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birth);
        EXPECT_EQ(formatAge(QString::fromUtf8(c.birth), today), QString::fromUtf8(c.age));
        EXPECT_EQ(formatAgeToken(QString::fromUtf8(c.birth), today), QString::fromUtf8(c.token));
    }
}

TEST(PhoneCallUriTest, KeepsDigitsAndALeadingPlus)
{
    EXPECT_EQ(phoneCallUri("+55 (11) 98765-4321")->toString(), "tel:+5511987654321");
    EXPECT_EQ(phoneCallUri(" 3210-4567 ")->toString(), "tel:32104567");
    // Seven digits give no URI, while the eight of the line above do.
    EXPECT_EQ(phoneCallUri("321-4567"), std::nullopt);
    EXPECT_EQ(phoneCallUri(""), std::nullopt);
}

TEST(SecurePasswordTest, TwelveCharactersWithoutLookAlikes)
{
    // Leaves out l, I, O, 0 and 1; the lower-case o stays. That makes 25 + 24 + 8 + 4 = 61
    // characters.
    const QString alphabet = QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!@#%");
    for (int round = 0; round < 50; ++round) {
        const QString password = generateSecurePassword();
        ASSERT_EQ(password.size(), 12);
        for (const QChar c : password)
            EXPECT_TRUE(alphabet.contains(c)) << QString(c).toStdString();
    }
    // Guards against a generator that repeats itself: with 61 characters in 12 places, two uniform
    // draws practically never match.
    EXPECT_NE(generateSecurePassword(), generateSecurePassword());
}

TEST(TableSortTest, ComparesNumbersDatesAndTexts)
{
    struct Case
    {
        const char* name;
        QVariant a;
        QVariant b;
        int sign;
    };
    // Kinds rank first: numbers, then dates, then other texts, then absent cells; values are
    // compared within a kind. So 9 precedes "10", though as text "10" would come first. "×" and
    // "÷" lie 32 code points apart, like a Latin-1 capital and its small letter, so folding by a
    // blanket offset would wrongly make them equal. "2024-01-04T23:00:00-03:00" is 02:00 UTC on 5
    // January, so comparing its written day alone would flip the sign.
    const Case cases[] = {
        { "number and numeric text", 9, QStringLiteral("10"), -1 },
        { "ISO dates", QStringLiteral("2024-01-05"), QStringLiteral("2023-12-31T23:00:00Z"), 1 },
        { "case ignored", QStringLiteral("abc"), QStringLiteral("ABD"), -1 },
        { "accented capitals ignore case", QStringLiteral("ÉRICA"), QStringLiteral("érica"), 0 },
        { "accents order after plain letters", QStringLiteral("ÁGUA"), QStringLiteral("azul"), 1 },
        { "times sign is no capital", QStringLiteral("×"), QStringLiteral("÷"), -1 },
        { "beyond Latin-1 case ignored", QStringLiteral("ŁUKASZ"), QStringLiteral("łukasz"), 0 },
        { "Greek capitals ignore case", QStringLiteral("ΩMEGA"), QStringLiteral("ωmega"), 0 },
        { "absent after present", QVariant(), 0, 1 },
        { "both absent", QVariant(), QVariant(), 0 },
        { "number before plain text", 10, QStringLiteral("abc"), -1 },
        { "number before a text that sorts first as text", 10, QStringLiteral("!x"), -1 },
        { "number before a date", 20240105, QStringLiteral("2024-01-05"), -1 },
        { "date before plain text", QStringLiteral("2024-01-05"), QStringLiteral("0abc"), -1 },
        { "a typed date and an ISO text", QDate(2024, 1, 5), QStringLiteral("2024-01-04T23:00:00-03:00"), -1 },
        { "comma decimals are texts", QStringLiteral("9,5"), QStringLiteral("10,1"), 1 },
        { "NaN text is no number", QStringLiteral("nan"), 5, 1 },
        { "signed and spaced numeric texts", QStringLiteral(" -5"), QStringLiteral("+3"), -1 },
        { "a point starts a number", QStringLiteral(".5"), 1, -1 },
        { "a name is a text even where a date could start", QStringLiteral("Atividade 2024-01-05"),
            QStringLiteral("2024-01-05"), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int order = compareTableCells(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because only its sign matters: an order of 7 gives 1 -
        // 0 = 1.
        EXPECT_EQ((order > 0) - (order < 0), c.sign);
    }
}

TEST(TableSortTest, AColumnMixingKindsIsAStrictWeakOrder)
{
    // Compared by text forms, 9 < 10 < "1a" < 9 went round in a circle and the sort's result was undefined.
    const QList<QVariant> cells { 9, 10, QStringLiteral("1a"), QStringLiteral("9,5"), QStringLiteral("abc"),
        QStringLiteral("2024-01-05"), QStringLiteral("2023-12-31T23:00:00Z"), QDate(2024, 1, 1), QVariant(),
        QStringLiteral("-3"), QStringLiteral("!"), 2.5 };
    const auto less = [](const QVariant& a, const QVariant& b) { return compareTableCells(a, b) < 0; };
    for (const QVariant& a : cells) {
        // A sort predicate must be irreflexive: a cell never comes before itself.
        EXPECT_FALSE(less(a, a));
        for (const QVariant& b : cells) {
            // Swapping the arguments must mirror the answer; for equal cells both sides are false.
            EXPECT_EQ(compareTableCells(a, b) < 0, compareTableCells(b, a) > 0)
                << a.toString().toStdString() << " / " << b.toString().toStdString();
            // Transitivity over all 12 × 12 × 12 = 1728 triples, which mix numbers, dates, texts
            // and an absent cell.
            for (const QVariant& c : cells) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << a.toString().toStdString() << " < " << b.toString().toStdString()
                                            << " < " << c.toString().toStdString();
                }
            }
        }
    }
    const JsonList rows { QJsonObject { { "v", "b" } }, QJsonObject { { "v", 10 } }, QJsonObject { { "v", "1a" } },
        QJsonObject { { "v", 9 } }, QJsonObject { { "v", "2024-01-05" } } };
    QStringList order;
    for (const QJsonObject& row : sortedMaps(
             rows, [](const QJsonObject& row) { return row.value(u"v").toVariant(); }, true))
        order.append(row.value(u"v").toVariant().toString());
    // Numbers 9 and 10, then the date, then the texts; "1a" is a text despite its leading digit.
    EXPECT_EQ(order, (QStringList { "9", "10", "2024-01-05", "1a", "b" }));
}

TEST(TableSortTest, DescendingPutsAbsentCellsFirstAndLeavesTheInputAlone)
{
    const JsonList rows { QJsonObject { { "v", 2 } }, QJsonObject {}, QJsonObject { { "v", 10 } } };
    // A row without "v" yields an invalid variant, which the comparison treats as an absent cell.
    const auto key = [](const QJsonObject& row) { return row.value(u"v").toVariant(); };
    // Descending reverses the whole order, absent cells included, so they lead instead of
    // trailing. Then 10 comes before 2, as numbers; as texts "2" would come first.
    const JsonList descending = sortedMaps(rows, key, false);
    EXPECT_TRUE(descending.at(0).isEmpty());
    EXPECT_EQ(descending.at(1).value(u"v").toInt(), 10);
    const JsonList ascending = sortedMaps(rows, key, true);
    EXPECT_EQ(ascending.at(0).value(u"v").toInt(), 2);
    EXPECT_TRUE(ascending.at(2).isEmpty());
    // The row without "v" is still in the middle after both sorts, so the input list kept its
    // order.
    EXPECT_EQ(rows.at(1), QJsonObject {});
}
