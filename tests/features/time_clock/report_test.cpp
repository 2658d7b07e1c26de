// The time-clock report: its arithmetic (the service's totals or the days' sums, the hours text, who is in
// now, the period asked for) and the page as a manager uses it on the demo clinic: search, period, the
// member's days, a day excused after a refused try and restored, and the period's spreadsheet.

#include "core/diagnostics/error_message.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/system_file_opener.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/select/app_select_field.h"
#include "features/time_clock/models/time_clock_report.h"
#include "features/time_clock/screens/time_clock_report_screen.h"
#include "features/time_clock/widgets/punch_detail_dialog.h"
#include "features/time_clock/widgets/punch_selfie_image.h"
#include "features/time_clock/widgets/time_clock_entry_dialog.h"
#include "features/time_clock/widgets/time_clock_reason_dialog.h"
#include "features/time_clock/widgets/time_clock_report_card_list.h"
#include "features/time_clock/widgets/time_clock_report_day_row.h"
#include "features/time_clock/widgets/time_clock_report_days.h"
#include "features/time_clock/widgets/time_clock_report_rows.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

using namespace oravela;
using namespace oravela::tests;

namespace {

// A text that does not parse gives an empty object and no error, so a slip in a literal shows up
// as wrong values in the check that uses it.
QJsonObject reportJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

// The member's place among the cards shown; -1 when not listed.
int memberOf(TimeClockReportScreen* screen, const QString& name)
{
    // The list can be null, and the loop then ends at once with -1. The number found is a place in
    // the rows now shown and shifts with the search, so anything kept for longer should be the
    // user's id.
    const TimeClockReportCardList* list = screen->cardList();
    for (int member = 0; list && member < list->rows().memberCount(); ++member) {
        if (list->rows().face(member).name() == name)
            return member;
    }
    return -1;
}

qint64 memberId(TimeClockReportScreen* screen, const QString& name)
{
    const int member = memberOf(screen, name);
    // Cards are addressed by user id, which does not depend on the filter. 0 stands for a name
    // that is not listed.
    return member < 0 ? 0 : screen->cardList()->rows().userId(member);
}

// A click where a user opens or closes a card: on its face.
bool clickCard(TimeClockReportScreen* screen, const QString& name)
{
    TimeClockReportCardList* list = screen->cardList();
    // The list tells where the face is and its viewport takes the click. A name that is not listed
    // gives no rectangle to click, and the result is false.
    const QRect face = list ? list->faceRect(memberId(screen, name)) : QRect();
    if (face.isEmpty())
        return false;
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, face.center());
    return true;
}

QList<TimeClockReportDayRow*> daysOf(TimeClockReportScreen* screen, const QString& name)
{
    // A closed card has no days, so null and the empty list both mean that nothing is open for
    // this name.
    const TimeClockReportCardList* list = screen->cardList();
    const TimeClockReportDays* days = list ? list->daysOf(memberId(screen, name)) : nullptr;
    return days ? days->findChildren<TimeClockReportDayRow*>() : QList<TimeClockReportDayRow*>();
}

TimeClockReportDayRow* dayOf(TimeClockReportScreen* screen, const QString& name, const QString& dayLabel)
{
    // Finds the day by the label it shows, such as "11/12 (sex.)". The row belongs to the present
    // list: after a reload it has to be looked up again.
    for (TimeClockReportDayRow* row : daysOf(screen, name)) {
        if (shows(row, dayLabel))
            return row;
    }
    return nullptr;
}

} // namespace

// Checks each member alone and then the sum of them all, with the expected sum built up from the
// same table.
TEST(TimeClockReportRules, TotalsComeFromTheServiceOrFromTheDaysNotExcused)
{
    // In the first member the service's zero is kept although a day has 600 minutes, and 30.7 is
    // cut to 30. In the second the total is null, so the days count: 470 worked against a journey,
    // 90 + 60 = 150 outside one, and 480 + 480 = 960 expected. The day with excused true is left
    // out, but the text "true" does not excuse, so its 60 minutes stay in.
    const struct
    {
        const char* user;
        // In the order of the sum below: worked in the schedule, worked outside it, expected.
        TimeClockReportTotals totals;
    } cases[] = {
        { R"({"totals":{"scheduled_worked_minutes":0,"extra_worked_minutes":30.7,"expected_minutes":480},
              "days":[{"worked_minutes":600,"expected_minutes":480}]})",
            { 0, 30, 480 } },
        { R"({"totals":{"scheduled_worked_minutes":null,"late_days":2},
              "days":[{"worked_minutes":470,"expected_minutes":480},
                      {"worked_minutes":90,"expected_minutes":0},
                      {"worked_minutes":0,"expected_minutes":480},
                      {"worked_minutes":300,"expected_minutes":480,"excused":true},
                      {"worked_minutes":60,"excused":"true"}]})",
            { 470, 150, 960 } },
        { R"({"days":null})", { 0, 0, 0 } },
    };
    JsonList users;
    TimeClockReportTotals sum;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(readTimeClockReportMember(reportJson(c.user), QString()).totals, c.totals);
        users.append(reportJson(c.user));
        sum = { sum.scheduledWorked + c.totals.scheduledWorked, sum.extraWorked + c.totals.extraWorked,
            sum.expected + c.totals.expected };
    }
    // Over the three members this is 470 worked, 180 outside and 1440 expected.
    EXPECT_EQ(sumTimeClockReportTotals(readTimeClockReportMembers(users, QString())), sum);
    EXPECT_EQ(sumTimeClockReportTotals({}), TimeClockReportTotals {});
}

