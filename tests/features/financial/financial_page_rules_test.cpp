// The financial page's rules without widgets: the month of a link, the history window, where a report
// link leads, the schedules' ranges, pills and counts, the dates a page period sends, the income
// statement and its spreadsheet, and the reconciliation's movements.

#include "core/time/clinic_clock.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/financial_page_route.h"
#include "features/financial/models/financial_statement.h"
#include "features/financial/models/reconciliation_rules.h"
#include "features/financial/models/schedule_range.h"
#include "features/financial/services/financial_page_loader.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Qt hands back an empty array when the text is not valid JSON, so a typing slip in a fixture
// shows up as an empty list rather than as a parse failure. An element that is not an object
// becomes an empty object.
JsonList pageRulesEntries(const char* json)
{
    JsonList list;
    for (const QJsonValue& value : QJsonDocument::fromJson(QByteArray(json)).array())
        list.append(value.toObject());
    return list;
}

// Keeps the order of the rows, so comparing its result with a list checks both which rows came
// back and their sequence. A row without an id gives an empty string.
QStringList pageRulesIds(const JsonList& rows)
{
    QStringList ids;
    for (const QJsonObject& row : rows)
        ids.append(row.value(u"id").toString());
    return ids;
}

// Text that does not parse, or is not an object, gives an empty object, which a test then treats
// as a user with no role and no permissions.
QJsonObject pageRulesUser(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// "level:name:cents" of each grouped statement row.
QStringList pageRulesGroupedShape(const JsonList& grouped)
{
    // A row without "_level" reads as 0, the same as a row marked 0, so the shape does not tell
    // the two apart. The names go through chained arg calls and therefore must not contain a
    // percent sign followed by a digit.
    QStringList shape;
    for (const QJsonObject& row : grouped)
        shape.append(QStringLiteral("%1:%2:%3")
                         .arg(row.value(u"_level").toInt())
                         .arg(row.value(u"name").toString())
                         .arg(statementRowCents(row)));
    return shape;
}

} // namespace

