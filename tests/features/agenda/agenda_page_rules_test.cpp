// The agenda page's widget-free rules: the view switch with its month memory, calendar stepping, the
// shown range and the banner text.

#include "features/agenda/models/agenda_filter_options.h"
#include "features/agenda/models/agenda_view.h"

#include <gtest/gtest.h>

using namespace oravela;

// Checks the agenda's date rules and message texts on plain values: a position or date goes in,
// and a position, range or string comes out. Where a rule depends on today, the test passes today
// as an argument, so the outcome doesn't change with the real date. The memory of the day before
// the month view travels inside the position, so the first test must hand the result of one switch
// to the next.
TEST(AgendaPageRules, MonthViewRemembersTheDayItWasEnteredFrom)
{
    const QDate today(2026, 3, 10);
    AgendaPosition position { QDate(2026, 3, 17), AgendaView::day, {} };
    position = switchAgendaView(position, AgendaView::month, today);
    EXPECT_EQ(position.date, QDate(2026, 3, 1));
    const AgendaPosition back = switchAgendaView(position, AgendaView::day, today);
    EXPECT_EQ(back.date, QDate(2026, 3, 17));
    EXPECT_FALSE(back.dateBeforeMonth);

    // Paged to another month: today when it lies there, else that month's first day.
    AgendaPosition paged = position;
    // Only the date moves, so the copy still remembers 17 March. That day lies outside April and
    // no longer counts: 20 April is taken when it is today, while a today of 10 March leaves 1
    // April.
    paged.date = QDate(2026, 4, 1);
    EXPECT_EQ(switchAgendaView(paged, AgendaView::week, QDate(2026, 4, 20)).date, QDate(2026, 4, 20));
    EXPECT_EQ(switchAgendaView(paged, AgendaView::week, today).date, QDate(2026, 4, 1));

    // Day and week share the date.
    EXPECT_EQ(switchAgendaView({ QDate(2026, 3, 17), AgendaView::day, {} }, AgendaView::week, today).date,
        QDate(2026, 3, 17));
}

TEST(AgendaPageRules, StepsWholeCalendarDaysWeeksAndMonths)
{
    struct Case
    {
        QDate from;
        AgendaView view;
        int step;
        QDate expected;
    };
    // A month step lands on the first day of the target month, not on the same day number: 31
    // January plus one gives 1 February, so a shorter month needs no clamping.
    const Case cases[] = {
        // The night clocks change in some zones still moves exactly one calendar day.
        { QDate(2026, 10, 31), AgendaView::day, 1, QDate(2026, 11, 1) },
        { QDate(2026, 3, 1), AgendaView::day, -1, QDate(2026, 2, 28) },
        { QDate(2026, 12, 29), AgendaView::week, 1, QDate(2027, 1, 5) },
        { QDate(2026, 1, 31), AgendaView::month, 1, QDate(2026, 2, 1) },
        { QDate(2026, 1, 15), AgendaView::month, -1, QDate(2025, 12, 1) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepAgendaDate(c.from, c.view, c.step), c.expected) << c.from.toString(Qt::ISODate).toStdString();
}

TEST(AgendaPageRules, ShownRangeAndTodayFollowTheSundayWeek)
{
    const QDate wednesday(2026, 3, 18);
    EXPECT_EQ(agendaWeekStart(wednesday), QDate(2026, 3, 15));
    EXPECT_EQ(agendaWeekStart(QDate(2026, 3, 15)), QDate(2026, 3, 15)) << "a Sunday starts its own week";
    // The end is exclusive: March runs up to, but not including, 1 April.
    EXPECT_EQ(agendaVisibleRange(wednesday, AgendaView::month), std::pair(QDate(2026, 3, 1), QDate(2026, 4, 1)));
    EXPECT_TRUE(agendaViewIncludes(wednesday, AgendaView::week, QDate(2026, 3, 21)));
    EXPECT_FALSE(agendaViewIncludes(wednesday, AgendaView::week, QDate(2026, 3, 22)));
    EXPECT_FALSE(agendaViewIncludes(wednesday, AgendaView::day, QDate(2026, 3, 19)));
    // The title names the last day included, 21 March, not the day after it.
    EXPECT_EQ(agendaDateTitle(wednesday, AgendaView::week), QString::fromUtf8("15 mar. – 21 mar. 2026"));
    EXPECT_TRUE(agendaDateTitle(QDate(2026, 4, 21), AgendaView::day).endsWith(QStringLiteral(" • Tiradentes")));
}

TEST(AgendaPageRules, BannerNamesTheProfessionalOnlyWhenNothingElseFilters)
{
    EXPECT_EQ(agendaFilterHidesAllMessage(3, "nesta semana", QString("Dra. Ana"), false),
        QString::fromUtf8("Nenhum agendamento de Dra. Ana nesta semana. Há 3 agendamentos de outros profissionais."));
    // With other filters on, the name is left out although it is passed, and a count of 1 takes
    // the singular.
    EXPECT_EQ(agendaFilterHidesAllMessage(1, "neste dia", QString("Dra. Ana"), true),
        QString::fromUtf8("Os filtros escolhidos escondem 1 agendamento neste dia."));
    EXPECT_TRUE(agendaFilterHidesAllMessage(0, "neste dia", std::nullopt, true).isEmpty());
}
