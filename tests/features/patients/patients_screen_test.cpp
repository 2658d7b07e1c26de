// The patients page driven as a user would against the development service: the first page, paging,
// the debounced search, filter chips, header sort, route values, and answers that arrive out of order.

#include "core/api/api_call_log.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/service_files/downloads_folder.h"
#include "core/storage/system_file_opener.h"
#include "core/theme/app_colors.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/actions_cell_delegate.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/scope/unit_selection_dialog.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patients/models/patient_tags.h"
#include "features/patients/patient_form_dialog.h"
#include "features/patients/screens/patients_screen.h"
#include "features/patients/widgets/patient_bulk_status_dialog.h"
#include "features/patients/widgets/patient_deletion_dialog.h"
#include "features/patients/widgets/patient_merge_dialog.h"
#include "features/patients/widgets/patient_tags_dialog.h"
#include "features/patients/widgets/patient_tile_delegate.h"
#include "features/patients/widgets/registration_link_dialog.h"
#include "features/patients/widgets/settings/patient_lists_tab.h"
#include "features/patients/widgets/whatsapp_send_dialog.h"
#include "features/team_chat/support_ticket_launcher.h"
#include "features/whatsapp/whatsapp_deep_link.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include "manual_clock.h"
#include "painted_pixels.h"
#include "patient_settings_driver.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "table_driver.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <cstdlib>
#include <functional>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// The page's parts, found by their names as a user finds them by sight.
DataTable* shownTable(PatientsScreen* screen) { return screen->findChild<DataTable*>(QStringLiteral("patientsTable")); }

// The tiles exist in the wide layout too, only hidden there, and findChild does not look at
// visibility. A test that means to click a tile therefore waits for isVisible() first.
QListView* tilesOf(PatientsScreen* screen) { return screen->findChild<QListView*>(QStringLiteral("patientsTiles")); }

// Finds the patient's row in the table's model and asks the tile view where that index is drawn,
// so both views have to show the same model for the rectangle to belong to this patient. The
// result is in the tile viewport's coordinates. An id that is not listed gives a null rectangle,
// which reads as isEmpty().
QRect tileRect(PatientsScreen* screen, const QString& id)
{
    const std::optional<int> row = shownTable(screen)->model()->rowOfId(id);
    return row ? tilesOf(screen)->visualRect(shownTable(screen)->model()->index(*row, 0)) : QRect();
}

// The sort chip has an object name of its own; the filter chips share a prefix, so "gender" looks
// for "patientsChip_gender". A misspelt name gives a null pointer, and callers use the result
// without checking it.
AppChipSelect* chipOf(PatientsScreen* screen, const QString& name)
{
    return screen->findChild<AppChipSelect*>(
        name == u"sort" ? QStringLiteral("patientsSortChip") : QStringLiteral("patientsChip_") + name);
}

AppIconButton* settingsButtonOf(PatientsScreen* screen)
{
    return screen->findChild<AppIconButton*>(QStringLiteral("patientsSettingsButton"));
}

FilterBar* filterBarOf(PatientsScreen* screen)
{
    return screen->findChild<FilterBar*>(QStringLiteral("patientsFilterBar"));
}

// The scaffold's status() is how the tests tell rows, an empty page, a failed load and a pending
// load apart without reading texts.
PageScaffold* scaffoldOf(PatientsScreen* screen)
{
    return screen->findChild<PageScaffold*>(QStringLiteral("patientsScaffold"));
}

QLabel* pageLabelOf(PatientsScreen* screen) { return screen->findChild<QLabel*>(QStringLiteral("patientsPageLabel")); }

QPlainTextEdit* reasonOf(PatientDeletionDialog* dialog)
{
    return dialog->findChild<QPlainTextEdit*>(QStringLiteral("patientDeletionReason"));
}

// The button doubles as the dialog's progress sign: it is disabled while the reason is blank, and
// the tests about a lost answer wait for it to be enabled again before the second press.
QPushButton* confirmOf(PatientDeletionDialog* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("patientDeletionConfirm"));
}

// The bar is present before anything is ticked, so finding it proves nothing; the tests ask
// isVisibleTo(screen) instead.
QWidget* selectionBarOf(PatientsScreen* screen)
{
    return screen->findChild<QWidget*>(QStringLiteral("patientsSelectionBar"));
}

// Base of the page's fixtures. The inline edit, export, bulk, deletion and row action fixtures
// derive from it and add their own clicks, but opening the page and counting its requests happens
// here.
class PatientsScreenTest : public ScreenTest
{
protected:
    // The override goes in before the test's body builds a page, so the page's pauses run on the
    // manual clock and end when the test advances it, not after real time. The 1280 px window
    // gives the wide table; tests of the tiles resize to 720 themselves.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1280, 800);
    }

    // Signs in, shows the page and waits for its first answer, so answers, users and providers the
    // first load depends on must be set beforehand. The wait is an EXPECT because a function that
    // returns a value cannot use ASSERT. It counts the requests of the whole test: after an
    // earlier open() without clearRequests() the count is met at once, and only the loading status
    // still holds it back.
    PatientsScreen* open(const PatientsRouteValues& route = {})
    {
        session();
        auto* screen = show(new PatientsScreen(route));
        EXPECT_TRUE(settled(screen, 1));
        return screen;
    }

    // Waits until `count` page requests were sent and the newest one was answered.
    bool settled(PatientsScreen* screen, size_t count)
    {
        // Both halves are needed. The count alone would pass while the answer is still on its way;
        // the status alone would pass before the new request leaves, because the previous page
        // still reads as loaded. The count is a minimum, so tests that forbid extra requests
        // compare the exact size as well.
        return waitUntil([this, screen, count] {
            return pageRequests().size() >= count && screen->pageState().page().status() != LoadStatus::loading;
        });
    }

    // Returns a copy, so a result kept in a variable does not grow with later requests. It holds
    // each GET of this path, whoever sent it, not just those of the visible list. The const_cast
    // lets const helpers reach service(), which is not const.
    std::vector<RecordedRequest> pageRequests() const
    {
        return const_cast<PatientsScreenTest*>(this)->service().requestsTo("GET", "/v1/patients");
    }
    // Needs at least one page request since the last clearRequests(), because back() of an empty
    // vector is undefined.
    QUrlQuery lastPageQuery() const { return pageRequests().back().query; }

    // Reads the model, not the painted cells. A record without full_name adds an empty string, so
    // the list's size is the number of rows shown and is used as such.
    static QStringList shownNames(PatientsScreen* screen)
    {
        QStringList names;
        const JsonRecordModel* model = shownTable(screen)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->record(row).value(u"full_name").toString());
        return names;
    }

    // Clicks the header as a mouse would, so the header's own handling of the click is part of the
    // test. A title that is not there is reported as a failure without stopping the test, and no
    // click is sent.
    static void clickHeader(PatientsScreen* screen, const QString& title)
    {
        QHeaderView* header = shownTable(screen)->view()->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            if (header->model()->headerData(column, Qt::Horizontal).toString() == title) {
                // The middle of the section in the header viewport's coordinates: a section that
                // starts at 200 and is 100 wide is clicked at x = 250. The viewport position takes
                // horizontal scrolling into account.
                const QPoint at(
                    header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        ADD_FAILURE() << "no header " << title.toStdString();
    }

    // Stands still until a test advances it, which is what lets the search test stop at 399 ms and
    // then step onto 400 ms.
    ManualClock clock;
};

} // namespace

// Walks forward and back so that three things can be compared: the first query, the rows of page 1
// against page 2, and page 1 read again against its first reading.
TEST_F(PatientsScreenTest, ShowsTheFirstPageOfTwentyAndPagesThroughTheRegister)
{
    PatientsScreen* screen = open();
    ASSERT_EQ(pageRequests().size(), 1u);
    const QUrlQuery first = lastPageQuery();
    EXPECT_EQ(first.queryItemValue("page"), "1");
    EXPECT_EQ(first.queryItemValue("per_page"), "20");
    EXPECT_EQ(first.queryItemValue("sort"), "full_name");
    EXPECT_EQ(first.queryItemValue("order"), "asc");
    EXPECT_FALSE(first.hasQueryItem("q"));

    EXPECT_EQ(scaffoldOf(screen)->status(), PageStatus::data);
    const auto* badge = screen->findChild<CountBadge*>();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->label(), u"320 pacientes") << "the badge counts what the service reports, inactive included";
    // 320 patients at 20 a page make 16 pages; the label follows the same total as the badge,
    // inactive patients included.
    EXPECT_EQ(pageLabelOf(screen)->text(), u"Página 1 de 16");
    const QStringList names = shownNames(screen);
    EXPECT_FALSE(names.isEmpty());
    // At most 20, not exactly 20: inactive patients are left out of the rows while no status is
    // chosen, so a page of twenty can show fewer.
    EXPECT_LE(names.size(), 20);
    for (int row = 0; row < shownTable(screen)->model()->rowCount(); ++row)
        EXPECT_FALSE(isInactivePatient(shownTable(screen)->model()->record(row))) << "no search, no status filter";
    grabToPng(&window(), "patients_wide_light");

    // The button is found by its text. Going back sends a third request and does not reuse the
    // first answer, which is why the return below waits for a count of 3.
    ASSERT_TRUE(click(&window(), QStringLiteral("Próxima")));
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_EQ(lastPageQuery().queryItemValue("page"), "2");
    EXPECT_EQ(pageLabelOf(screen)->text(), u"Página 2 de 16");
    EXPECT_NE(shownNames(screen), names);
    ASSERT_TRUE(click(&window(), QStringLiteral("Anterior")));
    ASSERT_TRUE(settled(screen, 3));
    EXPECT_EQ(lastPageQuery().queryItemValue("page"), "1");
    EXPECT_EQ(shownNames(screen), names);

    // The theme is switched through its provider while the page is open, so the picture also shows
    // that widgets already built take the dark colours.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    resizeWindow(720, 800);
    EXPECT_EQ(shownTable(screen)->model()->columnCount(), 3)
        << "a narrow window keeps the name, the status and the menu";
    grabToPng(&window(), "patients_compact_dark");
}

// The clock is moved to one millisecond before the pause ends and then onto it: 399 + 1 = 400 ms.
// Together the two steps show that the request waits and that it waits no longer than it should.
TEST_F(PatientsScreenTest, SearchWaitsForAPauseThenSendsOneRequest)
{
    PatientsScreen* screen = open();
    type(filterBarOf(screen)->searchField(), QStringLiteral("silva "));
    clock.advance(399ms);
    // Gives a timer that fired too early the chance to send its request before the count is read;
    // without it the check could pass merely because the event loop had not run.
    QCoreApplication::processEvents();
    EXPECT_EQ(pageRequests().size(), 1u) << "nothing is sent while typing";
    clock.advance(1ms);
    ASSERT_TRUE(settled(screen, 2));
    // settled() accepts two or more requests, so the exact count is what shows that five letters
    // and a space led to a single search.
    EXPECT_EQ(pageRequests().size(), 2u);
    EXPECT_EQ(lastPageQuery().queryItemValue("q"), "silva") << "the text is trimmed";
    EXPECT_LT(screen->pageState().total(), 320);
    for (const QString& name : shownNames(screen))
        EXPECT_TRUE(name.contains(u"Silva")) << name.toStdString();

    // Clearing the field sends its request without the clock moving, so it does not go through the
    // typing pause. The parameter q is then left out altogether and not sent empty.
    filterBarOf(screen)->searchField()->clearAction()->trigger();
    ASSERT_TRUE(settled(screen, 3));
    EXPECT_FALSE(lastPageQuery().hasQueryItem("q"));
    EXPECT_EQ(screen->pageState().total(), 320);
}

// The chips are chosen one after another and none is cleared, so each request carries the filters
// before it as well. That is why the total may fall or stay but not rise from case to case.
TEST_F(PatientsScreenTest, FilterChipsSendTheirValuesAndTheServiceHonoursThem)
{
    PatientsScreen* screen = open();
    // One chip can stand for a parameter with a different name and value: the age choice is sent
    // as age_min=60, and the tag goes out under the array key "tags[]".
    const struct
    {
        const char* chip;
        const char* option;
        const char* key;
        const char* sent;
    } cases[] = {
        { "gender", "Feminino", "gender", "female" },
        { "age", "60 anos ou mais", "age_min", "60" },
        { "lastAppointment", "Nunca atendidos", "last_appointment", "never" },
        { "tag", "VIP", "tags[]", "VIP" },
        { "status", "Inativo", "status", "Inativo" },
    };
    // Starts at 1 for the request open() already made. Each choice raises it before waiting, so
    // the five cases wait for 2, 3, 4, 5 and 6 requests.
    size_t sent = 1;
    qint64 previousTotal = screen->pageState().total();
    for (const auto& c : cases) {
        ASSERT_TRUE(chooseOption(chipOf(screen, QLatin1String(c.chip)), QString::fromUtf8(c.option))) << c.chip;
        ASSERT_TRUE(settled(screen, ++sent)) << c.chip;
        EXPECT_EQ(pageRequests().back().queryValue(QLatin1String(c.key)), QString::fromUtf8(c.sent)) << c.chip;
        EXPECT_LE(screen->pageState().total(), previousTotal) << c.chip;
        previousTotal = screen->pageState().total();
    }
    // "60 anos ou mais" has no upper end, so just the lower bound travels.
    EXPECT_FALSE(lastPageQuery().hasQueryItem("age_max"));
    EXPECT_EQ(chipOf(screen, "status")->text(), u"Inativo");
    // With a status chosen the page keeps the inactive rows it would otherwise leave out, so the
    // records can be checked against the filters directly.
    for (int row = 0; row < shownTable(screen)->model()->rowCount(); ++row) {
        const QJsonObject patient = shownTable(screen)->model()->record(row);
        EXPECT_TRUE(isInactivePatient(patient));
        EXPECT_EQ(patient.value(u"gender").toString(), u"female");
    }
}

// Begins on page 2 so that the return to page 1 can be seen; sorting from page 1 would look the
// same whether or not the page was reset.
TEST_F(PatientsScreenTest, HeaderSortStartsFromPageOneAndFlipsOnASecondClick)
{
    PatientsScreen* screen = open();
    ASSERT_TRUE(click(&window(), QStringLiteral("Próxima")));
    ASSERT_TRUE(settled(screen, 2));

    clickHeader(screen, QStringLiteral("Status"));
    ASSERT_TRUE(settled(screen, 3));
    EXPECT_EQ(lastPageQuery().queryItemValue("sort"), "status");
    EXPECT_EQ(lastPageQuery().queryItemValue("order"), "asc");
    EXPECT_EQ(lastPageQuery().queryItemValue("page"), "1");
    // The table's headers can order by more fields than the sort chip offers. For an order the
    // chip does not know it shows no text, not its previous choice.
    EXPECT_EQ(chipOf(screen, "sort")->text(), QString()) << "the chip offers no status order";

    clickHeader(screen, QStringLiteral("Status"));
    ASSERT_TRUE(settled(screen, 4));
    EXPECT_EQ(lastPageQuery().queryItemValue("order"), "desc");

    // The chip's entry sets field and direction together, created_at with desc, whatever direction
    // the header had left behind.
    ASSERT_TRUE(chooseOption(chipOf(screen, "sort"), QStringLiteral("Mais recentes")));
    ASSERT_TRUE(settled(screen, 5));
    EXPECT_EQ(lastPageQuery().queryItemValue("sort"), "created_at");
    EXPECT_EQ(lastPageQuery().queryItemValue("order"), "desc");
    EXPECT_FALSE(shownTable(screen)->sortMarkColumn()) << "a chip order clears the header mark";
}

// Checks that values from the address reach the very first request, without a default load before
// it, and that the sort chip agrees with them.
TEST_F(PatientsScreenTest, RouteValuesSetTheFirstRequest)
{
    // The unnamed values of the route are, in order, the two ends of the registration range, the
    // sort field, its direction and the flag that opens the registration link. With a field but no
    // direction the request says "asc", and for status the chip stays blank.
    const struct
    {
        const char* name;
        PatientsRouteValues route;
        const char* sortChip;
        const char* order;
    } cases[] = {
        { "newest first", { {}, {}, QStringLiteral("created_at"), QStringLiteral("desc"), false }, "Mais recentes",
            "desc" },
        { "status alone", { {}, {}, QStringLiteral("status"), {}, false }, "", "asc" },
    };
    for (const auto& c : cases) {
        // Starts the count again, so that open() waits for this page's own request and
        // lastPageQuery() cannot return the one of the previous case.
        service().clearRequests();
        PatientsScreen* screen = open(c.route);
        EXPECT_EQ(chipOf(screen, "sort")->text(), QString::fromUtf8(c.sortChip)) << c.name;
        EXPECT_EQ(lastPageQuery().queryItemValue("order"), QLatin1String(c.order)) << c.name;
    }

    service().clearRequests();
    // No patient of the demo was registered in that month, so the page is empty. Its text is the
    // one for a search without matches, not the invitation to add a first patient.
    PatientsScreen* screen = open({ QStringLiteral("2031-01-01"), QStringLiteral("2031-01-31"), {}, {}, false });
    EXPECT_EQ(lastPageQuery().queryItemValue("created_from"), "2031-01-01");
    EXPECT_EQ(scaffoldOf(screen)->status(), PageStatus::empty);
    EXPECT_TRUE(shows(screen, QStringLiteral("Nenhum paciente encontrado"))) << "a registration range is a filter";
}

