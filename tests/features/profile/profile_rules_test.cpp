/*
 * Pins down the plain rules behind the profile page, with no widgets: how typed or stored values
 * are cleaned, converted and judged before they are shown or sent. Each test calls free functions
 * with small inputs and compares the results, so the tests share no state and can run in any
 * order. Much of the weight lies on the edges, where blank, malformed or missing input must give a
 * fixed result.
 */
#include "features/profile/models/profile_rules.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace oravela::tests {

// Only the last extension counts and its case does not matter. A name without an extension or with
// an unlisted one falls back to PNG, as "arquivo.tar.bmp" shows.
TEST(ProfileRules, StampImagesAreTypedByTheirExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        { "carimbo.jpg", "image/jpeg" },
        { "CARIMBO.JPEG", "image/jpeg" },
        { "assinatura.gif", "image/gif" },
        { "stamp.WEBP", "image/webp" },
        { "carimbo.png", "image/png" },
        { "carimbo", "image/png" },
        { "arquivo.tar.bmp", "image/png" },
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(stampImageMimeType(QString::fromUtf8(name)), QString::fromUtf8(type)) << name;
}

// Both parts are trimmed first, and a line whose name is then empty is dropped with its
// registration: four lines go in, two come out, and "RQE 2" is lost. A named line without a
// registration stays, with an empty string.
TEST(ProfileRules, TheEditorReportsTrimmedNamedSpecialtiesOnly)
{
    const JsonList cleaned = cleanPracticeAreas({ { QStringLiteral("  Dermatologia "), QStringLiteral(" RQE 1 ") },
        { QStringLiteral("   "), QStringLiteral("RQE 2") }, { QString(), QString() },
        { QStringLiteral("Pediatria"), QString() } });
    ASSERT_EQ(cleaned.size(), 2);
    EXPECT_EQ(cleaned[0], (QJsonObject { { "specialty", "Dermatologia" }, { "registration", "RQE 1" } }));
    EXPECT_EQ(cleaned[1], (QJsonObject { { "specialty", "Pediatria" }, { "registration", "" } }));
    // The warning is for a registration without a name; a line that is blank in both parts is not
    // an error.
    EXPECT_TRUE(practiceAreaLacksName({ QStringLiteral(" "), QStringLiteral("RQE 2") }));
    EXPECT_FALSE(practiceAreaLacksName({ QString(), QString() }));
    EXPECT_EQ(specialtiesText(cleanPracticeAreas({})), QStringLiteral("[]"));
}

// An entry that is not an object, such as the 3, becomes a blank line and is not skipped, so the
// result has as many lines as the stored list. A user without the key gives an empty list.
TEST(ProfileRules, SpecialtiesOfAUserAlwaysHoldBothKeys)
{
    const QJsonObject user { { "specialties", QJsonArray { QJsonObject { { "specialty", "Cardiologia" } }, 3 } } };
    const JsonList specialties = specialtiesOfUser(user);
    ASSERT_EQ(specialties.size(), 2);
    EXPECT_EQ(specialties[0], (QJsonObject { { "specialty", "Cardiologia" }, { "registration", "" } }));
    EXPECT_EQ(specialties[1], (QJsonObject { { "specialty", "" }, { "registration", "" } }));
    EXPECT_TRUE(specialtiesOfUser({}).isEmpty());
}

TEST(ProfileRules, CloudWindowOfEachDocumentTravelsAsNull)
{
    EXPECT_TRUE(cloudSessionMinutesValue(0).isNull());
    EXPECT_TRUE(cloudSessionMinutesValue(std::nullopt).isNull());
    EXPECT_EQ(cloudSessionMinutesValue(60), QJsonValue(60));
    // The fraction is cut off, not rounded: 240.9 gives 240 where rounding would give 241.
    EXPECT_EQ(cloudSessionMinutesOf({ { "cloud_sign_session_minutes", 240.9 } }), 240);
    EXPECT_EQ(cloudSessionMinutesOf({ { "cloud_sign_session_minutes", QJsonValue::Null } }), std::nullopt);
    EXPECT_EQ(cloudSessionMinutesOf({ { "cloud_sign_session_minutes", "sessenta" } }), std::nullopt);
}

TEST(ProfileRules, BirthDatesAreReadStrictly)
{
    // Blanks around the date are accepted, but the day must exist: 29 February passes in 2024 and
    // fails in 2023. Month 13 is refused and not read as a swapped day and month.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        { "12/04/1985", QStringLiteral("1985-04-12") },
        { " 29/02/2024 ", QStringLiteral("2024-02-29") },
        { "31/02/1990", std::nullopt },
        { "29/02/2023", std::nullopt },
        { "12/13/1985", std::nullopt },
        { "1985-04-12", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [typed, iso] : cases)
        EXPECT_EQ(brazilianDateToIso(QString::fromUtf8(typed)), iso) << typed;
    EXPECT_EQ(isoDateToBrazilian(QStringLiteral("1985-04-12")), QStringLiteral("12/04/1985"));
    // The date is taken as written, without a change of time zone. In UTC this moment is already
    // 13 April, so a conversion would show the wrong birthday.
    EXPECT_EQ(isoDateToBrazilian(QStringLiteral("1985-04-12T23:30:00-03:00")), QStringLiteral("12/04/1985"));
    // In this direction an unreadable or absent date gives an empty string, while the other
    // direction gives nullopt.
    EXPECT_EQ(isoDateToBrazilian(QStringLiteral("ontem")), QString());
    EXPECT_EQ(isoDateToBrazilian(std::nullopt), QString());
}

// The typed address is trimmed and compared without regard to case, so retyping the current one in
// capitals with spaces around it counts as unchanged.
TEST(ProfileRules, EmailChangesNeedAnAtAndADifferentAddress)
{
    const QString current = QStringLiteral("demo@oravela.dev");
    EXPECT_EQ(emailChangeOf(current, QStringLiteral("demo.oravela.dev")), EmailChange::invalid);
    EXPECT_EQ(emailChangeOf(current, QStringLiteral("   ")), EmailChange::invalid);
    EXPECT_EQ(emailChangeOf(current, QStringLiteral(" DEMO@Oravela.dev ")), EmailChange::unchanged);
    EXPECT_EQ(emailChangeOf(current, QStringLiteral("ana@oravela.dev")), EmailChange::send);
}

// The eleven digits are grouped 3, 3, 3 and 2. Text already in the mask comes out the same, so
// masking twice does no harm, and text without digits gives an empty string.
TEST(ProfileRules, TheCpfShowsInItsMask)
{
    EXPECT_EQ(maskedCpf(QStringLiteral("52998224725")), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(maskedCpf(QStringLiteral("529.982.247-25")), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(maskedCpf(QStringLiteral("sem número")), QString());
}

} // namespace oravela::tests