TEST(TimeClockReportRules, HoursSummaryAndDayTexts)
{
    // Minutes are cut to whole ones and split by 60: 90.9 becomes 90 and then 01h30. The hours are
    // padded to two digits but may grow beyond them, as 6000 minutes give 100h00.
    const std::pair<double, const char*> hours[]
        = { { 0, "00h00" }, { 59, "00h59" }, { 61, "01h01" }, { 75, "01h15" }, { 90.9, "01h30" }, { 6000, "100h00" } };
    // The -1 makes a number that was not read show up as a wrong text instead of passing for zero.
    for (const auto& [minutes, text] : hours)
        EXPECT_EQ(timeClockReportHours(jsonWholePart(QJsonValue(minutes)).value_or(-1)), QString::fromUtf8(text));
    // Each part of the summary is left out when it is zero, so a member with no minutes gets no
    // text at all.
    EXPECT_EQ(timeClockReportSummary({ 0, 0, 0 }), QString());
    EXPECT_EQ(timeClockReportSummary({ 90, 0, 0 }), u"01h30 em dias úteis");
    // 470 minutes are 7h50, 480 are 8h00, and 90 are 1h30.
    EXPECT_EQ(
        timeClockReportSummary({ 470, 90, 480 }), u"07h50 em dias úteis de 08h00 esperadas · +01h30 fora da jornada");
    EXPECT_EQ(
        timeClockReportDayHours(reportJson(R"({"worked_minutes":470,"expected_minutes":480})")), u"07h50 / 08h00");
    // An excused day has nothing to be measured against, so the expected hours are dropped from
    // its text.
    EXPECT_EQ(timeClockReportDayHours(reportJson(R"({"worked_minutes":470,"expected_minutes":480,"excused":true})")),
        u"07h50");
    // A day is outside the schedule when it has work and no expected minutes. No work or an excuse
    // takes that away, but the service's own outside_schedule flag holds even on an excused day.
    EXPECT_TRUE(timeClockReportDayOutside(reportJson(R"({"worked_minutes":30,"expected_minutes":0})")));
    EXPECT_FALSE(timeClockReportDayOutside(reportJson(R"({"worked_minutes":0,"expected_minutes":0})")));
    EXPECT_FALSE(timeClockReportDayOutside(reportJson(R"({"worked_minutes":30,"excused":true})")));
    EXPECT_TRUE(timeClockReportDayOutside(reportJson(R"({"outside_schedule":true,"excused":true})")));
}

// Three rules of the page, tried without it: who is in is told by the last punch of the day asked
// about, the search works on names, and a period becomes a pair of dates.
TEST(TimeClockReportRules, InsideNowSearchAndPeriod)
{
    const JsonList users { reportJson(R"({"name":"Júlia","days":[{"date":"2026-12-16","punches":[{"type":"in"},
                                  {"type":"lunch_out"},{"type":"lunch_in"}]}]})"),
        reportJson(R"({"name":"Ana","totals":{"scheduled_worked_minutes":0},
                       "days":[{"date":"2026-12-16","punches":[{"type":"in"},{"type":"lunch_out"}]},
                                        {"date":"2026-12-15","punches":[{"type":"in"}]}]})") };
    // On the 16th Júlia's last punch is lunch_in, so she is in, while Ana's is lunch_out. On the
    // 15th only Ana has a punch, an entry, and on the 14th there is none.
    EXPECT_EQ(timeClockInsideNow(readTimeClockReportMembers(users, "2026-12-16")), 1);
    EXPECT_EQ(timeClockInsideNow(readTimeClockReportMembers(users, "2026-12-15")), 1);
    EXPECT_EQ(timeClockInsideNow(readTimeClockReportMembers(users, "2026-12-14")), 0);
    // Outer spaces, case and accents do not count, so "JULIA" finds "Júlia". The result holds
    // places in the list given, not the members themselves.
    EXPECT_EQ(filterTimeClockReport(users, "  JULIA "), QList<qsizetype> { 0 });
    // A search of spaces alone filters nothing out.
    EXPECT_EQ(filterTimeClockReport(users, " ").size(), 2);
    EXPECT_TRUE(filterTimeClockReport(users, "Bruno").isEmpty());

    const QDate today(2026, 2, 10);
    const std::pair<QString, QString> february { "2026-02-01", "2026-02-28" };
    // "all" has no dates of its own and the report needs both, so it falls back to the month of
    // today: 1 to 28 February 2026.
    EXPECT_EQ(timeClockReportRange(resolvePeriod("all", today), today), february);
    const PeriodSelection march { "custom", QDate(2025, 3, 1), QDate(2025, 3, 31) };
    // The file is named after the two dates of the range, so the same period gives the same name.
    EXPECT_EQ(timeClockReportFileName(timeClockReportRange(march, today)), u"ponto_2025-03-01_2025-03-31");
}

namespace {

// Downloads go to a temporary folder and opened files are noted instead of opened, so a test can
// look at both and leaves nothing on the computer.
class TimeClockReportTest : public ScreenTest
{
protected:
    // The overrides come before a screen is made, since the export reaches the folder and the
    // opener through the scope.
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        resizeWindow(1366, 768);
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
    }

    TimeClockReportScreen* open()
    {
        // Waits for the state with data. An empty or failed report would run into the timeout.
        auto* screen = show(new TimeClockReportScreen);
        EXPECT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
        return screen;
    }

    static QStringList badgesOf(QWidget* root)
    {
        QStringList labels;
        // Takes badges at any depth, the hidden ones too.
        for (const AppBadge* badge : root->findChildren<AppBadge*>())
            labels.append(badge->label());
        return labels;
    }

