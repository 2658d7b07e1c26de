// The agenda page against the development service's demo week, driven as a user would: the first day,
// stepping days with the neighbour cache, switching views, filtering, a block on the grid, a failed load
// and an answer that comes back after the user moved on.

#include "core/api/appointment/appointment_api.h"
#include "core/auth/auth_notifier.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/foundation/scroll_quiet_tooltips.h"
#include "core/widgets/select/app_select_avatar.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/models/day_grid_rows.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/agenda/widgets/agenda_filter_chip_row.h"
#include "features/agenda/widgets/agenda_filter_hides_all_banner.h"
#include "features/agenda/widgets/agenda_month_view.h"
#include "features/agenda/widgets/agenda_twin_day_view.h"
#include "features/agenda/widgets/agenda_week_view.h"
#include "features/appointment_detail/appointment_detail_dialog.h"

#include "agenda_page_driver.h"
#include "manual_clock.h"
#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QHelpEvent>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Drives a complete agenda screen in a test window against the demo service, with a clock that the
// tests move by hand. Most tests call open(), which starts the session, shows the screen and waits
// for its first load; they then act through clicks, keys or the page's state, wait with settled(),
// and compare widgets, state and recorded requests. The service keeps the requests of the whole
// test, so a count is taken before an action and compared after it. Overrides and replaced answers
// that concern the first load must be in place before the screen is made.
class AgendaScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        // Wide enough for the filter rows to be unfolded; tests of a narrower layout resize the
        // window themselves.
        resizeWindow(1280, 860);
    }

    AgendaScreen* open(const AgendaRouteValues& route = {})
    {
        // The session comes first, so that the screen is built for a signed-in user.
        session();
        auto* screen = show(new AgendaScreen(route));
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void. A load that never ends is reported here and the test goes on.
        EXPECT_TRUE(settled(screen));
        return screen;
    }

    // Waits until the newest load was answered.
    bool settled(AgendaScreen* screen)
    {
        // Both flags have to be down. A day shown from the cache is no longer loading while its
        // refresh is still being fetched, so isLoading() alone would end the wait too early.
        return waitUntil([screen] { return !screen->state().isFetching() && !screen->state().isLoading(); });
    }

    // Background fetches of the neighbouring days are in here too, so a test that counts has to
    // narrow the list down by date.
    std::vector<RecordedRequest> listRequests() { return service().requestsTo("GET", "/v1/appointments"); }

    std::vector<RecordedRequest> listRequestsFor(const QDate& day, const QString& view = "day")
    {
        // Matches the date and the view as they were sent, so a week request dated on the same day
        // isn't counted as a day request.
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : listRequests()) {
            if (request.queryValue("date") == day.toString(Qt::ISODate) && request.queryValue("view") == view)
                found.push_back(request);
        }
        return found;
    }

    // The date is taken at the clinic's offset, since late evening there is already the next day
    // in UTC: 01:00Z on 11 March is 22:00 on 10 March.
    static QDate clinicDay(const QJsonObject& appointment)
    {
        return QDateTime::fromString(appointment.value("starts_at").toString(), Qt::ISODate)
            .toOffsetFromUtc(-3 * 3600)
            .date();
    }

    static int rowsOfKind(AgendaScreen* screen, DayGridRowKind kind)
    {
        // Counts what the grid has laid out and not what the state holds, so that a test can
        // compare the two.
        int count = 0;
        for (const DayGridRow& row : agendaDayGrid(screen)->rows())
            count += row.kind == kind ? 1 : 0;
        return count;
    }

    QDate today() { return readProvider(clinicClockProvider).today(); }

    // The toolbar's arrows show an icon, named by their tooltip.
    bool stepBy(AgendaScreen* screen, const QString& tooltip)
    {
        // The search also finds hidden arrows, which a user could not click, so visibility is
        // checked along with the tooltip.
        for (AppIconButton* arrow : screen->findChildren<AppIconButton*>()) {
            if (arrow->toolTip() == tooltip && arrow->isVisible()) {
                arrow->click();
                return true;
            }
        }
        // Reports the missing arrow by name; the false then lets the caller's ASSERT stop the
        // test.
        ADD_FAILURE() << "no arrow " << tooltip.toStdString();
        return false;
    }

    ManualClock clock;
};

} // namespace