TEST(FinancialPageRules, AMonthOfALinkRollsOverAsOnACalendar)
{
    // Rows with default dates expect no period at all, since a default QDate is not valid. Month
    // 13 of 2024 carries into January 2025 and month 00 falls back to December 2023, while text
    // that is not four digits, a dash and two digits is refused.
    const struct
    {
        const char* month;
        QDate first;
        QDate last;
    } cases[] = {
        { "2025-02", QDate(2025, 2, 1), QDate(2025, 2, 28) },
        { "2024-02", QDate(2024, 2, 1), QDate(2024, 2, 29) },
        { "2026-12", QDate(2026, 12, 1), QDate(2026, 12, 31) },
        { "2024-13", QDate(2025, 1, 1), QDate(2025, 1, 31) },
        { "2024-00", QDate(2023, 12, 1), QDate(2023, 12, 31) },
        { "2024-1", {}, {} },
        { "2024-01-05", {}, {} },
        { "fev/2024", {}, {} },
        { "", {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        const std::optional<PeriodSelection> period = financialMonthPeriod(QString::fromLatin1(c.month));
        // The validity of the expected day stands for "a period is expected". A mismatch ends the
        // whole test here, so the rows after it are not tried.
        ASSERT_EQ(period.has_value(), c.first.isValid());
        if (period) {
            EXPECT_EQ(period->start, c.first);
            EXPECT_EQ(period->end, c.last);
        }
    }
}

// Months and years roll over instead of stopping at the month's end. One month before 31 March
// 2025 is "31 February", three days past the 28th, so 3 March; in leap year 2024 it is 2 March.
// One year before 29 February 2024 is 1 March 2023. QDate's own addMonths and addYears would stop
// at the last day of February, so they cannot replace this arithmetic.
TEST(FinancialPageRules, TheHistoryWindowGivesTheEarliestDay)
{
    // An invalid floor means no limit is expected: a value of zero, an unknown unit, an owner or
    // admin even with a window set, and a permissions_meta that is not an object. Hours are taken
    // from the moment and then cut to the day, so 11 hours before 10:00 on the 20th is 23:00 on
    // the 19th, and the floor is the 19th.
    const struct
    {
        const char* user;
        QDateTime now;
        QDate floor;
    } cases[] = {
        { R"({"role":"member","permissions_meta":{"financial.history":{"value":1,"unit":"month"}}})",
            QDateTime(QDate(2025, 3, 31), QTime(10, 0)), QDate(2025, 3, 3) },
        { R"({"role":"member","permissions_meta":{"financial.history":{"value":1,"unit":"month"}}})",
            QDateTime(QDate(2024, 3, 31), QTime(10, 0)), QDate(2024, 3, 2) },
        { R"({"role":"member","permissions_meta":{"financial.history":{"value":14,"unit":"month"}}})",
            QDateTime(QDate(2026, 1, 15), QTime(10, 0)), QDate(2024, 11, 15) },
        { R"({"role":"member","permissions_meta":{"financial.history":{"value":2,"unit":"week"}}})",
            QDateTime(QDate(2026, 5, 20), QTime(10, 0)), QDate(2026, 5, 6) },
        { R"({"role":"member","permissions_meta":{"financial.history":{"value":11,"unit":"hour"}}})",
            QDateTime(QDate(2026, 5, 20), QTime(10, 0)), QDate(2026, 5, 19) },
        { R"({"role":"member","permissions_meta":{"financial.history":{"value":1,"unit":"year"}}})",
            QDateTime(QDate(2024, 2, 29), QTime(10, 0)), QDate(2023, 3, 1) },
        { R"({"role":"member","permissions_meta":{"financial.history":{"value":3,"unit":"day"}}})",
            QDateTime(QDate(2026, 1, 2), QTime(0, 30)), QDate(2025, 12, 30) },
        { R"({"role":"member","permissions_meta":{"financial.history":{"value":0,"unit":"day"}}})",
            QDateTime(QDate(2026, 1, 2), QTime(0, 30)), {} },
        { R"({"role":"member","permissions_meta":{"financial.history":{"value":3,"unit":"fortnight"}}})",
            QDateTime(QDate(2026, 1, 2), QTime(0, 30)), {} },
        { R"({"role":"owner","permissions_meta":{"financial.history":{"value":3,"unit":"day"}}})",
            QDateTime(QDate(2026, 1, 2), QTime(0, 30)), {} },
        { R"({"role":"admin","permissions_meta":{"financial.history":{"value":3,"unit":"day"}}})",
            QDateTime(QDate(2026, 1, 2), QTime(0, 30)), {} },
        { R"({"role":"member","permissions_meta":"none"})", QDateTime(QDate(2026, 1, 2), QTime(0, 30)), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        const std::optional<QDate> floor = financialHistoryFloor(pageRulesUser(c.user), c.now);
        ASSERT_EQ(floor.has_value(), c.floor.isValid());
        if (floor) {
            EXPECT_EQ(*floor, c.floor);
        }
    }
    // Without a user there is no floor either, the same answer as for a user without a window.
    EXPECT_FALSE(financialHistoryFloor(std::nullopt, QDateTime(QDate(2026, 1, 2), QTime(0, 30))));
}

TEST(FinancialPageRules, AReportLinkLeadsToItsTab)
{
    // A null tab marks a name that must lead nowhere, while an empty sub-tab is a real answer, for
    // a tab opened without one. The two must stay distinct, because the check below reads only the
    // tab to decide whether a place is expected.
    const struct
    {
        const char* relatorio;
        const char* tab;
        const char* subTab;
    } cases[] = {
        { "vendas", "receitas", "relatorio" },
        { "orcamentos", "receitas", "orcamentos" },
        { "despesas", "despesas", "relatorio" },
        { "dre", "dre", "" },
        { "conciliacao", "conciliacao", "" },
        { "contas", "configuracoes", "contas" },
        { "maquininhas", "configuracoes", "maquininhas" },
        { "outro", nullptr, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relatorio);
        const std::optional<FinancialPlace> place = financialReportPlace(QString::fromLatin1(c.relatorio));
        ASSERT_EQ(place.has_value(), c.tab != nullptr);
        if (place) {
            EXPECT_EQ(place->tab, QString::fromLatin1(c.tab));
            EXPECT_EQ(place->subTab, QString::fromLatin1(c.subTab));
        }
    }
}

// The anchor is only a day inside the range: bounds and label come from the kind, and stepping
// moves the anchor by one unit of that kind.
TEST(FinancialPageRules, RangesBoundLabelAndStep)
{
    ScheduleRange december { ScheduleRangeKind::month, QDate(2026, 12, 1) };
    EXPECT_EQ(scheduleRangeLabel(december), QStringLiteral("Dezembro 2026"));
    // Stepping one month on from December has to carry into the next year, so the anchor becomes 1
    // January 2027.
    const ScheduleRange january = shiftedScheduleRange(december, 1);
    EXPECT_EQ(january.anchor, QDate(2027, 1, 1));
    EXPECT_EQ(scheduleRangeBounds(january).last, QDate(2027, 1, 31));
    const ScheduleRange year { ScheduleRangeKind::year, QDate(2026, 4, 1) };
    EXPECT_EQ(scheduleRangeLabel(year), QStringLiteral("2026"));
    // The anchor is in April, yet the bounds cover the whole of 2026. Stepping back a year keeps
    // the anchor's month, giving 1 April 2025.
    EXPECT_EQ(scheduleRangeBounds(year).first, QDate(2026, 1, 1));
    EXPECT_EQ(scheduleRangeBounds(year).last, QDate(2026, 12, 31));
    EXPECT_EQ(shiftedScheduleRange(year, -1).anchor, QDate(2025, 4, 1));
    ScheduleRange custom { ScheduleRangeKind::custom, QDate(2026, 4, 1) };
    EXPECT_EQ(scheduleRangeLabel(custom), QStringLiteral("Escolher as datas"));
    // A custom range whose days are not chosen yet has no bounds, and its label is a prompt
    // instead of dates. Callers must cope with a missing first day.
    EXPECT_FALSE(scheduleRangeBounds(custom).first);
    custom.custom = std::pair { QDate(2026, 4, 3), QDate(2026, 4, 9) };
    EXPECT_EQ(scheduleRangeLabel(custom), QStringLiteral("03/04/2026 até 09/04/2026"));
    EXPECT_EQ(scheduleRangeLabel(ScheduleRange { ScheduleRangeKind::all, QDate(2026, 4, 1) }),
        QStringLiteral("Todo o período"));

    // A floor of 15 March: from April, the previous month would start before it.
    const ScheduleRange april { ScheduleRangeKind::month, QDate(2026, 4, 1) };
    EXPECT_FALSE(canStepScheduleBack(april, QDate(2026, 3, 15)));
    // The floor day itself may still be shown: the previous month starts on 1 March, which is
    // exactly the floor, so the step is allowed.
    EXPECT_TRUE(canStepScheduleBack(april, QDate(2026, 3, 1)));
    EXPECT_TRUE(canStepScheduleBack(april, std::nullopt));
}

// The two types treat missing days differently. An undated expense stays in every range tested
// here, while an undated income is left out of both. An entry without a category counts as an
// expense.
TEST(FinancialPageRules, TheUniverseKeepsTheTypeAndTheRange)
{
    // The entries sit on the edges: 31 December is the last day inside the month and 1 January the
    // first one outside. "ex-paid" has no due date, so its payment day places it in December, and
    // "ex-bad" has a due date that cannot be read.
    const JsonList entries = pageRulesEntries(R"([
        {"id":"in-last","due_date":"2026-12-31","status":"pending","category":{"type":"income"}},
        {"id":"in-next","due_date":"2027-01-01","status":"pending","category":{"type":"income"}},
        {"id":"in-undated","status":"pending","category":{"type":"income"}},
        {"id":"ex-undated","status":"pending","category":{"type":"expense"}},
        {"id":"ex-paid","paid_at":"2026-12-05T10:00:00Z","status":"paid"},
        {"id":"ex-bad","due_date":"31/12/2026","status":"pending"},
        {"id":"ex-instant","due_date":"2026-12-01T01:00:00-03:00","status":"pending"}
    ])");
    const ScheduleRange december { ScheduleRangeKind::month, QDate(2026, 12, 1) };
    EXPECT_EQ(pageRulesIds(scheduleUniverse(entries, true, december)), QStringList { "in-last" });
    // "ex-bad" is missing here although "ex-undated" is present: a due date that cannot be read is
    // not the same as no due date, and it fits no particular month.
    EXPECT_EQ(pageRulesIds(scheduleUniverse(entries, false, december)),
        (QStringList { "ex-undated", "ex-paid", "ex-instant" }));
    const ScheduleRange all { ScheduleRangeKind::all, QDate(2026, 12, 1) };
    EXPECT_EQ(pageRulesIds(scheduleUniverse(entries, true, all)), (QStringList { "in-last", "in-next" }))
        << "undated receivables belong to the pending list";
    // With no bounds to meet, the entry with the unreadable date comes back. Only its presence is
    // checked, not the full list.
    EXPECT_TRUE(pageRulesIds(scheduleUniverse(entries, false, all)).contains("ex-bad"));
}

TEST(FinancialPageRules, PillsCountFromTheUniverseAndKeepTheirLabels)
{
    // The pills depend on this day: entries due on the 10th are behind it and the one due on the
    // 20th is ahead.
    const QDate today(2026, 12, 16);
    const JsonList entries = pageRulesEntries(R"([
        {"id":"open","due_date":"2026-12-20","status":"pending"},
        {"id":"late","due_date":"2026-12-10","status":"pending"},
        {"id":"partial-late","due_date":"2026-12-10","status":"partial"},
        {"id":"paid","due_date":"2026-12-01","status":"paid"},
        {"id":"cancelled","due_date":"2026-12-01","status":"cancelled"},
        {"id":"review","due_date":"2026-12-01","status":"in_review","category":{"type":"income"}}
    ])");
    const QHash<QString, int> counts = scheduleCounts(entries, today);
    EXPECT_EQ(counts.value("todos"), 6);
    EXPECT_EQ(counts.value("vencidos"), 1);
    EXPECT_EQ(counts.value("pendentes"), 2) << "a partly paid late entry is open, not overdue";
    EXPECT_EQ(counts.value("pagos"), 1);
    EXPECT_EQ(counts.value("em_analise"), 1);
    EXPECT_EQ(pageRulesIds(applySchedulePill(entries, "pendentes", today)), (QStringList { "open", "partial-late" }));
    EXPECT_EQ(applySchedulePill(entries, "todos", today).size(), 6);
    EXPECT_FALSE(pageRulesIds(applySchedulePill(entries, "pagos", today)).contains("cancelled"));
    EXPECT_EQ(schedulePillForStatus(QStringLiteral("overdue")), QStringLiteral("vencidos"));
    // No status in the link means no filter, so the page opens on the pill that shows everything.
    EXPECT_EQ(schedulePillForStatus(std::nullopt), QStringLiteral("todos"));
}

// Compares the single-pass view with the separate functions scheduleUniverse, scheduleCounts and
// applySchedulePill, which act as the reference. A rule changed in one of the two paths and not in
// the other fails here.
TEST(FinancialPageRules, OneReadOfTheBatchGivesTheUniverseCountsAndPillOfEachType)
{
    const QDate today(2026, 12, 16);
    // "in-late" has no status and must still be treated as open, and so as overdue after the 10th.
    // The batch mixes both types, undated, unreadable and next-year entries so that each filter
    // has something to leave out.
    const JsonList entries = pageRulesEntries(R"([
        {"id":"in-open","due_date":"2026-12-20","status":"pending","category":{"type":"income"}},
        {"id":"in-late","due_date":"2026-12-10","category":{"type":"income"}},
        {"id":"in-paid","due_date":"2026-12-01","status":"paid","category":{"type":"income"}},
        {"id":"in-review","due_date":"2026-12-02","status":"in_review","category":{"type":"income"}},
        {"id":"in-undated","status":"pending","category":{"type":"income"}},
        {"id":"in-next-year","due_date":"2027-01-05","status":"pending","category":{"type":"income"}},
        {"id":"ex-late","due_date":"2026-12-15T23:00:00-03:00","status":"partial"},
        {"id":"ex-undated","status":"pending","category":{"type":"expense"}},
        {"id":"ex-paid","paid_at":"2026-12-05T10:00:00Z","status":"paid"},
        {"id":"ex-cancelled","due_date":"2026-12-01","status":"cancelled"},
        {"id":"ex-bad","due_date":"31/12/2026","status":"pending"}
    ])");
    // Read without a day, so the view has to work out the pills itself for the day it is given.
    const std::vector<ScheduleRangeEntry> read = scheduleRangeEntries(entries);
    const ScheduleRange ranges[]
        = { { ScheduleRangeKind::month, QDate(2026, 12, 1) }, { ScheduleRangeKind::all, QDate(2026, 12, 1) } };
    // Pills read with the batch for one day; counted on a later day (past midnight) they are worked out again.
    const std::vector<ScheduleRangeEntry> readForToday = scheduleRangeEntries(entries, today);
    const struct
    {
        // The readings are pointed at, not copied, so both vectors must outlive this table. In the
        // third row the pills were read for the 16th but are counted on the 21st: "in-open", due
        // on the 20th, has become overdue by then, and reusing its stored pill would give a wrong
        // count.
        const std::vector<ScheduleRangeEntry>* read;
        QDate day;
    } readings[] = { { &read, today }, { &readForToday, today }, { &readForToday, QDate(2026, 12, 21) } };
    for (const auto& reading : readings) {
        // Three readings, two types, two ranges and five pills make 60 combinations, each compared
        // in full.
        for (const bool income : { true, false }) {
            for (const ScheduleRange& range : ranges) {
                for (const char* pill : { "todos", "pendentes", "vencidos", "pagos", "em_analise" }) {
                    SCOPED_TRACE(std::string(income ? "income " : "expense ") + pill + " on "
                        + reading.day.toString(Qt::ISODate).toStdString());
                    const SchedulePillView view
                        = schedulePillView(entries, *reading.read, income, range, pill, reading.day);
                    const JsonList universe = scheduleUniverse(entries, income, range);
                    EXPECT_EQ(pageRulesIds(view.universe), pageRulesIds(universe));
                    EXPECT_EQ(view.counts, scheduleCounts(universe, reading.day));
                    EXPECT_EQ(pageRulesIds(view.shown), pageRulesIds(applySchedulePill(universe, pill, reading.day)));
                    // The table orders and draws the shown entries from their reading: one each, in step.
                    ASSERT_EQ(view.shownRead.size(), std::size_t(view.shown.size()));
                    for (qsizetype i = 0; i < view.shown.size(); ++i) {
                        // The entry is read afresh and compared by day, due instant, status and
                        // type. This catches a reading that slipped one place against its entry,
                        // which equal sizes alone would not show.
                        const ScheduleRangeEntry one = scheduleRangeEntry(view.shown.at(i));
                        const ScheduleRangeEntry& shown = view.shownRead.at(std::size_t(i));
                        EXPECT_TRUE(shown.day == one.day && shown.due.msecs == one.due.msecs
                            && shown.fields.status == one.fields.status && shown.fields.income == one.fields.income)
                            << pageRulesIds({ view.shown.at(i) }).join(u',').toStdString();
                    }
                    // Asked to let the batch's reading serve, it leaves out only a copy that reading would be.
                    const SchedulePillView served
                        = schedulePillView(entries, *reading.read, income, range, pill, reading.day, true);
                    EXPECT_EQ(pageRulesIds(served.shown), pageRulesIds(view.shown));
                    EXPECT_FALSE(served.shownIsBatch) << "each type leaves the other's entries out";
                    EXPECT_EQ(served.shownRead.size(), view.shownRead.size());
                }
            }
        }
    }
    // A batch of one type, every pill shown: the batch's reading is the shown rows' own, in their places.
    JsonList incomes;
    for (const QJsonObject& entry : entries) {
        // Undated incomes are left out of this batch because the income universe drops them. With
        // "in-undated" in it, the shown rows would no longer be the whole batch and the shortcut
        // below could not apply.
        if (isIncomeEntry(entry) && entry.contains(u"due_date"))
            incomes.append(entry);
    }
    const std::vector<ScheduleRangeEntry> incomesRead = scheduleRangeEntries(incomes);
    const SchedulePillView whole
        = schedulePillView(incomes, incomesRead, true, ranges[1], QStringLiteral("todos"), today, true);
    // With this flag set, shownRead is left empty on purpose, and the reader must take row i from
    // the batch's own reading. Code that indexes shownRead without looking at the flag first would
    // run past its end.
    EXPECT_TRUE(whole.shownIsBatch);
    EXPECT_TRUE(whole.shownRead.empty());
    EXPECT_EQ(pageRulesIds(whole.shown), pageRulesIds(incomes));
    // Either filter alone is enough to end the shortcut: December drops "in-next-year", and
    // "pendentes" drops the paid, late and in-review entries. The readings are then copied again,
    // one for each shown row.
    for (const auto& [range, pill] : { std::pair(ranges[0], "todos"), std::pair(ranges[1], "pendentes") }) {
        const SchedulePillView part = schedulePillView(incomes, incomesRead, true, range, pill, today, true);
        EXPECT_FALSE(part.shownIsBatch) << pill;
        EXPECT_EQ(part.shownRead.size(), std::size_t(part.shown.size())) << pill;
    }
    const SchedulePillView december
        = schedulePillView(entries, read, true, ranges[0], QStringLiteral("vencidos"), today);
    EXPECT_EQ(pageRulesIds(december.shown), QStringList { "in-late" });
    EXPECT_EQ(december.counts.value("todos"), 4);
}