// Two things have to go at once: the range that came with the route, and a search text whose pause
// has begun but not ended. The clock is left alone while typing, so the text is still waiting when
// the filters are cleared.
TEST_F(PatientsScreenTest, ClearingTheFiltersDropsTheRouteRangeAndTheSearchStillBeingTyped)
{
    PatientsScreen* screen = open({ QStringLiteral("2031-01-01"), QStringLiteral("2031-01-31"), {}, {}, false });
    type(filterBarOf(screen)->searchField(), QStringLiteral("silva"));
    auto* clear = screen->findChild<QWidget*>(QStringLiteral("filterBarClearFilters"));
    ASSERT_TRUE(clear);
    QTest::mouseClick(clear, Qt::LeftButton);
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_FALSE(lastPageQuery().hasQueryItem("created_from"));
    EXPECT_FALSE(lastPageQuery().hasQueryItem("q"));
    EXPECT_TRUE(filterBarOf(screen)->searchField()->text().isEmpty());
    // Moves past the whole pause. A timer that survived the clearing would fire here and make a
    // third request with the old text.
    clock.advance(400ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(pageRequests().size(), 2u) << "the pause that began before the clearing sends nothing";
    EXPECT_EQ(screen->pageState().total(), 320);
}

// Choosing a chip keeps the page number, unlike sorting by a header. The page can therefore lie
// past the end of the new result and has to be corrected after the answer tells the new total.
TEST_F(PatientsScreenTest, AFilterThatLeavesFewerPagesBringsThePageBackWithinRange)
{
    PatientsScreen* screen = open();
    ASSERT_TRUE(chooseOption(chipOf(screen, "gender"), QStringLiteral("Feminino")));
    ASSERT_TRUE(settled(screen, 2));
    ASSERT_TRUE(click(&window(), QStringLiteral("Próxima")));
    ASSERT_TRUE(settled(screen, 3));
    ASSERT_TRUE(click(&window(), QStringLiteral("Próxima")));
    ASSERT_TRUE(settled(screen, 4));
    // From here the requests are counted from zero, so the two that follow are exactly those
    // caused by the second filter.
    service().clearRequests();

    ASSERT_TRUE(chooseOption(chipOf(screen, "status"), QStringLiteral("Inativo")));
    ASSERT_TRUE(settled(screen, 2));
    const auto requests = pageRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The first request still asks for page 3. Its answer reports 13 patients, which fit on one
    // page of 20, so the page goes back to 1 and asks again; the rows come from that second
    // answer.
    EXPECT_EQ(requests[0].query.queryItemValue("page"), "3");
    EXPECT_EQ(requests[1].query.queryItemValue("page"), "1");
    EXPECT_EQ(screen->pageState().total(), 13);
    EXPECT_EQ(shownNames(screen).size(), 13);
    EXPECT_FALSE(screen->findChild<QWidget*>("patientsPageFooter")->isVisible()) << "one page has no footer";
}

// Sends two status filters back to back with the answers reversed in time. The state has to
// recognise an answer by the request it belongs to, not by its arrival.
TEST_F(PatientsScreenTest, AnOutdatedAnswerIsDroppedBeforeItCanMoveThePage)
{
    // The first filter's answer comes late and would shrink the register to one page; the second one's
    // answer arrives first. The late one must change nothing: not the rows, not the page.
    const auto rowsNamed = [](const QString& name, int count) {
        QJsonArray rows;
        for (int i = 0; i < count; ++i)
            rows.append(QJsonObject { { "id", i + 1 }, { "full_name", name }, { "status", "Ativo" } });
        return rows;
    };
    service().replace("GET", "/v1/patients", [rowsNamed](const RecordedRequest& request) {
        const QString status = request.queryValue(QStringLiteral("status"));
        if (status == u"Ativo")
            return FakeAnswer::json(QJsonObject { { "patients", rowsNamed("Atrasado", 5) }, { "total", 5 } })
                .after(300ms);
        return FakeAnswer::json(
            QJsonObject { { "patients", rowsNamed(status.isEmpty() ? "Todos" : "Novo", 20) }, { "total", 100 } });
    });
    PatientsScreen* screen = open();
    // Goes through the state directly, since the way to page 3 is not what is tested. With the
    // first load this makes two requests, and the two filters bring them to four.
    screen->pageState().goToPage(3);
    ASSERT_TRUE(settled(screen, 2));

    ASSERT_TRUE(chooseOption(chipOf(screen, "status"), QStringLiteral("Ativo")));
    // Chosen without waiting for the first choice to be answered; a wait between them would leave
    // nothing out of order.
    ASSERT_TRUE(chooseOption(chipOf(screen, "status"), QStringLiteral("Inativo")));
    ASSERT_TRUE(waitUntil([&] { return !shownNames(screen).isEmpty() && shownNames(screen).first() == u"Novo"; }));
    // A wait that is expected to run out. It keeps the event loop going for 800 ms, well past the
    // 300 ms of the late answer, and ends early if a fifth request or another first row appears.
    EXPECT_FALSE(waitUntil([&] { return pageRequests().size() > 4 || shownNames(screen).first() != u"Novo"; }, 800ms));
    EXPECT_EQ(pageRequests().size(), 4u);
    EXPECT_EQ(screen->pageState().query().page, 3);
    EXPECT_EQ(screen->pageState().total(), 100);
}

// The two side requests are slowed to three seconds, so they are still open when the page is
// deleted. Deleting it has to end them, because an answer delivered later would find no page to
// receive it.
TEST_F(PatientsScreenTest, AClosedPageAbortsItsLateTeamAndOrganisationInsteadOfReadingThem)
{
    const QStringList paths { QStringLiteral("/v1/access/members"), QStringLiteral("/v1/settings/organization") };
    service().replace("GET", paths.at(0), FakeAnswer::json(QJsonObject { { "members", QJsonArray {} } }).after(3000ms));
    service().replace("GET", paths.at(1), FakeAnswer::json(QJsonObject {}).after(3000ms));
    PatientsScreen* screen = open();
    // Both requests must have left before the page goes; otherwise there would be nothing to abort
    // and the log would hold no ending for them.
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::all_of(
            paths, [&](const QString& path) { return !service().requestsTo("GET", path).empty(); });
    }));
    delete screen;

    // The call log names how each request ended: aborted, not answered to a page that is gone.
    const ApiCallLog& log = scope().read(apiCallLogProvider);
    // Keeps the log entries that have an arrow after this path. An empty result means that the
    // request has not ended yet, which is what the loop below waits on.
    const auto endOf = [&log](const QString& path) {
        const QStringList entries = log.entries().filter(QStringLiteral("GET ") + path + QStringLiteral(" → "));
        return entries.isEmpty() ? QString() : entries.first();
    };
    for (const QString& path : paths) {
        // Waits for an ending and then reads which one it was. An answer that was delivered
        // normally would also leave an entry, but without " → cancel".
        ASSERT_TRUE(waitUntil([&] { return !endOf(path).isEmpty(); }, 2s)) << path.toStdString();
        EXPECT_TRUE(endOf(path).contains(QStringLiteral(" → cancel"))) << endOf(path).toStdString();
    }
}

TEST_F(PatientsScreenTest, AFailedLoadShowsTheErrorWithARetry)
{
    service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    PatientsScreen* screen = open();
    EXPECT_EQ(scaffoldOf(screen)->status(), PageStatus::error);
    EXPECT_TRUE(shows(screen, QStringLiteral("Não foi possível carregar os pacientes.")));
    // The replaced answer goes on failing, so this shows that the button sends a second request
    // and that the page settles again, not that the load then succeeds.
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    EXPECT_TRUE(settled(screen, 2));
}

// A reload over rows keeps them on screen; one over an empty page shows the placeholder, and the page's tools
// wait for it.
TEST_F(PatientsScreenTest, AReloadKeepsTheRowsShownButOverNoRowsShowsThePlaceholder)
{
    // The row count of the first answer decides what a reload looks like: with three rows they
    // stay up as data, with none the page returns to its loading placeholder.
    const struct
    {
        int rows;
        PageStatus whileReloading;
    } cases[] = { { 3, PageStatus::data }, { 0, PageStatus::loading } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        QJsonArray rows;
        for (int i = 0; i < c.rows; ++i)
            rows.append(QJsonObject { { "id", i + 1 }, { "full_name", "Ana" }, { "status", "Ativo" } });
        service().replace(
            "GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", rows }, { "total", c.rows } }));
        PatientsScreen* screen = open();
        // Replaced after the first load has finished. The reload never ends, so the state in
        // between can be examined at leisure and not in a race with the answer.
        service().replace("GET", "/v1/patients", FakeAnswer::hanging());
        AppIconButton* refresh = nullptr;
        // More than one button may carry this tooltip, so hidden ones are skipped. If several were
        // visible the last would be taken.
        for (AppIconButton* candidate : screen->findChildren<AppIconButton*>()) {
            if (candidate->toolTip() == u"Atualizar" && candidate->isVisible())
                refresh = candidate;
        }
        ASSERT_NE(refresh, nullptr);
        QTest::mouseClick(refresh, Qt::LeftButton);
        // settled() cannot be used here: it also waits for the loading status to end, and the
        // hanging answer keeps it.
        ASSERT_TRUE(waitUntil([&] { return pageRequests().size() >= 2; }));
        EXPECT_EQ(scaffoldOf(screen)->status(), c.whileReloading);
        EXPECT_EQ(shownNames(screen).size(), c.rows);
        // The refresh button is one of the tools that wait: it stays usable over three rows and is
        // disabled while the empty page shows its placeholder.
        EXPECT_EQ(refresh->isEnabled(), c.rows > 0);
        // The next case opens a new page, and its wait has to begin from zero requests again.
        service().clearRequests();
    }
}

// However the load fails, the page shows the error alone: no empty-register invitation, no count.
TEST_F(PatientsScreenTest, AFailedLoadShowsNothingButTheError)
{
    struct Case
    {
        const char* name;
        FakeAnswer answer;
    };
    // The cases fail at different depths: an error status, a 200 whose body is not JSON, JSON
    // whose rows have the wrong type, and no answer at all. The third one carries a total of 321,
    // which must not reach the badge.
    const Case cases[] = {
        { "server error", FakeAnswer::json(QJsonObject { { "message", "Server Error" } }, 500) },
        { "HTML page", FakeAnswer::text("<html>proxy</html>", 200, "text/html") },
        { "rows that are not a list", FakeAnswer::json(QJsonObject { { "patients", 3 }, { "total", 321 } }) },
        { "connection closed", FakeAnswer::dropped() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("GET", "/v1/patients", c.answer);
        PatientsScreen* screen = open();
        // open() may return on the request count of an earlier case, since requests are not
        // cleared here, so the error status is waited for on its own.
        ASSERT_TRUE(waitUntil([&] { return scaffoldOf(screen)->status() == PageStatus::error; }));
        EXPECT_TRUE(shows(screen, QStringLiteral("Não foi possível carregar os pacientes.")));
        EXPECT_NE(button(screen, QStringLiteral("Tentar novamente")), nullptr);
        for (const char* text : { "Nenhum paciente ainda", "Cadastrar o primeiro paciente", "Página" })
            EXPECT_FALSE(shows(screen, QString::fromUtf8(text))) << text;
        // The badge is absent altogether and not merely hidden or set to zero, because findChild
        // would also return a hidden one.
        EXPECT_EQ(screen->findChild<CountBadge*>(), nullptr);
    }
}

// An empty register invites the first patient (with the rights to create one) and the old system's backup
// (always); under filters it only says that nothing matched.
TEST_F(PatientsScreenTest, AnEmptyRegisterOffersTheFirstPatientAndTheOldSystemsBackup)
{
    // Filled by the callback installed below, which holds a reference to it and adds one entry for
    // each ticket the page asks to start. No real support ticket is opened.
    std::vector<SupportTicketStart> tickets;
    readProvider(supportTicketLauncherProvider).install([&tickets](QWidget*, const SupportTicketStart& start) {
        tickets.push_back(start);
    });
    service().replace(
        "GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", QJsonArray() }, { "total", 0 } }));
    // Each case lists what must be seen and what must not. An empty user leaves the signed-in
    // owner as is. The changed user remains in force when open() signs in, so the member with
    // fewer rights comes last.
    const struct
    {
        const char* name;
        QJsonObject user;
        PatientsRouteValues route;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        { "owner", {}, {},
            { "Nenhum paciente ainda",
                "Comece pelo primeiro paciente: com ele já dá para agendar e abrir o prontuário.",
                "Cadastrar o primeiro paciente", "Importar planilha de pacientes",
                "Vem de outro sistema? Mande o backup" },
            {} },
        { "filtered by the route's dates", {}, { .createdFrom = QStringLiteral("2025-03-01") },
            { "Nenhum paciente encontrado", "Ajuste a busca ou os filtros aplicados." },
            { "Cadastrar o primeiro paciente", "Vem de outro sistema? Mande o backup" } },
        { "member who may only read", { { "role", "member" }, { "permissions", QJsonArray { "patients.read" } } }, {},
            { "Nenhum paciente ainda", "Vem de outro sistema? Mande o backup" },
            { "Cadastrar o primeiro paciente", "Importar planilha de pacientes" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.user.isEmpty())
            changeUser(c.user);
        PatientsScreen* screen = open(c.route);
        ASSERT_TRUE(waitUntil([&] { return scaffoldOf(screen)->status() == PageStatus::empty; }));
        // Some of the expected texts are labels and others are captions of buttons, so either way
        // of finding them counts.
        const auto shown
            = [screen](const QString& text) { return shows(screen, text) || button(screen, text) != nullptr; };
        for (const QString& text : c.shown)
            EXPECT_TRUE(shown(text)) << text.toStdString();
        for (const QString& text : c.hidden)
            EXPECT_FALSE(shown(text)) << text.toStdString();
        // Collects the icons of the visible empty states. Comparing the whole list also shows that
        // just one of them is on screen; a second one would add an entry.
        QStringList icons;
        for (const EmptyState* empty : scaffoldOf(screen)->findChildren<EmptyState*>()) {
            if (empty->isVisibleTo(screen))
                icons.append(empty->iconName());
        }
        EXPECT_EQ(icons, QStringList { QStringLiteral("people") });
        // The backup offer is followed to its end where the case shows it: the click has to hand
        // the launcher the same subject as oldSystemBackupTicketStart().
        if (c.shown.contains(u"Vem de outro sistema? Mande o backup")) {
            ASSERT_TRUE(click(screen, QStringLiteral("Vem de outro sistema? Mande o backup")));
            ASSERT_FALSE(tickets.empty());
            EXPECT_EQ(tickets.back().initialSubject, oldSystemBackupTicketStart().initialSubject);
        }
    }
}

// A total past any register, or below the rows that came, counts the rows that came.
TEST_F(PatientsScreenTest, AnAbsurdTotalCountsTheRowsThatCame)
{
    // 1e30 is far beyond what the 64-bit total can hold, -5 is negative, and 0 is less than the
    // two rows delivered. In all three cases the page counts 2, and with a total of 0 it must not
    // take the register for empty.
    for (const double total : { 1e30, -5.0, 0.0 }) {
        SCOPED_TRACE(total);
        service().replace("GET", "/v1/patients",
            FakeAnswer::json(QJsonObject { { "patients",
                                               QJsonArray { QJsonObject { { "id", 1 }, { "full_name", "Ana Souza" } },
                                                   QJsonObject { { "id", 2 }, { "full_name", "Bia Lima" } } } },
                { "total", total } }));
        PatientsScreen* screen = open();
        // Waits for the corrected total itself, because after the first pass open() can return on
        // an earlier page's request.
        ASSERT_TRUE(waitUntil([&] { return screen->pageState().total() == 2; }));
        EXPECT_FALSE(shows(screen, QStringLiteral("Nenhum paciente ainda")));
        const auto* badge = screen->findChild<CountBadge*>();
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->label(), u"2 pacientes");
    }
}

