// The agenda's header and toolbar against the demo week: the kiosk and TV buttons, the export with the
// period and filters shown, searching a patient and coming back, the date picker's reach and the
// packages preference.

#include "core/auth/auth_notifier.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/storage/system_file_opener.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/scroll_away_header.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/agenda/models/agenda_view.h"
#include "features/agenda/screens/agenda_creation_flow.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/widgets/agenda_header_tools.h"
#include "features/agenda/widgets/agenda_search_results_view.h"
#include "features/agenda/widgets/agenda_toolbar_frame.h"
#include "features/appointment_detail/appointment_detail_hooks.h"
#include "features/appointment_form/appointment_form_dialog.h"
#include "features/documents/document_print_preview_dialog.h"

#include "agenda_page_driver.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Shows a real AgendaScreen in a test window and checks three things side by side: what its
// widgets display, what its page state holds and which requests reached the fake service. The
// fixture swaps the clock, the downloads folder and the system file opener before a page exists,
// and open() then starts a session, shows the page and waits until its state is idle. A test that
// needs other data replaces the answer before the load that reads it, then acts through the
// widgets or the state. Answers and layouts land in later turns of the event loop, so checks
// follow waitUntil, settled or settleLayouts. Parts are found by object name, tooltip or label,
// which ties these tests to those strings.
class AgendaToolbarOpener final : public SystemFileOpener
{
public:
    // Keeps the address and reports success, so a saved PDF counts as opened while no viewer
    // starts on the machine running the tests.
    bool handOver(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    // Grows until a test clears it. The export test empties it after each case, otherwise its
    // second wait would be satisfied by the first case's file.
    QList<QUrl> opened;
};

class AgendaToolbarTest : public ScreenTest
{
protected:
    // The overrides have to be in place before open() builds the page, because the page gets its
    // clock, folder and opener through these providers.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        // The cast passes the opener as its interface type; the two overrides above name their
        // type as a template argument instead.
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
        // The starting size falls on the wide side of the toolbar's breakpoint. Tests about
        // narrower or shorter windows resize it themselves, some before open() and some after.
        resizeWindow(1280, 860);
    }

    // Can be called several times in one test: each call builds a new screen with its own page
    // state, while the fixture's providers stay. The wait is an EXPECT because the ASSERT macros
    // return without a value and so cannot be used in a function that returns one; a failed wait
    // is recorded and the screen is still handed back.
    AgendaScreen* open(const AgendaRouteValues& route = {})
    {
        session();
        auto* screen = show(new AgendaScreen(route));
        EXPECT_TRUE(settled(screen));
        return screen;
    }

    // Waits for both flags to drop. If they are already down it succeeds at once, so it proves a
    // reload finished only when the action before it has already raised one of them. Where the
    // load may start later, wait for its effect or its request first, as the status menu test
    // does.
    bool settled(AgendaScreen* screen)
    {
        return waitUntil([screen] { return !screen->state().isFetching() && !screen->state().isLoading(); });
    }

    // Expected dates must come from the clinic's clock, as the page's do. The machine's own date
    // can differ from it around midnight or in another time zone.
    QDate today() { return readProvider(clinicClockProvider).today(); }

    // The manage entry of the narrow room select, with its menu opened.
    static AppManageEntry* openRoomsManageEntry(AgendaScreen* screen)
    {
        // Gives null when the select is missing or stays hidden, when its menu does not open, or
        // when the menu has no manage entry, so callers assert the result. In narrow windows the
        // filters start folded: click their toggle first, or the wait for visibility runs out.
        auto* rooms = agendaPart<AppChipSelect>(screen, "agendaRoomSelect");
        if (!rooms || !waitUntil([rooms] { return rooms->isVisible(); }))
            return nullptr;
        rooms->open();
        AppSelectSearchMenu* menu = nullptr;
        // The menu is looked up among the visible dialogs rather than below the select. The lambda
        // stores what it finds, so the pointer is ready once the wait succeeds.
        if (!waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }))
            return nullptr;
        return menu->findChild<AppManageEntry*>();
    }

    // Time passes for the page when a test calls advance(), which lets the refresh test decide
    // when thirty seconds are over without sleeping.
    ManualClock clock;
    // Must stay declared above the downloads folder, which is built from its path: members are
    // initialised in the order of declaration. The directory and the PDFs saved into it are
    // deleted with the fixture.
    QTemporaryDir folder;
    DownloadsFolder downloads { folder.path() };
    AgendaToolbarOpener opener;
};

} // namespace

TEST_F(AgendaToolbarTest, KioskAndTvButtonsLeadToTheirPages)
{
    AgendaScreen* screen = open();
    // No wait follows the clicks below, so the page has to emit its navigation signal within the
    // click itself.
    QSignalSpy went(screen, &AgendaScreen::navigationRequested);
    const std::pair<const char*, const char*> buttons[]
        = { { "agenda-checkin-kiosk", "/totem-chegada" }, { "agenda-call-panel", "/painel-chamada" } };
    for (const auto& [key, path] : buttons) {
        QToolButton* tool = agendaTool(screen, key);
        ASSERT_TRUE(tool && tool->isVisible()) << key;
        QTest::mouseClick(tool, Qt::LeftButton);
        ASSERT_FALSE(went.isEmpty());
        // Taking the signal out of the spy, not just reading it, leaves the list empty for the
        // next button, whose own click must then fill it again.
        EXPECT_EQ(went.takeLast().first().toString(), QString::fromLatin1(path));
    }
    EXPECT_EQ(agendaTool(screen, "agenda-checkin-kiosk")->toolTip(), "Totem de chegada");
}