    QStringList kpis(TimeClockReportScreen* screen) const
    {
        QStringList shown;
        for (const KpiCard* card : screen->findChildren<KpiCard*>()) {
            // Cards may be hidden and still be children of the screen, so they are filtered by
            // whether they would show within it.
            if (card->isVisibleTo(screen))
                shown.append(card->label() + ": " + card->value());
        }
        return shown;
    }

    template <typename T> static T* waitForDialog()
    {
        T* dialog = nullptr;
        // The assignment inside the condition keeps the dialog that was found. On a timeout the
        // pointer stays null, so callers test it before use.
        waitUntil([&] { return (dialog = visibleDialog<T>()) != nullptr; });
        return dialog;
    }

    // Null after a timeout here as well, for the callers to test.
    TimeClockReasonDialog* waitForReason()
    {
        TimeClockReasonDialog* dialog = nullptr;
        waitUntil([&] { return (dialog = visibleDialog<TimeClockReasonDialog>()) != nullptr; });
        return dialog;
    }

    // Has to stand before downloads: members are initialised in the order of their declaration,
    // and downloads takes this folder's path.
    QTemporaryDir folder;
    DownloadsFolder downloads { folder.path() };
    RecordingFileOpener opener;
};

} // namespace

// The search works on the report already loaded, while a change of period asks the service again.
// The counts of requests tell the two apart.
TEST_F(TimeClockReportTest, TheMonthsMembersAreSearchedAndThePeriodChanged)
{
    TimeClockReportScreen* screen = open();
    const auto asked = service().requestsTo("GET", "/v1/time-clock/report");
    // Opening the page asks once, for the whole month of the clinic's date.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back().queryValue("from"), u"2026-12-01");
    EXPECT_EQ(asked.back().queryValue("to"), u"2026-12-31");
    EXPECT_EQ(screen->countBadge()->label(), u"9 colaboradores");
    EXPECT_EQ(kpis(screen).size(), 5);
    EXPECT_TRUE(kpis(screen).contains("Dias incompletos: 1")) << kpis(screen).join(" | ").toStdString();
    settleLayouts();
    grabToPng(screen, "time_clock_report");

    const int bruno = memberOf(screen, "Bruno Lima");
    ASSERT_GE(bruno, 0);
    // The face of Bruno's card counts his excused days, here one.
    EXPECT_TRUE(screen->cardList()->rows().face(bruno).badgeLabels().contains("1 descartado"));
    type(screen->filterBar()->searchField(), "bruno");
    ASSERT_TRUE(waitUntil([screen] { return screen->cardList() && screen->cardList()->rows().memberCount() == 1; }));
    EXPECT_EQ(screen->countBadge()->label(), u"1 colaborador");
    // The text is added to what the field holds, so the search is now "brunox" and finds nobody.
    type(screen->filterBar()->searchField(), "x");
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, "Sem registros no período"); }));
    EXPECT_EQ(screen->countBadge()->label(), u"0 colaboradores");
    // With nobody listed the figures are hidden, not shown as zeros.
    EXPECT_TRUE(kpis(screen).isEmpty());

    auto* period = screen->findChild<PeriodFilter*>();
    ASSERT_NE(period, nullptr);
    ASSERT_TRUE(chooseOption(period, "Todos os períodos"));
    // The second request in all: typing in the search made none.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/time-clock/report").size() == 2; }));
    // "All periods" falls back to the current month, so the dates are the same as before although
    // the choice is another one.
    EXPECT_EQ(service().requestsTo("GET", "/v1/time-clock/report").back().queryValue("from"), u"2026-12-01");
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
    // The page remembers the choice and not its dates, or it could not be told from the current
    // month.
    EXPECT_EQ(screen->period().preset, u"all");
    // Clearing the filters resets the period and leaves the search alone; clearRequested, used in
    // the test of the opening cards, is the one that brings the hidden members back.
    Q_EMIT screen->filterBar()->clearFiltersRequested();
    EXPECT_EQ(screen->period().preset, u"current_month");
    EXPECT_EQ(screen->filterBar()->searchField()->text(), u"brunox") << "clearing the filters keeps the search";
}

// An entry added while another period is still loading: the page comes to that period's report instead of
// waiting for a load whose answer the quiet reload would have dropped.
TEST_F(TimeClockReportTest, AnEntryAddedWhileAPeriodLoadsEndsOnTheReport)
{
    TimeClockReportScreen* screen = open();
    // The delay holds the page in its loading state for as long as the entry takes to be added.
    service().injectFault("GET", "/v1/time-clock/report", { FakeFault::Kind::late, std::chrono::seconds(60) });
    ASSERT_TRUE(chooseOption(screen->findChild<PeriodFilter*>(), "Todos os períodos"));
    // Checked without a wait: the page goes to loading as soon as the period is chosen. The add
    // button has to work in that state too.
    ASSERT_EQ(screen->pageStatus(), PageStatus::loading);
    screen->addButton()->click();
    auto* dialog = waitForDialog<TimeClockEntryDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(chooseOption(dialog->memberField(), "Carla Mendes"));
    type(dialog->reasonField(), "Esqueceu de bater");
    click(dialog, "Salvar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Batida adicionada."); }));
    EXPECT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data && screen->cardList(); }));
    // The reload after the entry asks for the newly chosen period and does not bring back the
    // former one.
    EXPECT_EQ(screen->period().preset, u"all");
}