// Scrolling the agenda keeps tooltips away, and they come back 250 ms after the last movement.
TEST_F(AgendaScreenTest, ScrollingTheAgendaKeepsTooltipsAwayForAMoment)
{
    using namespace std::chrono_literals;
    AgendaScreen* screen = open();
    screen->state().chooseView(AgendaView::week);
    ASSERT_TRUE(settled(screen));
    auto* week = agendaPart<AgendaWeekView>(screen, "agendaWeek");
    auto* quiet = screen->findChild<ScrollQuietTooltips*>(QStringLiteral("agendaQuietTooltips"));
    ASSERT_TRUE(week && quiet);
    // Without room to scroll, setValue() would change nothing and no quiet time would begin.
    ASSERT_GT(week->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(quiet->isQuiet());
    week->verticalScrollBar()->setValue(week->verticalScrollBar()->value() + 40);
    EXPECT_TRUE(quiet->isQuiet());
    // A tooltip asked for over the grid while it moves is not shown.
    week->viewport()->setToolTip(QStringLiteral("Consulta"));
    // Sent through the application, as Qt does when the pointer rests, so that event filters get
    // to see it before the viewport does.
    QHelpEvent ask(QEvent::ToolTip, QPoint(20, 20), week->viewport()->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(week->viewport(), &ask);
    EXPECT_FALSE(QToolTip::isVisible());
    clock.advance(200ms);
    week->verticalScrollBar()->setValue(week->verticalScrollBar()->value() + 40);
    // The second movement starts the wait anew: here 400 ms have passed since the first one but
    // only 200 ms since the second, so it is still quiet. Another 60 ms make 260, past the limit.
    clock.advance(200ms);
    EXPECT_TRUE(quiet->isQuiet()) << "quiet until 250 ms after the last movement";
    clock.advance(60ms);
    EXPECT_FALSE(quiet->isQuiet());
}

// A free week cell moves the page to its day and asks what to do at its time, written as hours and minutes.
TEST_F(AgendaScreenTest, AFreeWeekCellMovesToItsDayAndOffersItsTime)
{
    AgendaScreen* screen = open();
    screen->state().chooseView(AgendaView::week);
    ASSERT_TRUE(settled(screen));
    auto* week = agendaPart<AgendaWeekView>(screen, "agendaWeek");
    ASSERT_TRUE(week);
    const QDate day = today().addDays(today().dayOfWeek() == 7 ? -1 : 1);
    // The signal is emitted directly, so this covers the page's reaction and not how the grid
    // finds the cell under a click. A time of 9:05 shows that both hours and minutes are padded to
    // two digits.
    Q_EMIT week->slotTapped(day, QTime(9, 5));
    AppDialog* dialog = nullptr;
    // The pointer is assigned inside the condition, so the wait ends with the dialog in hand.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, day.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às 09:05")));
    // The page moves to the tapped day while the chooser is still open, and it stays in the week
    // view.
    EXPECT_EQ(screen->state().query().position.date, day);
    EXPECT_EQ(screen->state().query().position.view, AgendaView::week);
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() == nullptr; }));
}

TEST_F(AgendaScreenTest, OpensOnTheClinicDayAndStepsCalendarDaysFromTheNeighbourCache)
{
    AgendaScreen* screen = open();
    const QDate day = today();
    EXPECT_EQ(screen->state().query().position.view, AgendaView::day);
    EXPECT_EQ(screen->state().query().position.date, day);
    ASSERT_FALSE(listRequestsFor(day).empty());
    EXPECT_FALSE(service().requestsTo("GET", "/v1/agenda/time-blocks").empty());
    EXPECT_EQ(agendaShownContent(screen), agendaDayGrid(screen)->parentWidget());
    for (const QJsonObject& appointment : screen->state().appointments())
        EXPECT_EQ(clinicDay(appointment), day);
    // Compares the two sides with each other instead of expecting appointments, so it also holds
    // on a day that has none.
    EXPECT_EQ(rowsOfKind(screen, DayGridRowKind::appointment) > 0, !screen->state().appointments().isEmpty());
    // A wide window titles the day briefly, with a two-digit year.
    EXPECT_TRUE(agendaDateTitle(screen)->text().contains(day.toString("dd/MM/yy")));

    // Both neighbours were fetched after the day arrived.
    ASSERT_TRUE(waitUntil(
        [&] { return !listRequestsFor(day.addDays(1)).empty() && !listRequestsFor(day.addDays(-1)).empty(); }));
    // A recorded request doesn't mean that its answer has arrived. Sending one more request and
    // waiting for it gives the neighbours' answers time to reach the cache before the step relies
    // on it.
    waitForTask(readProvider(appointmentApiProvider).getAppointments(day, "day"));
    // Taken after the neighbours were fetched in advance, so that the one request more expected
    // below is the refresh of the day stepped to.
    const size_t before = listRequestsFor(day.addDays(1)).size();
    ASSERT_TRUE(stepBy(screen, QString::fromUtf8("Próximo dia")));
    // The cached neighbour shows at once, before its refresh answers.
    EXPECT_EQ(screen->state().query().position.date, day.addDays(1));
    // Checked straight after the click, without a wait: a day that had to be fetched first would
    // still be loading here.
    EXPECT_FALSE(screen->state().isLoading());
    for (const QJsonObject& appointment : screen->state().appointments())
        EXPECT_EQ(clinicDay(appointment), day.addDays(1));
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(listRequestsFor(day.addDays(1)).size(), before + 1) << "the shown day is always fetched again";

    ASSERT_TRUE(click(&window(), "Hoje"));
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(screen->state().query().position.date, day);
}

// With the program's look, the agenda's loads and redraws leave its header's parts and the chips for everyone as
// they are, none styled again (a header given a new part lays all of them out anew); its count follows the day.
TEST_F(AgendaScreenTest, ItsRedrawsLeaveTheHeaderAndTheChipsForEveryoneAsTheyAre)
{
    // Read for its effect and not for its value, before a widget exists, so that the screen is
    // built under the program's look.
    scope().read(appThemeProvider);
    session();
    // Made before the screen, so that it watches from the first widget on.
    const RestyleCounter counter;
    // Built inside its final parent, where open() builds it without one. Moving a finished screen
    // into the window would style its widgets again, and the counter would take that for a fault
    // of the screen.
    auto* screen = show(new AgendaScreen({}, screenParent()));
    ASSERT_TRUE(settled(screen));
    ASSERT_TRUE(stepBy(screen, QString::fromUtf8("Próximo dia")));
    ASSERT_TRUE(settled(screen));
    // One part from each place that a redraw could touch: the header's menu and refresh button,
    // and the chip for everyone in both filter rows. Stepping to the next day has made the page
    // redraw by now.
    const QList<QWidget*> kept { agendaNewMenu(screen), agendaPart<QWidget>(screen, "agenda-refresh"),
        agendaAllChip(agendaProfessionalRow(screen)), agendaAllChip(agendaRoomRow(screen)) };
    for (QWidget* part : kept) {
        ASSERT_TRUE(part);
        EXPECT_EQ(counter.inside(part), 0) << part->objectName().toStdString();
    }
    const QList<CountBadge*> counts = screen->findChildren<CountBadge*>();
    // A single badge also shows that the redraw updated the one that was there and didn't add a
    // second.
    ASSERT_EQ(counts.size(), 1);
    // Read after the step, so the label has to match the new day and not the one the screen opened
    // on.
    const int shown = int(screen->state().appointments().size());
    EXPECT_EQ(counts.front()->label(),
        CountBadge::countLabel(shown, QStringLiteral("agendamento"), QStringLiteral("agendamentos")));
}