// The wide table names its columns, "Ações" included; the name comes with the patient's picture; the
// WhatsApp button is drawn in WhatsApp's green, and the row menu is the vertical dots.
TEST_F(PatientsScreenTest, TheTableShowsThePatientsPictureNameAndTheirButtons)
{
    PatientsScreen* screen = open();
    DataTable* table = shownTable(screen);
    QStringList titles;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        titles.append(table->model()->headerData(column, Qt::Horizontal).toString());
    // Comparing the whole list checks the order and the number of the six columns together with
    // their titles.
    EXPECT_EQ(titles,
        (QStringList {
            "Paciente", "Status", "Tags", QString::fromUtf8("Convênio"), "Cadastro", QString::fromUtf8("Ações") }));
    EXPECT_TRUE(table->model()->index(0, 0).data(JsonRecordModel::AvatarRole).isValid());

    const QString id = jsonIdAsString(table->model()->record(0).value(u"id")).value_or(QString());
    const QRect actions = table->cellRect(id, QStringLiteral("actions"));
    // Grabs just the actions cell of the first row, in viewport coordinates, so green elsewhere on
    // the page cannot satisfy the check.
    const QPixmap grabbed = table->view()->viewport()->grab(actions);
    // More than 20 pixels close to the colour are asked for, so a few tinted edge pixels are not
    // enough and the exact shape of the icon does not matter.
    EXPECT_GT(pixelsNear(grabbed, QColor(0x25, 0xD3, 0x66)), 20) << "the WhatsApp button in its green";
}

// The chat button goes with the WhatsApp module: taken from the signed-in user while the page is open, it
// leaves the table's row buttons and the narrow tiles.
TEST_F(PatientsScreenTest, TheChatButtonFollowsTheUsersWhatsAppModule)
{
    PatientsScreen* screen = open();
    DataTable* table = shownTable(screen);
    // Reads the actions from the last column of the model as it is at the moment of the call, so
    // the same helper can be asked again after the user has changed.
    const auto actionKeys = [table] {
        QStringList keys;
        for (const RecordAction& action : table->model()->columns().last().actions)
            keys.append(action.key);
        return keys;
    };
    EXPECT_EQ(actionKeys(), (QStringList { "whatsapp", "print_wristband", "menu" }));

    changeUser({ { "modules", QJsonObject { { "whatsapp", false } } } });
    // The change reaches the open page through its providers, possibly after a turn of the event
    // loop, so it is waited for and then compared in full.
    ASSERT_TRUE(waitUntil([&] { return !actionKeys().contains(QStringLiteral("whatsapp")); }));
    EXPECT_EQ(actionKeys(), (QStringList { "print_wristband", "menu" }));
    resizeWindow(720, 800);
    ASSERT_TRUE(waitUntil([&] { return tilesOf(screen)->isVisible(); }));
    // The cast is unchecked: it relies on the tile view having a PatientTileDelegate. The delegate
    // computes where the parts of a tile lie, and those places are where the tests click.
    auto* delegate = static_cast<PatientTileDelegate*>(tilesOf(screen)->itemDelegate());
    const QString id = jsonIdAsString(table->model()->record(0).value(u"id")).value_or(QString());
    // An empty rectangle is how the delegate says that a tile has no chat button.
    EXPECT_TRUE(delegate->whatsappRect(tileRect(screen, id)).isEmpty());

    // Giving the module back shows that the button was withdrawn and not lost for the life of the
    // page.
    changeUser({ { "modules", QJsonObject { { "whatsapp", true } } } });
    resizeWindow(1280, 800);
    ASSERT_TRUE(waitUntil([&] { return table->isVisible() && actionKeys().contains(QStringLiteral("whatsapp")); }));
}

// In a 1024 px window beside the collapsed sidebar a patient's usual full name reads whole, not cut after the
// first name, and the row's buttons stay inside the table.
TEST_F(PatientsScreenTest, ANarrowWindowShowsTheUsualFullNameWholeAndTheButtons)
{
    resizeWindow(1024, 700);
    session();
    // Shown beside a 60 px neighbour instead of through open(), so the table gets the width it has
    // next to the collapsed sidebar and not the whole window.
    auto* screen = showBeside(new PatientsScreen({}), 60);
    ASSERT_TRUE(settled(screen, 1));
    settleLayouts();
    DataTable* table = shownTable(screen);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isVisible());
    const int name = table->nameColumn();
    // The row loop measures this column, so the test stops if the name is not the first one.
    ASSERT_EQ(name, 0);
    const QRect viewport = table->view()->viewport()->rect();
    int checked = 0;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QString fullName = table->model()->record(row).value(u"full_name").toString();
        // "Usual" means up to 24 characters here; longer names may be cut and are left out of the
        // check.
        if (fullName.size() > 24)
            continue;
        ++checked;
        const QRect cell = table->shownCellRect(row, name);
        // The text as the cell measures it, its padding included, beside the picture; the painter shapes the
        // text a few pixels wider.
        const int needed
            = table->view()->sizeHintForIndex(table->view()->model()->index(row, name)).width() + 22 + 6 + 8;
        EXPECT_GE(cell.width(), needed) << fullName.toStdString();
    }
    // Guards the loop above: if nearly all names were long and skipped, the width checks would
    // pass without having tested much.
    EXPECT_GT(checked, 5);
    const QString id = jsonIdAsString(table->model()->record(0).value(u"id")).value_or(QString());
    const QRect actions = table->cellRect(id, QStringLiteral("actions"));
    EXPECT_FALSE(actions.isEmpty());
    EXPECT_TRUE(viewport.contains(actions)) << "the row's buttons in sight";
    grabToPng(screen, QStringLiteral("patients_table_1024"));
}

namespace {

// Adds the clicks that open a cell's menu and choose in it. The values are read from the table's
// model, which the tiles share, so the helpers that read work in both layouts.
class PatientInlineEditTest : public PatientsScreenTest
{
protected:
    // A copy taken at the time of the call. Tests keep it as the state before a change, and call
    // again when they need the row as it is now. The page must have at least one row.
    QJsonObject firstRow(PatientsScreen* screen) const { return shownTable(screen)->model()->record(0); }

    // Triggers the menu's entry with this text and closes the menu; false when it has none.
    static bool chooseEntry(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                // trigger() runs the action but does not dismiss the popup as a click would, so
                // the menu is closed explicitly. Left open, it would be found by the next search
                // for a visible menu.
                action->trigger();
                menu->close();
                return true;
            }
        }
        return false;
    }

    // Clicks the cell, then the menu entry with this text.
    static bool chooseInCell(
        PatientsScreen* screen, const QJsonObject& patient, const QString& field, const QString& entry)
    {
        // The rectangle comes from the table, so this helper is for the wide layout; the tests of
        // the tiles ask the tile delegate for the area instead.
        const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
        const QRect cell = shownTable(screen)->cellRect(id, field);
        QTest::mouseClick(shownTable(screen)->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QMenu* menu = nullptr;
        // The pointer is assigned inside the condition, so when the wait succeeds `menu` is the
        // menu that was seen. Without one the helper returns false and leaves the message to the
        // caller's ASSERT.
        if (!waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return false;
        if (chooseEntry(menu, entry))
            return true;
        // A missing entry is reported with the texts that were offered, since a plain false would
        // not tell a wrong label from a missing right.
        QStringList offered;
        for (const QAction* action : menu->actions())
            offered.append(action->text());
        ADD_FAILURE() << "the menu offers only " << offered.join(u", ").toStdString();
        menu->close();
        return false;
    }

    // Looks the patient up by id, not by row number, because a reload can move or remove the row.
    // A patient who is no longer listed gives an empty string, and so does a value that is null.
    QString shownValue(PatientsScreen* screen, const QString& id, const char* field) const
    {
        const std::optional<int> row = shownTable(screen)->model()->rowOfId(id);
        return row ? shownTable(screen)->model()->record(*row).value(QLatin1String(field)).toString() : QString();
    }
};

} // namespace

// Covers the path where the service agrees: the model changes first, the PUT follows, and the
// answer leaves the value in place. The second change clears a field, to show that "Sem convênio"
// is stored as null and not as that text.
TEST_F(PatientInlineEditTest, AStatusChangeShowsAtOnceAndIsSaved)
{
    PatientsScreen* screen = open();
    const QJsonObject patient = firstRow(screen);
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    ASSERT_TRUE(chooseInCell(screen, patient, QStringLiteral("status"), QStringLiteral("Inativo")));
    // Read straight after the click without waiting, which is the point: the new value does not
    // depend on the answer.
    EXPECT_EQ(shownValue(screen, id, "status"), u"Inativo") << "shown before the answer";
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/patients/" + id).empty(); }));
    // The body holds the changed field alone, so an edit made here does not send back other fields
    // of the patient.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/" + id).back().json().toObject(),
        (QJsonObject { { "status", "Inativo" } }));
    ASSERT_TRUE(waitUntil(
        [&] { return devService().store().find("patients", id)->value(u"status").toString() == u"Inativo"; }));
    EXPECT_EQ(shownValue(screen, id, "status"), u"Inativo");

    // The row is read again because its record changed with the status. It is still listed
    // although now inactive, since a saved cell does not reload the page.
    ASSERT_TRUE(
        chooseInCell(screen, firstRow(screen), QStringLiteral("insurance_name"), QStringLiteral("Sem convênio")));
    ASSERT_TRUE(
        waitUntil([&] { return devService().store().find("patients", id)->value(u"insurance_name").isNull(); }));
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(PatientInlineEditTest, ARefusedChangePutsTheOldValueBackAndSaysWhy)
{
    PatientsScreen* screen = open();
    const QJsonObject patient = firstRow(screen);
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    const QString before = patient.value(u"insurance_name").toString();
    // Picks a value that differs from the current one; otherwise the value before and after the
    // refusal would be the same and the return could not be seen.
    const QString other = before == u"Unimed" ? QStringLiteral("Particular") : QStringLiteral("Unimed");
    service().replace("PUT", "/v1/patients/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Paciente bloqueado para edição." } }, 422));
    ASSERT_TRUE(chooseInCell(screen, patient, QStringLiteral("insurance_name"), other));
    // The new value has to show first. Without this check a page that ignored the choice would
    // pass as one that took it back.
    EXPECT_EQ(shownValue(screen, id, "insurance_name"), other);
    ASSERT_TRUE(waitUntil([&] { return shownValue(screen, id, "insurance_name") == before; }));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    // The notice joins the page's own sentence with the reason the service gave in "message".
    EXPECT_EQ(notices().last(), u"Não foi possível salvar a alteração: Paciente bloqueado para edição.");
}

// A change whose answer was lost may be stored: the list reads the row again instead of rolling it back.
TEST_F(PatientInlineEditTest, AChangeWhoseAnswerWasLostReloadsInsteadOfRollingBack)
{
    PatientsScreen* screen = open();
    // In both kinds the service does the work and the program cannot read the result: once the
    // connection drops afterwards, once the JSON arrives cut short. Both run on the same page, so
    // everything is counted relative to the state before.
    for (const FakeFault::Kind kind : { FakeFault::Kind::dropAfterWork, FakeFault::Kind::truncatedJson }) {
        SCOPED_TRACE(int(kind));
        ASSERT_TRUE(waitUntil([&] { return shownTable(screen)->model()->rowCount() > 0; }));
        const QJsonObject patient = firstRow(screen);
        const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
        // The opposite of the present status, so that there is a real change whichever patient is
        // first after the previous pass.
        const QString target
            = patient.value(u"status").toString() == u"Inativo" ? QStringLiteral("Ativo") : QStringLiteral("Inativo");
        const size_t loads = pageRequests().size();
        const size_t puts = service().requestsTo("PUT", "/v1/patients/" + id).size();
        service().injectFault("PUT", "/v1/patients/{id}", { kind });
        ASSERT_TRUE(chooseInCell(screen, patient, QStringLiteral("status"), target));
        ASSERT_TRUE(waitUntil([&] { return pageRequests().size() > loads; }));
        EXPECT_EQ(
            notices().last(), u"Não foi possível confirmar a alteração; a lista mostra de novo o que está salvo.");
        // The store holds the new value, which is why putting the old one back on screen would
        // show something untrue.
        EXPECT_EQ(devService().store().find("patients", id)->value(u"status").toString(), target);
        ASSERT_TRUE(settled(screen, loads + 1));
        // The list shows what the service holds (an inactive patient leaves the list of active ones), never the
        // value it no longer has.
        EXPECT_NE(shownValue(screen, id, "status"), patient.value(u"status").toString());
        // One PUT more and no second attempt: the page reads the list to learn the outcome and
        // does not repeat the change.
        EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/" + id).size(), puts + 1);
    }
}

// The badge shows the row's own status, not only active or inactive, and the editor ticks what the row holds.
TEST_F(PatientInlineEditTest, TheStatusBadgeShowsTheRowsStatusInItsTone)
{
    // `fields` is what the service sends, `shown` and `tone` what the badge makes of it, and
    // `ticked` the entry marked in the menu, empty when the status is none of those offered.
    struct Case
    {
        const char* name;
        QJsonObject fields;
        const char* shown;
        BadgeTone tone;
        const char* ticked;
    };
    // The text decides the label when there is one, and the flag fills in when there is none:
    // without either the patient counts as "Ativo". "Lead" and "Arquivado" are shown as they are,
    // but the menu has no entry to tick for them.
    const std::vector<Case> cases {
        { "neither status nor flag", {}, "Ativo", BadgeTone::success, "Ativo" },
        { "active", { { "status", "Ativo" }, { "is_active", true } }, "Ativo", BadgeTone::success, "Ativo" },
        { "lead", { { "status", "Lead" }, { "is_active", true } }, "Lead", BadgeTone::gold, "" },
        { "inactive by flag", { { "is_active", false } }, "Inativo", BadgeTone::neutral, "Inativo" },
        { "inactive by text", { { "status", "Inativo" } }, "Inativo", BadgeTone::neutral, "Inativo" },
        { "other text, flag off", { { "status", "Arquivado" }, { "is_active", false } }, "Arquivado",
            BadgeTone::neutral, "" },
    };
    QJsonArray rows;
    for (size_t i = 0; i < cases.size(); ++i) {
        QJsonObject row = cases[i].fields;
        // Ids run from 1 in the order of the cases, so case i is found again as id i + 1. The
        // case's name serves as the patient's name, which makes the rows recognisable on screen.
        row.insert("id", int(i) + 1);
        row.insert("full_name", QString::fromUtf8(cases[i].name));
        rows.append(row);
    }
    service().replace(
        "GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", rows }, { "total", int(cases.size()) } }));
    PatientsScreen* screen = open();
    // The status filter keeps every row the service sent, inactive ones included.
    ASSERT_TRUE(chooseOption(chipOf(screen, "status"), QStringLiteral("Inativo")));
    ASSERT_TRUE(settled(screen, 2));
    const DataTable* table = shownTable(screen);
    int statusColumn = -1;
    // The column is looked up by key, so the test does not depend on where the status stands in
    // the table.
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        if (table->model()->column(column).key == u"status")
            statusColumn = column;
    }
    ASSERT_GE(statusColumn, 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const QString id = QString::number(i + 1);
        const std::optional<int> row = table->model()->rowOfId(id);
        ASSERT_TRUE(row);
        const auto badge
            = table->model()->index(*row, statusColumn).data(JsonRecordModel::BadgeRole).value<DataBadge>();
        EXPECT_EQ(badge.label, QString::fromUtf8(c.shown));
        EXPECT_EQ(badge.tone, c.tone);

        const QRect cell = table->cellRect(id, QStringLiteral("status"));
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
        QStringList ticked;
        // An action that cannot be checked also reports false, so the list holds just the entries
        // that carry a tick.
        for (const QAction* action : menu->actions()) {
            if (action->isChecked())
                ticked.append(action->text());
        }
        menu->close();
        EXPECT_EQ(ticked.join(u", "), QString::fromUtf8(c.ticked));
        // The menu must be gone before the next case clicks, or its wait for a visible menu could
        // be met by this one.
        ASSERT_TRUE(waitUntil([&] { return visibleDialog<QMenu>() == nullptr; }));
    }
}