TEST_F(TimeClockReportTest, TheKeyFiguresCarryTheirIcons)
{
    TimeClockReportScreen* screen = open();
    QStringList icons;
    for (const KpiCard* card : screen->findChildren<KpiCard*>())
        icons.append(card->label() + ": " + card->shownIconName());
    // Compared as a list, so the order of the figures is checked along with their icons.
    EXPECT_EQ(icons,
        (QStringList { "Em dias úteis: timer", "Fora da jornada: weekend", "Dias com atraso: schedule",
            "Dias incompletos: error_outline", "Dentro agora: login" }));
}

// A day's badges draw their own icons: a badge painted with the expected icon looks the same.
TEST_F(TimeClockReportTest, ADaysBadgesCarryTheirIcons)
{
    // The first day gets its badge from the excuse. The second gets it from 30 minutes worked with
    // none expected.
    const struct
    {
        const char* day;
        const char* badge;
        const char* icon;
    } cases[] = {
        { R"({"date":"2026-12-12","excused":true,"excuse_reason":"Atestado","worked_minutes":0})", "Descartado",
            "event_busy" },
        { R"({"date":"2026-12-13","worked_minutes":30,"expected_minutes":0})", "Fora da jornada", "weekend" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badge);
        // The row stands alone, outside a list. It needs a size and has to be shown for its badges
        // to get their final shape before they are painted.
        TimeClockReportDayRow row(reportJson(c.day));
        row.resize(800, 80);
        row.show();
        settleLayouts();
        const AppBadge* shown = nullptr;
        for (const AppBadge* badge : row.findChildren<AppBadge*>()) {
            if (badge->label() == QString::fromUtf8(c.badge))
                shown = badge;
        }
        ASSERT_NE(shown, nullptr);
        // The reference takes everything but the icon from the badge under test: label, tone,
        // parent, font and size. A difference between the two pictures can then come only from the
        // icon.
        AppBadge reference(shown->label(), shown->tone(), themedIcon(QString::fromLatin1(c.icon), appColors().inkSoft),
            shown->parentWidget());
        reference.setFont(shown->font());
        reference.resize(shown->size());
        // grab() is not const in Qt, which is the reason for the cast.
        EXPECT_EQ(reference.grab().toImage(), const_cast<AppBadge*>(shown)->grab().toImage());
    }
}

// The camera on a chip follows the stored selfie as the detail dialog reads it: an id as text or number.
TEST_F(TimeClockReportTest, AChipShowsTheCameraForAnySelfieId)
{
    // Each selfie is a piece of JSON put into the text as it stands, so the quotes belong to the
    // value: "sf-1" is a text, 42 a number, and null no selfie.
    const struct
    {
        const char* selfie;
        bool camera;
    } cases[] = { { R"("sf-1")", true }, { "42", true }, { "null", false }, { R"("")", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selfie);
        const QByteArray day = QByteArray(R"({"date":"2026-12-14","worked_minutes":0,"punches":[{"id":"e1",)")
            + R"("type":"in","punched_at":"2026-12-14T11:00:00Z","selfie_stored_file_id":)" + c.selfie + "}]}";
        TimeClockReportDayRow row(reportJson(day.constData()));
        const auto* chip = row.findChild<QPushButton*>("timeClockReportEntryChip");
        ASSERT_NE(chip, nullptr);
        // The camera is a label of its own inside the chip, so its presence is the whole check.
        EXPECT_EQ(chip->findChild<QLabel*>("timeClockChipSelfie") != nullptr, c.camera);
    }
}

// Day rows exist only while their card is open, and the list takes the height of its content so
// that the page does the scrolling. Which cards are open is remembered through searches.
TEST_F(TimeClockReportTest, ACardOpensOntoItsDaysByClickOrKeyAndTheListGrowsWithThem)
{
    TimeClockReportScreen* screen = open();
    TimeClockReportCardList* list = screen->cardList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->findChildren<TimeClockReportDayRow*>().isEmpty()) << "closed cards make no day rows";
    // Measured with each card closed, to be compared after the card has opened and again after it
    // has closed.
    const int closedHeight = list->height();
    ASSERT_TRUE(clickCard(screen, "Ana Souza"));
    TimeClockReportDayRow* friday = dayOf(screen, "Ana Souza", "11/12 (sex.)");
    ASSERT_NE(friday, nullptr);
    settleLayouts();
    EXPECT_TRUE(friday->isVisibleTo(screen));
    const int days = list->daysOf(memberId(screen, "Ana Souza"))->height();
    // The list grows by at least the height of the days, so none of them is cut off inside it.
    EXPECT_GE(list->height(), closedHeight + days) << "the page scrolls over every day of the open card";
    // Both positions are in the coordinates of the viewport, which is what makes them comparable.
    EXPECT_TRUE(list->faceRect(memberId(screen, "Ana Souza")).bottom()
        < friday->mapTo(list->view()->viewport(), QPoint(0, 0)).y())
        << "the days stand under the card's face";
    grabToPng(screen, "time_clock_report_open_card");

    // The same click closes the card and its rows go with it, so the friday pointer is not used
    // after this.
    ASSERT_TRUE(clickCard(screen, "Ana Souza"));
    EXPECT_FALSE(list->isOpen(memberId(screen, "Ana Souza")));
    EXPECT_TRUE(daysOf(screen, "Ana Souza").isEmpty());
    settleLayouts();
    EXPECT_EQ(list->height(), closedHeight);

    // The keyboard opens the card it stands on.
    list->view()->setFocus(Qt::TabFocusReason);
    // Space and Return both open the card that the keyboard stands on, which is Ana's here.
    QTest::keyClick(list->view(), Qt::Key_Space);
    EXPECT_TRUE(list->isOpen(memberId(screen, "Ana Souza")));
    EXPECT_NE(dayOf(screen, "Ana Souza", "11/12 (sex.)"), nullptr);
    // One step down goes to the next member's face, although Ana's days now lie between the two
    // cards.
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    EXPECT_TRUE(list->isOpen(memberId(screen, "Carla Mendes"))) << "from card to card, over the open days";
    QCoreApplication::processEvents();
    settleLayouts();
    grabToPng(screen, "time_clock_report_keyboard");

    // A search that hides the open cards keeps them open for when they show again.
    type(screen->filterBar()->searchField(), "bruno");
    ASSERT_TRUE(waitUntil([screen] { return screen->cardList() && screen->cardList()->rows().memberCount() == 1; }));
    Q_EMIT screen->filterBar()->clearRequested();
    ASSERT_TRUE(waitUntil([screen] { return screen->cardList() && screen->cardList()->rows().memberCount() > 1; }));
    // Asked of the list the screen has now, which need not be the one that was opened before the
    // search.
    EXPECT_TRUE(screen->cardList()->isOpen(memberId(screen, "Ana Souza")));
    EXPECT_TRUE(screen->cardList()->isOpen(memberId(screen, "Carla Mendes")));
    // Being shown by the search did not open Bruno's card.
    EXPECT_FALSE(screen->cardList()->isOpen(memberId(screen, "Bruno Lima")));

    // A press let go over another card opens neither.
    list = screen->cardList();
    QWidget* viewport = list->view()->viewport();
    // The press and the release are sent apart, so that they can fall on different cards.
    QTest::mousePress(viewport, Qt::LeftButton, {}, list->faceRect(memberId(screen, "Bruno Lima")).center());
    EXPECT_FALSE(list->isOpen(memberId(screen, "Bruno Lima"))) << "a card opens when the press is let go";
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, list->faceRect(memberId(screen, "Elisa Martins")).center());
    EXPECT_FALSE(list->isOpen(memberId(screen, "Bruno Lima")));
    EXPECT_FALSE(list->isOpen(memberId(screen, "Elisa Martins")));
}