// The header and the body are made in the frame that slides the header away, not moved into it.
TEST_F(AgendaScreenTest, ItsHeaderAndBodyAreStyledOnlyWhereTheyShow)
{
    scope().read(appThemeProvider);
    session();
    const RestyleCounter counter;
    auto* screen = show(new AgendaScreen({}, screenParent()));
    ASSERT_TRUE(settled(screen));
    // Layout work still pending could style widgets later, so it is finished before the counter is
    // read.
    settleLayouts();
    // Left as they are: the scroll parts of the batch bar's chip list and of the view switcher.
    const auto knownElsewhere = [](const QWidget* widget) {
        // Starts at the widget itself and climbs through its parents, so that anything nested in
        // one of the two exceptions is left out as well.
        for (const QWidget* part = widget; part; part = part->parentWidget()) {
            if (part->objectName() == u"batchChips" || part->inherits("oravela::AppSegmentedBar"))
                return true;
        }
        return false;
    };
    // The names, and not just a count, are collected so that a failure says which widgets were
    // styled again.
    const QStringList moved = counter.namesInside(screen, knownElsewhere);
    EXPECT_TRUE(moved.isEmpty()) << moved.join(u' ').toStdString();
    EXPECT_TRUE(agendaNewMenu(screen)->isVisible());
}

// Opening hours the service holds inverted (20:00 to 06:00) leave no slot to draw: the day says so instead of
// showing an empty grid without a word.
TEST_F(AgendaScreenTest, AWindowThatCannotBeDrawnIsSaid)
{
    // Served before the screen opens, so that its first read of the settings already gets this
    // window. The values are minutes from midnight: 1200 is 20:00 and 360 is 06:00, so the end
    // lies before the start.
    service().replace("GET", "/v1/settings/organization",
        FakeAnswer::json(QJsonObject { { "organization",
            QJsonObject { { "settings",
                QJsonObject { { "agenda", QJsonObject { { "start_minute", 1200 }, { "end_minute", 360 } } } } } } } }));
    AgendaScreen* screen = open();
    auto* warning = screen->findChild<QLabel*>(QStringLiteral("agendaWindowWarning"));
    ASSERT_NE(warning, nullptr);
    // The settings may arrive after the appointments that open() waits for, hence a wait of its
    // own.
    ASSERT_TRUE(waitUntil([warning] { return warning->isVisible(); }));
    EXPECT_TRUE(warning->text().contains(QString::fromUtf8("das 20:00 às 06:00"))) << warning->text().toStdString();
    EXPECT_EQ(warning->textFormat(), Qt::PlainText);
    grabToPng(&window(), "agenda_inverted_window");

    screen->state().chooseView(AgendaView::week);
    ASSERT_TRUE(settled(screen));
    // The window is still inverted here; only the view has changed. The warning therefore depends
    // on the view as well as on the hours.
    EXPECT_FALSE(warning->isVisible()) << "the week draws its hours from the appointments";
    screen->state().chooseView(AgendaView::day);
    ASSERT_TRUE(settled(screen));
    // 480 to 1080 minutes is 08:00 to 18:00, which runs forward, so the warning goes at once,
    // without another load.
    screen->state().setSchedule(AgendaScheduleSettings { 480, 1080, 30 });
    EXPECT_FALSE(warning->isVisible());
}

TEST_F(AgendaScreenTest, SwitchesViewsAndRemembersTheChoice)
{
    AgendaScreen* screen = open();
    const QDate day = today();
    ASSERT_TRUE(click(&window(), "Semana"));
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(agendaShownContent(screen), agendaPart<AgendaWeekView>(screen, "agendaWeek"));
    // The request carries the day itself and the view's name, not the week's Sunday, although the
    // grid begins on that Sunday.
    EXPECT_FALSE(listRequestsFor(day, "week").empty());
    EXPECT_EQ(agendaPart<AgendaWeekView>(screen, "agendaWeek")->firstDay(), agendaWeekStart(day));
    EXPECT_TRUE(agendaDateTitle(screen)->text().contains(QString::fromUtf8(" – ")));
    settleLayouts();
    grabToPng(&window(), "agenda_week_light");
    readProvider(themeModeProvider).set(ThemeMode::dark);
    settleLayouts();
    grabToPng(&window(), "agenda_week_dark");
    // Back to light, so that the rest of the test runs in the theme it started with.
    readProvider(themeModeProvider).set(ThemeMode::light);

    ASSERT_TRUE(click(&window(), QString::fromUtf8("Mês")));
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(agendaShownContent(screen), agendaPart<AgendaMonthView>(screen, "agendaMonth"));
    EXPECT_EQ(screen->state().query().position.date, QDate(day.year(), day.month(), 1));
    ASSERT_TRUE(click(&window(), "Dia"));
    ASSERT_TRUE(settled(screen));
    // The month view had moved the date to the 1st, so only the remembered day can bring it back
    // to today.
    EXPECT_EQ(screen->state().query().position.date, day) << "leaving the month returns to the day it was entered from";

    // The choice is stored under a key that holds the user's id, so users don't share it. Going
    // through a variant gives the text whether the id is a JSON number or a string.
    const QString userKey
        = QStringLiteral("agenda_view_") + readProvider(authProvider).user()->value("id").toVariant().toString();
    // The last click was on the day view, so that is the value expected, not the week or the month
    // passed through on the way.
    EXPECT_EQ(readProvider(preferencesProvider).text(userKey), QString("day"));
}

