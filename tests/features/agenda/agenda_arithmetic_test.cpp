// Widget-free agenda rules: the labels of time blocks and the holiday table.

#include "features/agenda/models/agenda_status.h"
#include "features/agenda/models/br_holidays.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Calls two pure parts of the agenda with literal input: the label of a time block, given as JSON
// parsed from text, and the name of a holiday, given as a date. No window, service or clock is set
// up. The last case reads a counter that outlives a single call, so it compares two readings
// instead of expecting a fixed number.
QJsonObject arithmeticJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

} // namespace

TEST(AgendaStatus, BlockLabels)
{
    // The display name differs from the stored name, so the third label below can tell a lookup
    // among the members from a plain copy.
    const JsonList members { arithmeticJson(R"({"name":"Ana Souza","display_name":"Dra. Ana"})") };
    EXPECT_EQ(agendaBlockLabel({}, members), u"Bloqueado");
    EXPECT_EQ(agendaBlockLabel(arithmeticJson(R"({"reason":" Almoço ","room":"Sala 2"})"), members),
        QString::fromUtf8("Almoço · Sala 2"));
    // A block with both a professional and a room shows the professional and leaves the room out.
    EXPECT_EQ(agendaBlockLabel(arithmeticJson(R"({"professional_name":"Ana Souza","room":"Sala 2"})"), members),
        QString::fromUtf8("Bloqueado · Dra. Ana"));
}

TEST(BrHolidays, FixedAndEasterBasedDaysOfSeveralYears)
{
    // The movable days follow Easter: with 31 March 2024 as Easter, Carnival falls 48 and 47 days
    // before (12 and 13 February), Good Friday 2 days before and Corpus Christi 60 days after (30
    // May).
    const struct
    {
        QDate date;
        std::optional<const char*> name;
    } cases[] = {
        { { 2024, 3, 31 }, "Páscoa" },
        { { 2024, 2, 12 }, "Carnaval (segunda)" },
        { { 2024, 2, 13 }, "Carnaval (terça)" },
        { { 2024, 3, 29 }, "Sexta-feira Santa" },
        { { 2024, 5, 30 }, "Corpus Christi" },
        { { 2025, 4, 20 }, "Páscoa" },
        { { 2025, 3, 3 }, "Carnaval (segunda)" },
        { { 2025, 3, 4 }, "Carnaval (terça)" },
        { { 2025, 4, 18 }, "Sexta-feira Santa" },
        { { 2025, 6, 19 }, "Corpus Christi" },
        { { 2019, 4, 21 }, "Páscoa" },
        { { 2000, 4, 21 }, "Sexta-feira Santa" },
        { { 2031, 11, 20 }, "Consciência Negra" },
        { { 2026, 1, 1 }, "Confraternização Universal" },
        { { 2026, 9, 7 }, "Independência do Brasil" },
        { { 2026, 9, 8 }, std::nullopt },
    };
    for (const auto& c : cases) {
        const auto name = brHolidayName(c.date);
        // Stops the test on a mismatch, because the comparison below dereferences the expected
        // name as well.
        ASSERT_EQ(name.has_value(), c.name.has_value()) << c.date.toString(Qt::ISODate).toStdString();
        if (name) {
            EXPECT_EQ(*name, QString::fromUtf8(*c.name)) << c.date.toString(Qt::ISODate).toStdString();
        }
    }
    EXPECT_EQ(
        brHolidayName(QDateTime(QDate(2024, 11, 15), QTime(18, 30))), QString::fromUtf8("Proclamação da República"));
}

TEST(BrHolidays, EachYearIsBuiltOnce)
{
    // Builds 1987 before the counter is read, so the two later dates of that year must leave it
    // unchanged.
    brHolidayName(QDate(1987, 1, 2));
    const int built = brHolidayYearsBuilt();
    brHolidayName(QDate(1987, 12, 25));
    brHolidayName(QDate(1987, 6, 1));
    EXPECT_EQ(brHolidayYearsBuilt(), built);
}