// Tags show as chips, the first two then "+N"; a patient without tags offers "+ tag" to whoever may change
// it; the cells whose value is picked from a menu end in an arrow.
TEST_F(PatientInlineEditTest, TagsShowAsChipsAndEditableCellsCarryTheirArrow)
{
    // Four tags on the first patient give two chips and "+2" for the remaining two. The second
    // patient has neither tags nor insurance, which shows what each cell puts in their place.
    const QJsonArray rows {
        QJsonObject { { "id", 1 }, { "full_name", "Ana Souza" },
            { "tags", QJsonArray { "VIP", "Retorno", "Dor", "Novo" } }, { "insurance_name", "Unimed" } },
        QJsonObject { { "id", 2 }, { "full_name", "Bia Lima" } },
    };
    service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", rows }, { "total", 2 } }));
    // The row must be listed, since the result of rowOfId is used unchecked. An unknown key gives
    // an invalid index, whose data is empty.
    const auto cellOf = [](PatientsScreen* screen, const char* id, const char* key) {
        const DataTable* table = shownTable(screen);
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            if (table->model()->column(column).key == QLatin1String(key))
                return table->model()->index(*table->model()->rowOfId(QString::fromLatin1(id)), column);
        }
        return QModelIndex();
    };
    // The first chip and the further ones come from separate roles and are joined here. A cell
    // without a badge gives a default one with an empty label; removing empty labels makes that an
    // empty list.
    const auto chips = [](const QModelIndex& cell) {
        QStringList labels { cell.data(JsonRecordModel::BadgeRole).value<DataBadge>().label };
        for (const DataBadge& more : cell.data(JsonRecordModel::MoreBadgesRole).value<QList<DataBadge>>())
            labels.append(more.label);
        labels.removeAll(QString());
        return labels;
    };
    PatientsScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return shownTable(screen)->model()->rowCount() == 2; }));
    EXPECT_EQ(chips(cellOf(screen, "1", "tags")), (QStringList { "VIP", "Retorno", "+2" }));
    EXPECT_TRUE(cellOf(screen, "1", "tags").data(JsonRecordModel::DropDownRole).toBool());
    EXPECT_TRUE(chips(cellOf(screen, "2", "tags")).isEmpty());
    EXPECT_EQ(cellOf(screen, "2", "tags").data().toString(), u"+ tag");
    EXPECT_FALSE(cellOf(screen, "2", "tags").data(JsonRecordModel::DropDownRole).toBool()) << "no arrow on nothing";
    // A missing insurance still offers its menu, so it has the dash and the arrow, whereas missing
    // tags have the "+ tag" offer and no arrow.
    EXPECT_EQ(cellOf(screen, "2", "insurance_name").data().toString(), u"-");
    EXPECT_TRUE(cellOf(screen, "2", "insurance_name").data(JsonRecordModel::DropDownRole).toBool());
    // The status opens a menu as well, but it is drawn as a badge and carries no arrow.
    EXPECT_FALSE(cellOf(screen, "1", "status").data(JsonRecordModel::DropDownRole).toBool());
    grabToPng(&window(), "patients_table_tags_1366");

    // Without the right to change patients nothing is offered.
    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "patients.read" } } });
    screen = open();
    ASSERT_TRUE(waitUntil([&] { return shownTable(screen)->model()->rowCount() == 2; }));
    // With no right to change anything, the cell without tags stays blank: "+ tag" is an offer and
    // not a value.
    EXPECT_TRUE(cellOf(screen, "2", "tags").data().toString().isEmpty());
    EXPECT_FALSE(cellOf(screen, "1", "tags").data(JsonRecordModel::DropDownRole).toBool());
    EXPECT_FALSE(cellOf(screen, "2", "insurance_name").data(JsonRecordModel::DropDownRole).toBool());
}

// On a narrow page the tiles change what the table's cells change: insurance, status and existing tags.
TEST_F(PatientInlineEditTest, TheNarrowTilesEditInsuranceStatusAndTags)
{
    const QJsonArray rows {
        QJsonObject { { "id", 1 }, { "full_name", "Ana Souza" }, { "tags", QJsonArray { "VIP", "Retorno", "Dor" } },
            { "insurance_name", "Unimed" }, { "status", "Ativo" } },
    };
    service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", rows }, { "total", 1 } }));
    // The window is narrowed before the page is built, so the page starts with its tiles and does
    // not switch to them later.
    resizeWindow(720, 800);
    PatientsScreen* screen = open();
    ASSERT_TRUE(
        waitUntil([&] { return shownTable(screen)->model()->rowCount() == 1 && tilesOf(screen)->isVisible(); }));
    // The areas clicked below are computed from the tiles' geometry, so the layouts have to come
    // to rest first.
    settleLayouts();
    grabToPng(&window(), "patients_tiles_editable_720");
    auto* delegate = static_cast<PatientTileDelegate*>(tilesOf(screen)->itemDelegate());
    const QJsonObject patient = firstRow(screen);
    // A tile is painted and has no child widgets to find. The delegate works out the field's area
    // from the tile, the patient's values and the font; a field that is not offered has an empty
    // area and gives false.
    const auto clickField = [&](const char* field) {
        const QRect area
            = delegate->fieldRect(tileRect(screen, "1"), patient, QLatin1String(field), tilesOf(screen)->font());
        if (area.isEmpty())
            return false;
        QTest::mouseClick(tilesOf(screen)->viewport(), Qt::LeftButton, {}, area.center());
        return true;
    };
    // Returns the menu together with its entries, since the tests need the one to act on and the
    // other to compare. Separators are left out. When no menu appears the pointer is null and the
    // list empty.
    const auto menuEntries = [] {
        QMenu* menu = nullptr;
        QStringList entries;
        if (waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; })) {
            for (const QAction* action : menu->actions())
                if (!action->isSeparator())
                    entries.append(action->text());
        }
        return std::pair { menu, entries };
    };

    ASSERT_TRUE(clickField("status"));
    auto [statusMenu, statuses] = menuEntries();
    ASSERT_TRUE(statusMenu);
    EXPECT_EQ(statuses, (QStringList { "Ativo", "Inativo" }));
    for (QAction* action : statusMenu->actions())
        if (action->text() == u"Inativo")
            action->trigger();
    statusMenu->close();
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/patients/1").empty(); }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/1").back().json().toObject(),
        (QJsonObject { { "status", "Inativo" } }));
    // Each editor has to be gone before the next field is clicked, because the following wait
    // takes whichever menu is visible.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QMenu>() == nullptr; }));

    ASSERT_TRUE(clickField("insurance_name"));
    auto [insuranceMenu, insurances] = menuEntries();
    ASSERT_TRUE(insuranceMenu);
    EXPECT_TRUE(insurances.contains(QString::fromUtf8("Sem convênio")));
    insuranceMenu->close();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QMenu>() == nullptr; }));

    // Tags open a dialog and not a menu. It is rejected, as here it matters just that the tile
    // leads to it.
    ASSERT_TRUE(clickField("tags"));
    PatientTagsDialog* tags = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tags = visibleDialog<PatientTagsDialog>()) != nullptr; }));
    tags->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PatientTagsDialog>() == nullptr; }));
}

// Space on the current tile lists what only the pointer reaches on the painted tile, then the row menu;
// each part opens the editor or chat its click opens.
TEST_F(PatientInlineEditTest, TheKeyboardReachesEveryPaintedPartOfANarrowTile)
{
    const QJsonArray rows {
        QJsonObject { { "id", 1 }, { "full_name", "Ana Souza" }, { "tags", QJsonArray { "VIP" } },
            { "insurance_name", "Unimed" }, { "status", "Ativo" } },
    };
    service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", rows }, { "total", 1 } }));
    resizeWindow(720, 800);
    PatientsScreen* screen = open();
    QListView* tiles = tilesOf(screen);
    ASSERT_TRUE(waitUntil([&] { return tiles->isVisible() && tiles->model()->rowCount() == 1; }));
    // Sets focus and current tile before the key, because Space acts on the current tile. It is
    // used again after a menu or dialog has taken the focus away. The pointer is null if no row
    // menu was ever created.
    const auto spaceMenu = [&] {
        tiles->setFocus(Qt::TabFocusReason);
        tiles->setCurrentIndex(tiles->model()->index(0, 0));
        QTest::keyClick(tiles, Qt::Key_Space);
        QMenu* menu = nullptr;
        waitUntil([&] {
            menu = screen->findChild<QMenu*>(QStringLiteral("patientRowMenu"));
            return menu && menu->isVisible();
        });
        return menu;
    };
    // Separators are written as "|", so the comparison also checks where the painted parts end and
    // the row menu begins.
    const auto texts = [](const QMenu* menu) {
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        return entries;
    };

    QMenu* menu = spaceMenu();
    ASSERT_TRUE(menu);
    // Four entries stand for the painted parts of the tile and the rest are the row menu, which
    // has no tag entry of its own for this patient because there is a tag already.
    EXPECT_EQ(texts(menu),
        (QStringList { QString::fromUtf8("Alterar convênio"), "Alterar status", "Editar tags",
            "Abrir conversa no WhatsApp", "|", "Editar", "Imprimir pulseira", "Inativar paciente",
            "Juntar com outro cadastro", "Excluir" }));
    ASSERT_TRUE(chooseEntry(menu, QStringLiteral("Alterar status")));
    QMenu* editor = nullptr;
    // Choosing an entry closes the first menu and opens a second one. The editor is searched by
    // its own name, so the closing row menu cannot be mistaken for it.
    ASSERT_TRUE(waitUntil([&] {
        editor = screen->findChild<QMenu*>(QStringLiteral("patientCellEditor"));
        return editor && editor->isVisible();
    }));
    ASSERT_TRUE(chooseEntry(editor, QStringLiteral("Inativo")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/patients/1").empty(); }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/1").back().json().toObject(),
        (QJsonObject { { "status", "Inativo" } }));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QMenu>() == nullptr; }));

    menu = spaceMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(chooseEntry(menu, QStringLiteral("Editar tags")));
    PatientTagsDialog* tags = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tags = visibleDialog<PatientTagsDialog>()) != nullptr; }));
    tags->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PatientTagsDialog>() == nullptr; }));

    // Someone who may only read has no row menu on a tile, yet the chat stays reachable.
    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "patients.read" } } });
    menu = spaceMenu();
    ASSERT_TRUE(menu);
    // With nothing to edit there is also no separator: the chat entry stands alone.
    EXPECT_EQ(texts(menu), QStringList { "Abrir conversa no WhatsApp" });
    ASSERT_TRUE(chooseEntry(menu, QStringLiteral("Abrir conversa no WhatsApp")));
    WhatsAppQuickChatDialog* chat = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chat = visibleDialog<WhatsAppQuickChatDialog>()) != nullptr; }));
    EXPECT_EQ(chat->windowTitle(), QStringLiteral("Ana Souza"));
    // The chat reads its conversation after opening; it is rejected once that is done, so no load
    // is left running at the end of the test.
    ASSERT_TRUE(waitUntil([&] { return !chat->loading(); }));
    chat->reject();
}

// Compares the start of the insurance line with the icon drawn afresh, because a painted tile has
// no icon object whose name could be asked.
TEST_F(PatientInlineEditTest, TheNarrowTilesInsuranceCarriesTheIdBadgeMark)
{
    const QJsonArray rows { QJsonObject {
        { "id", 1 }, { "full_name", "Ana Souza" }, { "insurance_name", "Unimed" }, { "status", "Ativo" } } };
    service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", rows }, { "total", 1 } }));
    resizeWindow(720, 800);
    PatientsScreen* screen = open();
    ASSERT_TRUE(
        waitUntil([&] { return shownTable(screen)->model()->rowCount() == 1 && tilesOf(screen)->isVisible(); }));
    settleLayouts();
    auto* delegate = static_cast<PatientTileDelegate*>(tilesOf(screen)->itemDelegate());
    const QRect insurance = delegate->fieldRect(
        tileRect(screen, "1"), firstRow(screen), QStringLiteral("insurance_name"), tilesOf(screen)->font());
    ASSERT_FALSE(insurance.isEmpty());
    constexpr int side = 14;
    // A square at the left end of the field, centred on its height: 14 / 2 = 7 px above the middle
    // line.
    const QRect mark(insurance.left(), insurance.center().y() - side / 2, side, side);
    // Both images use the same format without alpha, so their colours can be compared value by
    // value.
    const QImage shown = tilesOf(screen)->viewport()->grab(mark).toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(shown.size(), QImage::Format_RGB32);
    // The background is taken from the corner of the grabbed square, so the test needs no
    // knowledge of the tile's colour. This relies on the icon leaving that corner free.
    expected.fill(shown.pixelColor(0, 0));
    {
        // The block ends the painter before the image is read.
        QPainter painter(&expected);
        painter.drawPixmap(0, 0, iconPixmap(u"badge", appColors().inkMuted, side, 1.0));
    }
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a = shown.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            // Adds up the differences of the three channels. Being off by 8 in each gives 24 and
            // still counts as equal; 9 in each gives 27 and counts as different. This absorbs
            // small differences in blending at the edges.
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24)
                ++differing;
        }
    EXPECT_LE(differing, 4) << "the insurance line starts with the ID-badge mark, not a payment card";
}

// Two edits of the same field overlap. Taking back the first one must not restore its old value
// over the second, which was accepted in the meantime.
TEST_F(PatientInlineEditTest, ALateRefusalNeverUndoesANewerChange)
{
    PatientsScreen* screen = open();
    const QJsonObject patient = firstRow(screen);
    const QString id = jsonIdAsString(patient.value(u"id")).value_or(QString());
    // Removing the current insurance from three candidates leaves at least two, so both positions
    // read below exist and both differ from what the row shows.
    QStringList choices { QStringLiteral("Particular"), QStringLiteral("Unimed"), QStringLiteral("Bradesco Saúde") };
    choices.removeAll(patient.value(u"insurance_name").toString());
    const QString refused = choices.at(0);
    const QString accepted = choices.at(1);
    // The first change is refused after a while; the second one, sent meanwhile, is accepted at once.
    service().replace("PUT", "/v1/patients/{id}", [refused](const RecordedRequest& request) {
        // The handler recognises the first change by its value. Any other value is answered at
        // once with the body sent back as the patient.
        if (request.json().toObject().value(u"insurance_name").toString() == refused)
            return FakeAnswer::json(QJsonObject { { "message", "Recusado." } }, 422).after(300ms);
        return FakeAnswer::json(QJsonObject { { "patient", request.json() } });
    });
    ASSERT_TRUE(chooseInCell(screen, patient, QStringLiteral("insurance_name"), refused));
    // Sent while the first answer is still held back. The row is read anew, since it already shows
    // the first choice.
    ASSERT_TRUE(chooseInCell(screen, firstRow(screen), QStringLiteral("insurance_name"), accepted));
    // The notice marks the moment the refusal has been handled. Checking earlier would say
    // nothing, because the accepted value would be there in any case.
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(shownValue(screen, id, "insurance_name"), accepted);
}

namespace {

// Lets the export write real files into a temporary folder and records what would be opened, so
// the test can check the sheet on disk without starting another application.
class PatientExportTest : public PatientsScreenTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the overrides below are added to the scope it has prepared.
        PatientsScreenTest::SetUp();
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        // The cast registers the recorder under the interface type that the provider hands out,
        // not under its own class.
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
    }

    // Reads the folder at each call. A file may be listed before it is complete, which is why the
    // tests also wait for isExporting() to become false.
    QStringList savedFiles() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    // Declared before `downloads`, which takes its path: members are initialised in the order of
    // their declaration. The folder and its files are removed with the fixture.
    QTemporaryDir folder;
    DownloadsFolder downloads { folder.path() };
    RecordingFileOpener opener;
};

} // namespace