// Wide windows filter by status from the header too: the menu marks the status chosen and its icon says it.
TEST_F(AgendaToolbarTest, TheHeadersStatusMenuFiltersAndSaysWhichStatus)
{
    resizeWindow(1366, 768);
    AgendaScreen* screen = open();
    QToolButton* tool = agendaTool(screen, "agenda-status-filter");
    ASSERT_TRUE(tool && tool->isVisible());
    EXPECT_EQ(tool->toolTip(), "Filtrar por status");
    // Opening the page has already read the appointments without a status. This count marks where
    // the requests made after the choice begin.
    const std::size_t before = service().requestsTo("GET", "/v1/appointments").size();
    ASSERT_TRUE(chooseMenuEntry(tool, "Confirmado"));
    // Any read after the choice may carry the filter (a refresh can come in between); a loaded machine
    // gets a long limit, the condition ends the wait.
    ASSERT_TRUE(waitUntil(
        [this, before] {
            const auto asked = service().requestsTo("GET", "/v1/appointments");
            // The start is capped at the current length, since an iterator past the end would be
            // undefined behaviour. With 3 requests before and 5 now, the search looks at the
            // fourth and fifth; were the log ever shorter than before, the range would be empty
            // and the wait would go on.
            return std::any_of(asked.begin() + std::ptrdiff_t(std::min(before, asked.size())), asked.end(),
                [](const auto& request) { return request.queryValue("status") == u"confirmed"; });
        },
        std::chrono::seconds(60)))
        << "no read of the agenda filtered by the chosen status";
    // The wait above ends when the request has been sent, not when it is answered, so the page
    // still has to become idle before its state is read.
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(screen->state().query().filters.status, std::optional<QString>("confirmed"));
    EXPECT_EQ(tool->toolTip(), "Filtrar por status: Confirmado");
    EXPECT_EQ(agendaPart<AppChipSelect>(screen, "agendaStatusFilter")->value().toString(), "confirmed")
        << "the filter row shows the same status";
    QTest::mouseClick(tool, Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    // Gathers every checked entry instead of testing the chosen one alone, so a second mark left
    // on another status would fail the comparison too.
    QStringList checked;
    for (const QAction* action : menu->actions()) {
        if (action->isChecked())
            checked.append(action->text());
    }
    EXPECT_EQ(checked, QStringList { "Confirmado" });
    // Closed by hand because this menu was opened just to look at its marks; the next choice
    // starts from a closed menu and opens it again.
    menu->close();
    ASSERT_TRUE(chooseMenuEntry(tool, "Todos status"));
    ASSERT_TRUE(settled(screen));
    EXPECT_FALSE(screen->state().query().filters.status.has_value());
    EXPECT_EQ(tool->toolTip(), "Filtrar por status");
    resizeWindow(900, 700);
    settleLayouts();
    EXPECT_FALSE(tool->isVisible()) << "narrower windows keep the filter row's choice only";
}

// Below the wide breakpoint the filters fold behind a toggle at the end of the search row.
TEST_F(AgendaToolbarTest, NarrowWindowsFoldTheFiltersBehindAToggleThatSaysWhenOneIsOn)
{
    AgendaScreen* screen = open();
    auto* toggle = agendaPart<AppIconButton>(screen, "agenda-filters-toggle");
    auto* status = agendaPart<AppChipSelect>(screen, "agendaStatusFilter");
    auto* clear = agendaPart<AppActionChip>(screen, "agenda-clear-filters");
    ASSERT_TRUE(toggle && status && clear);
    EXPECT_EQ(clear->icon(), AppIconKind::filterOff);
    EXPECT_FALSE(toggle->isVisible()) << "wide windows show the filters as they are";
    EXPECT_TRUE(status->isVisible());
    QWidget* views = screen->findChild<AppSegmentedBar*>();
    // Measures in the screen's coordinates, so parts with different parents can be compared. The
    // position is read at each call and is valid only after the layouts have settled.
    const auto top = [screen](const QWidget* part) { return part->mapTo(screen, QPoint()).y(); };
    EXPECT_GT(top(status), top(views)) << "wide: the filter rows under the toolbar";
    auto* split = agendaPart<QAbstractButton>(screen, "agenda-split");
    auto* packages = agendaPart<QAbstractButton>(screen, "agenda-expand-packages");
    ASSERT_TRUE(split && packages);
    // Two parts stand beside each other when their vertical spans overlap, that is, when each one
    // starts above the other's bottom. With the views at 100 and 36 high, a 30 high switch at 110
    // overlaps (110 < 136 and 100 < 140), while one at 140 sits below (140 < 136 fails). Equal
    // tops are not required, so controls of different heights still count.
    const auto besideViews
        = [&] { return top(split) < top(views) + views->height() && top(views) < top(split) + split->height(); };
    EXPECT_TRUE(besideViews()) << "wide: the switches beside the view choice";

    resizeWindow(800, 860);
    settleLayouts();
    // From here the same widget pointers are used at both widths: the page hides and moves its
    // filters when the window changes and does not build new ones.
    ASSERT_TRUE(waitUntil([&] { return toggle->isVisible(); }));
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(split->isVisible()) << "narrower: the switches fold away with the filters";
    EXPECT_FALSE(packages->isVisible());
    EXPECT_EQ(toggle->toolTip(), "Filtros");
    EXPECT_EQ(toggle->iconKind(), AppIconKind::tune);
    EXPECT_TRUE(toggle->accessibleDescription().isEmpty());
    QTest::mouseClick(toggle, Qt::LeftButton);
    // Visibility changes within the click, but positions do not, which is why the layouts settle
    // before the tops are compared below.
    EXPECT_TRUE(status->isVisible());
    settleLayouts();
    // They unfold under the search row that holds their toggle, above the view choice and the day.
    EXPECT_GT(top(status), top(toggle));
    EXPECT_LT(top(status), top(views));
    // The casts give both entries one type, which a braced list in a range loop needs.
    for (QWidget* part : { static_cast<QWidget*>(split), static_cast<QWidget*>(packages) }) {
        EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString();
        EXPECT_GT(top(part), top(status)) << "after the filters";
        EXPECT_LT(top(part), top(views));
    }
    EXPECT_EQ(toggle->toolTip(), "Recolher filtros");
    EXPECT_EQ(toggle->iconKind(), AppIconKind::expandLess);
    EXPECT_FALSE(clear->isVisible()) << "nothing to clear yet";

    // Choosing a status makes the page load again, and the clear button shows once a filter is
    // set, so this step drives both checks that follow.
    ASSERT_TRUE(chooseOption(status, "Confirmado"));
    ASSERT_TRUE(settled(screen));
    EXPECT_TRUE(clear->isVisible());
    EXPECT_TRUE(toggle->accessibleDescription().isEmpty()) << "the open area shows the filter itself";
    settleLayouts();
    grabToPng(&window(), "agenda_narrow_filters_open");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(toggle->accessibleDescription(), "Há filtros ativos") << "a folded filter still says it is on";
    // Folding the area hides the controls and leaves the query alone: the filter goes on applying,
    // which is what the toggle's description tells a screen reader.
    EXPECT_EQ(screen->state().query().filters.status, std::optional<QString>("confirmed"));

    QTest::mouseClick(toggle, Qt::LeftButton);
    // The clear button is hidden while the area is folded, so the toggle is clicked once more
    // before it can be used.
    clear->click();
    ASSERT_TRUE(settled(screen));
    EXPECT_FALSE(screen->state().query().filters.status.has_value());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_TRUE(toggle->accessibleDescription().isEmpty());

    resizeWindow(1280, 860);
    settleLayouts();
    // Visibility and position are checked in two stages: first the wait for the filters to unfold
    // by themselves, then another settling, because the tops mean nothing until the moved rows
    // have been laid out.
    EXPECT_TRUE(waitUntil([&] { return !toggle->isVisible() && status->isVisible(); }));
    settleLayouts();
    EXPECT_GT(top(status), top(views)) << "wide again: under the toolbar";
    EXPECT_TRUE(split->isVisible());
    EXPECT_TRUE(besideViews()) << "wide again: the switches back beside the view choice";
}

// Narrower windows pick the professional and the room from selects; the room select manages the rooms.
TEST_F(AgendaToolbarTest, NarrowFiltersAreSelectsAndTheRoomsAreManagedFromThem)
{
    // The hook supplies the content of the rooms manager and is set before the page is built. It
    // makes a new label on every call, so a dialog can own and delete the widget it receives.
    scope().read(appointmentDetailHooksProvider).roomsManageContent
        = [] { return new QLabel(QStringLiteral("Salas da clínica")); };
    resizeWindow(800, 860);
    AgendaScreen* screen = open();
    QTest::mouseClick(agendaPart<AppIconButton>(screen, "agenda-filters-toggle"), Qt::LeftButton);
    auto* people = agendaPart<AppChipSelect>(screen, "agendaProfessionalSelect");
    auto* rooms = agendaPart<AppChipSelect>(screen, "agendaRoomSelect");
    ASSERT_TRUE(people && rooms);
    ASSERT_TRUE(waitUntil([&] { return people->isVisible() && rooms->isVisible(); }));
    EXPECT_FALSE(agendaPart<QWidget>(screen, "agendaProfessionalFilter")->isVisible()) << "no chip rows as well";
    EXPECT_FALSE(agendaPart<QWidget>(screen, "agendaRoomFilter")->isVisible());
    // At least two options means the entry for everyone plus one real professional. The code below
    // reads the option at index 1, so this has to stop the test when the list is shorter.
    ASSERT_GE(people->options().size(), 2);
    EXPECT_EQ(people->options().first().label, u"Todos os profissionais");
    ASSERT_GE(rooms->options().size(), 2);
    EXPECT_EQ(rooms->options().first().label, u"Todas as salas");
    settleLayouts();
    grabToPng(&window(), "agenda_narrow_filter_selects");

    // Held as a copy, since choosing it reloads the page and the select may get new options while
    // the value is still needed for the comparison.
    const AppSelectOption professional = people->options().at(1);
    EXPECT_TRUE(professional.showAvatar) << "each professional comes with their avatar";
    ASSERT_TRUE(chooseOption(people, professional.label));
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(screen->state().query().filters.professional, std::optional(professional.value.toString()));
    // The two filters are kept differently: the professional is compared with the option's value,
    // the room with its label, so a room's visible name is also what the query carries.
    const QString room = rooms->options().at(1).label;
    ASSERT_TRUE(chooseOption(rooms, room));
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(screen->state().query().filters.room, std::optional(room));
    // The first option stands for no filter: the query must hold no professional at all
    // afterwards, not an empty text.
    ASSERT_TRUE(chooseOption(people, "Todos os profissionais"));
    ASSERT_TRUE(settled(screen));
    EXPECT_FALSE(screen->state().query().filters.professional.has_value());

    // Once the rooms manager closes, the page reads its rooms again and offers what came back.
    QJsonArray renamed;
    renamed.append(QJsonObject { { "id", 900 }, { "name", "Sala nova" }, { "active", true } });
    // Replaced before the manager opens, because the page reads its rooms as soon as the dialog
    // closes. The new list has a room the old one lacks, so its name appearing in the select
    // proves a fresh read.
    service().replace("GET", "/v1/settings/rooms", FakeAnswer::json(QJsonObject { { "rooms", renamed } }));
    // The reply is queued ahead of the click: the dialog opened by the manage entry takes it and
    // closes at once with an empty result, so the test never has to find and dismiss it.
    answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
    AppManageEntry* entry = openRoomsManageEntry(screen);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"Gerenciar salas");
    entry->click();
    EXPECT_TRUE(waitUntil([rooms] {
        return std::ranges::any_of(rooms->options(), [](const AppSelectOption& o) { return o.label == u"Sala nova"; });
    }));
}