TEST(FinancialPageRules, EachEntrysPillIsTheOneItsStatusLabelGives)
{
    // Every status the service sends and some it should not, with each shape of due date, on the days before,
    // of and after the due day: the pill a reading gives each entry, for its own day or another, is the pill
    // of the entry's status label.
    const std::vector<QByteArray> statuses { R"("status":"pending",)", R"("status":"partial",)", R"("status":"paid",)",
        R"("status":"in_review",)", R"("status":"cancelled",)", R"("status":"",)", R"("status":"PAID",)",
        R"("status":"overdue",)", R"("status":42,)", R"("status":null,)", "" };
    // The status texts end with a comma and these begin with one, so any pair, even two empty
    // ones, leaves valid JSON around the id. Eleven statuses with eight due dates give 88 entries.
    const std::vector<QByteArray> dues { "", R"(,"due_date":null)", R"(,"due_date":"2026-12-10")",
        R"(,"due_date":"2026-12-10T23:30:00-03:00")", R"(,"due_date":"31/12/2026")", R"(,"due_date":"")",
        R"(,"due_date":"2026-02-30")", R"(,"due_date":"2026-12-10","paid_at":"2026-12-01T10:00:00Z")" };
    QByteArray json = "[";
    for (const QByteArray& status : statuses) {
        for (const QByteArray& due : dues)
            json += "{" + status + R"("id":")" + QByteArray::number(json.size()) + '"' + due + "},";
    }
    // Turns the comma after the last entry into the closing bracket.
    json.back() = ']';
    const JsonList entries = pageRulesEntries(json.constData());
    // The order matters: pillKey is used below as an index into this list, so it must follow the
    // numbering of the keys.
    const QStringList pills { "pendentes", "vencidos", "pagos", "em_analise" };
    const ScheduleRange all { ScheduleRangeKind::all, QDate(2026, 12, 1) };
    // On 1 January 2026 the entries due on 10 December are not yet late, so the pills stored here
    // are out of date for the days tested below. The view has to notice the other day and work
    // them out again.
    const std::vector<ScheduleRangeEntry> readForAnotherDay = scheduleRangeEntries(entries, QDate(2026, 1, 1));
    for (const QDate day : { QDate(2026, 12, 9), QDate(2026, 12, 10), QDate(2026, 12, 11) }) {
        const std::vector<ScheduleRangeEntry> read = scheduleRangeEntries(entries, day);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QHash<QString, int> expected = scheduleCounts({ entries.at(i) }, day);
            expected.remove(QStringLiteral("todos"));
            const int key = read.at(std::size_t(i)).pillKey;
            EXPECT_EQ(expected.keys(), key < 0 ? QStringList() : QStringList { pills.at(key) })
                << QJsonDocument(entries.at(i)).toJson(QJsonDocument::Compact).toStdString() << " on "
                << day.toString(Qt::ISODate).toStdString();
        }
        // None of the entries has a category, so they all count as expenses, which is why the type
        // asked for is expense. That type also keeps undated entries, and with no range every
        // entry must be in the universe.
        const SchedulePillView view
            = schedulePillView(entries, readForAnotherDay, false, all, QStringLiteral("todos"), day);
        EXPECT_EQ(view.universe.size(), entries.size());
        EXPECT_EQ(view.counts, scheduleCounts(entries, day)) << day.toString(Qt::ISODate).toStdString();
    }
}

