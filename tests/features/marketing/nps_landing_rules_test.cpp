// The NPS and landing-page rules without widgets: zones and bands, percentages, the distribution, the
// click-to-chat address of a link, the kiosk and scale inputs, question positions, and the builder's and
// public page's addresses.

#include "core/utils/whatsapp_click_to_chat.h"
#include "features/marketing/models/landing_page_links.h"
#include "features/marketing/models/nps_link.h"
#include "features/marketing/models/nps_results.h"
#include "features/marketing/models/nps_survey_rules.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Feeds plain rule functions literal inputs and compares exact results, with no window, service or
// shared state, so the tests can run in any order. JSON inputs pass through the small helper at
// the top, which gives an empty object for text that does not parse; a typo in a literal therefore
// shows up as missing keys, not as a parse error. Longer groups of inputs sit in tables walked by
// one loop, with a trace that names the failing row. Functions that may refuse return an optional
// or a variant, and the tests check which they got before reading the value.
QJsonObject npsRulesJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

} // namespace

// The scores come in pairs on both sides of a limit: 75/74, 50/49 and 0/-1. Hint and band do not
// change together: 74 loses the top hint but keeps the promoter band.
TEST(NpsResultsRules, ZonesAndBandsFollowTheScore)
{
    struct Case
    {
        qint64 nps;
        const char* hint;
        NpsBand band;
    };
    const Case cases[] = {
        { 75, "Zona de excelência", NpsBand::promoter },
        { 74, "Zona de qualidade", NpsBand::promoter },
        { 50, "Zona de qualidade", NpsBand::promoter },
        { 49, "Zona de aperfeiçoamento", NpsBand::passive },
        { 0, "Zona de aperfeiçoamento", NpsBand::passive },
        { -1, "Zona crítica", NpsBand::detractor },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nps);
        const NpsZone zone = npsZone(c.nps);
        EXPECT_EQ(zone.hint, QString::fromUtf8(c.hint));
        EXPECT_EQ(zone.band, c.band);
    }
    // A single answer from 0 to 10 has its own limits, apart from those of the overall figure: an
    // answer of 9 is a promoter, while an overall NPS of 49 is still passive.
    EXPECT_EQ(npsScoreBand(10), NpsBand::promoter);
    EXPECT_EQ(npsScoreBand(9), NpsBand::promoter);
    EXPECT_EQ(npsScoreBand(8), NpsBand::passive);
    EXPECT_EQ(npsScoreBand(7), NpsBand::passive);
    EXPECT_EQ(npsScoreBand(6), NpsBand::detractor);
    EXPECT_EQ(npsWholeNumber(QJsonValue(42.7)), 42) << "a decimal NPS is shown whole";
    // Fractions are cut towards zero; rounding down would give -4 here.
    EXPECT_EQ(npsWholeNumber(QJsonValue(-3.9)), -3);
    EXPECT_EQ(npsWholeNumber(QJsonValue()), 0);
}

TEST(NpsResultsRules, PercentagesRoundHalvesUp)
{
    EXPECT_EQ(npsPercentText(1, 3), u"33%");
    EXPECT_EQ(npsPercentText(2, 3), u"67%");
    // Rounding halves to the nearest even number would give 12 here but still 38 for 3 of 8, so
    // this is the case that tells the two apart.
    EXPECT_EQ(npsPercentText(1, 8), u"13%") << "12.5 rounds up";
    EXPECT_EQ(npsPercentText(3, 8), u"38%");
    EXPECT_EQ(npsPercentText(8, 8), u"100%");
    // With no answers the total is zero, and the text must be 0% without a division.
    EXPECT_EQ(npsPercentText(0, 0), u"0%");
}