// Without "settings.write" the manage entry stays, disabled.
TEST_F(AgendaToolbarTest, TheNarrowRoomSelectsManageEntryNeedsTheSettingsRight)
{
    // The manager's content is set here as well, as in the test above where the entry works, so
    // the missing right is what makes the difference.
    scope().read(appointmentDetailHooksProvider).roomsManageContent
        = [] { return new QLabel(QStringLiteral("Salas da clínica")); };
    resizeWindow(800, 860);
    // The user changes before open(), so the page is built with these rights. The member may read
    // and view the whole agenda but lacks the right to write settings.
    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "agenda.read", "agenda.view_all" } } });
    AgendaScreen* screen = open();
    QTest::mouseClick(agendaPart<AppIconButton>(screen, "agenda-filters-toggle"), Qt::LeftButton);
    AppManageEntry* entry = openRoomsManageEntry(screen);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"Sem permissão para gerenciar");
    EXPECT_FALSE(entry->isEnabled());
    // Closes the menu that the helper left open, so no popup outlives the test.
    visibleDialog<AppSelectSearchMenu>()->reject();
}

// On compact windows the page header slides away while the agenda scrolls down and comes back up top.
TEST_F(AgendaToolbarTest, OnCompactWindowsTheHeaderScrollsAwayWithTheAgenda)
{
    resizeWindow(560, 760);
    AgendaScreen* screen = open();
    auto* page = agendaPart<ScrollAwayHeader>(screen, "agendaScrollAwayHeader");
    ASSERT_NE(page, nullptr);
    QScrollBar* bar = nullptr;
    // Looks for a visible scroll area with something to scroll and stores its bar; if several
    // qualify, the last one found wins. It does not clear an earlier result, so the variable must
    // be null before each new search.
    const auto scroller = [&] {
        for (QAbstractScrollArea* area : screen->findChildren<QAbstractScrollArea*>())
            if (area->isVisible() && area->verticalScrollBar()->maximum() > 0)
                bar = area->verticalScrollBar();
        return bar != nullptr;
    };
    ASSERT_TRUE(waitUntil(scroller));
    bar->setValue(bar->maximum());
    // Waits for both signs that the header is gone, the hidden flag and a factor of exactly zero,
    // as the slide may still be under way right after the bar moves.
    EXPECT_TRUE(waitUntil([&] { return page->isHidden() && page->headerFactor() == 0.0; }));
    settleLayouts();
    grabToPng(&window(), "agenda_compact_header_scrolled");
    bar->setValue(bar->minimum());
    EXPECT_TRUE(waitUntil([&] { return !page->isHidden(); }));

    resizeWindow(1280, 760);
    settleLayouts();
    // Without this reset the search would succeed at once with the compact window's bar, even if
    // another area does the scrolling at the new width.
    bar = nullptr;
    ASSERT_TRUE(waitUntil(scroller));
    bar->setValue(bar->maximum());
    settleLayouts();
    EXPECT_FALSE(page->isHidden()) << "wider windows keep the header";
    EXPECT_TRUE(waitUntil([&] { return page->headerFactor() == 1.0; })) << "shown in full";
}

// The page is shown directly and not through open(), which waits for an idle state: with an answer
// that hangs the load never ends, and that is what holds the page in its first loading state while
// it is checked.
TEST_F(AgendaToolbarTest, TheFirstLoadShowsAProgressIndicator)
{
    session();
    service().replace("GET", "/v1/appointments", FakeAnswer::hanging());
    auto* screen = show(new AgendaScreen(AgendaRouteValues {}));
    auto* spinner = agendaPart<QWidget>(screen, "agendaLoadingSpinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(waitUntil([&] { return spinner->isVisible(); }));
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Carregando agenda…")));
    // The refresh is disabled while a load is running, so a second one cannot be started from the
    // button.
    EXPECT_FALSE(agendaPart<QWidget>(screen, "agenda-refresh")->isEnabled());
}

TEST_F(AgendaToolbarTest, ExportsThePeriodAndFiltersShownThroughThePrintPreview)
{
    // Each case pairs the route the page opens with and the exact query its export must send.
    struct Case
    {
        const char* name;
        AgendaRouteValues route;
        QString query;
    };
    session(); // the page's day is the clinic's
    const QString day = today().toString(Qt::ISODate);
    // The first route names no date, so the page falls back to today and the export must say so.
    // The second has a range and no view, yet is exported as a week; 1 to 7 March are seven days
    // counting both ends.
    const Case cases[] = {
        { "the day, with a status", { .status = "confirmed" }, "view=day&date=" + day + "&status=confirmed" },
        { "a range sends no date", { .from = "2026-03-01", .to = "2026-03-07" },
            "view=week&from=2026-03-01&to=2026-03-07" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgendaScreen* screen = open(c.route);
        // Cleared once the page has loaded, so the count of one below covers this case's export
        // alone.
        service().clearRequests();
        QTest::mouseClick(agendaTool(screen, "agenda-export"), Qt::LeftButton);
        DocumentPrintPreviewDialog* preview = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
        // The preview appears before its PDF has arrived. Saving is tried only once there is a
        // document to save.
        ASSERT_TRUE(waitUntil([&] { return preview->hasPdf(); }));
        EXPECT_FALSE(preview->templateField()) << "the agenda export has no print template";
        EXPECT_TRUE(preview->findChild<AppDialogTitle*>()->text().startsWith(u"Pré-visualização — Agenda — "));
        const auto sent = service().requestsTo("GET", "/v1/agenda/export/pdf");
        ASSERT_EQ(sent.size(), 1u);
        // The whole query is compared as text, so an extra parameter fails, and so does a change
        // in their order.
        EXPECT_EQ(sent.front().query.toString(QUrl::FullyDecoded), c.query);
        ASSERT_TRUE(click(preview, QStringLiteral("Salvar PDF")));
        ASSERT_TRUE(waitUntil([&] { return !opener.opened.isEmpty(); }));
        opener.opened.clear();
        // The preview has to go before the next round, which looks for a visible preview and would
        // otherwise find this one.
        preview->reject();
    }
    // Both cases save into the same folder, and it is read after the loop. The check needs at
    // least one file and looks at the first in the listing's order.
    const QStringList saved = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_TRUE(saved.first().startsWith("agenda-")) << saved.first().toStdString();
}

TEST_F(AgendaToolbarTest, SearchesAPatientAcrossDaysAndComesBack)
{
    // A weekday of the demo week, narrowed by a status the search leaves behind.
    const QDate tuesday = agendaWeekStart(today()).addDays(2);
    AgendaScreen* screen = open({ .date = tuesday.toString(Qt::ISODate), .status = "confirmed" });
    // The status filter is on, but the unfiltered list still holds the whole day. It must not be
    // empty, since the name to search for is taken from its first entry.
    ASSERT_FALSE(screen->state().unfilteredAppointments().isEmpty());
    FilterBarSearchField* field = agendaPart<FilterBarSearchField>(screen, "agendaSearch");
    type(field, "M");
    // A single character is below the minimum of two: Return gives a notice, and the state does
    // not enter the search.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(notices().contains("Digite ao menos 2 caracteres para buscar"));
    EXPECT_FALSE(screen->state().query().isSearching());

    // Takes the first five characters of a real patient's name, so at least that patient matches.
    // A shorter name is used whole. The same text is later expected in the name of every result.
    const QString patient = screen->state().unfilteredAppointments().first().value("patient_name").toString().left(5);
    retype(field, patient);
    // Cleared after the typing and right before Return, so what is counted below comes from
    // starting the search.
    service().clearRequests();
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(settled(screen));
    EXPECT_TRUE(screen->state().query().isSearching());
    // Days fetched in the background carry a date; the search alone does not.
    std::vector<RecordedRequest> sent;
    for (const RecordedRequest& request : service().requestsTo("GET", "/v1/appointments")) {
        if (!request.query.hasQueryItem("date"))
            sent.push_back(request);
    }
    ASSERT_EQ(sent.size(), 1u) << "a search asks once, with no unfiltered list";
    EXPECT_EQ(sent.front().queryValue("q"), patient);
    // The page was opened with a date and a status, so their absence here shows that the search
    // really drops them and asks across days, professionals and rooms.
    for (const char* absent : { "date", "status", "professional_name", "room" })
        EXPECT_FALSE(sent.front().query.hasQueryItem(absent)) << absent;
    ASSERT_FALSE(screen->state().appointments().isEmpty()) << patient.toStdString();
    for (const QJsonObject& found : screen->state().appointments())
        EXPECT_TRUE(found.value("patient_name").toString().contains(patient));
    // The cast gives null when any other view is shown, so it also proves that the results have
    // replaced the day grid.
    auto* results = qobject_cast<AgendaSearchResultsView*>(agendaShownContent(screen));
    ASSERT_TRUE(results);
    auto* list = results->findChild<QListView*>("agendaSearchResultsList");
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_EQ(list->model()->rowCount(), screen->state().appointments().size());
    EXPECT_FALSE(agendaDateTitle(screen)->isVisible());
    EXPECT_TRUE(shows(&window(), "Mostrando todos os agendamentos do paciente, em qualquer profissional ou sala."));
    settleLayouts();
    grabToPng(&window(), "agenda_search_light");
    // The field leaves the hidden toolbar for the row above the results, still shown, focused and filled.
    auto* toolbar = agendaPart<AgendaToolbarFrame>(screen, "agendaToolbar");
    // Moving a widget to another parent hides it in Qt and costs it the focus. The next checks
    // therefore matter together: after the move the page has to show the field again, give it back
    // the focus and keep its text.
    EXPECT_NE(field->parentWidget(), toolbar);
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), patient);

    // The way back is a tonal button marked with the back arrow.
    QAbstractButton* back = button(&window(), QString::fromUtf8("Voltar à agenda"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->property("variant").toString(), u"tonal");
    // Icons cannot be compared directly, so both are drawn at 18 pixels and their images compared.
    // The expected one uses the current accent, which makes the tint part of the check.
    EXPECT_EQ(
        back->icon().pixmap(18).toImage(), themedIcon(u"arrow_back", currentAccent().primary).pixmap(18).toImage());
    ASSERT_TRUE(click(&window(), QString::fromUtf8("Voltar à agenda")));
    ASSERT_TRUE(settled(screen));
    EXPECT_FALSE(screen->state().query().isSearching());
    EXPECT_FALSE(shows(&window(), "Mostrando todos os agendamentos do paciente, em qualquer profissional ou sala."));
    EXPECT_TRUE(field->text().isEmpty());
    // The field goes back to its first parent as the same widget, so the pointer taken at the
    // start of the test remains valid throughout.
    EXPECT_EQ(field->parentWidget(), toolbar) << "back at the start of the wide row";
    EXPECT_FALSE(screen->state().query().filters.status.has_value()) << "coming back clears every filter";
    EXPECT_EQ(agendaShownContent(screen), agendaDayGrid(screen)->parentWidget());
}

TEST_F(AgendaToolbarTest, DatePickerMovesTheDayWithinTwoYears)
{
    AgendaScreen* screen = open();
    // Forty days is longer than any month, so the target lies in another month than today, and it
    // is well inside the picker's two years.
    const QDate target = today().addDays(40);
    answers().answerNext(datePickerKey, QVariant(target));
    AppIconButton* pick = nullptr;
    // The day arrows are icon buttons too, so the picker's button is told apart by its tooltip.
    for (AppIconButton* button : screen->findChildren<AppIconButton*>()) {
        if (button->toolTip() == "Escolher data")
            pick = button;
    }
    ASSERT_TRUE(pick && pick->isVisible());
    pick->click();
    // The date in the state changes before the new day has loaded, so the wait for the date is
    // followed by one for the load.
    ASSERT_TRUE(waitUntil([&] { return screen->state().query().position.date == target; }));
    ASSERT_TRUE(settled(screen));
    EXPECT_FALSE(service().requestsTo("GET", "/v1/appointments").empty());
    // A dismissed picker changes nothing.
    answers().answerNext(datePickerKey, std::nullopt);
    pick->click();
    // A dismissal leaves nothing to wait for on the page. The test waits until the queued answer
    // has been taken, then runs the pending events so that a wrong change of date would have had
    // its chance to show.
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(datePickerKey); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->state().query().position.date, target);
    // The date's title and the rest of its chip open the picker too.
    answers().answerNext(datePickerKey, QVariant(target.addDays(1)));
    QTest::mouseClick(agendaDateTitle(screen), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return screen->state().query().position.date == target.addDays(1); }));
    QWidget* chip = agendaPart<QWidget>(screen, "agendaDateChip");
    answers().answerNext(datePickerKey, QVariant(target.addDays(2)));
    // Aims four pixels inside the right edge at half the height, (196, 18) on a chip of 200 by 36,
    // and sends the click to the chip itself, not to the title or the icon within it.
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(chip->width() - 4, chip->height() / 2));
    EXPECT_TRUE(waitUntil([&] { return screen->state().query().position.date == target.addDays(2); }));
    settleLayouts();
    grabToPng(agendaPart<QWidget>(screen, "agendaToolbar"), "agenda_toolbar_date_chip");
}