TEST(FinancialPageRules, APagePeriodSendsItsOwnDatesOrThePresets)
{
    const QDate today(2026, 12, 16);
    // The preset carries no dates of its own, so both ends are worked out from today: 16 December
    // gives the 1st and the 31st.
    const auto month = financialPeriodDates({ QStringLiteral("current_month"), {}, {} }, today);
    EXPECT_EQ(month.first, QStringLiteral("2026-12-01"));
    EXPECT_EQ(month.second, QStringLiteral("2026-12-31"));
    const auto custom = financialPeriodDates({ QStringLiteral("custom"), QDate(2026, 2, 3), QDate(2026, 2, 9) }, today);
    EXPECT_EQ(custom.first, QStringLiteral("2026-02-03"));
    EXPECT_EQ(custom.second, QStringLiteral("2026-02-09"));
    const auto all = financialPeriodDates({ QStringLiteral("all"), {}, {} }, today);
    // For the whole period both ends are absent rather than set to some very early and very late
    // day.
    EXPECT_FALSE(all.first);
    EXPECT_FALSE(all.second);
}

TEST(FinancialPageRules, TheStatementGathersSubcategoriesUnderTheirParent)
{
    const JsonList rows = pageRulesEntries(R"([
        {"name":"Aluguel","amount_cents":5000,"percent":50},
        {"name":"Energia","parent_name":"Contas","amount_cents":1000,"percent":10,"color":"#ff0000"},
        {"name":"Contas","amount_cents":500,"percent":5},
        {"name":"Água","parent_name":"Contas","total_cents":700,"percent":7}
    ])");
    // "Contas" has 500 of its own plus 1000 and 700 from its subcategories, so its heading shows
    // 2200, and its own 500 moves to a "Sem subcategoria" line so that the lines still add up. The
    // group stands where its first member appeared, and "Água" shows that total_cents serves when
    // amount_cents is missing.
    const JsonList grouped = groupStatementRows(rows);
    EXPECT_EQ(pageRulesGroupedShape(grouped),
        (QStringList { "0:Aluguel:5000", "1:Contas:2200", "2:Sem subcategoria:500", "2:Energia:1000", "2:Água:700" }));
    // The heading's percent is summed like its cents: 10 + 5 + 7.
    EXPECT_EQ(grouped[1].value(u"percent").toDouble(), 22.0);
    EXPECT_EQ(rows[2].value(u"name"), QJsonValue("Contas")) << "the rows given are not changed";

    // A parent without a row of its own heads its subcategories in the first one's colour; an empty parent
    // name is no parent.
    const JsonList orphans = groupStatementRows(pageRulesEntries(R"([
        {"name":"Luz","parent_name":"Casa","amount_cents":300,"color":"#00ff00"},
        {"name":"Taxa","parent_name":"","amount_cents":50},
        {"name":"Gás","parent_name":"Casa","amount_cents":200,"color":"#0000ff"}
    ])"));
    // "Casa" has no amount of its own, so there is no "Sem subcategoria" line. "Gás" joins the
    // group opened by "Luz", which puts "Taxa" after it although it came earlier in the input.
    EXPECT_EQ(pageRulesGroupedShape(orphans), (QStringList { "1:Casa:500", "2:Luz:300", "2:Gás:200", "0:Taxa:50" }));
    EXPECT_EQ(orphans[0].value(u"color"), QJsonValue("#00ff00"));
}