// Exports twice on the same day, once plainly and once under a search, to see both the second file
// name and the difference in the filters sent.
TEST_F(PatientExportTest, SavesTheListedPatientsUnderTheDaysNameWithoutOverwriting)
{
    PatientsScreen* screen = open();
    ASSERT_TRUE(runPatientSettingsAction(settingsButtonOf(screen), QStringLiteral("Exportar planilha")));
    ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == 1 && !screen->pageState().isExporting(); }));
    const QString name = QStringLiteral("pacientes_16-12-2026.csv"); // the test clock's day at the clinic
    EXPECT_EQ(savedFiles(), QStringList { name });
    const auto sent = service().requestsTo("GET", "/v1/patients/export");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().queryValue("is_active"), "1") << "the list hides inactive patients, so does the export";
    EXPECT_EQ(sent.back().queryValue("sort"), "full_name");
    QFile saved(QDir(folder.path()).filePath(name));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // trimmed() drops the line break at the end, so splitting gives no empty last line and the
    // header is the one line to subtract.
    const QList<QByteArray> lines = saved.readAll().trimmed().split('\n');
    EXPECT_EQ(lines.first(), "nome,cpf,email,telefone,convenio,status");
    // 290 of the 320 patients are active. The sheet holds them all, not just the 20 of the page on
    // screen.
    EXPECT_EQ(lines.size() - 1, 290) << "every active patient of the demo";
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.back(), QUrl::fromLocalFile(QDir(folder.path()).filePath(name)))
        << "the saved sheet opens in its application";

    type(filterBarOf(screen)->searchField(), QStringLiteral("silva"));
    // Return sends the search without waiting for the pause, so the manual clock need not be
    // moved.
    QTest::keyClick(filterBarOf(screen)->searchField(), Qt::Key_Return);
    ASSERT_TRUE(settled(screen, 2));
    ASSERT_TRUE(runPatientSettingsAction(settingsButtonOf(screen), QStringLiteral("Exportar planilha")));
    ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == 2 && !screen->pageState().isExporting(); }));
    EXPECT_FALSE(service().requestsTo("GET", "/v1/patients/export").back().query.hasQueryItem("is_active"))
        << "a search lists inactive matches too";
    // Cutting the four characters of ".csv" and adding the number gives "pacientes_16-12-2026
    // (2).csv"; the first file is still there beside it.
    EXPECT_TRUE(savedFiles().contains(name.chopped(4) + QStringLiteral(" (2).csv")));
}

TEST_F(PatientExportTest, AFailedExportSavesNothingAndSaysSo)
{
    service().replace("GET", "/v1/patients/export", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    PatientsScreen* screen = open();
    ASSERT_TRUE(runPatientSettingsAction(settingsButtonOf(screen), QStringLiteral("Exportar planilha")));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), u"Não consegui gerar o arquivo. Tente de novo.");
    // The flag must fall after a failure too, or the page would stay busy with an export that has
    // ended.
    EXPECT_FALSE(screen->pageState().isExporting());
    EXPECT_TRUE(savedFiles().isEmpty());
}

namespace {

// One moment in UTC and the file name expected for it at the clinic. The name also becomes the
// suffix of the generated test.
struct PatientExportDay
{
    const char* name;
    QDateTime instant;
    const char* file;
};

// GoogleTest finds this by the type's namespace and uses it when it prints the parameter; without
// it the struct would be shown as raw bytes.
void PrintTo(const PatientExportDay& c, std::ostream* out) { *out << c.name; }

class PatientExportDayTest : public PatientExportTest, public ::testing::WithParamInterface<PatientExportDay>
{
protected:
    // The parameter replaces the fixture's usual starting instant, so the page sees the case's
    // time from the beginning and needs no change of clock later.
    QDateTime startInstant() const override { return GetParam().instant; }
};

} // namespace

// From 21:00 to midnight at the clinic (UTC−3) the UTC day is already the next one: the file is named after
// the clinic's day.
TEST_P(PatientExportDayTest, TheFileTakesTheClinicsDay)
{
    // The page, the export and the wait are the same in all cases; the parameter changes the time
    // and the expected name and nothing else.
    PatientsScreen* screen = open();
    ASSERT_TRUE(runPatientSettingsAction(settingsButtonOf(screen), QStringLiteral("Exportar planilha")));
    ASSERT_TRUE(waitUntil([&] { return savedFiles().size() == 1 && !screen->pageState().isExporting(); }));
    EXPECT_EQ(savedFiles(), QStringList { QString::fromLatin1(GetParam().file) });
}

// Three hours are taken off: 23:59 UTC is 20:59 on the same day, and 02:59:59 on the 18th is still
// 23:59:59 on the 17th. At 03:00 the clinic's 18th begins. In the last case the year differs as
// well, 02:30 on 1 January 2027 being 23:30 on 31 December 2026.
INSTANTIATE_TEST_SUITE_P(AroundTheClinicsMidnight, PatientExportDayTest,
    ::testing::Values(PatientExportDay { "evening", QDateTime(QDate(2026, 12, 17), QTime(23, 59), Qt::UTC),
                          "pacientes_17-12-2026.csv" },
        PatientExportDay {
            "nextUtcDay", QDateTime(QDate(2026, 12, 18), QTime(0, 0), Qt::UTC), "pacientes_17-12-2026.csv" },
        PatientExportDay {
            "lastMinute", QDateTime(QDate(2026, 12, 18), QTime(2, 59, 59), Qt::UTC), "pacientes_17-12-2026.csv" },
        PatientExportDay {
            "midnight", QDateTime(QDate(2026, 12, 18), QTime(3, 0), Qt::UTC), "pacientes_18-12-2026.csv" },
        PatientExportDay {
            "newYearsEve", QDateTime(QDate(2027, 1, 1), QTime(2, 30), Qt::UTC), "pacientes_31-12-2026.csv" }),
    [](const ::testing::TestParamInfo<PatientExportDay>& info) { return std::string(info.param.name); });

// Tests the naming function without a page. The one-digit day and month show the leading zeros.
TEST(PatientExportName, DayFirstWithDashes)
{
    EXPECT_EQ(patientExportFileName(QDate(2025, 3, 7)), u"pacientes_07-03-2025.csv");
}

namespace {

// Adds picking several rows and reading what was written for them. The deletion fixture builds on
// it, as deletions have to respect the selection.
class PatientBulkActionsTest : public PatientsScreenTest
{
protected:
    // Ids are taken before an action and kept, because row numbers stop meaning the same patient
    // once the list reloads.
    static QString idOfRow(PatientsScreen* screen, int row)
    {
        return jsonIdAsString(shownTable(screen)->model()->record(row).value(u"id")).value_or(QString());
    }

    // The patient must be listed at the time of the call, since the row is used unchecked. For a
    // patient about to leave the list, read the name first.
    static QString nameOf(PatientsScreen* screen, const QString& id)
    {
        return shownTable(screen)
            ->model()
            ->record(*shownTable(screen)->model()->rowOfId(id))
            .value(u"full_name")
            .toString();
    }

    // Ctrl+click on each row, as a user picks several rows.
    static void pick(PatientsScreen* screen, const QStringList& ids)
    {
        // The cell is located anew for each click, so a change of layout after the first ones does
        // no harm. A plain click on the name opens the record; the Ctrl key makes it tick the row
        // instead.
        for (const QString& id : ids)
            QTest::mouseClick(shownTable(screen)->view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                shownTable(screen)->cellRect(id, QStringLiteral("full_name")).center());
    }

    // The PUT requests to single patients, in the order sent. The change for a whole filter goes
    // by POST to another path and does not appear here.
    std::vector<RecordedRequest> statusWrites()
    {
        std::vector<RecordedRequest> writes;
        for (const RecordedRequest& request : service().requests()) {
            if (request.method == "PUT" && request.path.startsWith("/v1/patients/"))
                writes.push_back(request);
        }
        return writes;
    }
};

} // namespace

// Picked rows are changed by one PUT each and summed up in one notice. The list is then read again
// and the selection emptied, so the next action cannot fall on these patients by mistake.
TEST_F(PatientBulkActionsTest, PickedRowsChangeStatusTogether)
{
    PatientsScreen* screen = open();
    const QStringList ids { idOfRow(screen, 0), idOfRow(screen, 1), idOfRow(screen, 2) };
    EXPECT_FALSE(selectionBarOf(screen)->isVisibleTo(screen));
    pick(screen, ids);
    EXPECT_EQ(shownTable(screen)->selectedIds().size(), 3);
    ASSERT_TRUE(selectionBarOf(screen)->isVisibleTo(screen));
    // The answer is queued before the click, because the question is asked while the click is
    // being handled and would otherwise wait for a user.
    answers().answerNext(patientBulkStatusDialogKey, QStringLiteral("Inativo"));
    ASSERT_TRUE(click(screen, QStringLiteral("Alterar status")));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty() && !screen->pageState().isChangingStatus(); }));

    const std::vector<RecordedRequest> writes = statusWrites();
    ASSERT_EQ(writes.size(), 3u);
    for (size_t i = 0; i < writes.size(); ++i) {
        // The writes follow the order in which the rows were picked.
        EXPECT_EQ(writes[i].path, "/v1/patients/" + ids[qsizetype(i)]);
        EXPECT_EQ(writes[i].json().toObject(), (QJsonObject { { "status", "Inativo" } }));
        EXPECT_EQ(devService().store().find("patients", ids[qsizetype(i)])->value(u"status").toString(), u"Inativo");
    }
    EXPECT_EQ(notices(), QStringList { QStringLiteral("3 pacientes marcados como inativo.") });
    ASSERT_TRUE(settled(screen, 2)) << "the list reloads";
    EXPECT_TRUE(shownTable(screen)->selectedIds().isEmpty());
}

// Rows never move under a pending click: neither the bar that appears with a second ticked row nor the filter
// card closing on a click in the list pushes the rows up or down.
TEST_F(PatientBulkActionsTest, RowsStayUnderThePointerWhileTheBarAndTheFiltersComeAndGo)
{
    PatientsScreen* screen = open();
    const QString first = idOfRow(screen, 0);
    const QString third = idOfRow(screen, 2);
    // Measured against the whole page and not the viewport, so a table that moves as a whole is
    // noticed as well as rows that move inside it.
    const auto rowOnScreen = [screen](const QString& id) {
        QWidget* viewport = shownTable(screen)->view()->viewport();
        return viewport->mapTo(screen, shownTable(screen)->cellRect(id, QStringLiteral("full_name")).center());
    };
    const QPoint before = rowOnScreen(third);
    // No band is held free for the bar: the list starts under the search at the page's usual gap.
    const QWidget* search = filterBarOf(screen);
    const int searchBottom = search->mapTo(screen, QPoint(0, search->height())).y();
    // The gap from the lower edge of the search to the upper edge of the table is at most 16 px,
    // which leaves no room for an empty strip where the bar would go.
    EXPECT_LE(shownTable(screen)->mapTo(screen, QPoint()).y() - searchBottom, 16);
    // The steps build on each other and have to stay in this order: two rows are ticked, the
    // filters open over the list, and the last click falls on the list while they are open.
    const struct
    {
        const char* name;
        std::function<void()> act;
    } steps[] = {
        { "the selection bar appears",
            [&] {
                pick(screen, { first, idOfRow(screen, 1) });
            } },
        { "the filters open",
            [&] {
                filterBarOf(screen)->toggleButton()->click();
                grabToPng(screen->window(), "patients_filters_open_over_the_list");
            } },
        { "a click in the list closes them",
            [&] {
                QTest::mouseClick(shownTable(screen)->view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    shownTable(screen)->cellRect(third, QStringLiteral("full_name")).center());
            } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Once the layouts settled: a busy machine may take more than one turn of the event loop.
        EXPECT_TRUE(waitUntil([&] { return rowOnScreen(third) == before; }))
            << rowOnScreen(third).y() << " vs " << before.y();
    }
    EXPECT_TRUE(selectionBarOf(screen)->isVisibleTo(screen));
    const QHeaderView* header = shownTable(screen)->view()->horizontalHeader();
    // Both rectangles are brought into the page's coordinates, so equality means the bar covers
    // the header exactly and takes no height from the rows.
    EXPECT_EQ(QRect(selectionBarOf(screen)->mapTo(screen, QPoint()), selectionBarOf(screen)->size()),
        QRect(header->mapTo(screen, QPoint()), header->size()))
        << "the bar lies over the column titles";
    grabToPng(screen->window(), "patients_selection_bar");
    EXPECT_FALSE(filterBarOf(screen)->isMerged());
    // Two rows from the first step and the third from the last one. The click therefore did two
    // jobs: it closed the filters and still reached the row.
    EXPECT_EQ(shownTable(screen)->selectedIds().size(), 3) << "the click ticked the row that was under it";
}

// The refusal falls on the middle one of three, so the test can see that the rows before and after
// it are both written.
TEST_F(PatientBulkActionsTest, ARefusedRowIsNamedAndStaysPickedWhileTheOthersChange)
{
    PatientsScreen* screen = open();
    const QStringList ids { idOfRow(screen, 0), idOfRow(screen, 1), idOfRow(screen, 2) };
    const QString refused = ids[1];
    const QString refusedName = nameOf(screen, refused);
    // The replacement takes over the whole route, so for the accepted patients it has to update
    // the store itself; the checks below read the result there. It lowers is_active along with the
    // status.
    service().replace("PUT", "/v1/patients/{id}", [this, refused](const RecordedRequest& request) {
        const QString id = request.params.value(QStringLiteral("id"));
        if (id == refused)
            return FakeAnswer::json(QJsonObject { { "message", "Paciente bloqueado para edição." } }, 422);
        QJsonObject changes = request.json().toObject();
        changes.insert("is_active", false);
        return FakeAnswer::json(QJsonObject { { "patient", *devService().store().update("patients", id, changes) } });
    });
    pick(screen, ids);

    answers().answerNext(patientBulkStatusDialogKey, QStringLiteral("Inativo"));
    ASSERT_TRUE(click(screen, QStringLiteral("Alterar status")));
    // Two notices are due, one for the patients changed and one for the refusal, and the change
    // must have ended before they are compared.
    ASSERT_TRUE(waitUntil([&] { return notices().size() == 2 && !screen->pageState().isChangingStatus(); }));

    EXPECT_EQ(statusWrites().size(), 3u);
    EXPECT_EQ(notices().at(0), u"2 pacientes marcados como inativo.");
    EXPECT_EQ(notices().at(1),
        QStringLiteral("Não foi possível alterar o status de ") + refusedName
            + QStringLiteral(": Paciente bloqueado para edição."));
    EXPECT_NE(devService().store().find("patients", refused)->value(u"status").toString(), u"Inativo");
    EXPECT_EQ(devService().store().find("patients", ids[0])->value(u"status").toString(), u"Inativo");
    EXPECT_EQ(devService().store().find("patients", ids[2])->value(u"status").toString(), u"Inativo");
    ASSERT_TRUE(settled(screen, 2));
    // Still picked after the reload, so the user can try again with just the patient who is left.
    EXPECT_TRUE(shownTable(screen)->selectedIds().contains(refused));
}

namespace {

// Works the actions of a single row in both layouts and opens the deletion dialog from its menu.
// The row action tests inherit these helpers.
class PatientDeletionTest : public PatientBulkActionsTest
{
protected:
    // Clicks the icon button `key` ("menu", "print_wristband") in the row's actions cell.
    // The table's action button, or on a narrow window the tile's trailing button.
    static bool clickRowAction(PatientsScreen* screen, const QString& id, const QString& key)
    {
        // The visible layout decides where to click, so the same call works before and after a
        // resize. Between the two, wait until the new layout shows.
        QListView* tiles = tilesOf(screen);
        if (!tiles->isVisible())
            return clickTableAction(*shownTable(screen), id, key);
        const QRect tile = tileRect(screen, id);
        auto* delegate = static_cast<PatientTileDelegate*>(tiles->itemDelegate());
        // On a tile, a key other than "menu" means the chat button. The wristband has no button of
        // its own there and is reached through the tile's menu.
        const QRect button = key == u"menu" ? delegate->menuRect(tile) : delegate->whatsappRect(tile);
        // No rectangle means that the user is not offered this button. Returning at once spares
        // the callers a wait for a menu that cannot come.
        if (button.isEmpty())
            return false;
        QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, button.center());
        return true;
    }

    // The entries of the row's menu, closed again without choosing.
    static QStringList rowMenuShown(PatientsScreen* screen, const QString& id)
    {
        // An empty list has two meanings, no menu button or no menu after the click. The read-only
        // test on a narrow window relies on the first.
        QMenu* menu = nullptr;
        if (!clickRowAction(screen, id, QStringLiteral("menu"))
            || !waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return {};
        QStringList entries;
        for (QAction* action : menu->actions())
            entries.append(action->text());
        menu->close();
        return entries;
    }

    // Clicks the row's menu button, then the entry with this text.
    static bool chooseInRowMenu(PatientsScreen* screen, const QString& id, const QString& entry)
    {
        if (!clickRowAction(screen, id, QStringLiteral("menu")))
            return false;
        QMenu* menu = nullptr;
        if (!waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                action->trigger();
                menu->close();
                return true;
            }
        }
        // Closed on this path as well, so that a missing entry does not leave a popup in the way
        // of the next step.
        menu->close();
        return false;
    }

    PatientDeletionDialog* openDeletion(PatientsScreen* screen, const QString& id)
    {
        PatientDeletionDialog* dialog = nullptr;
        if (!chooseInRowMenu(screen, id, QStringLiteral("Excluir")))
            return nullptr;
        // The result of the wait is not looked at because the pointer says the same: it stays null
        // when no dialog came.
        waitUntil([&] { return (dialog = visibleDialog<PatientDeletionDialog>()) != nullptr; });
        return dialog;
    }

    std::vector<RecordedRequest> deletions(const QString& id)
    {
        return service().requestsTo("POST", "/v1/patients/" + id + "/deletion-requests");
    }

    // A member who may delete, whose deletions wait for the owner or the manager; `id` is the first row's.
    PatientsScreen* openAsRequester(QString& id)
    {
        // The user is changed before the page opens, so the rights hold from its first load. The
        // answer with executed false means that the request was filed and the patient not deleted.
        // The id is handed back through the parameter because the page itself is the return value.
        changeUser({ { "role", "member" },
            { "permissions", QJsonArray { "patients.read", "patients.update", "patients.delete" } } });
        PatientsScreen* screen = open();
        id = idOfRow(screen, 0);
        service().replace("POST", "/v1/patients/{id}/deletion-requests",
            FakeAnswer::json(QJsonObject { { "executed", false } }, 201));
        return screen;
    }
};

} // namespace