TEST_F(AgendaToolbarTest, PackagesPreferenceIsKeptForTheNextVisit)
{
    AgendaScreen* screen = open();
    EXPECT_TRUE(screen->state().isExpanded());
    // The chip shows the state it is in: unfolded with the more icon, joined with the less one.
    auto* chip = agendaPart<ConversationFilterChip>(screen, "agenda-expand-packages");
    EXPECT_TRUE(chip->isSelected());
    EXPECT_EQ(chip->iconName(), u"unfold_more");
    // Sets the choice on the state directly. The stored value is read on the next line with no
    // wait, so the preference has to be kept within this call; the chip may follow a little later.
    screen->state().setExpanded(false);
    EXPECT_EQ(readProvider(preferencesProvider).value("agenda_expanded_view"), QJsonValue(false));
    EXPECT_TRUE(waitUntil([&] { return !chip->isSelected() && chip->iconName() == u"unfold_less"; }));
    // A second screen stands for the next visit: it has a new page state and shares just the
    // preferences with the first, so the folded view can only have come from there.
    AgendaScreen* again = open();
    EXPECT_FALSE(again->state().isExpanded());
}

// A view or packages choice this computer cannot keep still applies, and the user is told it lasts only this run.
TEST_F(AgendaToolbarTest, AChoiceThePreferencesFileCannotKeepIsTold)
{
    AgendaScreen* screen = open();
    // A folder where the preferences file should be: the file can no longer be written.
    const QString file = readProvider(preferencesProvider).filePath();
    // The file has to go first, because a folder cannot be created under a name that a file
    // already holds.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    const QString unkept
        = QString::fromUtf8("Não foi possível guardar esta preferência neste computador: ela vale até o Oravela ser "
                            "fechado.");
    // Remembers the newest notice, so that the check looks only at later ones. It is taken again
    // before the second choice, otherwise the first notice, which has the same text, would pass
    // for the second.
    int since = newestNotice();
    ASSERT_TRUE(click(&window(), "Semana"));
    EXPECT_TRUE(waitUntil([&] { return noticesSince(since).contains(unkept); }));
    EXPECT_EQ(screen->state().query().position.view, AgendaView::week);
    // The packages chip is used next, so the load started by the change of view has to end first.
    ASSERT_TRUE(waitUntil([&] { return !screen->state().isFetching(); }));
    auto* chip = agendaPart<ConversationFilterChip>(screen, "agenda-expand-packages");
    ASSERT_TRUE(chip);
    // A mouse click on a disabled or hidden chip would do nothing, so the wait covers both
    // conditions.
    ASSERT_TRUE(waitUntil([chip] { return chip->isVisible() && chip->isEnabled(); }));
    since = newestNotice();
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return noticesSince(since).contains(unkept); }));
    EXPECT_FALSE(screen->state().isExpanded());
    // Removes the folder that was put in the file's place, so the path is free again after the
    // test.
    QDir(file).removeRecursively();
}