TEST(FinancialPageRules, TheStatementFiguresFollowTheService)
{
    const QJsonObject withOperating = QJsonDocument::fromJson(R"({
        "revenue":{"total_cents":100000},
        "expenses":{"operating_total_cents":60000,"total_cents":99999,"operating_deductible_cents":0,
                    "non_deductible_cents":1,"by_classification":{"fixed_cents":40000,"variable_cents":20000}},
        "investments":{"total_cents":10000},
        "result":{"gross_profit_cents":-5000,"gross_margin_percent":-5.04}
    })")
                                          .object();
    // The operating total is preferred to total_cents, so expenses are 60000 and not 99999. A
    // deductible figure of 0 counts as present, which leaves 60000 - 0 as not deductible and
    // ignores the 1 that was sent.
    const FinancialStatementFigures f = financialStatementFigures(withOperating);
    EXPECT_EQ(f.expenses, 60000);
    EXPECT_EQ(f.deductible, 0);
    EXPECT_EQ(f.nonDeductible, 60000) << "with the operating key, what is not deductible is the rest";
    EXPECT_EQ(f.result, -5000) << "never recomputed from the totals";
    EXPECT_EQ(statementPercentText(f.margin), QStringLiteral("-5.0%"));
    const FinancialStatementFigures older
        = financialStatementFigures(QJsonDocument::fromJson(R"({"expenses":{"total_cents":300,
            "deductible_cents":100,"non_deductible_cents":150}})")
                                        .object());
    // Without the operating key the sent figure is used as it is: 150, not the 200 that 300 - 100
    // would give.
    EXPECT_EQ(older.nonDeductible, 150);
}