// The way of a correction: blank reasons are stopped in the dialog, a refusal leaves it open with
// its text, and a success reloads the report quietly. Restoring the day goes the same way back.
TEST_F(TimeClockReportTest, ADayIsExcusedAfterARefusalAndRestored)
{
    TimeClockReportScreen* screen = open();
    ASSERT_TRUE(clickCard(screen, "Ana Souza"));
    // Kept to tell later that the reload has made a new list. After the reload its address is
    // compared and no longer followed.
    const TimeClockReportCardList* firstList = screen->cardList();
    ASSERT_TRUE(firstList->isOpen(memberId(screen, "Ana Souza")));
    TimeClockReportDayRow* friday = dayOf(screen, "Ana Souza", "11/12 (sex.)");
    ASSERT_NE(friday, nullptr);
    EXPECT_TRUE(badgesOf(friday).contains("Atraso 40min"));
    settleLayouts();
    grabToPng(screen, "time_clock_report_days");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(screen, "time_clock_report_days_1024");

    int tries = 0;
    // The first try is refused with a message for the reason field, and that message is shown
    // instead of the general "x". The second stores the excuse, because the reload reads it from
    // the demo store.
    service().replace("POST", "/v1/time-clock/day-excuses", [this, &tries](const RecordedRequest& r) {
        if (++tries == 1)
            return FakeAnswer::json(reportJson(R"({"errors":{"reason":["Motivo muito curto."]},"message":"x"})"), 422);
        devService().store().create("time_clock_day_excuses", r.json().toObject());
        return FakeAnswer::empty(201);
    });
    ASSERT_TRUE(chooseMenuEntry(friday->findChild<QAbstractButton*>("timeClockReportDayMenu"), "Descartar dia"));
    TimeClockReasonDialog* dialog = waitForReason();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shows(dialog, "O dia 11/12/2026 não contará como falta, atraso ou incompleto no relatório."));
    // Spaces count as no reason. The dialog says so itself, and tries stays at zero.
    type(dialog->reasonField(), "   ");
    click(dialog, "Descartar");
    EXPECT_TRUE(waitUntil([this] { return notices().contains("Informe o motivo do descarte."); }));
    EXPECT_EQ(tries, 0);
    // Added after the three spaces, so the field holds "   Atestado".
    type(dialog->reasonField(), "Atestado");
    click(dialog, "Descartar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Motivo muito curto."); }));
    EXPECT_EQ(visibleDialog<TimeClockReasonDialog>(), dialog) << "a refusal keeps the dialog and its reason";
    EXPECT_EQ(dialog->reasonField()->toPlainText(), u"   Atestado");
    click(dialog, "Descartar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Dia descartado do relatório."); }));
    const auto sent = service().requestsTo("POST", "/v1/time-clock/day-excuses");
    ASSERT_EQ(sent.size(), 2u);
    // The request has the reason without the spaces, though the field still shows them. User 1 is
    // Ana.
    EXPECT_EQ(sent.back().json().toObject(), reportJson(R"({"user_id":1,"date":"2026-12-11","reason":"Atestado"})"));

    // Waits for the new list, the open card and the new badge together. Any one of them alone
    // could be true before the reload has finished.
    ASSERT_TRUE(waitUntil([&] {
        const TimeClockReportCardList* list = screen->cardList();
        TimeClockReportDayRow* day = dayOf(screen, "Ana Souza", "11/12 (sex.)");
        return list && list != firstList && list->isOpen(memberId(screen, "Ana Souza")) && day
            && badgesOf(day).contains("Descartado");
    })) << "the quiet reload keeps the card open";
    // The earlier row went with the old list, so it is looked up again.
    friday = dayOf(screen, "Ana Souza", "11/12 (sex.)");
    // An excused day no longer counts as late, so its delay badge goes.
    EXPECT_FALSE(badgesOf(friday).contains("Atraso 40min"));
    ASSERT_TRUE(chooseMenuEntry(friday->findChild<QAbstractButton*>("timeClockReportDayMenu"), "Restaurar dia"));
    dialog = waitForReason();
    ASSERT_NE(dialog, nullptr);
    click(dialog, "Cancelar");
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TimeClockReasonDialog>() == nullptr; }));
    // Leaving the dialog sends nothing. Nothing is reloaded either, so the same row serves for the
    // next try.
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/time-clock/day-excuses").empty());
    ASSERT_TRUE(chooseMenuEntry(friday->findChild<QAbstractButton*>("timeClockReportDayMenu"), "Restaurar dia"));
    dialog = waitForReason();
    ASSERT_NE(dialog, nullptr);
    type(dialog->reasonField(), "Lançado por engano");
    click(dialog, "Restaurar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Dia restaurado no relatório."); }));
    // The delay comes back because the excuse covered it and did not change the punches.
    EXPECT_TRUE(waitUntil([&] {
        TimeClockReportDayRow* row = dayOf(screen, "Ana Souza", "11/12 (sex.)");
        return row && badgesOf(row).contains("Atraso 40min");
    }));
}