TEST_F(AgendaScreenTest, FiltersByProfessionalAndSeesTheirBlock)
{
    // The demo blocks Dr. Bruno on Saturday morning.
    const QDate saturday = agendaWeekStart(readProvider(clinicClockProvider).today()).addDays(6);
    // Opened by route, so the first load is already Saturday's: six days after the Sunday that
    // starts the week.
    AgendaScreen* screen = open({ .date = saturday.toString(Qt::ISODate) });
    EXPECT_EQ(screen->state().query().position.date, saturday);
    QToolButton* chip = agendaChip(agendaProfessionalRow(screen), "Dr. Bruno Lima");
    ASSERT_TRUE(chip);
    // Marks where the requests caused by the chip begin; the opening of the screen has already
    // recorded some.
    const size_t before = listRequests().size();
    chip->click();
    ASSERT_TRUE(settled(screen));
    // listRequests() builds a new vector on each call, so it is kept in a local: both iterators
    // below must come from the same one.
    const std::vector<RecordedRequest> all = listRequests();
    const std::vector<RecordedRequest> sent(all.begin() + long(before), all.end());
    const auto filtered = std::find_if(sent.begin(), sent.end(),
        [](const RecordedRequest& r) { return r.queryValue("professional_name") == u"Dr. Bruno Lima"; });
    // Looks for a request without the parameter at all, which is not the same as one that sends it
    // empty.
    const auto unfiltered = std::find_if(
        sent.begin(), sent.end(), [](const RecordedRequest& r) { return !r.query.hasQueryItem("professional_name"); });
    EXPECT_NE(filtered, sent.end());
    EXPECT_NE(unfiltered, sent.end()) << "the options and the banner read the day without filters";
    const auto blocks = service().requestsTo("GET", "/v1/agenda/time-blocks");
    EXPECT_EQ(blocks.back().queryValue("professional_name"), "Dr. Bruno Lima");
    // The clinic's own block; the professional's calendar events join as read-only blocks whenever they land.
    const JsonList shownBlocks = screen->state().timeBlocks();
    // Calendar events may or may not have landed by now, so they are left out and only the
    // clinic's own block is counted.
    ASSERT_EQ(std::count_if(shownBlocks.begin(), shownBlocks.end(),
                  [](const QJsonObject& block) { return block.value("source").toString() != u"google_calendar"; }),
        1);
    EXPECT_GT(rowsOfKind(screen, DayGridRowKind::blocked), 0);
    for (const QJsonObject& appointment : screen->state().appointments())
        EXPECT_EQ(appointment.value("professional_name").toString(), "Dr. Bruno Lima");
    settleLayouts();
    grabToPng(&window(), "agenda_day_blocked_light");
}

TEST_F(AgendaScreenTest, FailedLoadOfAnotherDayShowsNoneOfTheFormerAndSaysWhy)
{
    AgendaScreen* screen = open();
    ASSERT_FALSE(screen->state().appointments().isEmpty());
    // The failure starts after the first load, so the former day is on the screen when it strikes.
    // The next day may already be cached or not, which is why the last check compares dates and
    // doesn't demand an empty list.
    service().replace(
        "GET", "/v1/appointments", FakeAnswer::json(QJsonObject { { "message", "Serviço fora do ar" } }, 500));
    ASSERT_TRUE(stepBy(screen, QString::fromUtf8("Próximo dia")));
    // The notice is waited for instead of the load, since it is what shows that the failure was
    // handled.
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().first().startsWith("Erro ao carregar agenda: ")) << notices().first().toStdString();
    EXPECT_FALSE(screen->state().isLoading());
    // The former day's cards would pass for the new date's.
    for (const QJsonObject& appointment : screen->state().appointments())
        EXPECT_EQ(clinicTimeOf(readProvider(clinicClockProvider), appointment, u"starts_at")->date(),
            screen->state().query().position.date);
}

// The slow day is passed on the way to another one, so its answer arrives when the page has long
// shown something else. Even then it may change neither the date nor the list.
TEST_F(AgendaScreenTest, LateAnswerForADayTheUserLeftIsDropped)
{
    AgendaScreen* screen = open();
    const QDate left = today().addDays(5);
    const QDate kept = today().addDays(6);
    const QJsonObject late { { "id", 9001 }, { "patient_name", "Resposta atrasada" },
        { "starts_at", QDateTime(left, QTime(9, 0), Qt::OffsetFromUTC, -3 * 3600).toString(Qt::ISODate) },
        { "ends_at", QDateTime(left, QTime(9, 30), Qt::OffsetFromUTC, -3 * 3600).toString(Qt::ISODate) } };
    // The answer depends on the date asked for: only the day left behind is slow and has an
    // appointment, and the others are empty at once. A single appointment on the final page would
    // thus give the late answer away.
    service().replace("GET", "/v1/appointments", [late, left](const RecordedRequest& r) {
        if (r.queryValue("date") == left.toString(Qt::ISODate))
            return FakeAnswer::json(QJsonObject { { "appointments", QJsonArray { late } } }).after(3500ms);
        return FakeAnswer::json(QJsonObject { { "appointments", QJsonArray {} } });
    });
    // Five days ahead (its answer is slow), then one more before it arrives.
    for (int step = 0; step < 6; ++step)
        ASSERT_TRUE(stepBy(screen, QString::fromUtf8("Próximo dia")));
    // Ends with the newest load, which is answered at once, while the slow answer is still on its
    // way.
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(screen->state().query().position.date, kept);
    // A second slow request for the same day comes back after the first one.
    waitForTask(readProvider(appointmentApiProvider).getAppointments(left, "day"));
    // The request just awaited was sent later than the page's own and had the same 3.5 s delay, so
    // the page's late answer has had time to arrive. Without that wait these checks could pass
    // simply because it was not there yet.
    EXPECT_EQ(screen->state().query().position.date, kept);
    EXPECT_TRUE(screen->state().appointments().isEmpty()) << "the day left behind never replaces the day shown";
    EXPECT_FALSE(shows(&window(), "Resposta atrasada"));
}