// A spreadsheet may run a cell that starts with =, +, - or @, so an apostrophe goes in front to
// keep it as text. Quoting comes after that: a cell holding a quote or the ";" separator is
// wrapped in quotes and its inner quotes are doubled, which leaves the apostrophe inside the
// wrapping.
TEST(FinancialPageRules, SpreadsheetCellsNeverBecomeFormulas)
{
    const struct
    {
        const char* text;
        const char* cell;
    } cases[] = {
        { "Aluguel", "Aluguel" },
        { "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\"" },
        { "+55", "'+55" },
        { "-2", "'-2" },
        { "@SUM(A1)", "'@SUM(A1)" },
        { "a;b", "\"a;b\"" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(neutralCsvCell(QString::fromUtf8(c.text)), QString::fromUtf8(c.cell));
    }
    const QJsonObject dre = QJsonDocument::fromJson(R"({"period":{"from":"2026-12-01"},
        "revenue":{"total_cents":123456,"categories":[{"name":"=cmd","amount_cents":123456,"percent":100}]}})")
                                .object();
    const QByteArray bytes = dreCsvBytes(dre);
    // The UTF-8 byte order mark has to be the very first bytes, so that spreadsheet programs read
    // accented names correctly.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Amounts are written from cents with a decimal comma, 123456 becoming 1234,56. The comma is
    // free for this because the columns are split by semicolons.
    EXPECT_TRUE(bytes.contains("Receitas;'=cmd;;1234,56;100,0"));
    EXPECT_FALSE(bytes.contains(";=cmd"));
}