// There is one count for each score from 0 to 10, so index 10 holds the top score. A list of ten,
// or no list, gives no distribution at all.
TEST(NpsResultsRules, TheDistributionNeedsElevenEntries)
{
    EXPECT_FALSE(npsDistribution(npsRulesJson(R"({"distribution":[1,2,3,4,5,6,7,8,9,10]})")));
    EXPECT_FALSE(npsDistribution({}));
    // Eleven zeros are still a valid distribution, distinct from a missing one.
    const auto eleven = npsDistribution(npsRulesJson(R"({"distribution":[0,0,0,0,0,0,0,0,0,0,0]})"));
    ASSERT_TRUE(eleven);
    EXPECT_EQ((*eleven)[10], 0);
    const auto twelve = npsDistribution(npsRulesJson(R"({"distribution":[1,2,3,4,5,6,7,8,9,10,11.8,99]})"));
    ASSERT_TRUE(twelve);
    EXPECT_EQ((*twelve)[0], 1);
    EXPECT_EQ((*twelve)[10], 11) << "the twelfth entry is ignored, fractions dropped";
    EXPECT_EQ(npsChannelLabel(QStringLiteral("qr")), u"QR code");
    EXPECT_EQ(npsChannelLabel(QStringLiteral("kiosk")), u"Kiosk");
    EXPECT_EQ(npsChannelLabel(QString()), u"Link");
}