// The service stores the excuse and its answer is lost: the dialog says so, and once left the report shows
// what the service kept (no notice of success, as none came).
TEST_F(TimeClockReportTest, ACorrectionWhoseAnswerIsLostIsReadBackOnceTheDialogIsLeft)
{
    TimeClockReportScreen* screen = open();
    ASSERT_TRUE(clickCard(screen, "Ana Souza"));
    // Stores first and then drops the answer: the case in which the page cannot know that the
    // correction was kept.
    service().replace("POST", "/v1/time-clock/day-excuses", [this](const RecordedRequest& r) {
        devService().store().create("time_clock_day_excuses", r.json().toObject());
        return FakeAnswer::dropped();
    });
    TimeClockReportDayRow* friday = dayOf(screen, "Ana Souza", "11/12 (sex.)");
    ASSERT_NE(friday, nullptr);
    ASSERT_TRUE(chooseMenuEntry(friday->findChild<QAbstractButton*>("timeClockReportDayMenu"), "Descartar dia"));
    TimeClockReasonDialog* dialog = waitForReason();
    ASSERT_NE(dialog, nullptr);
    type(dialog->reasonField(), "Atestado");
    click(dialog, "Descartar");
    ASSERT_TRUE(waitUntil([this] {
        const QStringList shown = notices();
        return std::any_of(shown.begin(), shown.end(), [](const QString& text) { return tellsOfLostAnswer(text); });
    }));
    EXPECT_EQ(visibleDialog<TimeClockReasonDialog>(), dialog) << "the reason stays for another try";
    // Counted while the dialog is still open, so only a read made after leaving it can raise the
    // number.
    const size_t reads = service().requestsTo("GET", "/v1/time-clock/report").size();
    // The button is enabled again when the try has ended; cancelling earlier would meet a request
    // still under way.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->confirmButton()->isEnabled(); }));
    // Cancelling reloads the report here, unlike after a plain cancel, because the last try ended
    // without an answer.
    click(dialog, "Cancelar");
    ASSERT_TRUE(waitUntil([&] {
        TimeClockReportDayRow* day = dayOf(screen, "Ana Souza", "11/12 (sex.)");
        return service().requestsTo("GET", "/v1/time-clock/report").size() > reads && day
            && badgesOf(day).contains("Descartado");
    })) << "the report is read again and shows the stored excuse";
    EXPECT_FALSE(notices().contains("Dia descartado do relatório."));
}