TEST(FinancialPageRules, StatementFileNamesTakeOnlyARealDay)
{
    // The day goes into the name only when the text is exactly a day that exists. A path, 30
    // February and a day followed by a time all give the fixed name, so text from the statement
    // does not reach the file name unchecked.
    const struct
    {
        const char* from;
        const char* name;
    } cases[] = {
        { "2025-03-01", "dre_2025-03-01.csv" },
        { "../../etc/passwd", "dre_periodo.csv" },
        { "2025-02-30", "dre_periodo.csv" },
        { "2025-03-01T00:00:00Z", "dre_periodo.csv" },
        { "", "dre_periodo.csv" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const QJsonObject dre { { "period", QJsonObject { { "from", QString::fromLatin1(c.from) } } } };
        EXPECT_EQ(statementFileName(dre), QString::fromLatin1(c.name));
    }
}

TEST(FinancialPageRules, MovementsSortByTheirMomentAndTotalsFollowThePeriod)
{
    ClinicClock clock;
    // Three hours behind UTC. The movements' days below are read on this clock, so another offset
    // would change them.
    clock.setOffsetMinutes(-180);
    const JsonList entries = pageRulesEntries(R"([
        {"id":"late-night","status":"paid","paid_at":"2026-11-30T23:30:00-03:00","amount_cents":100,
         "bank_account_id":"ba1","category":{"type":"income"}},
        {"id":"early-utc","status":"paid","paid_at":"2026-12-01T02:00:00Z","amount_cents":200,
         "bank_account_id":"ba1","category":{"type":"income"}},
        {"id":"day-only","status":"paid","due_date":"2026-12-02","amount_cents":50,"bank_account_id":"ba1"},
        {"id":"other-account","status":"paid","paid_at":"2026-12-03T12:00:00Z","amount_cents":999,
         "bank_account_id":"ba2","category":{"type":"income"}},
        {"id":"open","status":"pending","due_date":"2026-12-04","amount_cents":7,"bank_account_id":"ba1"}
    ])");
    // "open" is left out because it is not paid, and "day-only" is placed by its due date because
    // it has no payment moment. The newest comes first, compared by instant: 23:30 at -03:00 is
    // 02:30 UTC, half an hour after "early-utc", though its written date is a day earlier.
    const QList<ReconciliationMovement> all = reconciliationMovements(entries, std::nullopt, clock);
    QStringList order;
    for (const ReconciliationMovement& movement : all)
        order.append(movement.entry.value(u"id").toString());
    EXPECT_EQ(order, (QStringList { "other-account", "day-only", "late-night", "early-utc" }))
        << "23:30 at -03:00 is later than 02:00 UTC";
    EXPECT_EQ(all[2].day, QDate(2026, 11, 30));
    EXPECT_EQ(all[3].day, QDate(2026, 11, 30)) << "02:00 UTC is still the 30th on the clinic's clock";

    const QList<ReconciliationMovement> ba1 = reconciliationMovements(entries, QStringLiteral("ba1"), clock);
    ASSERT_EQ(ba1.size(), 3);
    const ReconciliationTotals december = reconciliationTotals(ba1, QDate(2026, 12, 1), QDate(2026, 12, 31));
    // Both incomes fall on 30 November on the clinic's clock. Days taken in UTC would put them on
    // 1 December and move 300 into this month.
    EXPECT_EQ(december.in, 0);
    EXPECT_EQ(december.out, 50);
    const ReconciliationTotals november = reconciliationTotals(ba1, QDate(2026, 11, 1), QDate(2026, 11, 30));
    // 100 + 200, both on the last day of the period, which shows that the end day is included.
    EXPECT_EQ(november.in, 300);
    // Missing bounds leave that side open, so all three movements of the account count: 300 in and
    // 50 out.
    const ReconciliationTotals everything = reconciliationTotals(ba1, std::nullopt, std::nullopt);
    EXPECT_EQ(everything.in + everything.out, 350);
}