TEST_F(AgendaToolbarTest, CoverageChipSaysWhatKeepsRemindersFromLeaving)
{
    // The two texts describe what the chip must say and where it leads. An empty label means no
    // chip, and the path is then not looked at; a label with an empty path means that the click
    // asks for the report.
    struct Case
    {
        const char* name;
        QJsonObject answer;
        const char* label; // empty: no chip
        const char* path; // empty: the report's list of who got nothing
    };
    const QJsonObject rulesOff { { "simple_active", 0 }, { "smart_active", 0 } };
    // The cases also settle what missing fields mean: an answer without the connection flag counts
    // as connected, and one without a summary counts as nothing missing. With the connection down
    // the chip shows even at a count of zero.
    const Case cases[] = {
        { "WhatsApp down, whatever the count",
            { { "summary", QJsonObject { { "missing", 0 } } }, { "whatsapp_connected", false } },
            "WhatsApp desconectado", "/configuracoes?tab=whatsapp" },
        { "three missing", { { "summary", QJsonObject { { "missing", 3 } } }, { "rules", rulesOff } }, "3 sem lembrete",
            "" },
        { "nothing missing", { { "summary", QJsonObject { { "missing", 0 } } } }, "", "" },
        { "no summary at all", {}, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("GET", "/v1/agenda/reminder-coverage", FakeAnswer::json(c.answer));
        AgendaScreen* screen = open();
        // Tells the page that its report and settings have somewhere to open. The chip for missing
        // reminders depends on it, as the second loop shows by leaving this call out.
        screen->setHostedDialogs(true, true);
        AppActionChip* chip = agendaPart<AppActionChip>(screen, "agenda-coverage-gap");
        if (QString(c.label).isEmpty()) {
            EXPECT_FALSE(chip->isVisible());
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return chip->isVisible(); }));
        EXPECT_EQ(chip->text(), QString::fromLatin1(c.label));
        // A pill tinted in the attention colour, with a broken link while WhatsApp is down and a silenced bell for
        // missing reminders.
        EXPECT_TRUE(chip->isTinted());
        EXPECT_EQ(chip->contentColor(), appColors().gold700);
        EXPECT_EQ(chip->iconName(), QString(c.path).isEmpty() ? u"notifications_off" : u"link_off");
        // Both signals are watched, so the chip for missing reminders must ask for the report
        // without navigating as well.
        QSignalSpy went(screen, &AgendaScreen::navigationRequested);
        QSignalSpy report(screen, &AgendaScreen::reportRequested);
        chip->click();
        if (QString(c.path).isEmpty()) {
            ASSERT_EQ(report.size(), 1);
            EXPECT_EQ(report.first().at(0).toDate(), today());
            // The second argument is 1 although three reminders are missing, so it does not carry
            // the count.
            EXPECT_EQ(report.first().at(1).toInt(), 1);
            EXPECT_TRUE(went.isEmpty());
        } else {
            ASSERT_EQ(went.size(), 1);
            EXPECT_EQ(went.first().first().toString(), QString::fromLatin1(c.path));
        }
    }
    // With no report to open, only the chip that leads to the WhatsApp settings shows.
    for (const bool whatsappDown : { false, true }) {
        service().replace("GET", "/v1/agenda/reminder-coverage",
            FakeAnswer::json(QJsonObject {
                { "summary", QJsonObject { { "missing", 3 } } }, { "whatsapp_connected", !whatsappDown } }));
        AgendaScreen* screen = open();
        AppActionChip* chip = agendaPart<AppActionChip>(screen, "agenda-coverage-gap");
        // Only the round that expects the chip can wait for it. The other one has no event to wait
        // for and relies on the page being idle.
        if (whatsappDown) {
            EXPECT_TRUE(waitUntil([chip] { return chip->isVisible(); }));
        }
        ASSERT_TRUE(settled(screen));
        EXPECT_EQ(chip->isVisible(), whatsappDown);
    }
    // Outside the day view nothing is asked and no chip shows.
    AgendaScreen* screen = open({ .view = "week" });
    // Cleared after the page has opened, then loaded again explicitly, so the empty list below is
    // about a load that is known to have happened in the week view.
    service().clearRequests();
    screen->state().load();
    ASSERT_TRUE(settled(screen));
    EXPECT_TRUE(service().requestsTo("GET", "/v1/agenda/reminder-coverage").empty());
    EXPECT_FALSE(agendaPart<AppActionChip>(screen, "agenda-coverage-gap")->isVisible());
}

TEST_F(AgendaToolbarTest, TodayRefreshesItselfButNotUnderAnOpenDialog)
{
    AgendaScreen* screen = open();
    // Only the shown day: the neighbour prefetch asks for the days around it on its own.
    const auto loads = [this] {
        // Counts requests by the text of today's date, for example date=2026-03-04, so a read of
        // the day before or after does not pass for a refresh of the day shown.
        const QString shown = "date=" + today().toString(Qt::ISODate);
        const auto sent = service().requestsTo("GET", "/v1/appointments");
        return std::count_if(sent.begin(), sent.end(),
            [&shown](const RecordedRequest& request) { return request.query.toString().contains(shown); });
    };
    service().clearRequests();
    // Thirty seconds are enough for the refresh to fall due. The request still goes out through
    // the event loop, hence the wait.
    clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(waitUntil([&] { return loads() > 0; })) << "the day shown is today, so it refreshes";

    ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
    // Lets the earlier refresh finish before the log is cleared, so that the silence checked below
    // starts from an idle page.
    ASSERT_TRUE(settled(screen));
    service().clearRequests();
    clock.advance(std::chrono::seconds(30));
    // Gives a refresh that was wrongly started one turn to send its request; without it the count
    // of zero would be reached before anything could happen.
    QCoreApplication::processEvents();
    EXPECT_EQ(loads(), 0) << "nothing reloads under the block dialog";

    dialog->reject();
    // The next refresh must fall due when no dialog is open, so time moves on only after the
    // dialog has really gone.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() == nullptr; }));
    clock.advance(std::chrono::seconds(30));
    EXPECT_TRUE(waitUntil([&] { return loads() > 0; })) << "the refresh comes back once the dialog is gone";
}