// Follows a deletion by someone who may carry it out alone: the dialog's text, the reason, the
// request, the notice, and the row gone after the list was read again.
TEST_F(PatientDeletionTest, ConfirmingSendsTheTrimmedReasonAndTheRowLeaves)
{
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    PatientDeletionDialog* dialog = openDeletion(screen, id);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog,
        QStringLiteral("\"") + nameOf(screen, id)
            + QStringLiteral("\" sai da lista e fica 60 dias em Excluídos, onde dá para restaurar. Diga o motivo para "
                             "ficar registrado.")));
    type(reasonOf(dialog), QStringLiteral("   "));
    EXPECT_FALSE(confirmOf(dialog)->isEnabled()) << "spaces are no reason";
    type(reasonOf(dialog), QStringLiteral("Cadastro duplicado  "));
    ASSERT_TRUE(confirmOf(dialog)->isEnabled());
    confirmOf(dialog)->click();

    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    ASSERT_EQ(deletions(id).size(), 1u);
    // The reason is stored without the blanks around it, by the same rule that refuses a reason
    // made of blanks alone.
    EXPECT_EQ(deletions(id).front().json().toObject(), (QJsonObject { { "reason", "Cadastro duplicado" } }));
    EXPECT_EQ(notices(), QStringList { QStringLiteral("Paciente excluído.") });
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_FALSE(shownTable(screen)->model()->rowOfId(id));
}

// Opens the chat from both layouts. The title and the patient_id of the request have to name the
// row that was clicked.
TEST_F(PatientDeletionTest, TheRowsWhatsAppButtonOpensTheQuickChatOfThatPatient)
{
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    ASSERT_TRUE(clickRowAction(screen, id, QStringLiteral("whatsapp")));
    WhatsAppQuickChatDialog* chat = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chat = visibleDialog<WhatsAppQuickChatDialog>()) != nullptr; }));
    EXPECT_EQ(chat->windowTitle(), nameOf(screen, id));
    // The request is checked after loading has ended, so that it has been sent for certain.
    ASSERT_TRUE(waitUntil([&] { return !chat->loading(); }));
    const auto lists = service().requestsTo("GET", "/v1/atendimento/conversations");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back().queryValue("patient_id"), id);
    chat->reject();

    resizeWindow(720, 800);
    ASSERT_TRUE(waitUntil([&] { return tilesOf(screen)->isVisible(); }));
    ASSERT_TRUE(clickRowAction(screen, id, QStringLiteral("whatsapp"))) << "the narrow tile has it too";
    ASSERT_TRUE(waitUntil([&] { return (chat = visibleDialog<WhatsAppQuickChatDialog>()) != nullptr; }));
    EXPECT_EQ(chat->windowTitle(), nameOf(screen, id));
    ASSERT_TRUE(waitUntil([&] { return !chat->loading(); }));
    chat->reject();
}

TEST_F(PatientDeletionTest, CancellingSendsNothing)
{
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    PatientDeletionDialog* dialog = openDeletion(screen, id);
    ASSERT_TRUE(dialog);
    type(reasonOf(dialog), QStringLiteral("Pedido do paciente"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PatientDeletionDialog>() == nullptr; }));
    // Lets anything already queued run before the test claims that nothing was sent.
    QCoreApplication::processEvents();
    EXPECT_TRUE(deletions(id).empty());
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_TRUE(shownTable(screen)->model()->rowOfId(id));
}

// Here the service clearly said no, so nothing is uncertain: the dialog keeps the reason for
// another try, and the list and its selection are left as they were.
TEST_F(PatientDeletionTest, ARefusedDeletionSaysWhyAndKeepsRowAndSelection)
{
    PatientsScreen* screen = open();
    const QStringList ids { idOfRow(screen, 0), idOfRow(screen, 1) };
    pick(screen, ids);
    service().replace("POST", "/v1/patients/{id}/deletion-requests",
        FakeAnswer::json(QJsonObject { { "message", "Paciente com faturas em aberto." } }, 422));
    PatientDeletionDialog* dialog = openDeletion(screen, ids[0]);
    ASSERT_TRUE(dialog);
    type(reasonOf(dialog), QStringLiteral("Duplicado"));
    confirmOf(dialog)->click();
    // The notice is looked for on the dialog itself, since it stays open and the user is still
    // looking at it.
    ASSERT_TRUE(waitUntil([&] { return !noticesOn(*dialog).isEmpty(); }));
    EXPECT_EQ(noticesOn(*dialog),
        QStringList { QStringLiteral("Não foi possível excluir o paciente: Paciente com faturas em aberto.") });
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open with the reason typed";
    EXPECT_EQ(dialog->reason(), u"Duplicado");
    EXPECT_EQ(deletions(ids[0]).size(), 1u);
    // Left by Escape, the reason typed goes once the user agrees.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    // A typed reason counts as an unsaved change, so reject() asks first. The answer queued above
    // lets it close; without it the question would stay open.
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PatientDeletionDialog>() == nullptr; }));
    EXPECT_TRUE(shownTable(screen)->model()->rowOfId(ids[0]));
    EXPECT_EQ(shownTable(screen)->selectedIds(), ids);
}

TEST_F(PatientDeletionTest, TheRowMenuEditsOrSwitchesTheStatus)
{
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    // The form dialog closes without a save; the list is read again all the same.
    const size_t pagesBefore = pageRequests().size();
    // An empty string stands for a form that was closed without saving a patient.
    answers().answerNext(PatientFormDialog::dialogKey, QVariant(QString()));
    ASSERT_TRUE(chooseInRowMenu(screen, id, QStringLiteral("Editar")));
    EXPECT_TRUE(settled(screen, pagesBefore + 1));

    // The entry switches the status straight from the menu, with the same one-field body as an
    // edit in the cell.
    ASSERT_TRUE(chooseInRowMenu(screen, id, QStringLiteral("Inativar paciente")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/patients/" + id).empty(); }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/" + id).back().json().toObject(),
        (QJsonObject { { "status", "Inativo" } }));
}

// The row's patient is the record that stays: a merge names it (or "paciente") and reads the list again;
// a merge dialog closed without merging changes nothing.
TEST_F(PatientDeletionTest, AMergeFromTheRowNamesTheRecordThatStaysAndReloads)
{
    // The third patient has no name at all, which is the case where the notice has to say
    // "paciente".
    const QJsonArray rows { QJsonObject { { "id", 43 }, { "full_name", "Rui" }, { "status", "Ativo" } },
        QJsonObject { { "id", 41 }, { "full_name", "Lia Souza" }, { "status", "Ativo" } },
        QJsonObject { { "id", 42 }, { "status", "Ativo" } } };
    service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", rows }, { "total", 3 } }));
    PatientsScreen* screen = open();
    // The page's own reads, not the latest patients' (which a merge refreshes too).
    const auto pageReads = [this] {
        // Kept in a variable because pageRequests() returns a new vector at each call; begin() and
        // end() have to come from the same one. Requests with per_page are the page's own.
        const auto all = pageRequests();
        return std::count_if(
            all.begin(), all.end(), [](const RecordedRequest& r) { return r.query.hasQueryItem("per_page"); });
    };
    const auto readsBefore = pageReads();
    // The cancelled merge comes first. Had it caused a read, the exact count waited for after the
    // next merge would already be exceeded.
    const struct
    {
        QString id;
        bool merged;
    } merges[] = { { QStringLiteral("43"), false }, { QStringLiteral("41"), true }, { QStringLiteral("42"), true } };
    int reloads = 0;
    for (const auto& merge : merges) {
        SCOPED_TRACE(merge.id.toStdString());
        answers().answerNext(PatientMergeDialog::dialogKey, QVariant(merge.merged));
        ASSERT_TRUE(chooseInRowMenu(screen, merge.id, QStringLiteral("Juntar com outro cadastro")));
        if (merge.merged) {
            ++reloads;
            // Compares for equality, not for a minimum, so a merge that read the list twice would
            // be noticed. The status makes sure the new rows are in before the next menu opens.
            ASSERT_TRUE(waitUntil([&] {
                return pageReads() == readsBefore + reloads
                    && screen->pageState().page().status() != LoadStatus::loading;
            }));
        }
    }
    EXPECT_EQ(pageReads(), readsBefore + 2) << "closing the merge without merging reads nothing again";
    const QStringList expected { QStringLiteral("Cadastros juntados. O histórico está na ficha de Lia Souza."),
        QStringLiteral("Cadastros juntados. O histórico está na ficha de paciente.") };
    EXPECT_EQ(notices(), expected);
    for (const QString& notice : expected)
        EXPECT_EQ(noticeTypeOf(window(), notice), AppNoticeType::info);
}

// The same dialog for someone whose deletion needs approval: other words on the button and in the
// text, another notice, and no reload, because the patient is still there.
TEST_F(PatientDeletionTest, ANonAdministratorAsksForTheDeletionAndTheRowStays)
{
    QString id;
    PatientsScreen* screen = openAsRequester(id);
    PatientDeletionDialog* dialog = openDeletion(screen, id);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(confirmOf(dialog)->text(), u"Solicitar exclusão");
    EXPECT_TRUE(shows(dialog,
        QStringLiteral("A exclusão de \"") + nameOf(screen, id)
            + QStringLiteral("\" precisa do aval do proprietário ou do gestor. Diga o motivo: eles recebem o pedido "
                             "no sininho.")));
    type(reasonOf(dialog), QStringLiteral("Pedido do paciente"));
    confirmOf(dialog)->click();
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices(),
        QStringList { QStringLiteral("Pedido enviado ao proprietário e ao gestor. Eles decidem pelo sininho.") });
    ASSERT_EQ(deletions(id).size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(pageRequests().size(), 1u) << "a request changes nothing in the list";
    EXPECT_TRUE(shownTable(screen)->model()->rowOfId(id));
}

// A deletion request whose answer was lost may be in the owner's bell already: the dialog stays open, says
// so, and the second press sends the first key, so the service files one request. Across all units the clinic
// is chosen before the reason, so the retry goes from the same clinic under the same key.
TEST_F(PatientDeletionTest, ADeletionRequestWhoseAnswerWasLostIsSentAgainUnderItsFirstKey)
{
    QString id;
    PatientsScreen* screen = openAsRequester(id);
    // Both passes use the same page and patient. The second adds the choice of a clinic in front
    // of the dialog, so counts and notices are compared with those from before the pass.
    for (const bool allUnits : { false, true }) {
        SCOPED_TRACE(allUnits ? "all units" : "one clinic");
        if (allUnits)
            changeUser({ { "unit_scope", "all" } });
        const size_t before = deletions(id).size();
        const qsizetype told = notices().size();
        // openDeletion() would not do here: in the second pass the question about the clinic comes
        // between the menu and the dialog.
        ASSERT_TRUE(chooseInRowMenu(screen, id, QStringLiteral("Excluir")));
        if (allUnits) {
            UnitSelectionDialog* units = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (units = visibleDialog<UnitSelectionDialog>()) != nullptr; }));
            EXPECT_EQ(visibleDialog<PatientDeletionDialog>(), nullptr) << "the clinic comes before the reason";
            units->unitButtons().first()->click();
        }
        // A guarded pointer turns null when the dialog is destroyed, so the wait for !dialog below
        // can observe its end without touching freed memory.
        QPointer<PatientDeletionDialog> dialog;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PatientDeletionDialog>()) != nullptr; }));
        type(reasonOf(dialog), QStringLiteral("Cadastro duplicado"));
        // The fault strikes the first press: the service files the request and the answer is lost.
        // The second press is answered normally.
        service().injectFault("POST", "/v1/patients/{id}/deletion-requests", { FakeFault::Kind::dropAfterWork });
        confirmOf(dialog)->click();
        // The button's return to enabled shows that the failed attempt is over. Pressing it
        // earlier would do nothing.
        ASSERT_TRUE(waitUntil([&] { return notices().size() > told && confirmOf(dialog)->isEnabled(); }));
        EXPECT_EQ(notices().last(), ErrorTexts::unconfirmedSave);
        EXPECT_TRUE(dialog->isVisible());
        confirmOf(dialog)->click();
        ASSERT_TRUE(waitUntil([&] { return !dialog; }));
        EXPECT_TRUE(notices().mid(told).contains(
            QStringLiteral("Pedido enviado ao proprietário e ao gestor. Eles decidem pelo sininho.")));
        const auto sent = deletions(id);
        ASSERT_EQ(sent.size(), before + 2);
        // Checked before the comparison, since two missing headers would be equal as well.
        EXPECT_FALSE(sent[before].header("Idempotency-Key").isEmpty());
        EXPECT_EQ(sent[before].header("Idempotency-Key"), sent[before + 1].header("Idempotency-Key"));
    }
}

// The patient may be deleted though the answer was lost: leaving the dialog then reads the list again.
TEST_F(PatientDeletionTest, LeavingAfterALostAnswerReadsTheListAgain)
{
    // The owner deletes directly, so the service has removed the patient although no answer came.
    // The dialog cannot know this and offers another try; the list learns it on leaving.
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    QPointer<PatientDeletionDialog> dialog = openDeletion(screen, id);
    ASSERT_TRUE(dialog);
    type(reasonOf(dialog), QStringLiteral("Cadastro duplicado"));
    service().injectFault("POST", "/v1/patients/{id}/deletion-requests", { FakeFault::Kind::dropAfterWork });
    confirmOf(dialog)->click();
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty() && confirmOf(dialog)->isEnabled(); }));
    EXPECT_EQ(notices().last(), ErrorTexts::unconfirmedSave);
    // Taken after the failure, so the request waited for is the one made when the dialog closes.
    const size_t pagesBefore = pageRequests().size();
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    ASSERT_TRUE(settled(screen, pagesBefore + 1));
    EXPECT_FALSE(shownTable(screen)->model()->rowOfId(id));
    EXPECT_FALSE(notices().contains(QStringLiteral("Paciente excluído."))) << "the outcome is not known";
}

namespace {

// Records what would open in the system browser.
class PatientPosterDesktop final : public DesktopService
{
public:
    // Reports success without opening anything, so no browser starts during the tests. A refusal
    // seen on screen then comes from the program's own check and not from the browser.
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// For actions that leave the page: links, chat, wristband, navigation and changes over a whole
// filter. Files go to a temporary folder as in the export tests.
class PatientRowActionsTest : public PatientDeletionTest
{
protected:
    void SetUp() override
    {
        PatientDeletionTest::SetUp();
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
    }