TEST(NpsLinkRules, TheClickToChatAddressTakesThePatientsNumber)
{
    // The whole message is one query value, so even the colon and slashes of the survey link
    // inside it are escaped.
    const QString message = QStringLiteral(
        "Ol%C3%A1!%20Sua%20opini%C3%A3o%20%C3%A9%20muito%20importante%20para%20n%C3%B3s.%20Responda%20nossa%20"
        "pesquisa%20rapidinho%3A%20https%3A%2F%2Foravela.dev%2Fnps%2Fx");
    struct Case
    {
        const char* name;
        const char* link;
        QString address;
    };
    // Only the digits of the phone count. "( ) -" has none and falls back to the address without a
    // number; a phone without a country code gets 55 in front; "+351" loses its plus sign.
    const Case cases[] = {
        { "general link", R"({"url":"https://oravela.dev/nps/x"})", QStringLiteral("https://wa.me/?text=") + message },
        { "no phone", R"({"url":"https://oravela.dev/nps/x","patient":{"name":"Ana"}})",
            QStringLiteral("https://wa.me/?text=") + message },
        { "phone without digits", R"({"url":"https://oravela.dev/nps/x","patient":{"phone":"( ) -"}})",
            QStringLiteral("https://wa.me/?text=") + message },
        { "Brazilian by default", R"({"url":"https://oravela.dev/nps/x","patient":{"phone":"(11) 98137-1211"}})",
            QStringLiteral("https://wa.me/5511981371211?text=") + message },
        { "Portuguese code",
            R"({"url":"https://oravela.dev/nps/x","patient":{"phone":"912 345 678","phone_country_code":"+351"}})",
            QStringLiteral("https://wa.me/351912345678?text=") + message },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(npsWhatsappAddress(npsRulesJson(c.link)), c.address);
    }
    // Qt's default percent-encoding would escape the asterisk, quote and parentheses, so these
    // have to be exempted explicitly.
    EXPECT_EQ(whatsappClickToChatAddress(QString(), QStringLiteral("a*b'(c)~d_e")), u"https://wa.me/?text=a*b'(c)~d_e")
        << "the marks a URI component keeps stay";
}

TEST(NpsSurveyRules, KioskAndScaleInputsAreReadStrictly)
{
    // The text "1e2" would be 100, inside the range, if read as a floating-point number; only
    // plain whole numbers pass. 2 and 121 lie just outside the limits.
    for (const char* refused : { "2", "121", "abc", "8.5", "", "1e2" }) {
        SCOPED_TRACE(refused);
        EXPECT_TRUE(std::holds_alternative<QString>(npsKioskReset(QString::fromUtf8(refused))));
    }
    // Spaces around the number are ignored, and both limits, 3 and 120, are accepted.
    EXPECT_EQ(std::get<int>(npsKioskReset(QStringLiteral(" 3 "))), 3);
    EXPECT_EQ(std::get<int>(npsKioskReset(QStringLiteral("120"))), 120);
    struct Ends
    {
        const char* min;
        const char* max;
    };
    // In turn: reversed ends, equal ends, a decimal comma and a missing end. The minimum must be
    // strictly below the maximum.
    for (const Ends& ends : { Ends { "5", "1" }, Ends { "3", "3" }, Ends { "1,5", "5" }, Ends { "1", "" } }) {
        SCOPED_TRACE(std::string(ends.min) + ".." + ends.max);
        EXPECT_TRUE(
            std::holds_alternative<QString>(npsScaleEnds(QString::fromUtf8(ends.min), QString::fromUtf8(ends.max))));
    }
    const auto fine = npsScaleEnds(QStringLiteral("0"), QStringLiteral("10"));
    ASSERT_TRUE(std::holds_alternative<NpsScaleEnds>(fine));
    EXPECT_EQ(std::get<NpsScaleEnds>(fine).max, 10);
}

// Position is the index in the list, whatever was stored: the old 4 becomes 0, and the question
// without a position gets 1.
TEST(NpsSurveyRules, PositionsFollowTheShownOrderAndOtherKeysStay)
{
    const JsonList questions { npsRulesJson(R"({"label":"B","position":4,"service_key":"k"})"),
        npsRulesJson(R"({"label":"A"})") };
    const JsonList ordered = npsQuestionsInOrder(questions);
    EXPECT_EQ(ordered.at(0).value(u"position").toInt(), 0);
    EXPECT_EQ(ordered.at(0).value(u"service_key").toString(), u"k");
    EXPECT_EQ(ordered.at(1).value(u"position").toInt(), 1);
    EXPECT_EQ(npsQuestionTypeLabel(QStringLiteral("yesno")), u"Sim / Não");
    // An unknown question type is shown as its raw key, whereas the status "active" is shown as a
    // draft.
    EXPECT_EQ(npsQuestionTypeLabel(QStringLiteral("rating")), u"rating");
    EXPECT_EQ(npsSurveyStatusLabel(QStringLiteral("active")), u"Rascunho");
}

TEST(LandingPageLinks, TheBuilderAddressCarriesTheHandoffCodeEncodedInItsFragment)
{
    struct Case
    {
        const char* name;
        QString origin;
        QString id;
        QString code;
        QString tenant;
        QString address;
    };
    // In the last row an unescaped "&tenant=9" inside the code would read as a second tenant, and
    // the slash in the id would add a path segment.
    const Case cases[] = {
        { "plain", QStringLiteral("https://api.oravela.dev"), QStringLiteral("lp1"), QStringLiteral("abc"),
            QStringLiteral("7"), QStringLiteral("https://api.oravela.dev/lp-builder/lp1#code=abc&tenant=7") },
        { "trailing slash", QStringLiteral("https://api.oravela.dev/"), QStringLiteral("lp1"), QStringLiteral("abc"),
            QStringLiteral("7"), QStringLiteral("https://api.oravela.dev/lp-builder/lp1#code=abc&tenant=7") },
        { "marks in the code", QStringLiteral("https://api.oravela.dev"), QStringLiteral("a/b"),
            QStringLiteral("x&tenant=9#y"), QStringLiteral("t 1"),
            QStringLiteral("https://api.oravela.dev/lp-builder/a%2Fb#code=x%26tenant%3D9%23y&tenant=t%201") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(landingPageBuilderAddress(c.origin, c.id, c.code, c.tenant), c.address);
    }
    // The origin's trailing slash must not be doubled, and a space in the slug becomes %20, not a
    // plus sign.
    EXPECT_EQ(landingPagePublicLink(QStringLiteral("https://api.oravela.dev/"), QStringLiteral("verão 2026")),
        u"https://api.oravela.dev/lp/ver%C3%A3o%202026");
}