TEST_F(AgendaToolbarTest, NarrowWindowsStackTheToolbarAndSpellOutTheHeaderButtons)
{
    // The day's coverage chip, when its answer comes, takes room from the title and may shorten it: a day
    // without gaps keeps the room the same whenever the answer lands.
    service().replace("GET", "/v1/agenda/reminder-coverage",
        FakeAnswer::json(
            QJsonObject { { "summary", QJsonObject { { "missing", 0 } } }, { "whatsapp_connected", true } }));
    AgendaScreen* screen = open();
    // The report and settings buttons show only when the page has hosts for them, and the cases
    // below check both at every width.
    screen->setHostedDialogs(true, true);
    struct Case
    {
        const char* name;
        int width;
        bool wide;
        bool coverageOwnLine;
        // A date format for the Brazilian locale, where the quoted words are literal: 4 March 2026
        // gives "quarta-feira, 4 de março de 2026" in the long form. The title only has to start
        // with it, so the page may add more after the date.
        QString titleFormat;
        // A wide window whose one row would leave the day too little room puts the day's controls on a second.
        bool dayOnItsOwnRow;
        // The header's title and actions on one row: the wide tools from 720 px of the header's width.
        bool headerOneRow;
    };
    // The widths run from the widest to the narrowest. 1600 is the one case where the day's
    // controls fit beside the view choice; at 1280, 1024 and 960 the toolbar is still wide but
    // takes a second row.
    const Case cases[] = {
        { "wide_one_row", 1600, true, false, "ddd, dd/MM/yy", false, true },
        { "wide", 1280, true, false, "ddd, dd/MM/yy", true, true },
        { "wide_wrapped", 1024, true, false, "ddd, dd/MM/yy", true, true },
        { "wide_short_header", 960, true, false, "ddd, dd/MM/yy", true, true },
        { "narrow", 800, false, false, "dddd, d 'de' MMMM 'de' yyyy", true, false },
        { "compact", 560, false, true, "ddd, dd/MM", true, false },
    };
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // One screen goes through all the widths, so each case also checks that the page rearranges
    // itself correctly from the case before, not just that it can be built at that size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resizeWindow(c.width, 860);
        settleLayouts();
        AgendaToolbarFrame* toolbar = agendaPart<AgendaToolbarFrame>(screen, "agendaToolbar");
        EXPECT_EQ(toolbar->isWide(), c.wide);
        EXPECT_EQ(toolbar->coverageOnOwnLine(), c.coverageOwnLine);
        EXPECT_EQ(screen->findChild<PageHeader*>()->isWide(), c.headerOneRow);
        EXPECT_EQ(agendaNewMenu(screen)->isVisible(), c.wide);
        for (const char* label : { "Novo agendamento", "Bloqueio" }) {
            QAbstractButton* creation = button(&window(), QString::fromUtf8(label));
            // The two worded buttons exist as findable buttons only when the window is not wide;
            // there the single menu takes their place. A null result is thus the expected answer
            // in the wide cases.
            EXPECT_EQ(creation != nullptr, !c.wide) << label;
            if (creation && c.width < 600)
                EXPECT_EQ(creation->height(), 36) << label;
            if (creation) {
                EXPECT_EQ(creation->property("variant").toString(),
                    QString::fromUtf8(label) == u"Bloqueio" ? u"tonal" : u"filled")
                    << label;
            }
        }
        EXPECT_EQ(toolbar->findChild<AppChipShell*>("agenda-report-compact")->isVisible(), !c.wide);
        EXPECT_EQ(agendaTool(screen, "agenda-report")->isVisible(), c.wide);
        // The export, TV and kiosk tools sit in the header of wide windows only; narrower ones export from
        // the search row, and the settings button carries its word only between compact and wide.
        for (const char* key : { "agenda-export", "agenda-call-panel", "agenda-checkin-kiosk" })
            EXPECT_EQ(agendaTool(screen, key)->isVisible(), c.wide) << key;
        EXPECT_EQ(agendaPart<QAbstractButton>(screen, "agenda-export-compact")->isVisible(), !c.wide);
        auto* settings = agendaPart<QAbstractButton>(screen, "agenda-settings");
        EXPECT_TRUE(settings->isVisible());
        EXPECT_EQ(settings->toolTip(), "Configurar a agenda");
        if (c.width < 600)
            EXPECT_EQ(settings->height(), 36);
        // The word shows only in the middle range: 800 gives "Configurar", while 560 and 1280
        // leave the text empty and the tooltip has to explain the button.
        EXPECT_EQ(settings->text(), QString::fromLatin1(c.wide || c.width < 600 ? "" : "Configurar"));
        // The refresh closes the header's row inside the page, not past its edge.
        QWidget* refresh = agendaPart<QWidget>(screen, "agenda-refresh");
        EXPECT_LE(refresh->mapTo(&window(), QPoint(refresh->width(), 0)).x(), c.width);
        grabToPng(&window(), QStringLiteral("agenda_header_%1").arg(QLatin1String(c.name)));
        // The title is written again once the new width has been laid out, which may take a turn more.
        EXPECT_TRUE(waitUntil([&] {
            return agendaDateTitle(screen)->text().startsWith(brazil.toString(today(), c.titleFormat));
        })) << agendaDateTitle(screen)->text().toStdString();
        // The calendar mark and the title stand together in the middle of the date chip.
        settleLayouts();
        QLabel* title = agendaDateTitle(screen);
        QWidget* dateChip = agendaPart<QWidget>(screen, "agendaDateChip");
        // The room the layout can really use: the chip's contents less the layout's own margins.
        // Both distances below are measured from its edges.
        const QRect inside = dateChip->contentsRect().marginsRemoved(dateChip->layout()->contentsMargins());
        const QWidget* mark = dateChip->findChild<AppIconButton*>();
        ASSERT_TRUE(mark);
        const int before = mark->geometry().left() - inside.left();
        // The label may be wider than its text, so the right end is worked out from the font. One
        // is taken off because the right edge of a QRect is its last pixel. With the room from 0
        // to 199, the mark at 40 and the title at 64 with 96 of text, the text ends at 159 and
        // both sides have 40.
        const int textRight = title->geometry().left() + title->fontMetrics().horizontalAdvance(title->text()) - 1;
        const int after = inside.right() - textRight;
        // Two pixels of difference are allowed, since an odd remainder cannot be shared equally
        // between the sides.
        EXPECT_LE(std::abs(before - after), 2) << before << " before the mark, " << after << " after the title";
        // The date row sits under the view choice once the window is not wide, or wide but short of one row.
        QWidget* views = toolbar->findChild<AppSegmentedBar*>();
        QWidget* todayButton = button(toolbar, "Hoje");
        ASSERT_TRUE(views && todayButton);
        // The lower edge of the view choice in the toolbar's coordinates. It decides below whether
        // the day's controls and the search stand beside it or under it.
        const int viewsBottom = views->mapTo(toolbar, QPoint(0, views->height())).y();
        if (!c.wide)
            EXPECT_EQ(todayButton->height(), AgendaToolbarFrame::narrowRowHeight) << "the narrow date row's is 36 high";
        // The narrow rows stand 8 apart: the view choice leaves no gap of its own under it.
        if (!c.wide) {
            // Measures from the strip drawn inside the bar rather than from the bar itself, so
            // spare room that the bar keeps under its strip counts as part of the gap and would be
            // noticed.
            const QWidget* track = static_cast<AppSegmentedBar*>(views)->strip();
            const int trackBottom = track->mapTo(toolbar, QPoint(0, track->height())).y();
            EXPECT_LE(dateChip->mapTo(toolbar, QPoint()).y() - trackBottom, 10);
        }
        // The narrow view choice is the row's height and shares the row with the report chip alone; the
        // wide one keeps its segments' own size.
        EXPECT_EQ(views->objectName(), c.wide ? "agenda-view" : "agenda-view-compact");
        const QWidget* report = toolbar->findChild<AppChipShell*>("agenda-report-compact");
        const QWidget* firstSegment = static_cast<AppSegmentedBar*>(views)->segments().first();
        if (!c.wide) {
            EXPECT_TRUE(waitUntil([views] { return views->height() == AgendaToolbarFrame::narrowRowHeight; }))
                << views->height() << " px high";
            EXPECT_EQ(views->mapTo(toolbar, QPoint()).x(), 0);
            // The distance from the right edge of the view choice to the left edge of the report
            // chip.
            const int gap = report->mapTo(toolbar, QPoint()).x() - views->mapTo(toolbar, QPoint(views->width(), 0)).x();
            EXPECT_LE(gap, 10) << "the choice fills the row up to the report chip";
            // More than 20 pixels over the preferred width shows that the segment was stretched:
            // one that asks for 60 must be at least 81 wide. In wide windows the width has to
            // equal the preferred one.
            EXPECT_GT(firstSegment->width(), firstSegment->sizeHint().width() + 20) << "its segments share the room";
        } else {
            EXPECT_EQ(firstSegment->width(), firstSegment->sizeHint().width());
        }
        // The day's button is on a row of its own when it starts at or below the bottom of the
        // view choice. The comparison works both ways, so at 1600 it must start higher.
        EXPECT_EQ(todayButton->mapTo(toolbar, QPoint()).y() >= viewsBottom, c.dayOnItsOwnRow);
        // Wide windows lead the toolbar's row with the search in a slot of 260; narrower ones keep it above.
        auto* search = agendaPart<QWidget>(screen, "agendaSearch");
        EXPECT_EQ(search->parentWidget() == toolbar, c.wide);
        if (c.wide) {
            EXPECT_EQ(search->width(), AgendaToolbarFrame::searchSlotWidth);
            EXPECT_LT(search->mapTo(toolbar, QPoint()).y(), viewsBottom) << "beside the view choice";
        } else {
            // The search is not inside the toolbar here, and a position can only be mapped to an
            // ancestor, so both are measured in the window.
            EXPECT_LT(search->mapTo(&window(), QPoint()).y(), toolbar->mapTo(&window(), QPoint()).y());
        }
    }
    // Without hosts, no report or settings button shows at any width.
    screen->setHostedDialogs(false, false);
    for (const int width : { 1280, 560 }) {
        resizeWindow(width, 860);
        settleLayouts();
        const AppChipShell* chip = agendaPart<AgendaToolbarFrame>(screen, "agendaToolbar")
                                       ->findChild<AppChipShell*>("agenda-report-compact");
        // Either being hidden or having no width will do. A part of no width could still be
        // reached with the Tab key, which is why the next two checks also want it disabled and out
        // of the focus order.
        EXPECT_FALSE(chip->isVisible() && chip->width() > 0) << "drawn at " << chip->width() << " px";
        EXPECT_FALSE(chip->isEnabled());
        EXPECT_EQ(chip->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(agendaTool(screen, "agenda-report")->isVisible());
        EXPECT_FALSE(agendaPart<QAbstractButton>(screen, "agenda-settings")->isVisible());
    }
    screen->setHostedDialogs(true, true);
    grabToPng(&window(), "agenda_toolbar_compact_light");
    // Taken before the theme changes. The window is still 560 wide from the loop above, so both
    // pictures show the compact toolbar.
    const QString lightChip = agendaPart<QWidget>(screen, "agendaDateChip")->styleSheet();
    readProvider(themeModeProvider).set(ThemeMode::dark);
    settleLayouts();
    grabToPng(&window(), "agenda_toolbar_compact_dark");
    // The date chip takes the dark theme's tonal colour with the rest of the page.
    const QString darkChip = agendaPart<QWidget>(screen, "agendaDateChip")->styleSheet();
    EXPECT_NE(darkChip, lightChip);
    // The expected colour is asked for after the switch, so it comes from the dark palette;
    // comparing with the light style sheet alone would accept any change.
    EXPECT_TRUE(darkChip.contains(AppChipShell::colors(AppCreateButtonStyle::tonal, false).background.name()));
    readProvider(themeModeProvider).set(ThemeMode::light);

    // On wide windows both creations sit in the "Novo" menu.
    resizeWindow(1280, 860);
    settleLayouts();
    QSignalSpy creations(screen, &AgendaScreen::createRequested);
    QSignalSpy blocks(screen, &AgendaScreen::blockCreationRequested);
    EXPECT_EQ(agendaNewMenu(screen)->toolTip(), "Novo agendamento ou bloqueio");
    // The lambda returns nothing, which the ASSERT macros need. A failure inside it ends the
    // lambda and not the test. It also waits for the dialog to vanish, so the next search for a
    // dialog cannot find the old one.
    const auto dismissDialog = [] {
        AppDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
        dialog->reject();
        ASSERT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() == nullptr; }));
    };
    ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo bloqueio"));
    EXPECT_EQ(blocks.size(), 1);
    // Each menu entry must send its own signal and leave the other one silent.
    EXPECT_EQ(creations.size(), 0);
    dismissDialog();
    ASSERT_TRUE(chooseMenuEntry(agendaNewMenu(screen), "Novo agendamento"));
    EXPECT_EQ(creations.size(), 1);
    AppointmentFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<AppointmentFormDialog>()) != nullptr; }));
    form->reject();
    // Closing the form is not the end of the flow: the test waits until it is no longer busy, so
    // that it does not end with a creation still under way.
    EXPECT_TRUE(waitUntil([screen] { return !screen->findChild<AgendaCreationFlow*>()->isBusy(); }));
}