    QStringList savedFiles() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    // Comes before `downloads` for the same reason as in the export fixture: the path must exist
    // when the next member is initialised.
    QTemporaryDir folder;
    DownloadsFolder downloads { folder.path() };
    // Not installed for the whole fixture; a test that opens the browser overrides the provider
    // itself before it opens the page.
    PatientPosterDesktop posterDesktop;
};

} // namespace

// The wide menu has the registration links, and the wristband is a button in the row. The narrow
// menu has the wristband instead and no links. The rights then remove entries from each.
TEST_F(PatientRowActionsTest, EachLayoutOffersItsOwnMenuByTheUsersRights)
{
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    const bool tagged = !shownTable(screen)->model()->record(0).value(u"tags").toArray().isEmpty();
    EXPECT_EQ(rowMenuShown(screen, id),
        (QStringList { "Editar", "Excluir", "Enviar link de cadastro", "Copiar link de cadastro", "Inativar paciente",
            "Juntar com outro cadastro" }));

    resizeWindow(720, 800);
    ASSERT_TRUE(waitUntil([&] { return shownTable(screen)->model()->columnCount() == 3; }));
    QStringList compact { "Editar", "Imprimir pulseira", "Inativar paciente", "Juntar com outro cadastro", "Excluir" };
    // The narrow menu offers a first tag to a patient without any, right after "Editar". Whether
    // the demo's first patient has tags is read from the record and not assumed.
    if (!tagged)
        compact.insert(1, "Adicionar tag");
    EXPECT_EQ(rowMenuShown(screen, id), compact);

    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "patients.read" } } });
    EXPECT_TRUE(rowMenuShown(screen, id).isEmpty()) << "no right to change or delete: no menu on a narrow window";
    resizeWindow(1280, 800);
    ASSERT_TRUE(waitUntil([&] { return shownTable(screen)->model()->columnCount() > 3; }));
    // Sending or copying the link changes nothing in the patient, so a user who may only read
    // keeps these two entries.
    EXPECT_EQ(rowMenuShown(screen, id), (QStringList { "Enviar link de cadastro", "Copiar link de cadastro" }));
}

TEST_F(PatientRowActionsTest, RegistrationLinksAreCreatedForThePatientThenCopiedOrShown)
{
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    ASSERT_TRUE(chooseInRowMenu(screen, id, QStringLiteral("Copiar link de cadastro")));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices(), QStringList { "Link de cadastro copiado!" });
    const auto created = service().requestsTo("POST", "/v1/patients/registration-links");
    ASSERT_EQ(created.size(), 1u);
    // The link is asked for this patient, with the id inside a "patient" object. The address on
    // the clipboard has to end in the same id.
    EXPECT_EQ(created.back().json().toObject().value("patient").toObject().value("id").toString(), id);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith("/autocadastro/paciente-" + id));

    ASSERT_TRUE(chooseInRowMenu(screen, id, QStringLiteral("Enviar link de cadastro")));
    RegistrationLinkDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegistrationLinkDialog>()) != nullptr; }));
    EXPECT_FALSE(dialog->isGeneral());
    EXPECT_TRUE(shows(dialog, QStringLiteral("Link para o paciente concluir")));
    EXPECT_TRUE(dialog->url().endsWith("/autocadastro/paciente-" + id));
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("registrationQr"))->pixmap().isNull());
    // The poster belongs to the clinic's general link. For a patient's link the button does not
    // exist at all.
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("registrationPrintPoster")), nullptr);
    // The draft is encoded for a query: "á" becomes its UTF-8 bytes %C3%A1, a space becomes "+",
    // and "&" becomes %26, since a bare one would end the draft and begin another parameter.
    EXPECT_EQ(whatsappDeepLink(QStringLiteral("Olá & até"), id).toStdString(),
        QString("/whatsapp?patient=" + id + "&draft=Ol%C3%A1+%26+at%C3%A9").toStdString());
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegistrationLinkDialog>() == nullptr; }));
    QCoreApplication::processEvents();
}

TEST_F(PatientRowActionsTest, ThePatientsMessageNamesThemAndTheClinicAndOpensTheirConversation)
{
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    const QString fullName = shownTable(screen)->model()->record(0).value(u"full_name").toString();
    ASSERT_TRUE(chooseInRowMenu(screen, id, QStringLiteral("Enviar link de cadastro")));
    RegistrationLinkDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegistrationLinkDialog>()) != nullptr; }));
    // The demo's template: "Olá, {primeiro_nome}! A {clinica} preparou seu cadastro. Complete por aqui: {link}".
    const QString expected = QStringLiteral("Olá, ") + fullName.section(u' ', 0, 0)
        + QStringLiteral("! A Clínica Demonstração preparou seu cadastro. Complete por aqui: ") + dialog->url();
    EXPECT_EQ(dialog->message(), expected);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Envie o link para o paciente preencher os próprios dados.")));
    grabToPng(dialog, "registration_link_patient");
    ASSERT_TRUE(click(dialog, QStringLiteral("WhatsApp")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegistrationLinkDialog>() == nullptr; }));
    EXPECT_EQ(visibleDialog<WhatsAppSendDialog>(), nullptr) << "a known patient needs no number";
    // `expected` was put together while the dialog was open, as the dialog and its address are
    // gone by now. With the id known, the program opens its own conversation page with the message
    // as draft.
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), whatsappDeepLink(expected, id));
}

// The general link has no patient behind it, so the number has to be typed. The test also goes
// back from the number to the link and on again, to see that cancelling loses nothing.
TEST_F(PatientRowActionsTest, TheClinicLinkAsksForTheNumberBeforeOpeningWhatsApp)
{
    PatientsRouteValues route;
    route.openRegistrationLink = true;
    open(route);
    RegistrationLinkDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegistrationLinkDialog>()) != nullptr; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("WhatsApp")));
    WhatsAppSendDialog* ask = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (ask = visibleDialog<WhatsAppSendDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(ask, QStringLiteral("Abrir conversa no WhatsApp")));
    EXPECT_TRUE(ask->phoneField()->text().isEmpty()) << "the clinic's link has no patient to take a number from";
    EXPECT_TRUE(ask->messageField()->toPlainText().endsWith(dialog->url()));
    grabToPng(ask, "registration_whatsapp_number");
    // A number needs its area code plus eight or nine digits: 119999888 has nine digits in all and
    // is refused, 1133334444 has ten and 11999998888 has eleven. A good number with a blank
    // message is refused too.
    const struct
    {
        const char* name;
        const char* phone;
        const char* message;
        bool enabled;
    } cases[] = {
        { "nine digits", "119999888", "Olá", false },
        { "a landline with its area code", "1133334444", "Olá", true },
        { "a blank message", "11999998888", "   ", false },
        { "a mobile", "11999998888", "Olá, venha se cadastrar", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        retype(ask->phoneField(), QString::fromUtf8(c.phone));
        ask->messageField()->setPlainText(QString::fromUtf8(c.message));
        EXPECT_EQ(ask->submitButton()->isEnabled(), c.enabled);
    }
    // The field formats the digits of the last case as they are typed, so the text differs from
    // what went in.
    EXPECT_EQ(ask->phoneField()->text(), QStringLiteral("(11) 99999-8888"));
    ASSERT_TRUE(click(ask, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<WhatsAppSendDialog>() == nullptr; }));
    EXPECT_TRUE(dialog->isVisible()) << "cancelling the number keeps the link open";

    ASSERT_TRUE(click(dialog, QStringLiteral("WhatsApp")));
    ASSERT_TRUE(waitUntil([&] { return (ask = visibleDialog<WhatsAppSendDialog>()) != nullptr; }));
    type(ask->phoneField(), QStringLiteral("11999998888"));
    ask->messageField()->setPlainText(QStringLiteral("  Olá, venha se cadastrar  "));
    ASSERT_TRUE(click(ask, QStringLiteral("Abrir conversa")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegistrationLinkDialog>() == nullptr; }));
    // The link carries bare digits and the trimmed message. The empty patient id in the middle
    // shows that the conversation is addressed by number.
    EXPECT_EQ(readProvider(appRouterProvider).current().location(),
        whatsappDeepLink(QStringLiteral("Olá, venha se cadastrar"), {}, QStringLiteral("11999998888")));
}

namespace {

// Builds the dialog straight from a link object, without a page, so the message can be tested for
// links the demo does not produce.
class RegistrationMessageTest : public ScreenTest
{
};

} // namespace

TEST_F(RegistrationMessageTest, FillsEveryVariableAndAlwaysCarriesTheLink)
{
    const QString url = QStringLiteral("https://cadastro.exemplo/autocadastro/abc");
    const QJsonObject individual { { "type", "individual" }, { "url", url },
        { "patient", QJsonObject { { "id", "7" }, { "full_name", "Ana Souza Lima" }, { "phone", "11 98888-7777" } } } };
    const QJsonObject general { { "type", "general" }, { "url", url } };
    // Template and clinic are optional, and blank text counts as missing: a blank template gives
    // the built-in sentence, a blank clinic leaves {clinica} as written. "Oi {nome}!" has no place
    // for the link, so it becomes "Oi Ana Souza Lima!" with the address on the next line. With no
    // patient the name variables become empty.
    const struct
    {
        const char* name;
        QJsonObject link;
        std::optional<QString> messageTemplate;
        std::optional<QString> clinic;
        QString message;
    } cases[] = {
        { "first name and link", individual, QStringLiteral("Oi {primeiro_nome}, seu link: {link}"), std::nullopt,
            QStringLiteral("Oi Ana, seu link: ") + url },
        { "no link variable: the address goes on a line of its own", individual, QStringLiteral("Oi {nome}!"),
            std::nullopt, QStringLiteral("Oi Ana Souza Lima!\n") + url },
        { "double braces", individual, QStringLiteral("{{nome}} · {{link_cadastro}}"), std::nullopt,
            QStringLiteral("Ana Souza Lima · ") + url },
        { "the clinic, trimmed", individual, QStringLiteral("A {clinica} e a {{clinica}}: {link_cadastro}"),
            QStringLiteral("  Clínica Sol  "), QStringLiteral("A Clínica Sol e a Clínica Sol: ") + url },
        { "no clinic name: the variable stays", individual, QStringLiteral("A {clinica}: {link}"), QStringLiteral(" "),
            QStringLiteral("A {clinica}: ") + url },
        { "other braces stay", individual, QStringLiteral("{saudacao} {primeiro_nome} {link}"), std::nullopt,
            QStringLiteral("{saudacao} Ana ") + url },
        { "a blank template is none", individual, QStringLiteral("   "), std::nullopt,
            QStringLiteral("Olá! Conclua seu cadastro na nossa clínica pelo link: ") + url },
        { "the clinic's link without a template", general, std::nullopt, QStringLiteral("Clínica Sol"),
            QStringLiteral("Olá! Faça seu cadastro na nossa clínica pelo link: ") + url },
        { "the clinic's link has no patient", general, QStringLiteral("Oi {primeiro_nome}{nome}: {link}"), std::nullopt,
            QStringLiteral("Oi : ") + url },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message is complete after construction, so the dialog need not be shown. It is
        // deleted here rather than kept until the window goes.
        auto* dialog = new RegistrationLinkDialog(&window(), c.link, c.messageTemplate, c.clinic);
        EXPECT_EQ(dialog->message(), c.message);
        delete dialog;
    }
}

// Without an id there is no conversation to go to, even though the link is for one person. The
// phone that came with the link fills the field as written, country code included, and counts as
// valid.
TEST_F(RegistrationMessageTest, APatientWithoutAnIdIsAskedForTheirNumberPrefilled)
{
    const QJsonObject link { { "type", "individual" }, { "url", "https://cadastro.exemplo/autocadastro/pre" },
        { "patient", QJsonObject { { "full_name", "Joana Lima" }, { "phone", "+55 (11) 98888-7777" } } } };
    auto* dialog = new RegistrationLinkDialog(&window(), link, std::nullopt, std::nullopt);
    dialog->show();
    ASSERT_TRUE(click(dialog, QStringLiteral("WhatsApp")));
    WhatsAppSendDialog* ask = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (ask = visibleDialog<WhatsAppSendDialog>()) != nullptr; }));
    EXPECT_EQ(ask->phoneField()->text(), QStringLiteral("+55 (11) 98888-7777"));
    EXPECT_TRUE(ask->submitButton()->isEnabled());
    ask->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<WhatsAppSendDialog>() == nullptr; }));
    delete dialog;
}

TEST_F(PatientRowActionsTest, TheCopiedNoticeComesOnlyWhenALinkReachedTheClipboard)
{
    // `clipboardRefuses` is separate from the link because the last case has a good address and
    // fails one step later, at the copy itself.
    struct Case
    {
        const char* name;
        QJsonObject link;
        bool clipboardRefuses;
        QString notice;
    };
    const QJsonObject withUrl { { "type", "individual" }, { "url", "https://cadastro.exemplo/autocadastro/x" } };
    const std::vector<Case> cases {
        { "copied", withUrl, false, QStringLiteral("Link de cadastro copiado!") },
        { "no address", QJsonObject { { "type", "individual" } }, false,
            QStringLiteral("Erro ao copiar o link: a API não devolveu o endereço do link") },
        { "blank address", QJsonObject { { "url", "" } }, false,
            QStringLiteral("Erro ao copiar o link: a API não devolveu o endereço do link") },
        { "clipboard refuses", withUrl, true,
            QStringLiteral("Não foi possível copiar. Selecione o texto e copie à mão.") },
    };
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a known text other than the link on the clipboard, so nothing copied in the
        // previous case is still there.
        clipboard->setText(QStringLiteral("antes"));
        service().replace(
            "POST", "/v1/patients/registration-links", FakeAnswer::json(QJsonObject { { "link", c.link } }, 201));
        // Another program taking the clipboard back at once stands for a platform that refuses the copy.
        QMetaObject::Connection refusal;
        if (c.clipboardRefuses) {
            refusal = QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [clipboard] {
                // Setting the text emits dataChanged again. The comparison ends the chain after
                // one round; without it the handler would call itself without end.
                if (clipboard->text() != u"outro programa")
                    clipboard->setText(QStringLiteral("outro programa"));
            });
        }
        // Notices are told apart by their number and not by their text, since two cases expect the
        // same sentence one after the other.
        const int before = newestNotice();
        ASSERT_TRUE(chooseInRowMenu(screen, id, QStringLiteral("Copiar link de cadastro")));
        ASSERT_TRUE(waitUntil([&] { return newestNotice() > before; }));
        // Removed before the next case can use the clipboard. For cases that connected nothing the
        // handle is empty, and disconnecting it has no effect.
        QObject::disconnect(refusal);
        EXPECT_EQ(noticesSince(before), QStringList { c.notice });
    }
}