TEST_F(TimeClockReportTest, ThePeriodsSpreadsheetIsSavedWithFormulasNeutralised)
{
    // A name that starts with "=" would be run as a formula by a spreadsheet program that opens
    // the file.
    devService().store().update("time_clock_settings", "2", { { "name", "=HYPERLINK(\"x\")" } });
    TimeClockReportScreen* screen = open();
    screen->exportButton()->click();
    // Checked right after the click: the button is off from the start of the export until its end.
    EXPECT_FALSE(screen->exportButton()->isEnabled()) << "one export at a time";
    // The opener is given the file after it was saved, so its first note also means that the file
    // can be read.
    ASSERT_TRUE(waitUntil([this] { return !opener.opened.isEmpty(); }));
    // One file in the folder, named after the first and last day of the period.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList { "ponto_2026-12-01_2026-12-31.csv" });
    const auto asked = service().requestsTo("GET", "/v1/time-clock/report/export");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().queryValue("to"), u"2026-12-31");
    QFile file(folder.filePath("ponto_2026-12-01_2026-12-31.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    // The apostrophe in front makes the cell a text. The quotes inside are doubled and the whole
    // cell is quoted, as CSV requires.
    EXPECT_TRUE(csv.contains("\"'=HYPERLINK(\"\"x\"\")\""));
    EXPECT_FALSE(csv.contains("\"=HYPERLINK"));
    EXPECT_TRUE(waitUntil([screen] { return screen->exportButton()->isEnabled(); }));
}

namespace {

QPushButton* chipOf(TimeClockReportScreen* screen, const QString& member, const QString& day, const QString& time)
{
    // Null when the day is not on show or has no punch at that time, so the same search can wait
    // for a chip to come or to go.
    TimeClockReportDayRow* row = dayOf(screen, member, day);
    for (QPushButton* chip :
        row ? row->findChildren<QPushButton*>("timeClockReportEntryChip") : QList<QPushButton*>()) {
        // Compares the time kept as a property of the chip and not the text it shows, which may
        // hold more than the time.
        if (chip->property("punchTime").toString() == time)
            return chip;
    }
    return nullptr;
}

} // namespace

// The selfie's address is awaited under a spinner; no address, a refused request or an image that does not
// load each say "Selfie indisponível." in its place.
TEST_F(TimeClockReportTest, APunchSelfieThatCannotBeShownIsSaidUnavailable)
{
    const QJsonObject entry
        = reportJson(R"({"type":"in","punched_at":"2026-12-15T11:02:00Z","selfie_stored_file_id":"sf-x"})");
    // An address on the test's own service under which nothing is stored: the address arrives and
    // the image does not.
    const QString missing = service().origin().toString() + "/dev-storage/no-such-key";
    const struct
    {
        const char* name;
        FakeAnswer answer;
    } cases[] = {
        { "no address", FakeAnswer::json(QJsonObject { { "is_light", false } }) },
        { "refused", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500) },
        { "image not loaded", FakeAnswer::json(QJsonObject { { "download_url", missing } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Decides the answer for each of the two dialogs: the first one's request hangs and shows
        // the spinner, the second one gets the case's answer.
        bool answered = false;
        service().replace("GET", "/v1/files/{id}/download-url", [&](const RecordedRequest&) {
            if (!answered)
                return FakeAnswer::hanging();
            return c.answer;
        });
        answered = false;
        std::unique_ptr<PunchDetailDialog> waiting(new PunchDetailDialog(&window(), "Ana Souza", entry));
        waiting->show();
        ASSERT_TRUE(
            waitUntil([this] { return service().requestsTo("GET", "/v1/files/sf-x/download-url").size() > 0; }));
        EXPECT_NE(waiting->findChild<QWidget*>("punchSelfieWaiting"), nullptr) << "a spinner while the address comes";
        EXPECT_FALSE(shows(waiting.get(), "Selfie indisponível."));
        // The waiting dialog is destroyed with its request still open, before the answer is
        // switched, so the second one begins its own.
        waiting.reset();
        answered = true;
        const std::unique_ptr<PunchDetailDialog> detail(new PunchDetailDialog(&window(), "Ana Souza", entry));
        detail->show();
        QWidget* shown = detail.get();
        ASSERT_TRUE(waitUntil([shown] { return shows(shown, "Selfie indisponível."); }));
        // The text takes the place of both: neither the spinner nor an empty image may stay beside
        // it.
        EXPECT_TRUE(waitUntil([shown] {
            return !shown->findChild<QWidget*>("punchSelfieWaiting") && !shown->findChild<PunchSelfieImage*>();
        }));
    }
}

// One entry is added from the page's button, another is adjusted and then deleted from its chip.
// Each step checks the body sent and then waits for the reloaded list to show it.
TEST_F(TimeClockReportTest, AnEntryIsAddedAdjustedAndDeleted)
{
    QString anaMonday;
    // Looks for the entry punch of user 1 on 15 December by its content, since its id is needed
    // for the addresses checked further on.
    for (const QJsonValue& value : devService().store().all("time_clock_entries")) {
        const QJsonObject punch = value.toObject();
        if (punch.value("user_id").toInt() == 1 && punch.value("day").toString() == u"2026-12-15"
            && punch.value("type").toString() == u"in")
            anaMonday = dev::DemoStore::idText(punch.value("id"));
    }
    ASSERT_FALSE(anaMonday.isEmpty());
    // 11:02:37 in UTC is 08:02 at the clinic, three hours behind. The 37 seconds are there to show
    // what an adjustment does with them.
    devService().store().update("time_clock_entries", anaMonday, { { "punched_at", "2026-12-15T11:02:37Z" } });
    TimeClockReportScreen* screen = open();
    // Opened before the entry is added: the new chip can be found only under an open card, and the
    // quiet reload keeps it open.
    ASSERT_TRUE(clickCard(screen, "Carla Mendes"));

    screen->addButton()->click();
    auto* dialog = waitForDialog<TimeClockEntryDialog>();
    ASSERT_NE(dialog, nullptr);
    // From the page's button the dialog proposes today at the clinic, 08:00 and an entry, and
    // leaves the member to be chosen.
    EXPECT_EQ(dialog->dateField()->value(), QDate(2026, 12, 16));
    EXPECT_EQ(dialog->timeField()->text(), u"08:00");
    EXPECT_EQ(dialog->typeField()->value().toString(), u"in");
    EXPECT_TRUE(dialog->memberField()->value().isNull());
    // The reason is given first, so that the member is the one thing missing when it is saved.
    type(dialog->reasonField(), "Esqueceu de bater");
    click(dialog, "Salvar");
    EXPECT_TRUE(waitUntil([this] { return notices().contains("Selecione o colaborador."); }));
    ASSERT_TRUE(chooseOption(dialog->memberField(), "Carla Mendes"));
    int tries = 0;
    // The first try is refused and the second stores the punch, so that the reload has something
    // to show. Carla is user 2.
    service().replace("POST", "/v1/time-clock/entries", [this, &tries](const RecordedRequest&) {
        if (++tries == 1)
            return FakeAnswer::json(reportJson(R"({"message":"Já existe uma batida neste horário."})"), 422);
        devService().store().create("time_clock_entries",
            { { "user_id", 2 }, { "day", "2026-12-16" }, { "time", "08:00" }, { "type", "in" }, { "manual", true } });
        return FakeAnswer::json(QJsonObject { { "entry", QJsonObject() } }, 201);
    });
    click(dialog, "Salvar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Já existe uma batida neste horário."); }));
    // The dialog survives the refusal with its fields, so the second click needs no typing.
    EXPECT_EQ(visibleDialog<TimeClockEntryDialog>(), dialog);
    click(dialog, "Salvar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Batida adicionada."); }));
    // The instant goes as the clinic's date and time with the seconds at zero, and the reason goes
    // as the note.
    EXPECT_EQ(service().requestsTo("POST", "/v1/time-clock/entries").back().json().toObject(),
        reportJson(R"({"user_id":2,"punched_at":"2026-12-16 08:00:00","type":"in","note":"Esqueceu de bater"})"));
    EXPECT_TRUE(waitUntil([screen] { return chipOf(screen, "Carla Mendes", "16/12 (qua.)", "08:00") != nullptr; }));

    ASSERT_TRUE(clickCard(screen, "Ana Souza"));
    // The button on a day knows its member and its date, so the dialog opens with both filled in.
    dayOf(screen, "Ana Souza", "14/12 (seg.)")->findChild<QAbstractButton*>("timeClockReportAddEntry")->click();
    dialog = waitForDialog<TimeClockEntryDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->memberField()->value().toLongLong(), 1);
    EXPECT_EQ(dialog->dateField()->value(), QDate(2026, 12, 14));
    for (const AppIconButton* inField : dialog->dateField()->findChildren<AppIconButton*>())
        EXPECT_NE(inField->toolTip(), u"remover data") << "an entry's day cannot be cleared";
    click(dialog, "Cancelar");
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TimeClockEntryDialog>() == nullptr; }));

    // Has a selfie and has not been adjusted yet; the second mark is what the adjustment has to
    // add.
    QPushButton* chip = chipOf(screen, "Ana Souza", "15/12 (ter.)", "08:02");
    ASSERT_NE(chip, nullptr);
    EXPECT_NE(chip->findChild<QLabel*>("timeClockChipSelfie"), nullptr);
    EXPECT_EQ(chip->findChild<QLabel*>("timeClockChipAdjusted"), nullptr);
    chip->click();
    auto* detail = waitForDialog<PunchDetailDialog>();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(shows(detail, "15/12/2026 às 08:02"));
    EXPECT_TRUE(shows(detail, "Origem: Aplicativo"));
    EXPECT_TRUE(badgesOf(detail).contains("Rosto conferido"));
    EXPECT_NE(button(detail, "Ver localização no mapa"), nullptr);
    PunchSelfieImage* selfie = nullptr;
    // The image comes after its address, so the widget can exist before it has a picture. Both are
    // awaited before it is measured.
    ASSERT_TRUE(waitUntil([&] {
        selfie = detail->findChild<PunchSelfieImage*>();
        return selfie && selfie->showsImage();
    }));
    settleLayouts();
    EXPECT_EQ(selfie->height(), 220);
    EXPECT_EQ(selfie->width(), selfie->parentWidget()->contentsRect().width()) << "the selfie fills the width";
    EXPECT_FALSE(shows(detail, "Selfie indisponível."));
    grabToPng(detail, "time_clock_punch_detail");
    click(detail, "Ajustar");
    dialog = waitForDialog<TimeClockEntryDialog>();
    ASSERT_NE(dialog, nullptr);
    // An adjustment cannot move a punch to another member, so the dialog has no such field.
    EXPECT_EQ(dialog->memberField(), nullptr);
    EXPECT_TRUE(dialog->reasonField()->toPlainText().isEmpty());
    type(dialog->reasonField(), "Conferido com a câmera");
    click(dialog, "Salvar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Batida ajustada."); }));
    // Sent to the id found at the start. 08:02:37 has become 08:02:00, as the time field holds
    // hours and minutes.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/time-clock/entries/" + anaMonday).back().json().toObject(),
        reportJson(R"({"punched_at":"2026-12-15 08:02:00","type":"in","note":"Conferido com a câmera"})"))
        << "the seconds are dropped and the member is not sent";

    // The chip keeps its time of 08:02, so the mark of the adjustment is what tells the reloaded
    // one from the old.
    ASSERT_TRUE(waitUntil([screen] {
        QPushButton* adjusted = chipOf(screen, "Ana Souza", "15/12 (ter.)", "08:02");
        return adjusted && adjusted->findChild<QLabel*>("timeClockChipAdjusted");
    }));
    // Looked up again because the reload replaced the chips.
    chipOf(screen, "Ana Souza", "15/12 (ter.)", "08:02")->click();
    detail = waitForDialog<PunchDetailDialog>();
    ASSERT_NE(detail, nullptr);
    // Ends before the name of whoever made the adjustment, which the test leaves open.
    EXPECT_TRUE(shows(detail, "Ajustada por "));
    EXPECT_TRUE(shows(detail, "Obs.: Conferido com a câmera"));
    // Deleting asks for a reason as well, through the same dialog that excuses and restores a day.
    click(detail, "Excluir");
    auto* reason = waitForReason();
    ASSERT_NE(reason, nullptr);
    type(reason->reasonField(), "Duplicada");
    click(reason, "Excluir");
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Batida excluída."); }));
    // The id is in the address and the reason alone is in the body.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/time-clock/entries/" + anaMonday).back().json().toObject(),
        reportJson(R"({"reason":"Duplicada"})"));
    EXPECT_TRUE(waitUntil([screen] { return chipOf(screen, "Ana Souza", "15/12 (ter.)", "08:02") == nullptr; }));
}