// A short window folds the toolbar to two rows and the filters to one, so the agenda keeps most of the
// height; a tall one keeps the roomier rows.
TEST_F(AgendaToolbarTest, ShortWindowsFoldTheToolbarAndLeaveTheHeightToTheAgenda)
{
    // The first and last cases share a width of 1024 and differ in height, 700 against 860, so it
    // is the height that folds the toolbar; the second shows that a wider window folds as well.
    const struct
    {
        const char* name;
        QSize window;
        bool folded;
    } cases[] = {
        { "1024x700", { 1024, 700 }, true },
        { "1366x700", { 1366, 700 }, true },
        { "1024x860", { 1024, 860 }, false },
    };
    AgendaScreen* screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resizeWindow(c.window.width(), c.window.height());
        settleLayouts();
        auto* toolbar = agendaPart<AgendaToolbarFrame>(screen, "agendaToolbar");
        EXPECT_EQ(toolbar->isFolded(), c.folded);
        const auto top = [screen](const QWidget* part) { return part->mapTo(screen, QPoint()).y(); };
        QWidget* views = toolbar->findChild<AppSegmentedBar*>();
        QWidget* split = button(toolbar, "Dividir");
        QWidget* status = agendaPart<QWidget>(screen, "agendaStatusFilter");
        QWidget* rooms = agendaPart<QWidget>(screen, "agendaRoomFilter");
        ASSERT_TRUE(views && split && status && rooms);
        if (!toolbar->isWide()) {
            EXPECT_EQ(top(split) < top(views) + views->height() && top(split) >= top(views), c.folded)
                << "the switches sit beside the view choice";
        }
        // The filters share a row when the rooms start above the bottom of the status. With the
        // status at 120 and 36 high, rooms at 120 share it and rooms at 164 do not.
        EXPECT_EQ(top(rooms) < top(status) + status->height(), c.folded) << "the filters share one row";
        QWidget* agenda = agendaPart<QWidget>(screen, "agendaContent");
        if (c.folded) {
            // A folded window of 700 must leave more than 350 pixels to the agenda.
            EXPECT_GT(agenda->height(), c.window.height() / 2);
        }
    }
    // The loop ends at the tall size, so the window is made short again for the picture.
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "agenda_folded_1024x700");
}

// The chip of a day with reminders missing comes with the day's answer: it has its own place, so the arrows and
// "Hoje" stay under the pointer (a second click on ">" never opens the report instead).
TEST_F(AgendaToolbarTest, TheCoverageChipNeverMovesTheDayControls)
{
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        // Starts each size from a day with nothing missing. It is needed again in the second
        // round, because the first one leaves the answer with twelve missing behind.
        service().replace("GET", "/v1/agenda/reminder-coverage",
            FakeAnswer::json(QJsonObject { { "summary", QJsonObject { { "missing", 0 } } } }));
        AgendaScreen* screen = open();
        screen->setHostedDialogs(true, true);
        settleLayouts();
        AppActionChip* chip = agendaPart<AppActionChip>(screen, "agenda-coverage-gap");
        ASSERT_FALSE(chip->isVisible());
        QList<QWidget*> controls { button(screen, "Hoje") };
        for (AppIconButton* arrow : screen->findChildren<AppIconButton*>()) {
            if (arrow->toolTip() == QString::fromUtf8("Próximo dia")
                || arrow->toolTip() == QString::fromUtf8("Dia anterior"))
                controls.append(arrow);
        }
        // "Hoje" and the two day arrows. An exact count stops the test if a tooltip changes, where
        // a shorter list would simply check less.
        ASSERT_EQ(controls.size(), 3);
        QList<QPoint> before;
        for (QWidget* control : controls)
            before.append(control->mapTo(&window(), QPoint()));
        // The same screen loads the same day again, and only the coverage answer differs, so any
        // movement of the controls has to come from the chip appearing.
        service().replace("GET", "/v1/agenda/reminder-coverage",
            FakeAnswer::json(QJsonObject { { "summary", QJsonObject { { "missing", 12 } } } }));
        screen->state().load();
        ASSERT_TRUE(waitUntil([chip] { return chip->isVisible(); }));
        settleLayouts();
        // Positions are compared in the window, where the pointer is, and in the order in which
        // they were recorded. A shift of one pixel already fails.
        for (qsizetype i = 0; i < controls.size(); ++i)
            EXPECT_EQ(controls[i]->mapTo(&window(), QPoint()), before[i]) << controls[i]->toolTip().toStdString();
        EXPECT_EQ(chip->text(), "12 sem lembrete");
        EXPECT_GE(chip->width(), chip->sizeHint().width()) << "the whole label shows";
        grabToPng(&window(), QStringLiteral("agenda_coverage_chip_%1").arg(size.width()));
    }
}

// The date title is shown whole at every width class, also with the coverage chip taking room in its row.
TEST_F(AgendaToolbarTest, TheDateTitleIsNeverCut)
{
    service().replace("GET", "/v1/agenda/reminder-coverage",
        FakeAnswer::json(
            QJsonObject { { "summary", QJsonObject { { "missing", 0 } } }, { "whatsapp_connected", false } }));
    AgendaScreen* screen = open();
    // The connection is down and nothing is missing, a case in which the chip shows without any
    // hosts. Waiting for it first makes sure that the title is measured with the chip in place.
    ASSERT_TRUE(waitUntil([&] { return agendaPart<AppActionChip>(screen, "agenda-coverage-gap")->isVisible(); }));
    for (const int width : { 1366, 1280, 1100, 1024, 800, 560 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 860);
        settleLayouts();
        QLabel* title = agendaDateTitle(screen);
        // A label narrower than its text would cut it, so its width is compared with the width the
        // font gives to the current text. The title's format changes with the width, which is why
        // the text is read again at each size.
        EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text())) << title->text().toStdString();
    }
}

// A reload of the day keeps where the user scrolled; another day opens at the start of its working hours,
// whether the grid scrolls inside itself or the whole page scrolls over it.
TEST_F(AgendaToolbarTest, AnotherDayOpensAtTheStartOfTheWorkingHours)
{
    // At 860 high the grid has its own scroll bar; at 700 the whole page scrolls. The same steps
    // run against whichever bar is in charge.
    for (const int height : { 860, 700 }) {
        SCOPED_TRACE(height);
        resizeWindow(1280, height);
        AgendaScreen* screen = open();
        settleLayouts();
        AgendaDayGridView* grid = agendaDayGrid(screen);
        QScrollBar* bar = height < 800 ? agendaPart<QScrollArea>(screen, "agendaPageScroll")->verticalScrollBar()
                                       : grid->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        // Clicks the arrow with the given tooltip, the way a user changes the day. If no arrow has
        // it nothing is clicked, and the check of the scroll position after the step then fails.
        const auto step = [screen](const char* tip) {
            for (AppIconButton* arrow : screen->findChildren<AppIconButton*>()) {
                if (arrow->toolTip() == QString::fromUtf8(tip))
                    arrow->click();
            }
        };
        // The steps depend on their order: the last one returns to today only because the one
        // before it moved on by a day.
        const struct
        {
            const char* name;
            std::function<void()> act;
            bool kept;
        } steps[] = {
            { "reload of the same day", [&] { screen->state().load(); }, true },
            { "the next day", [&] { step("Próximo dia"); }, false },
            { "back to today", [&] { step("Dia anterior"); }, false },
        };
        for (const auto& c : steps) {
            SCOPED_TRACE(c.name);
            bar->setValue(bar->maximum() / 2);
            const int scrolled = bar->value();
            // Zero is the expected position on a new day, so the starting point must differ from
            // it, or the step would prove nothing. With a range of 600 the bar starts at 300: a
            // reload must leave 300, another day must give 0.
            ASSERT_GT(scrolled, 0);
            c.act();
            ASSERT_TRUE(settled(screen));
            EXPECT_EQ(bar->value(), c.kept ? scrolled : 0);
        }
    }
}