TEST_F(AgendaScreenTest, DayPageLightAndDark)
{
    AgendaScreen* screen = open();
    EXPECT_EQ(agendaShownContent(screen), agendaDayGrid(screen)->parentWidget());
    settleLayouts();
    grabToPng(&window(), "agenda_day_light");
    // Switched on the open screen, so the picture also shows whether widgets already built take on
    // the new colours.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    settleLayouts();
    grabToPng(&window(), "agenda_day_dark");
}

TEST_F(AgendaScreenTest, ChipRowsShowEveryProfessionalAndRoomAndFilterByThem)
{
    AgendaScreen* screen = open();
    settleLayouts();
    // The names are the demo's professionals and rooms, each of which needs a chip of its own even
    // if it has no appointment that day.
    struct Row
    {
        AgendaFilterChipRow* row;
        QStringList names;
    };
    const Row rows[] = {
        { agendaProfessionalRow(screen), { "Dr. Bruno Lima", "Dra. Ana Souza", "Dra. Carla Mendes" } },
        { agendaRoomRow(screen), { QString::fromUtf8("Consultório 1"), QString::fromUtf8("Sala de estética") } },
    };
    for (const Row& r : rows) {
        // Nothing filters at first, so the "all" chip of both rows is the checked one.
        EXPECT_TRUE(agendaAllChip(r.row)->isChecked());
        for (const QString& name : r.names) {
            QToolButton* chip = agendaChip(r.row, name);
            ASSERT_TRUE(chip) << name.toStdString();
            EXPECT_TRUE(chip->isVisible()) << name.toStdString();
            // Entirely on screen, not cut to a sliver by the strip around it.
            EXPECT_EQ(chip->visibleRegion().boundingRect().height(), chip->height()) << name.toStdString();
            EXPECT_GT(chip->height(), 10);
        }
    }
    // A member who also has an agenda is one person: one chip, under the agenda's name.
    EXPECT_EQ(agendaChip(agendaProfessionalRow(screen), "Ana Souza"), nullptr);
    grabToPng(&window(), "agenda_chip_rows_light");

    const QString room = QString::fromUtf8("Sala de estética");
    // The room each list request sent since `from` asked for (empty for none).
    const auto roomsSentSince = [this](size_t from) {
        QStringList sent;
        const std::vector<RecordedRequest> all = listRequests();
        // The shown day only: neighbours are fetched in the background with the filters of their time.
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].queryValue("date") == today().toString(Qt::ISODate))
                sent.append(all[i].queryValue("room"));
        }
        return sent;
    };
    // Moved up before each click, so that only the requests caused by that click are looked at.
    size_t mark = listRequests().size();
    QTest::mouseClick(agendaChip(agendaRoomRow(screen), room), Qt::LeftButton);
    ASSERT_TRUE(settled(screen));
    // Any request for the day will do, because the same load also reads the day without filters.
    EXPECT_TRUE(roomsSentSince(mark).contains(room));
    EXPECT_TRUE(agendaChip(agendaRoomRow(screen), room)->isChecked());
    EXPECT_FALSE(agendaAllChip(agendaRoomRow(screen))->isChecked());
    for (const QJsonObject& appointment : screen->state().appointments())
        EXPECT_EQ(appointment.value("room").toString(), room);

    // The chosen chip again, or the "all" chip: every room again.
    for (const bool byAllChip : { false, true }) {
        // The first round begins with the room still chosen from above. It ends with the room
        // cleared, so the second has to choose it again before the "all" chip has something to
        // undo.
        if (!screen->state().query().filters.room) {
            QTest::mouseClick(agendaChip(agendaRoomRow(screen), room), Qt::LeftButton);
            ASSERT_TRUE(settled(screen));
        }
        mark = listRequests().size();
        QTest::mouseClick(
            byAllChip ? agendaAllChip(agendaRoomRow(screen)) : agendaChip(agendaRoomRow(screen), room), Qt::LeftButton);
        ASSERT_TRUE(settled(screen));
        EXPECT_FALSE(screen->state().query().filters.room.has_value());
        const QStringList sent = roomsSentSince(mark);
        // Guards the next check: an empty list wouldn't contain the room either, even if the click
        // had done nothing.
        EXPECT_FALSE(sent.isEmpty());
        EXPECT_FALSE(sent.contains(room));
        EXPECT_TRUE(agendaAllChip(agendaRoomRow(screen))->isChecked());
    }

    // A theme switch repaints the chips in the new surface colour.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    settleLayouts();
    // The colours are read after the switch, so the chip's style sheet must have been written
    // again with the dark surface. One left from the light theme would still hold the old value.
    EXPECT_TRUE(agendaChip(agendaRoomRow(screen), room)->styleSheet().contains(appColors().surface.name()));
    grabToPng(&window(), "agenda_chip_rows_dark");
}

