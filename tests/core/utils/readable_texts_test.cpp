// What the program says for a count, a stored key and a time zone: Portuguese plurals, the names of the keys
// integrations store, the zone by its name and offset, the messaging markup gone from one-line previews.

#include "core/rich_text/whatsapp_markup.h"
#include "core/time/time_zone_text.h"
#include "core/utils/origin_text.h"
#include "core/utils/plural_text.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace oravela;

// Only exactly 1 takes the singular; 0 and -1 take the plural, so the sign is not ignored.
TEST(ReadableTexts, ACountTakesTheSingularOnlyForOne)
{
    const struct
    {
        qint64 count;
        const char* counted;
    } cases[] = { { 0, "0 votos" }, { 1, "1 voto" }, { 2, "2 votos" }, { 11, "11 votos" }, { -1, "-1 votos" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(countedText(c.count, QStringLiteral("voto"), QStringLiteral("votos")), QString::fromUtf8(c.counted));
    }
    // pluralWord applies the same choice but returns the word alone, for sentences where the verb
    // must agree with the count.
    EXPECT_EQ(pluralWord(1, QStringLiteral("aparece"), QStringLiteral("aparecem")), u"aparece");
    EXPECT_EQ(pluralWord(0, QStringLiteral("aparece"), QStringLiteral("aparecem")), u"aparecem");
}

// Only an exact key is translated, after surrounding spaces are dropped: " site " becomes "Site",
// but "Indicacao" with a capital is taken as typed text and left alone.
TEST(ReadableTexts, StoredOriginKeysReadAsTheirNamesAndTypedOnesAsTyped)
{
    const struct
    {
        const char* stored;
        const char* shown;
    } cases[] = {
        { "indicacao", "Indicação" },
        { "instagram", "Instagram" },
        { "google_ads", "Google Ads" },
        { "whatsapp", "WhatsApp" },
        { " site ", "Site" },
        { "Indicação da Dra. Helena", "Indicação da Dra. Helena" },
        { "Indicacao", "Indicacao" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(originText(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown));
    }
}

TEST(ReadableTexts, ATimeZoneIsNamedWithItsOffset)
{
    // The offset is worked out for an instant, because a zone's offset can change over the year. A
    // fixed instant keeps the expected texts independent of the day the test runs.
    const QDateTime at(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
    const struct
    {
        // Some zones have a name of their own, with accents or a fuller form; Asia/Kolkata shows
        // the last part of its identifier, and its +05:30 proves that the minutes are kept. An
        // unknown identifier comes back as it is, with no offset, and an empty one stays empty.
        const char* zone;
        const char* shown;
    } cases[] = {
        { "America/Sao_Paulo", "Horário de Brasília (UTC-03:00)" },
        { "America/Manaus", "Manaus (UTC-04:00)" },
        { "America/Cuiaba", "Cuiabá (UTC-04:00)" },
        { "America/Noronha", "Fernando de Noronha (UTC-02:00)" },
        { "America/Rio_Branco", "Rio Branco (UTC-05:00)" },
        { "Asia/Kolkata", "Kolkata (UTC+05:30)" },
        { "UTC", "UTC (UTC+00:00)" },
        { "Terra/Media", "Terra/Media" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(timeZoneText(QString::fromUtf8(c.zone), at), QString::fromUtf8(c.shown));
    }
}

// A marker goes only when it has a partner to close it. The lone star in "2 * 3 = 6" and the
// unclosed one in "*sem fim" are ordinary characters and must survive.
TEST(ReadableTexts, APreviewDropsTheMarkersTheThreadDrawsAsLooks)
{
    const struct
    {
        const char* body;
        const char* preview;
    } cases[] = {
        { "Temos horários na _terça_ e no *sábado*.", "Temos horários na terça e no sábado." },
        { "~cancelado~ e `código`", "cancelado e código" },
        { "2 * 3 = 6", "2 * 3 = 6" },
        { "*sem fim", "*sem fim" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(whatsAppPlainText(QString::fromUtf8(c.body)), QString::fromUtf8(c.preview));
    }
}