// Short or compact windows in the day view scroll the whole page, the grid at its full height; taller windows,
// the split day and the other views keep the toolbar in place and scroll inside the view.
TEST_F(AgendaToolbarTest, ShortOrCompactWindowsScrollTheWholePageOverTheDay)
{
    // The two plain 700 wide cases differ only in height: 780 scrolls the page and 850 scrolls the
    // grid. The compact case scrolls the page although it is 900 high, so the width alone can
    // decide it too. The last three repeat 700 by 780 with another content, which keeps the page
    // still.
    const struct
    {
        const char* name;
        QSize window;
        // Moves the page to the content under test once it has opened. Left empty for the plain
        // day, which the checks below use to tell those cases apart.
        std::function<void(AgendaPageState&)> show;
        bool pageScrolls;
    } cases[] = {
        { "700x780 day", { 700, 780 }, {}, true },
        { "560x900 compact day", { 560, 900 }, {}, true },
        { "700x850 day", { 700, 850 }, {}, false },
        { "700x780 week", { 700, 780 }, [](AgendaPageState& state) { state.chooseView(AgendaView::week); }, false },
        { "700x780 split day", { 700, 780 }, [](AgendaPageState& state) { state.toggleSplit(); }, false },
        { "700x780 search", { 700, 780 }, [](AgendaPageState& state) { state.search(QStringLiteral("Ana")); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resizeWindow(c.window.width(), c.window.height());
        AgendaScreen* screen = open();
        if (c.show)
            c.show(screen->state());
        ASSERT_TRUE(settled(screen));
        settleLayouts();
        QScrollBar* page = agendaPart<QScrollArea>(screen, "agendaPageScroll")->verticalScrollBar();
        AgendaDayGridView* grid = agendaDayGrid(screen);
        EXPECT_EQ(page->maximum() > 0, c.pageScrolls);
        if (c.pageScrolls) {
            // Exactly one of the two may scroll. If both had a range, the wheel would move the
            // grid first and the page after it.
            EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0) << "nothing scrolls inside the grid";
            EXPECT_GE(grid->height(), grid->contentHeight()) << "every row at its full height";
            // The keyboard's row is brought into sight by the page.
            grid->setFocus(Qt::TabFocusReason);
            QTest::keyClick(grid, Qt::Key_End);
            EXPECT_GT(page->value(), 0) << "the last row is brought into sight";
            // Goes back to the first row, so that the picture taken below shows the page from its
            // top.
            QTest::keyClick(grid, Qt::Key_Home);
        } else if (!c.show) {
            EXPECT_GT(grid->verticalScrollBar()->maximum(), 0) << "the grid scrolls inside itself";
            EXPECT_LT(grid->height(), grid->contentHeight());
        }
        if (!c.show)
            grabToPng(
                &window(), QStringLiteral("agenda_page_scroll_%1x%2").arg(c.window.width()).arg(c.window.height()));
    }
}

// The page tells the day grid which visits open the record: there the row's first action opens it, and a
// Ctrl+click opens it in a new window instead of running the visit here.
TEST_F(AgendaToolbarTest, AVisitThatOpensTheRecordOffersItAsTheRowsFirstAction)
{
    // Changes every procedure category in the fake service's store before the page opens, so that
    // whichever visit is picked below, its procedure belongs to a category that opens the record.
    QJsonArray categories;
    for (const QJsonValue& category : devService().store().all("procedure_categories")) {
        QJsonObject changed = category.toObject();
        changed.insert("post_booking_action", "open_record");
        categories.append(changed);
    }
    devService().store().replaceAll("procedure_categories", categories);
    AgendaScreen* screen = open();
    AgendaDayGridView* grid = agendaDayGrid(screen);
    int row = -1;
    // Stops at the first match, as the condition needs the row to be still unset. Rows that are
    // not appointments, visits in other statuses and visits without a procedure are passed over;
    // without a procedure there is no category to decide the action.
    for (int i = 0; i < grid->rows().size() && row < 0; ++i) {
        const QString status = grid->rows().at(i).record.value("status").toString();
        if (grid->rows().at(i).kind == DayGridRowKind::appointment
            && (status == u"confirmed" || status == u"waiting" || status == u"in_progress")
            && !grid->rows().at(i).record.value("procedure_id").isNull())
            row = i;
    }
    ASSERT_GE(row, 0) << "the demo day has a visit under way";
    // The part's position is asked for after the scrolling and the row has to be in sight, or the
    // click would miss it.
    grid->scrollToRow(row);
    QSignalSpy ran(grid, &AgendaDayGridView::rowActionTriggered);
    QSignalSpy newWindow(grid, &AgendaDayGridView::rowActionInNewWindow);
    // A scroll area receives its mouse events on the viewport, so the click goes there. Index 0 is
    // the row's first action, and the Ctrl key is what asks for a new window.
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, Qt::ControlModifier, grid->partRect(row, DayGridPart::action, 0).center());
    ASSERT_EQ(newWindow.size(), 1);
    EXPECT_EQ(newWindow.first().first().value<AppointmentRowActionKind>(), AppointmentRowActionKind::primary);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(AgendaToolbarTest, TheStepsAndTheSplitSayWhatTheyDoInEachView)
{
    AgendaScreen* screen = open();
    // Lists the tooltips of the visible icon buttons only, so an arrow that is kept hidden with an
    // old text does not count.
    const auto tips = [screen] {
        QStringList shown;
        for (AppIconButton* arrow : screen->findChildren<AppIconButton*>()) {
            if (arrow->isVisible())
                shown.append(arrow->toolTip());
        }
        return shown;
    };
    struct Case
    {
        AgendaView view;
        QString previous;
        QString next;
    };
    // The page opens on the day, so starting with the week makes the texts really change. The day
    // comes last because the checks after the loop need the split switch, which only that view
    // offers.
    const Case cases[] = {
        { AgendaView::week, QStringLiteral("Semana anterior"), QString::fromUtf8("Próxima semana") },
        { AgendaView::month, QString::fromUtf8("Mês anterior"), QString::fromUtf8("Próximo mês") },
        { AgendaView::day, QStringLiteral("Dia anterior"), QString::fromUtf8("Próximo dia") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous.toStdString());
        screen->state().chooseView(c.view);
        ASSERT_TRUE(waitUntil([&] { return tips().contains(c.previous) && tips().contains(c.next); }));
        // The split is a day's: the week and the month offer no switch to it.
        QWidget* switchToSplit = agendaPart<QWidget>(screen, "agenda-split");
        ASSERT_NE(switchToSplit, nullptr);
        EXPECT_EQ(switchToSplit->isVisible(), c.view == AgendaView::day);
    }
    // "Hoje" and the split switch are tonal create buttons with their icons; the split's fills once on.
    auto* today = qobject_cast<AppCreateButton*>(button(screen, QStringLiteral("Hoje")));
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->style(), AppCreateButtonStyle::tonal);
    EXPECT_EQ(today->leadingIcon(), AppIconKind::today);
    auto* split = qobject_cast<AppCreateButton*>(button(screen, QStringLiteral("Dividir")));
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->style(), AppCreateButtonStyle::tonal);
    EXPECT_EQ(split->leadingIcon(), AppIconKind::viewColumn);
    EXPECT_TRUE(split->toolTip().startsWith(u"Abre duas agendas lado a lado"));
    split->click();
    // Once on, the switch is found under its new label. The pointer from before is still used for
    // the icon at the end, so it must be the same button relabelled and not a second one in its
    // place.
    ASSERT_TRUE(waitUntil([&] { return button(screen, QStringLiteral("Unificar")) != nullptr; }));
    EXPECT_EQ(button(screen, QStringLiteral("Unificar"))->toolTip(),
        QStringLiteral("Volta para uma agenda só, com todas as salas e profissionais."));
    EXPECT_EQ(split->leadingIcon(), AppIconKind::viewColumnFilled);
}