TEST_F(AgendaScreenTest, MonthAndTwinDayLightAndDark)
{
    AgendaScreen* screen = open();
    ASSERT_TRUE(click(&window(), QString::fromUtf8("Mês")));
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(agendaShownContent(screen), agendaPart<AgendaMonthView>(screen, "agendaMonth"));
    ASSERT_TRUE(click(&window(), "Dia"));
    ASSERT_TRUE(settled(screen));
    ASSERT_TRUE(click(&window(), "Dividir"));
    // Splitting is checked without waiting for a load: the flag and the shown content change with
    // the click.
    EXPECT_TRUE(screen->state().query().split);
    EXPECT_EQ(agendaShownContent(screen), agendaPart<AgendaTwinDayView>(screen, "agendaTwinDay"));
    EXPECT_FALSE(agendaProfessionalRow(screen)->isVisible()) << "each pane picks its own professional and room";
    settleLayouts();
    int paneRows = 0;
    for (AgendaFilterChipRow* row :
        agendaPart<AgendaTwinDayView>(screen, "agendaTwinDay")->findChildren<AgendaFilterChipRow*>()) {
        ++paneRows;
        // The rows of a pane are told apart by the tooltip of their "all" chip, which starts with
        // "Sala" for rooms.
        const bool rooms = agendaAllChip(row)->toolTip().startsWith("Sala");
        QToolButton* chip = agendaChip(row, rooms ? QString::fromUtf8("Consultório 1") : QString("Dr. Bruno Lima"));
        ASSERT_TRUE(chip) << agendaAllChip(row)->toolTip().toStdString();
        EXPECT_TRUE(chip->isVisible());
    }
    // Two panes with two rows each. The count also catches a search that finds no rows, in which
    // case the loop would have checked nothing.
    EXPECT_EQ(paneRows, 4) << "a professional and a room row in each pane";
    for (const ThemeMode mode : { ThemeMode::light, ThemeMode::dark }) {
        const char* suffix = mode == ThemeMode::light ? "light" : "dark";
        readProvider(themeModeProvider).set(mode);
        settleLayouts();
        grabToPng(&window(), QStringLiteral("agenda_twin_%1").arg(suffix));
    }
    ASSERT_TRUE(click(&window(), QString::fromUtf8("Mês")));
    ASSERT_TRUE(settled(screen));
    // Dark comes first because the loop above ended on it; the test then finishes in light.
    for (const ThemeMode mode : { ThemeMode::dark, ThemeMode::light }) {
        const char* suffix = mode == ThemeMode::light ? "light" : "dark";
        readProvider(themeModeProvider).set(mode);
        settleLayouts();
        grabToPng(&window(), QStringLiteral("agenda_month_%1").arg(suffix));
    }
}

namespace {

// A window the test sends to the background and brings back.
class AgendaScriptedLifecycle final : public AppLifecycle
{
public:
    bool inBackground() const override { return background; }
    void comeBack()
    {
        // Cleared before the announcement, so that a listener asking inBackground() while it runs
        // is told false. The other way round it could still take itself for hidden and skip its
        // refresh.
        background = false;
        announceShownAgain();
    }
    // Set directly by the tests to send the window away, which announces nothing; only coming back
    // does.
    bool background = false;
};

} // namespace

TEST_F(AgendaScreenTest, BroughtBackToTheFrontTodaysAgendaIsReadAgainAtOnce)
{
    AgendaScriptedLifecycle lifecycle;
    // In place before the screen opens, so that the screen finds this lifecycle and not the real
    // one.
    scope().overrideWithValue<AppLifecycle>(appLifecycleProvider, lifecycle);
    AgendaScreen* screen = open();
    lifecycle.background = true;
    const size_t before = listRequestsFor(today()).size();
    // Hidden, the periodic refresh leaves the service alone.
    clock.advance(31s);
    // Gives a refresh that was wrongly started the chance to be recorded, so that the equal count
    // means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(listRequestsFor(today()).size(), before);
    lifecycle.comeBack();
    // Waits for exactly one more request: coming back reads the day once, without waiting for the
    // next periodic refresh.
    ASSERT_TRUE(waitUntil([&] { return listRequestsFor(today()).size() == before + 1; }));
    EXPECT_TRUE(settled(screen));

    // Another day than today is not refreshed by coming back.
    ASSERT_TRUE(stepBy(screen, QStringLiteral("Próximo dia")));
    ASSERT_TRUE(settled(screen));
    const QDate shown = screen->state().query().position.date;
    const size_t all = listRequestsFor(shown).size();
    lifecycle.background = true;
    lifecycle.comeBack();
    // Nothing is expected to happen here, so there is no condition to wait for; pending events are
    // run before the count is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(listRequestsFor(shown).size(), all);
}