// Opens the clinic's link four times, each with a different answer: a poster on an origin that is
// not accepted, one that is, no poster address, and a failed request. The opened list and the
// notices are followed through all of them.
TEST_F(PatientRowActionsTest, TheClinicQrOpensFromTheHeaderOrTheRouteAndItsPosterInTheBrowser)
{
    // Placed before the page opens, so the page finds the recorder when it asks for the desktop.
    scope().overrideWithValue<DesktopService>(desktopServiceProvider, posterDesktop);
    PatientsRouteValues route;
    route.openRegistrationLink = true;
    open(route);
    RegistrationLinkDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegistrationLinkDialog>()) != nullptr; }));
    EXPECT_TRUE(dialog->isGeneral());
    EXPECT_TRUE(shows(dialog, QStringLiteral("QR de autocadastro")));
    grabToPng(dialog, "registration_link_general");
    // The test service's plain-http origin is not the program's service origin: the poster stays closed.
    QTest::mouseClick(findNamed<QPushButton>(dialog, QStringLiteral("registrationPrintPoster")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Não foi possível abrir a plaqueta.")); }));
    EXPECT_TRUE(posterDesktop.opened.isEmpty());
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegistrationLinkDialog>() == nullptr; }));

    service().replace("GET", "/v1/patients/registration-links/general",
        FakeAnswer::json(QJsonObject { { "link",
            QJsonObject { { "type", "general" }, { "url", "https://cadastro.exemplo/autocadastro/clinica" },
                { "poster_url", "https://cadastro.exemplo/plaqueta/clinica" } } } }));
    ASSERT_TRUE(click(&window(), QStringLiteral("Link de cadastro")));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegistrationLinkDialog>()) != nullptr; }));
    QTest::mouseClick(findNamed<QPushButton>(dialog, QStringLiteral("registrationPrintPoster")), Qt::LeftButton);
    EXPECT_EQ(posterDesktop.opened, QList<QUrl> { QUrl("https://cadastro.exemplo/plaqueta/clinica") });
    // The folder stays empty, which shows that the poster was handed to the browser and not saved
    // as a file.
    EXPECT_TRUE(savedFiles().isEmpty()) << "the service prints the poster; the program draws none";
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegistrationLinkDialog>() == nullptr; }));

    service().replace("GET", "/v1/patients/registration-links/general",
        FakeAnswer::json(QJsonObject { { "link",
            QJsonObject { { "type", "general" }, { "url", "https://cadastro.exemplo/autocadastro/clinica" } } } }));
    ASSERT_TRUE(click(&window(), QStringLiteral("Link de cadastro")));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegistrationLinkDialog>()) != nullptr; }));
    const int shownNotices = newestNotice();
    auto* plaque = findNamed<QPushButton>(dialog, QStringLiteral("registrationPrintPoster"));
    ASSERT_NE(plaque, nullptr) << "the general link always offers its poster";
    QTest::mouseClick(plaque, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Still the one address from the step before. The press is silent: no page opens and no notice
    // comes.
    EXPECT_EQ(posterDesktop.opened.size(), 1) << "without the poster's address nothing opens";
    EXPECT_EQ(noticesSince(shownNotices), QStringList());
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegistrationLinkDialog>() == nullptr; }));

    service().replace("GET", "/v1/patients/registration-links/general",
        FakeAnswer::json(QJsonObject { { "message", "Indisponível." } }, 500));
    ASSERT_TRUE(click(&window(), QStringLiteral("Link de cadastro")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Erro ao gerar o QR de autocadastro"); }));
    // One request for each of the four openings, the failed one included, so a link is not kept
    // from one dialog to the next.
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/registration-links/general").size(), 4u);
}

TEST_F(PatientRowActionsTest, TheWristbandOpensInThePrintPreviewWithTheLabelTemplates)
{
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    ASSERT_TRUE(clickRowAction(screen, id, QStringLiteral("print_wristband")));
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    // The PDF and the list of templates are loaded separately and can finish in either order, so
    // both are waited for.
    ASSERT_TRUE(waitUntil([&] { return preview->hasPdf() && !preview->isLoadingTemplates(); }));
    EXPECT_TRUE(shows(preview, "Pré-visualização — Pulseira / etiqueta — " + nameOf(screen, id)));
    EXPECT_TRUE(shows(preview, QStringLiteral("Modelo de etiqueta")));
    const auto asked = service().requestsTo("GET", "/v1/patients/" + id + "/wristband-pdf");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked.front().query.hasQueryItem("template_id")) << "the first PDF is the service's default";
    // The dialog shows the clinic's template as chosen although the PDF was asked for without one.
    EXPECT_EQ(preview->selectedTemplateId(), QStringLiteral("502")) << "the clinic's one label template is shown";
    ASSERT_TRUE(click(preview, QStringLiteral("Salvar PDF")));
    ASSERT_TRUE(waitUntil([&] { return !savedFiles().isEmpty(); }));
    QFile pdf(QDir(folder.path()).filePath(savedFiles().front()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these four characters, so the check tells a real document from an
    // error text saved under a PDF name.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    preview->reject();
}

// The narrow tiles are painted: the keyboard moves through them, Enter opens the record, Space the row menu.
TEST_F(PatientRowActionsTest, TheKeyboardOpensANarrowTileAndItsMenu)
{
    // Opened wide and narrowed afterwards, so the keyboard is tested on tiles that took over from
    // the table.
    PatientsScreen* screen = open();
    resizeWindow(720, 800);
    QListView* tiles = tilesOf(screen);
    ASSERT_TRUE(waitUntil([&] { return tiles->isVisible() && tiles->model()->rowCount() > 1; }));
    const QString second = idOfRow(screen, 1);
    QSignalSpy opened(screen, &PatientsScreen::navigationRequested);
    tiles->setFocus(Qt::TabFocusReason);
    // Keys reach the tiles only with the focus, and a window may grant it a little later.
    ASSERT_TRUE(waitUntil([&] { return tiles->hasFocus(); }));
    // As after a Tab: the current tile then carries the ring.
    tiles->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // The current tile is set to the first one and Down moves to the second. The address opened
    // has to hold the second patient's id, so a key that did not move would be noticed.
    tiles->setCurrentIndex(tiles->model()->index(0, 0));
    QTest::keyClick(tiles, Qt::Key_Down);
    grabToPng(&window(), QStringLiteral("patients_tiles_keyboard"));
    QTest::keyClick(tiles, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.takeFirst().value(0).toString(), "/pacientes/" + second + "/prontuario");

    QTest::keyClick(tiles, Qt::Key_Space);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menu = screen->findChild<QMenu*>(QStringLiteral("patientRowMenu"));
        return menu && menu->isVisible();
    }));
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->text());
    EXPECT_TRUE(entries.contains(QStringLiteral("Editar")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Imprimir pulseira")));
    menu->close();
}

TEST_F(PatientRowActionsTest, ARowOpensTheRecordAndTheWristbandsConfigureOpensItsSettings)
{
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    QSignalSpy opened(screen, &PatientsScreen::navigationRequested);
    // The number of columns tells which layout is in force, so the wait on it ends when the resize
    // has taken effect.
    struct Layout
    {
        int width;
        int columns;
    };
    for (const Layout layout : { Layout { 1280, 6 }, Layout { 720, 3 } }) {
        SCOPED_TRACE(layout.width);
        resizeWindow(layout.width, 800);
        ASSERT_TRUE(waitUntil([&] { return shownTable(screen)->model()->columnCount() == layout.columns; }));
        DataTable* table = shownTable(screen);
        // 1280 is above the limit and shows the table, 720 is below it and shows the tiles.
        const bool tiles = layout.width < 960;
        EXPECT_EQ(tilesOf(screen)->isVisible(), tiles);
        EXPECT_EQ(table->isVisible(), !tiles) << "one layout at a time";
        const QRect cell = tiles ? tileRect(screen, id) : table->cellRect(id, QStringLiteral("full_name"));
        ASSERT_FALSE(cell.isEmpty());
        // A tile has parts with clicks of their own, such as its fields and buttons. The click
        // goes near the tile's upper left and not to its centre, to land on the tile itself.
        QTest::mouseClick(tiles ? tilesOf(screen)->viewport() : table->view()->viewport(), Qt::LeftButton, {},
            tiles ? cell.topLeft() + QPoint(80, 20) : cell.center());
        ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
        // takeFirst() also empties the spy, so the wait in the next layout cannot be met by this
        // navigation.
        EXPECT_EQ(opened.takeFirst().value(0).toString(), "/pacientes/" + id + "/prontuario");
    }

    resizeWindow(1280, 800);
    ASSERT_TRUE(waitUntil([&] { return shownTable(screen)->model()->columnCount() == 6; }));
    ASSERT_TRUE(clickRowAction(screen, id, QStringLiteral("print_wristband")));
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    ASSERT_TRUE(click(preview, QStringLiteral("Configurar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() == nullptr; }));
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/configuracoes?tab=pulseiras");
}

// Compares the tags offered, the ones sent and the ones shown afterwards. The expected list comes
// from the same toggling rule the dialog works by, applied to the patient's present tags.
TEST_F(PatientRowActionsTest, TagsAreChosenInTheirDialogAndSavedInTheOrderPicked)
{
    PatientsScreen* screen = open();
    const QString id = idOfRow(screen, 0);
    const QStringList own = PatientTags::of(shownTable(screen)->model()->record(0));
    const QRect cell = shownTable(screen)->cellRect(id, QStringLiteral("tags"));
    QTest::mouseClick(shownTable(screen)->view()->viewport(), Qt::LeftButton, {}, cell.center());
    PatientTagsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PatientTagsDialog>()) != nullptr; }));
    grabToPng(dialog, "patient_tags_dialog");
    QStringList offered;
    for (const AppTabChip* chip : dialog->findChildren<AppTabChip*>(QStringLiteral("patientTagChip")))
        offered.append(chip->text());
    EXPECT_EQ(
        offered.mid(0, 4), (QStringList { "VIP", "Retorno Agendado", "Tratamento em Andamento", "Inadimplente" }));
    // The chip is found by its text among those of the same object name, since its position
    // depends on the tags the clinic has.
    for (AppTabChip* chip : dialog->findChildren<AppTabChip*>(QStringLiteral("patientTagChip"))) {
        if (chip->text() == u"Inadimplente")
            chip->click();
    }
    // Toggling adds the tag if the patient lacks it and removes it otherwise, so the test holds
    // whichever tags the demo's first patient has.
    QStringList expected = PatientTags::toggled(own, QStringLiteral("Inadimplente"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/patients/" + id).empty(); }));
    const QJsonValue sent = service().requestsTo("PUT", "/v1/patients/" + id).back().json().toObject().value("tags");
    // Without any tag left the field is sent as null and not as an empty list.
    EXPECT_EQ(
        expected.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonArray::fromStringList(expected)), sent);
    EXPECT_EQ(PatientTags::of(shownTable(screen)->model()->record(*shownTable(screen)->model()->rowOfId(id))), expected)
        << "shown at once";
}

// The change covers everyone the filters match, not just the visible page. The first half reads
// the question without a filter and cancels it; the second goes through with one filter set.
TEST_F(PatientRowActionsTest, TheFilterWideStatusChangeSendsTheFiltersAndReportsTheCount)
{
    PatientsScreen* screen = open();
    ASSERT_TRUE(runPatientSettingsAction(settingsButtonOf(screen), QStringLiteral("Alterar status em massa")));
    QDialog* question = nullptr;
    // The question is a plain QDialog to this test, so its object name is checked to be sure it is
    // the right one.
    ASSERT_TRUE(waitUntil([&] {
        question = visibleDialog<QDialog>();
        return question && question->objectName() == u"patientBulkStatusDialog";
    }));
    EXPECT_TRUE(shows(question, QStringLiteral("A mudança vale para todos os 320 pacientes da clínica.")));
    ASSERT_TRUE(click(question, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QDialog>() == nullptr; }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/bulk-status").empty());

    ASSERT_TRUE(chooseOption(chipOf(screen, "status"), QStringLiteral("Inativo")));
    ASSERT_TRUE(settled(screen, 2));
    // Kept from before the change, because afterwards the same filter matches nobody and the total
    // can no longer be read.
    const qint64 inactive = screen->pageState().total();
    ASSERT_GT(inactive, 1);
    answers().answerNext(patientBulkStatusDialogKey, QStringLiteral("Ativo"));
    ASSERT_TRUE(runPatientSettingsAction(settingsButtonOf(screen), QStringLiteral("Alterar status em massa")));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices(), QStringList { QStringLiteral("%1 pacientes marcados como ativo.").arg(inactive) });
    EXPECT_EQ(noticeTypeOf(window(), notices().front()), AppNoticeType::info);
    const auto sent = service().requestsTo("POST", "/v1/patients/bulk-status");
    ASSERT_EQ(sent.size(), 1u);
    // The body holds the present filter under "status" and the new value under "status_to".
    // Swapped, the two would change the wrong group of patients.
    EXPECT_EQ(sent.front().json().toObject(), (QJsonObject { { "status", "Inativo" }, { "status_to", "Ativo" } }));
    ASSERT_TRUE(settled(screen, 3));
    // The status filter is still "Inativo", and nobody has that status any more.
    EXPECT_EQ(screen->pageState().total(), 0) << "the list reloads after the change";
}

TEST_F(PatientRowActionsTest, AFilterWideChangeWhoseAnswerWasLostIsToldAsUnknownAndTheListReloads)
{
    PatientsScreen* screen = open();
    service().injectFault("POST", "/v1/patients/bulk-status", FakeFault {});
    answers().answerNext(patientBulkStatusDialogKey, QStringLiteral("Inativo"));
    ASSERT_TRUE(runPatientSettingsAction(settingsButtonOf(screen), QStringLiteral("Alterar status em massa")));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices(), QStringList { ErrorTexts::unconfirmedSave });
    // A warning and not an error or plain information, since the change may or may not have been
    // stored.
    EXPECT_EQ(noticeTypeOf(window(), notices().front()), AppNoticeType::warning);
    ASSERT_TRUE(settled(screen, 2)) << "the list asks the service what it now holds";
}

// The answer is held back for three seconds, so the second press falls into the time when the
// first is still waiting and no dialog covers the button yet.
TEST_F(PatientRowActionsTest, ADoublePressOnTheClinicLinkOpensOneDialog)
{
    service().replace("GET", "/v1/patients/registration-links/general",
        FakeAnswer::json(
            QJsonObject { { "link",
                QJsonObject { { "type", "general" }, { "url", "https://cadastro.exemplo/autocadastro/c" } } } })
            .after(3000ms));
    open();
    ASSERT_TRUE(click(&window(), QStringLiteral("Link de cadastro")));
    ASSERT_TRUE(click(&window(), QStringLiteral("Link de cadastro")));
    RegistrationLinkDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegistrationLinkDialog>()) != nullptr; }));
    // One request shows that the second press was dropped at once and not merely kept from opening
    // another dialog.
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/registration-links/general").size(), 1u);
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RegistrationLinkDialog>() == nullptr; }));
    // Closing the first dialog is the moment when a waiting second one would appear, so the event
    // loop runs once more before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleDialog<RegistrationLinkDialog>(), nullptr) << "no second dialog follows the first";
}

// The tag filter's manage entry opens the settings on the lists, and the list takes the new tags on return.
TEST_F(PatientsScreenTest, TheTagFilterManagesTheTagsAndReloadsTheList)
{
    PatientsScreen* screen = open();
    chipOf(screen, "tag")->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    auto* entry = menu->findChild<AppManageEntry*>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), u"Gerenciar tags");
    entry->click();
    PatientSettingsDialog* hub = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (hub = visibleDialog<PatientSettingsDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([hub] { return hub->findChild<PatientListsTab*>() != nullptr; }));
    // Counted after the dialog has loaded, since it may read the organisation for itself. Only a
    // read that follows the closing is then seen as the page's own.
    const size_t organizationReads = service().requestsTo("GET", "/v1/settings/organization").size();
    hub->reject();
    // Closing is enough for the reload: nothing was changed in the dialog, and the page does not
    // try to find out whether something was.
    EXPECT_TRUE(settled(screen, 2));
    EXPECT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/settings/organization").size() > organizationReads; }));
}

// The manage entry needs the right to write patients, and the hub shows its lists to administrators only: an
// administrator whose permissions lack the right, or a member who holds it, gets it disabled.
TEST_F(PatientsScreenTest, TheTagManageEntryFollowsTheWriteRight)
{
    // Three outcomes are kept apart: enabled, disabled, and no value when the menu or the entry is
    // missing. A missing entry therefore does not pass as a disabled one.
    const auto entryEnabled = [](PatientsScreen* screen) {
        chipOf(screen, "tag")->open();
        AppSelectSearchMenu* menu = nullptr;
        if (!waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }))
            return std::optional<bool>();
        auto* entry = menu->findChild<AppManageEntry*>();
        const std::optional<bool> enabled = entry ? std::optional(entry->isEnabled()) : std::nullopt;
        menu->close();
        return enabled;
    };
    // The first two cases each lack one half, the permission or the role, and the third has both.
    // "patients.update" is not enough for an administrator; the entry asks for "patients.write".
    const struct
    {
        const char* name;
        QJsonObject user;
        bool enabled;
    } cases[] = {
        { "admin without the write permission",
            { { "role", "admin" }, { "permissions", QJsonArray { "patients.read", "patients.update" } } }, false },
        { "member with the write permission",
            { { "role", "member" }, { "permissions", QJsonArray { "patients.read", "patients.write" } } }, false },
        { "admin with the write permission",
            { { "role", "admin" }, { "permissions", QJsonArray { "patients.read", "patients.write" } } }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user is set before the page opens, so the chip is built with these rights.
        changeUser(c.user);
        EXPECT_EQ(entryEnabled(open()), std::optional(c.enabled));
    }
}

TEST_F(PatientsScreenTest, TheHeaderShortensOnlyTheNewPatientButtonOnNarrowWindows)
{
    // The window's width decides, not the page's: beside the sidebar a 1024 px window keeps the full text.
    const struct
    {
        // The width of a neighbour shown beside the page. In the second case the page gets 1024 -
        // 224 = 800 px, less than the 900 of the third, and still keeps the long text.
        int width;
        int sidebar;
        QStringList labels;
    } cases[] = {
        { 1280, 0, { QStringLiteral("Novo paciente"), QStringLiteral("Link de cadastro") } },
        { 1024, 224, { QStringLiteral("Novo paciente"), QStringLiteral("Link de cadastro") } },
        { 900, 0, { QStringLiteral("Novo"), QStringLiteral("Link de cadastro") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        resizeWindow(c.width, 800);
        session();
        // Shown without open(), which has no neighbour to offer, so signing in and waiting for the
        // first load are done here.
        auto* screen = showBeside(new PatientsScreen({}), c.sidebar);
        ASSERT_TRUE(settled(screen, 1));
        QStringList labels;
        // Hidden buttons are skipped. The list therefore holds the captions on screen in order,
        // and shows that the link button keeps its text at the three widths.
        for (const AppCreateButton* button : screen->findChildren<AppCreateButton*>()) {
            if (button->isVisibleTo(screen))
                labels.append(button->text());
        }
        EXPECT_EQ(labels, c.labels);
    }
}