TEST_F(AgendaScreenTest, OnlyAUserWhoSeesEveryAgendaIsOfferedColleagues)
{
    struct Case
    {
        const char* name;
        QJsonObject user;
        bool chips;
        // The name expected on the user's own row; empty means that the row is hidden.
        QString ownRow;
    };
    // The owner needs no permission list, while a member needs "agenda.view_all" to be offered
    // colleagues. Without it the row with the member's own name takes the chips' place, and with
    // no name to show both stay hidden.
    const Case cases[] = {
        { "an owner without a permission list", QJsonObject { { "role", "owner" } }, true, QString() },
        { "a member with the permission",
            QJsonObject { { "role", "member" }, { "permissions", QJsonArray { "agenda.read", "agenda.view_all" } } },
            true, QString() },
        { "a member without it",
            QJsonObject { { "role", "member" }, { "name", "Dra. Carla Mendes" },
                { "permissions", QJsonArray { "agenda.read" } } },
            false, QStringLiteral("Dra. Carla Mendes") },
        { "a member without it nor a name",
            QJsonObject { { "role", "member" }, { "name", "" }, { "permissions", QJsonArray { "agenda.read" } } },
            false, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user is changed before the screen is made, and each case opens a new screen, so
        // nothing built for the previous user remains.
        changeUser(c.user);
        AgendaScreen* screen = open();
        QWidget* own = agendaPart<QWidget>(screen, "agendaMyAgendaRow");
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(agendaProfessionalRow(screen)->isVisible(), c.chips);
        EXPECT_EQ(own->isVisible(), !c.ownRow.isEmpty());
        if (!c.ownRow.isEmpty()) {
            EXPECT_EQ(agendaPart<QLabel>(screen, "agendaMyAgendaName")->text(), c.ownRow);
            auto* hint = agendaPart<AppIconButton>(screen, "agenda-my-agenda-hint");
            EXPECT_TRUE(hint->toolTip().startsWith(u"Você vê só a sua agenda"));
            EXPECT_EQ(hint->iconKind(), AppIconKind::info);
            EXPECT_TRUE(agendaPart<QWidget>(screen, "agendaMyAgendaChip")->isVisible());
            const auto* avatar = agendaPart<QWidget>(screen, "agendaMyAgendaChip")->findChild<AppSelectAvatar*>();
            ASSERT_NE(avatar, nullptr);
            // The initials come from the first and the last word, with the title counted as a
            // word: "Dra. Carla Mendes" gives DM.
            EXPECT_EQ(avatar->initials(), QStringLiteral("DM"));
            grabToPng(own, "agenda_my_agenda_row");
            // Narrow (the filters folded away until unfolded), one "Minha Agenda" chip stands for the row.
            resizeWindow(800, 860);
            // Asks whether the chip would show if its row did. In a narrow window the row itself
            // may be folded away, and then isVisible() would be false for both chips.
            ASSERT_TRUE(
                waitUntil([&] { return agendaPart<QWidget>(screen, "agendaMyAgendaCompactChip")->isVisibleTo(own); }));
            EXPECT_FALSE(agendaPart<QWidget>(screen, "agendaMyAgendaChip")->isVisibleTo(own));
            // Wide again, so that the next case is checked in the layout it expects.
            resizeWindow(1280, 860);
        }
    }
}

TEST_F(AgendaScreenTest, TheBannerOverHiddenAppointmentsLeadsBackToThem)
{
    AgendaScreen* screen = open();
    // The banner needs appointments to hide, so a demo day without any would make the rest of the
    // test meaningless.
    ASSERT_FALSE(screen->state().unfilteredAppointments().isEmpty());
    // A name that nobody in the demo has: the filtered list becomes empty while the unfiltered one
    // doesn't.
    screen->state().selectProfessional(QStringLiteral("Ninguém Atende"));
    ASSERT_TRUE(settled(screen));
    auto* banner = agendaPart<AgendaFilterHidesAllBanner>(screen, "agenda-filter-hides-all");
    QAbstractButton* action = agendaPart<QAbstractButton>(screen, "agendaFilterBannerAction");
    ASSERT_TRUE(waitUntil([&] { return action->isVisible(); }));
    EXPECT_EQ(action->text(), QStringLiteral("Ver todos"));
    EXPECT_TRUE(agendaPart<QLabel>(screen, "agendaFilterBanner")->text().startsWith(u"Nenhum agendamento de "));
    grabToPng(banner, "agenda_filter_hides_all_banner");
    // Narrower than the mobile class, measured on the banner itself, the button goes under the message.
    EXPECT_FALSE(banner->isStacked());
    // Only the banner is resized and the window stays 1280 wide, so a layout that followed the
    // window would not stack. Going to 900 afterwards checks that it also returns to one line.
    banner->resize(560, banner->height());
    EXPECT_TRUE(banner->isStacked());
    banner->resize(900, banner->height());
    EXPECT_FALSE(banner->isStacked());
    action->click();
    ASSERT_TRUE(settled(screen));
    EXPECT_FALSE(screen->state().query().filters.professional);

    screen->state().selectProfessional(QStringLiteral("Ninguém Atende"));
    screen->state().selectStatus(QStringLiteral("cancelled_by_clinic"));
    ASSERT_TRUE(settled(screen));
    ASSERT_TRUE(waitUntil([&] { return action->isVisible() && action->text() == u"Limpar filtros"; }));
    action->click();
    ASSERT_TRUE(settled(screen));
    EXPECT_FALSE(screen->state().query().anyFilter());
}

// The demo week by keys alone: Tab comes to the grid, the arrows reach an appointment and Enter opens it; the
// day's heading above its first slot opens that day.
TEST_F(AgendaScreenTest, TheWeekIsReachedByTabAndOpenedByKeyboard)
{
    resizeWindow(1024, 700);
    AgendaScreen* screen = open();
    ASSERT_TRUE(click(&window(), "Semana"));
    ASSERT_TRUE(settled(screen));
    auto* week = agendaPart<AgendaWeekView>(screen, "agendaWeek");
    // Key presses and focus depend on the window being active, so this is requested and waited for
    // before Tab is pressed.
    window().activateWindow();
    ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == &window(); }));
    // The limit turns a focus chain that never comes to the week into a failed check instead of an
    // endless loop.
    for (int tabs = 0; tabs < 80 && !week->hasFocus(); ++tabs) {
        // Nothing may have the focus at first, in which case the key goes to the window to start
        // the chain.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &window(), Qt::Key_Tab);
    }
    ASSERT_TRUE(week->hasFocus()) << "Tab reaches the week";

    // On a free slot or a heading the record has no patient name, so the walk goes on.
    const auto onAppointment = [week] { return !week->keyboardRecord().value("patient_name").toString().isEmpty(); };
    QTest::keyClick(week, Qt::Key_Home);
    // Searches one day after the other: Right goes to the next day, Home to its first slot, and
    // Down walks on from there. Both loops are bounded, so a week without appointments ends in the
    // failed check below.
    for (int day = 0; day < 7 && !onAppointment(); ++day) {
        QTest::keyClick(week, day == 0 ? Qt::Key_Home : Qt::Key_Right);
        QTest::keyClick(week, Qt::Key_Home);
        for (int step = 0; step < 60 && !onAppointment(); ++step)
            QTest::keyClick(week, Qt::Key_Down);
    }
    ASSERT_TRUE(onAppointment()) << "the demo week has an appointment to walk to";
    // The name and the day are noted now, to be compared after the resize and again after the
    // dialog has closed.
    const QString patient = week->keyboardRecord().value("patient_name").toString();
    const QDate day = week->keyboardDay();
    grabToPng(&window(), QStringLiteral("agenda_week_keyboard_1024"));
    // A new width lays the grid out anew, and the keyboard position has to stay on the same
    // appointment through it.
    resizeWindow(1366, 768);
    settleLayouts();
    EXPECT_EQ(week->keyboardRecord().value("patient_name").toString(), patient);
    grabToPng(&window(), QStringLiteral("agenda_week_keyboard_1366"));
    QTest::keyClick(week, Qt::Key_Return);
    AppointmentDetailDialog* detail = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (detail = visibleDialog<AppointmentDetailDialog>()) != nullptr; }));
    // Waited for, because the dialog can be visible before its content is.
    EXPECT_TRUE(waitUntil([&] { return shows(detail, patient); })) << "the card walked to is the one opened";
    detail->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppointmentDetailDialog>() == nullptr; }));

    // The dialog took the activation and the focus with it, so both are given back before more
    // keys are sent.
    window().activateWindow();
    ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == &window(); }));
    week->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([week] { return week->hasFocus(); }));
    EXPECT_EQ(week->keyboardDay(), day) << "coming back, the keyboard is where it was";
    // Home goes to the day's first slot, Up from there to its heading, and Return on the heading
    // opens the day view instead of an appointment.
    QTest::keyClick(week, Qt::Key_Home);
    QTest::keyClick(week, Qt::Key_Up);
    QTest::keyClick(week, Qt::Key_Return);
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(screen->state().query().position.view, AgendaView::day);
    EXPECT_EQ(screen->state().query().position.date, day);
}

TEST_F(AgendaScreenTest, TheDayIsWalkedAndOpenedByKeyboard)
{
    AgendaScreen* screen = open();
    AgendaDayGridView* grid = agendaDayGrid(screen);
    ASSERT_TRUE(grid);
    const QList<DayGridRow>& rows = grid->rows();
    // Gives the row's index, or -1 when the day has no row of that kind, which the checks below
    // turn into a failure before anything is walked.
    const auto firstOf = [&rows](DayGridRowKind kind) {
        const auto found
            = std::find_if(rows.begin(), rows.end(), [kind](const DayGridRow& r) { return r.kind == kind; });
        return found == rows.end() ? -1 : int(found - rows.begin());
    };
    const int appointment = firstOf(DayGridRowKind::appointment);
    const int free = firstOf(DayGridRowKind::free);
    ASSERT_GE(appointment, 0);
    ASSERT_GE(free, 0);
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([grid] { return grid->hasFocus(); }));
    // Walks to a row: Home, then Down as many times as the row lies below the first.
    const auto walkTo = [grid](int index) {
        // Starting from Home makes the walk independent of where the keyboard was. Row 0 then
        // needs no Down and row 3 needs three, which relies on one press moving one row.
        QTest::keyClick(grid, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
    };
    walkTo(free);
    QTest::keyClick(grid, Qt::Key_Return);
    AppChoiceDialog* chooser = nullptr;
    // Return on a free row asks what to do with the time, so a choice dialog appears and not an
    // appointment's detail.
    ASSERT_TRUE(waitUntil([&] { return (chooser = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    chooser->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppChoiceDialog>() == nullptr; }));

    // The closed dialog had the focus; without this the keys would not reliably reach the grid.
    grid->setFocus(Qt::TabFocusReason);
    walkTo(appointment);
    grabToPng(grid, QStringLiteral("agenda_day_keyboard_row"));
    // Shift+F10 is the usual key for a context menu, so the row's menu has to open without a
    // mouse.
    QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    EXPECT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().first()->text(), "Abrir agendamento");
    // An open popup takes the keyboard, so it is closed before the grid is walked again.
    menu->close();

    grid->setFocus(Qt::TabFocusReason);
    walkTo(appointment);
    // Space opens the appointment here, where the free row was opened with Return.
    QTest::keyClick(grid, Qt::Key_Space);
    AppointmentDetailDialog* detail = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (detail = visibleDialog<AppointmentDetailDialog>()) != nullptr; }));
    const QString patient = rows[appointment].record.value("patient_name").toString();
    EXPECT_TRUE(waitUntil([&] { return shows(detail, patient); })) << "the row walked to is the one opened";
    detail->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppointmentDetailDialog>() == nullptr; }));

    // The month: the arrows walk its days (never out of it), Enter opens the day.
    ASSERT_TRUE(click(&window(), QString::fromUtf8("Mês")));
    ASSERT_TRUE(settled(screen));
    auto* month = agendaPart<AgendaMonthView>(screen, "agendaMonth");
    // The closed dialog hands the activation back to the page, as a window manager would.
    window().activateWindow();
    ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == &window(); }));
    month->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([month] { return month->hasFocus(); }));
    // The month starts on its 1st. Left has no earlier day to go to and stays, Down adds a week
    // and reaches the 8th, and Right reaches the 9th. If Left had stepped out of the month, the
    // final date would differ.
    QTest::keyClick(month, Qt::Key_Left);
    QTest::keyClick(month, Qt::Key_Down);
    QTest::keyClick(month, Qt::Key_Right);
    grabToPng(month, QStringLiteral("agenda_month_keyboard_day"));
    QTest::keyClick(month, Qt::Key_Return);
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(screen->state().query().position.view, AgendaView::day);
    const QDate first(today().year(), today().month(), 1);
    // Eight days after the 1st is the 9th, the day walked to above.
    EXPECT_EQ(screen->state().query().position.date, first.addDays(8));
}
