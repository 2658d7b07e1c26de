// The financial page as a clinic manager uses it, with the demo clinic behind: the links that open it, the
// one batch of loads and its failures, and the settings tab (notices, pricing, bank accounts, categories).

#include "core/api/error_texts.h"
#include "core/api/financial_report/financial_report_api.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/service_files/downloads_folder.h"
#include "core/storage/system_file_opener.h"
#include "core/theme/app_colors.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/financial/financial_schedule_table.h"
#include "features/financial/models/receita_saude_rules.h"
#include "features/financial/screens/financial_screen.h"
#include "features/financial/widgets/bank_account_dialog.h"
#include "features/financial/widgets/bank_accounts_manager.h"
#include "features/financial/widgets/financial_accounts_settings.h"
#include "features/financial/widgets/financial_categories_manager.h"
#include "features/financial/widgets/financial_category_dialog.h"
#include "features/financial/widgets/financial_category_settings.h"
#include "features/financial/widgets/financial_notice_settings.h"
#include "features/financial/widgets/financial_pending_section.h"
#include "features/financial/widgets/financial_schedule_section.h"
#include "features/financial/widgets/financial_settings_tab.h"
#include "features/financial/widgets/financial_statement_tab.h"
#include "features/financial/widgets/financial_tab_panel.h"
#include "features/financial/widgets/reconciliation_tab.h"
#include "features/financial/widgets/schedule_export.h"
#include "features/financial/widgets/schedule_painting.h"
#include "features/financial/widgets/schedule_range_filter.h"

#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>
#include <utility>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Takes the place of the system's file opener during a test: it launches nothing and keeps each
// URL it is given, so a finished export can be seen as a growing list and its file name read from
// the last entry.
class FinancialPageOpener : public SystemFileOpener
{
public:
    bool handOver(const QUrl& url) override
    {
        // The answer is true for whatever URL comes, so the exporting code follows its path for a
        // file that was opened. Nothing here imitates a system that refuses to open the file.
        opened.append(url);
        return true;
    }
    // Nothing empties this list during a test, so later checks compare against the running total:
    // a failed export is proved by the size staying at 1 after an earlier good one. GoogleTest
    // builds a new fixture for each test, so every test starts from zero.
    QList<QUrl> opened;
};

// Shared ground of the page tests: a fixed clinic clock, a temporary downloads folder, a recording
// file opener and helpers that open the page and wait until it can be inspected. The page is real
// and the service behind it is the fixture's fake one, so tests steer it by replacing answers and
// then read back the requests it recorded.
class FinancialPageTest : public ScreenTest
{
protected:
    // The base fixture is set up first because the provider reads and overrides below work on what
    // it prepares. The overrides come before any page is shown, so that a page resolving the
    // downloads folder or the opener finds the test's own.
    void SetUp() override
    {
        ScreenTest::SetUp();
        ClinicClock& clinic = readProvider(clinicClockProvider);
        // An offset of -180 minutes puts the clinic three hours behind UTC, so the instant below,
        // 14:30 UTC, is 11:30 on 16 December 2026 at the clinic. Expectations such as
        // `lancamentos_2026-12.csv` and a `from` of 2026-12-01 rest on this date; moving the clock
        // means revisiting them.
        clinic.setOffsetMinutes(-180);
        clinic.setInstantSource([] { return QDateTime(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC); });
        // The usual window for these tests. Layout and screenshots depend on it, and the tests
        // that need the smaller 1024 by 700 window change it themselves.
        resizeWindow(1366, 768);
        // Exports are written into the temporary folder, where a test can open the file and
        // compare its bytes, and the user's own downloads stay untouched.
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        // The cast makes the override's type the `SystemFileOpener` interface the provider deals
        // in; without it the argument would have the type of the test's own subclass.
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
        session();
    }

    // Declared before `downloads`, which is built from its path: members are initialized in
    // declaration order, so swapping the two would read a folder not yet constructed.
    // QTemporaryDir removes the folder when the fixture is destroyed.
    QTemporaryDir folder;
    DownloadsFolder downloads { folder.path() };
    FinancialPageOpener opener;

    // The income schedule of a page whose receivables are received through `hooks`, and the first open
    // receivable it offers to receive (empty when none).
    std::pair<FinancialScheduleTable*, QString> openIncomeSchedule(const FinancialPaymentHooks& hooks)
    {
        // Only the type is set, so the link leads to the receivables and the page makes the income
        // schedule without a click.
        FinancialPageRoute route;
        route.type = QStringLiteral("income");
        auto* screen = show(new FinancialScreen(route, hooks));
        // Two separate waits, because the batch and the schedule do not finish together: the
        // schedule is made after the page's first frame and may exist before the batch or after
        // it. The rows searched below need both.
        EXPECT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
        EXPECT_TRUE(waitUntil([screen] { return screen->incomeSchedule() != nullptr; }));
        settleLayouts();
        // The ASSERT macros return from the function without a value, so they cannot be used in
        // one that returns a pair. The waits above only record a failure, and this check keeps the
        // next line from going through a null schedule; callers then assert on the null table.
        if (!screen->incomeSchedule())
            return { nullptr, {} };
        FinancialScheduleTable* table = screen->incomeSchedule()->table();
        // A pending row counts only if it also has a non-empty primary part, because the tests
        // click the centre of that rectangle. A row with the right status but no such part would
        // give them a point with nothing to press.
        for (const QJsonObject& row : table->visibleRows()) {
            if (readText(row, u"status") == u"pending"
                && !table->partRect(row.value(u"id").toString(), ScheduleHit::primary).isEmpty())
                return { table, row.value(u"id").toString() };
        }
        // The table is returned even when no row qualified, so a caller can tell a missing
        // schedule (null table) from a schedule with nothing to receive (empty id).
        return { table, {} };
    }

    // Waits for the load to end, not for it to succeed: a failed batch also returns here, so a
    // test that needs data checks the status itself. It must not be used with an answer that
    // hangs, since the page would stay loading until the wait gives up.
    FinancialScreen* openPage(const FinancialPageRoute& route = {})
    {
        auto* screen = show(new FinancialScreen(route));
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
        settleLayouts();
        return screen;
    }

    // Opens the plain page and then moves to the settings, as a user would. The settings widget is
    // only made when its tab is first chosen, so `settings()` can be followed after this call but
    // is still null after a bare `openPage()`.
    FinancialScreen* openSettings(const QString& subTab)
    {
        FinancialScreen* screen = openPage();
        screen->goToTab(QStringLiteral("configuracoes"), subTab);
        settleLayouts();
        return screen;
    }

    // Gives nullopt when nothing was asked, so the caller can assert on it; calling `back()` on an
    // empty list would be undefined behaviour.
    std::optional<RecordedRequest> lastEntriesRequest()
    {
        const auto requests = service().requestsTo("GET", "/v1/financial/entries");
        return requests.empty() ? std::nullopt : std::optional<RecordedRequest>(requests.back());
    }

    // Compares only the start of each notice, so a test names the fixed part of a message, such as
    // "Erro ao salvar a conta bancária", and holds whatever text follows it.
    bool hasNotice(QStringView prefix) const
    {
        const QStringList shown = notices();
        return std::any_of(shown.begin(), shown.end(), [prefix](const QString& n) { return n.startsWith(prefix); });
    }

    // Finds the chosen sub-tab in the two places it can live: the settings keep their own tab bar,
    // while the other tabs with sub-tabs are a `FinancialTabPanel`. For a tab that is neither,
    // such as the dashboard, the cast gives null and the result is an empty string, which equals
    // the "" written in the link cases.
    static QString subTabOf(FinancialScreen* screen)
    {
        const QString tab = screen->tabs()->currentKey();
        if (tab == u"configuracoes")
            return screen->settings()->tabs()->currentKey();
        const auto* sub = qobject_cast<FinancialTabPanel*>(screen->tabs()->body(tab));
        return sub ? sub->currentKey() : QString();
    }
};

} // namespace

// The header's two create buttons: "Novo" in the primary look, the assistant's in the tonal one.
TEST_F(FinancialPageTest, TheHeaderOffersANewEntryAndTheAssistant)
{
    FinancialScreen* screen = openPage();
    auto* create = screen->findChild<AppCreateButton*>(QStringLiteral("financialNew"));
    auto* assistant = screen->findChild<AppCreateButton*>(QStringLiteral("financialAssistant"));
    // Both buttons are found by object name, which gives null once a name changes; the assertion
    // ends the test before either is dereferenced.
    ASSERT_TRUE(create && assistant);
    EXPECT_EQ(create->text(), u"Novo");
    EXPECT_EQ(create->style(), AppCreateButtonStyle::primary);
    EXPECT_EQ(assistant->text(), u"IA financeira");
    EXPECT_EQ(assistant->style(), AppCreateButtonStyle::tonal);
    EXPECT_TRUE(assistant->isVisibleTo(screen));
}

// Each row is one address another page may lead to, with the tab, sub-tab and entry filters it
// must end on. The filters are read from the request the page really sent, so a link that shows
// the right tab but asks for the wrong entries still fails.
TEST_F(FinancialPageTest, TheLinksOfOtherPagesOpenTheirPlaceAndFilters)
{
    // The rows pin the precedence between fields. A status without a type goes to the receivables;
    // a type wins over a report; a month alone keeps the dashboard but still limits the due dates.
    // Month bounds are computed: "2024-02" gives 2024-02-01 to 2024-02-29, and "2024-13" is
    // carried into 2025-01-01 to 2025-01-31. Designated initializers have to follow the order in
    // which the route declares its members.
    const struct
    {
        const char* name;
        FinancialPageRoute route;
        const char* tab;
        const char* subTab;
        const char* status;
        const char* type;
        const char* dueFrom;
        const char* dueTo;
    } cases[] = {
        { "alone", {}, "dashboard", "", "", "", "", "" },
        { "pending receivables", { .status = "pending", .type = "income" }, "receitas", "cronograma", "pending",
            "income", "", "" },
        { "overdue payables", { .status = "overdue", .type = "expense" }, "despesas", "cronograma", "overdue",
            "expense", "", "" },
        { "a status alone", { .status = "pending" }, "receitas", "cronograma", "pending", "income", "", "" },
        { "a month", { .type = "income", .month = "2025-02" }, "receitas", "cronograma", "", "income", "2025-02-01",
            "2025-02-28" },
        { "a leap month alone", { .month = "2024-02" }, "dashboard", "", "", "", "2024-02-01", "2024-02-29" },
        { "month 13 rolls into January", { .type = "income", .month = "2024-13" }, "receitas", "cronograma", "",
            "income", "2025-01-01", "2025-01-31" },
        { "accounts report", { .relatorio = "contas" }, "configuracoes", "contas", "", "", "", "" },
        { "unknown report", { .relatorio = "xyz" }, "dashboard", "", "", "", "", "" },
        { "report, then the entries", { .type = "expense", .relatorio = "contas" }, "despesas", "cronograma", "",
            "expense", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests are recorded across openings, so they are cleared before each one. Otherwise
        // the second case would find two entries requests and the check for a single batch would
        // fail for the wrong reason.
        service().clearRequests();
        FinancialScreen* screen = openPage(c.route);
        EXPECT_EQ(screen->tabs()->currentKey(), QString::fromLatin1(c.tab));
        EXPECT_EQ(subTabOf(screen), QString::fromLatin1(c.subTab));
        const std::optional<RecordedRequest> entries = lastEntriesRequest();
        // Leaves the test here if the page asked for no entries, since the checks below read the
        // request through the optional.
        ASSERT_TRUE(entries);
        EXPECT_EQ(service().requestsTo("GET", "/v1/financial/entries").size(), 1u) << "one batch per opening";
        // An empty string in the table means the filter carries no value in the request, so these
        // four lines also catch a filter the link never asked for.
        EXPECT_EQ(entries->queryValue("status"), QString::fromLatin1(c.status));
        EXPECT_EQ(entries->queryValue("type"), QString::fromLatin1(c.type));
        EXPECT_EQ(entries->queryValue("due_from"), QString::fromLatin1(c.dueFrom));
        EXPECT_EQ(entries->queryValue("due_to"), QString::fromLatin1(c.dueTo));
        screen->hide(); // the next page replaces it
    }
}

namespace {

// What a panel's own bar shows (the one whose nearest panel is it), read without asking the panel for it.
QStringList shownTabs(const FinancialTabPanel* panel, int* current = nullptr)
{
    // The search for children is recursive, so the outer panel also finds the bars of the
    // sub-panels nested in it. Walking up from each bar to its nearest panel tells them apart: a
    // sub-panel's bar stops at the sub-panel, which is not `panel`, and is skipped.
    for (QTabBar* bar : panel->findChildren<QTabBar*>()) {
        const QWidget* owner = bar->parentWidget();
        while (owner && !qobject_cast<const FinancialTabPanel*>(owner))
            owner = owner->parentWidget();
        if (owner != panel)
            continue;
        QStringList texts;
        for (int index = 0; index < bar->count(); ++index)
            texts.append(bar->tabText(index));
        // Written only when the panel's bar was found. A caller that starts from -1 therefore sees
        // -1 and an empty list when there is no bar, instead of an index left by chance.
        if (current)
            *current = bar->currentIndex();
        return texts;
    }
    return {};
}

} // namespace

// Compares the full list of tab texts, so a missing, repeated or reordered tab fails, and checks
// that the chosen index fits the link. The first tab of a sub-panel is the expected one for a link
// that names only a type.
TEST_F(FinancialPageTest, EachTabBarShowsAllItsTabsWithTheChosenOneOnceInSight)
{
    const QStringList top { "Dashboard", "Receitas", "Despesas", "DRE", "Conciliação", "Configurações" };
    const QStringList receitas { "Cronograma", "Pendências", "Recorrência", "Orçamentos", "Relatório",
        "A receber das maquininhas" };
    const QStringList despesas { "Cronograma", "Recorrências e parcelas", "Relatório" };
    // `topCurrent` is the index in `top`, so 5 stands for "Configurações". A null `sub` marks a
    // link whose tab has no sub-panel to compare here.
    const struct
    {
        const char* name;
        FinancialPageRoute route;
        int topCurrent;
        const char* sub;
        const QStringList* subTabs;
    } cases[] = {
        { "alone", {}, 0, nullptr, nullptr },
        { "receivables", { .type = "income" }, 1, "receitas", &receitas },
        { "payables", { .type = "expense" }, 2, "despesas", &despesas },
        { "a report", { .relatorio = "contas" }, 5, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FinancialScreen* screen = openPage(c.route);
        int current = -1;
        EXPECT_EQ(shownTabs(screen->tabs(), &current), top);
        EXPECT_EQ(current, c.topCurrent);
        if (c.sub) {
            const auto* sub = qobject_cast<FinancialTabPanel*>(screen->tabs()->body(QString::fromLatin1(c.sub)));
            ASSERT_TRUE(sub);
            // The sub-panel is nested in the outer one, so this also shows that `shownTabs` tells
            // the two bars apart. `current` is reused: it must move from the outer index, 1 or 2,
            // to 0.
            EXPECT_EQ(shownTabs(sub, &current), *c.subTabs);
            EXPECT_EQ(current, 0);
        }
        screen->hide(); // the next page replaces it
    }

    // A sub-panel first shown later has its tabs then, and a click on one opens it.
    FinancialScreen* screen = openPage({ .type = "income" });
    // The payables' panel can be fetched while the receivables are on screen: the body exists
    // before its tab is chosen, and its tabs are only read after the click below.
    auto* sub = qobject_cast<FinancialTabPanel*>(screen->tabs()->body(QStringLiteral("despesas")));
    ASSERT_TRUE(sub);
    QTabBar* topBar = screen->tabs()->bar()->tabBar();
    // Index 2 of the top bar is "Despesas". The click goes to the bar itself at the centre of that
    // tab, so it covers the user's path and not just `goToTab`.
    QTest::mouseClick(topBar, Qt::LeftButton, {}, topBar->tabRect(2).center());
    settleLayouts();
    int current = -1;
    EXPECT_EQ(shownTabs(sub, &current), despesas);
    EXPECT_EQ(current, 0);
    QTabBar* subBar = sub->bar()->tabBar();
    // Index 2 of the payables' sub-bar is "Relatório". The key is then checked twice, on the panel
    // and through the page, because the page must agree with its sub-panel about what is chosen.
    QTest::mouseClick(subBar, Qt::LeftButton, {}, subBar->tabRect(2).center());
    EXPECT_EQ(sub->currentKey(), QStringLiteral("relatorio"));
    EXPECT_EQ(subTabOf(screen), QStringLiteral("relatorio"));
}

// Guards the independence of two steps: building the schedule must not wait for the batch. An
// entries answer that never comes makes the difference visible, since a schedule built only on
// arrival would never appear.
TEST_F(FinancialPageTest, TheReceivablesScheduleIsMadeWhileTheBatchTravels)
{
    service().replace("GET", "/v1/financial/entries", FakeAnswer::hanging());
    // Shown directly and not through `openPage`, which waits for loading to end; with the entries
    // hanging that end never comes.
    auto* screen = show(new FinancialScreen({ .status = "paid", .type = "income" }));
    ASSERT_TRUE(waitUntil([screen] { return screen->incomeSchedule() != nullptr; }))
        << "made once the first frame is out, not only when the batch comes";
    EXPECT_TRUE(screen->state().isLoading());
    // The link's "paid" is already translated to the "pagos" pill although there is no row to
    // filter yet.
    EXPECT_EQ(screen->incomeSchedule()->pill(), QStringLiteral("pagos")) << "with the link's pill";
    EXPECT_TRUE(screen->incomeSchedule()->table()->visibleRows().isEmpty());
}

// Covers the order in which one part of the batch is already in and another is not. The schedule
// must show none of it until the batch is complete, and must still receive the next complete batch
// although it was made in the middle of this one.
TEST_F(FinancialPageTest, TheReceivablesScheduleMadeWhileTheEntriesAreReadShowsTheNextBatch)
{
    // The entries come, the statement does not: the schedule is made while the rest of the batch travels.
    service().replace("GET", "/v1/financial/dre", FakeAnswer::hanging());
    auto* screen = show(new FinancialScreen({ .status = "paid", .type = "income" }));
    ASSERT_TRUE(waitUntil([screen] { return screen->incomeSchedule() != nullptr; }));
    EXPECT_TRUE(screen->state().isLoading());
    EXPECT_EQ(screen->incomeSchedule()->pill(), QStringLiteral("pagos")) << "with the link's pill";
    EXPECT_TRUE(screen->incomeSchedule()->table()->visibleRows().isEmpty()) << "nothing before the batch";

    // The new answer has to be in place before the refresh, because the refresh sends a new
    // request; the one already hanging is not answered by this change.
    service().replace("GET", "/v1/financial/dre", FakeAnswer::json(QJsonObject {}));
    QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("financialRefresh")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    settleLayouts();
    const JsonList& shown = screen->incomeSchedule()->table()->visibleRows();
    // Checked before the loop, which would pass without testing anything if the list were empty.
    EXPECT_FALSE(shown.isEmpty());
    for (const QJsonObject& row : shown)
        EXPECT_EQ(row.value(u"status"), QJsonValue("paid")) << row.value(u"id").toString().toStdString();
}

// Runs for both types because the two schedules are reached differently, and ends by checking that
// the link's filter is only a starting point the user can change.
TEST_F(FinancialPageTest, ALinkWithAStatusChoosesThePillAndTheWholePeriod)
{
    // The receivables schedule is made after the page's first frame: it takes the link's filters then.
    for (const char* type : { "income", "expense" }) {
        SCOPED_TRACE(type);
        FinancialScreen* screen = openPage({ .status = "overdue", .type = type });
        // `type` is a plain C string, so the comparison goes through a string view to compare the
        // text; two bare pointers would be compared by address.
        const FinancialScheduleSection* section
            = type == std::string_view("income") ? screen->incomeSchedule() : screen->expenseSchedule();
        ASSERT_TRUE(section);
        EXPECT_EQ(section->pill(), QStringLiteral("vencidos"));
        // The whole period is chosen so that entries overdue since earlier months are not hidden
        // by a range limited to the current one.
        EXPECT_EQ(section->range().kind, ScheduleRangeKind::all);
        // An overdue row still carries the status "pending": being overdue is the filter asked
        // for, and the entry itself keeps the status of something not yet paid.
        for (const QJsonObject& row : section->table()->visibleRows())
            EXPECT_EQ(row.value(u"status"), QJsonValue("pending")) << row.value(u"id").toString().toStdString();
        screen->hide(); // the next page replaces it
    }
    FinancialScreen* screen = openPage({ .status = "overdue", .type = "expense" });
    auto* pill = screen->expenseSchedule()->findChild<QAbstractButton*>(QStringLiteral("schedulePill_pendentes"));
    ASSERT_TRUE(pill);
    // Choosing another pill by hand replaces the one the link set, and the table must have rows
    // under it.
    QTest::mouseClick(pill, Qt::LeftButton);
    EXPECT_EQ(screen->expenseSchedule()->pill(), QStringLiteral("pendentes"));
    EXPECT_FALSE(screen->expenseSchedule()->table()->visibleRows().isEmpty());
}

// Two failures with different weight. The members may fail and the page is still ready with an
// empty list; the entries may not, but a later failure keeps the batch already on screen.
TEST_F(FinancialPageTest, AFailedLoadKeepsTheTabsAndSaysSoWhileMembersMayFail)
{
    service().replace("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    FinancialScreen* screen = openPage();
    ASSERT_EQ(screen->state().status(), LoadStatus::ready) << "members never fail the page";
    EXPECT_TRUE(screen->state().value()->members.isEmpty());

    service().replace("GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    // Counted before the refresh, so the comparison after the failure is against the batch that
    // was loaded well and not against whatever the failed one left.
    const qsizetype shown = screen->state().value()->entries.size();
    QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("financialRefresh")), Qt::LeftButton);
    // The failed state still has a value: status and last good data are kept side by side, which
    // is why `value()` can be read right after a failure.
    ASSERT_TRUE(waitUntil([&] { return screen->state().status() == LoadStatus::failed; }));
    ASSERT_TRUE(waitUntil([&] { return hasNotice(u"Erro ao carregar financeiro"); }));
    EXPECT_EQ(screen->state().value()->entries.size(), shown) << "the last good batch stays on screen";
    EXPECT_TRUE(screen->tabs()->isVisible());
}

// Follows the preferences from the loaded values through a save to the request, and then checks
// that a second form sharing the same settings does not send the old ones back.
TEST_F(FinancialPageTest, NoticePreferencesSaveEveryFlagAndHeldDays)
{
    FinancialScreen* screen = openSettings(QStringLiteral("notificacoes"));
    FinancialNoticeSettings* prefs = screen->settings()->notices();
    EXPECT_FALSE(prefs->switchFor("despesa_proxima")->isChecked());
    EXPECT_TRUE(prefs->switchFor("parcela_vencida")->isChecked());
    EXPECT_EQ(prefs->daysField()->text(), QStringLiteral("5"));
    EXPECT_EQ(prefs->saveButton()->text(), QStringLiteral("Salvar"));
    EXPECT_FALSE(prefs->saveButton()->icon().isNull()) << "the save mark";
    QTest::mouseClick(prefs->switchFor("meta_receita"), Qt::LeftButton);
    // 95 is typed on purpose: the body below must carry 90, so the number of days is held at that
    // limit before it is sent and the field's raw text is not what travels.
    retype(prefs->daysField(), QStringLiteral("95"));
    QTest::mouseClick(prefs->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Preferências de notificação salvas.")); }));
    const auto puts = service().requestsTo("PUT", "/v1/settings/pricing");
    ASSERT_EQ(puts.size(), 1u);
    const QJsonObject body = puts.back().json().toObject();
    // The notices are saved as a single key of the pricing settings. Sending more here would write
    // other settings from a form that does not show them.
    EXPECT_EQ(body.keys(), QStringList { "notification_preferences" });
    const QJsonObject sent = body.value(u"notification_preferences").toObject();
    EXPECT_EQ(sent.value(u"dias_antecedencia"), QJsonValue(90));
    EXPECT_EQ(sent.value(u"meta_receita"), QJsonValue(true));
    // Six entries, the number of days included: the flags nobody touched are sent along with the
    // changed one, so the stored set stays complete.
    EXPECT_EQ(sent.size(), 6);
    grabToPng(&window(), "financial_settings_notices");

    // The pricing defaults saved next send the preferences just saved, not the ones loaded.
    screen->goToTab(QStringLiteral("configuracoes"), QStringLiteral("contas"));
    // This form sends the preferences together with the pricing defaults, so it must have been
    // told of the save just made. With a copy from the first load it would put the old number of
    // days back in place of 90.
    QTest::mouseClick(screen->settings()->accounts()->pricingSave(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", "/v1/settings/pricing").size() == 2; }));
    EXPECT_EQ(service()
                  .requestsTo("PUT", "/v1/settings/pricing")
                  .back()
                  .json()
                  .toObject()
                  .value(u"notification_preferences")
                  .toObject()
                  .value(u"dias_antecedencia"),
        QJsonValue(90));
}

// When the settings could not be read, the page does not know what is stored, and a save would
// write its empty values over the real ones. The page itself still counts as loaded, so the three
// controls have to be switched off one by one.
TEST_F(FinancialPageTest, AConfigurationThatDidNotLoadIsNeverSavedOver)
{
    service().replace("GET", "/v1/settings/pricing", FakeAnswer::json(QJsonObject { { "message", "x" } }, 503));
    FinancialScreen* screen = openSettings(QStringLiteral("contas"));
    ASSERT_EQ(screen->state().status(), LoadStatus::ready) << "the pricing map never fails the page";
    FinancialAccountsSettings* accounts = screen->settings()->accounts();
    EXPECT_FALSE(accounts->pricingSave()->isEnabled());
    EXPECT_FALSE(accounts->zeroSettledSwitch()->isEnabled());
    EXPECT_FALSE(screen->settings()->notices()->saveButton()->isEnabled());
    // Qt does not deliver clicks to disabled widgets. The clicks are made all the same, because
    // the proof that matters is the empty list of writes and not only the look of the controls.
    QTest::mouseClick(accounts->pricingSave(), Qt::LeftButton);
    QTest::mouseClick(accounts->zeroSettledSwitch(), Qt::LeftButton);
    QTest::mouseClick(screen->settings()->notices()->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/settings/pricing").empty());
}

// A first load that fails never hands the settings their pricing: the zero-value switch would replace it
// with an empty one.
TEST_F(FinancialPageTest, TheZeroValueSwitchWaitsForAFirstLoadThatFailed)
{
    // The answer arrives but its JSON is cut short, so the load fails on reading it. The fault is
    // spent on one request: the refresh further down succeeds without anything being restored.
    service().injectFault("GET", "/v1/financial/entries", { FakeFault::Kind::truncatedJson });
    FinancialScreen* screen = openSettings(QStringLiteral("contas"));
    ASSERT_EQ(screen->state().status(), LoadStatus::failed);
    FinancialAccountsSettings* accounts = screen->settings()->accounts();
    EXPECT_FALSE(accounts->zeroSettledSwitch()->isEnabled());
    // The reason is written next to the controls that are off, so the user is not left with a dead
    // switch and no explanation.
    EXPECT_TRUE(shownTexts(accounts).join(' ').contains(QStringLiteral("Não foi possível carregar a precificação")));
    QTest::mouseClick(accounts->zeroSettledSwitch(), Qt::LeftButton);
    // `toggle()` changes a button even when it is disabled, unlike a click. It takes the path that
    // gets round the disabled state, and the switch must still end unchecked with nothing sent.
    accounts->zeroSettledSwitch()->toggle();
    settleLayouts();
    EXPECT_FALSE(accounts->zeroSettledSwitch()->isChecked());
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/settings/pricing").empty());

    QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("financialRefresh")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->state().status() == LoadStatus::ready; }));
    // The same `accounts` widget is used before and after the refresh: the settings are filled
    // again, not rebuilt, and the controls come back on with the first good batch.
    ASSERT_TRUE(accounts->zeroSettledSwitch()->isEnabled());
    EXPECT_FALSE(shownTexts(accounts).join(' ').contains(QStringLiteral("Não foi possível carregar a precificação")));
    QTest::mouseClick(accounts->zeroSettledSwitch(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/settings/pricing").empty(); }));
    const auto puts = service().requestsTo("PUT", "/v1/settings/pricing");
    ASSERT_EQ(puts.size(), 1u) << "nothing was sent before the load";
    const QJsonObject body = puts.back().json().toObject();
    // The switch sends its new value together with the rest of the loaded settings. The
    // preferences in the body show that it starts from what was loaded and not from an empty map.
    EXPECT_EQ(body.value(u"zero_receivable_settled"), QJsonValue(true));
    EXPECT_TRUE(body.contains(u"notification_preferences"));
}

// The same rule as for the zero-value switch, held separately by the preferences form: it has its
// own button and its own message, so one could be right while the other is not.
TEST_F(FinancialPageTest, TheNoticePreferencesWaitForAFirstLoadThatFailed)
{
    service().injectFault("GET", "/v1/financial/entries", { FakeFault::Kind::truncatedJson });
    FinancialScreen* screen = openSettings(QStringLiteral("notificacoes"));
    ASSERT_EQ(screen->state().status(), LoadStatus::failed);
    FinancialNoticeSettings* prefs = screen->settings()->notices();
    EXPECT_FALSE(prefs->saveButton()->isEnabled());
    EXPECT_TRUE(shownTexts(prefs).join(' ').contains(QStringLiteral("Não foi possível carregar as preferências")));
    QTest::mouseClick(prefs->saveButton(), Qt::LeftButton);
    settleLayouts();
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/settings/pricing").empty());

    // The spent fault lets this refresh succeed. The button must come on and the message go away
    // without leaving the tab.
    QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("financialRefresh")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->state().status() == LoadStatus::ready; }));
    EXPECT_TRUE(prefs->saveButton()->isEnabled());
    EXPECT_FALSE(shownTexts(prefs).join(' ').contains(QStringLiteral("Não foi possível carregar as preferências")));
}

// The switch moves as soon as it is clicked and its save follows. If the save is refused, it must
// return to what the service still holds.
TEST_F(FinancialPageTest, TheZeroValueSwitchGoesBackWhenItsSaveFails)
{
    FinancialScreen* screen = openSettings(QStringLiteral("contas"));
    FinancialAccountsSettings* accounts = screen->settings()->accounts();
    service().replace("PUT", "/v1/settings/pricing", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    ASSERT_FALSE(accounts->zeroSettledSwitch()->isChecked());
    QTest::mouseClick(accounts->zeroSettledSwitch(), Qt::LeftButton);
    // Checked before the answer can be waited for, so it sees the state between the click and the
    // refusal. The notice further down is the signal that the refusal was handled.
    EXPECT_TRUE(accounts->zeroSettledSwitch()->isChecked());
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Erro ao salvar precificação.")); }));
    EXPECT_FALSE(accounts->zeroSettledSwitch()->isChecked());
    // The request really carried true: the switch went back because of the refusal and not because
    // the click was never sent.
    EXPECT_EQ(
        service().requestsTo("PUT", "/v1/settings/pricing").back().json().toObject().value(u"zero_receivable_settled"),
        QJsonValue(true));
}

// A pricing save whose answer was lost may be stored: the button's and the switch's say so, not that they failed.
TEST_F(FinancialPageTest, APricingSaveWhoseAnswerWasLostIsToldAsUnconfirmed)
{
    FinancialScreen* screen = openSettings(QStringLiteral("contas"));
    FinancialAccountsSettings* accounts = screen->settings()->accounts();
    // The two controls have different types, so both are cast to their common base for the list to
    // have one element type. Each saves the same settings in its own way and must word a lost
    // answer alike.
    for (QAbstractButton* control : { static_cast<QAbstractButton*>(accounts->pricingSave()),
             static_cast<QAbstractButton*>(accounts->zeroSettledSwitch()) }) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Counted before the click because the notice of the first pass may still be among the
        // shown ones. Checking only that the text is present would then pass on the second control
        // without it having said anything.
        const qsizetype told = notices().count(ErrorTexts::unconfirmedSave);
        // The service does the work and then drops the answer, so the write may be stored though
        // the page never hears of it. Armed anew in each pass because one request uses it up.
        service().injectFault("PUT", "/v1/settings/pricing", { FakeFault::Kind::dropAfterWork });
        QTest::mouseClick(control, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return notices().count(ErrorTexts::unconfirmedSave) > told; }))
            << notices().join(" | ").toStdString();
        EXPECT_FALSE(notices().contains(QStringLiteral("Erro ao salvar precificação.")));
    }
}

// "Salvar" and the zero-value switch write the same map: whichever goes first, the other waits for its answer,
// so the service never stores an older map after a newer one and ends on what the page shows.
TEST_F(FinancialPageTest, ThePricingSaveAndTheZeroValueSwitchGoOneAfterTheOther)
{
    // Long enough to make the second control's click while the first write is still unanswered,
    // and the yardstick for the gap between the two writes measured below.
    constexpr auto held = std::chrono::milliseconds(400);
    for (const bool switchFirst : { true, false }) {
        SCOPED_TRACE(switchFirst ? "switch first" : "button first");
        service().clearRequests();
        FinancialScreen* screen = openSettings(QStringLiteral("contas"));
        FinancialAccountsSettings* accounts = screen->settings()->accounts();
        ASSERT_FALSE(accounts->zeroSettledSwitch()->isChecked());
        QElapsedTimer clock;
        clock.start();
        std::vector<qint64> arrivals;
        // Notes the arrival time of each write and holds back only the first answer. If the second
        // write did not wait for it, the two arrivals would lie close together instead of at least
        // 400 ms apart.
        service().replace("PUT", "/v1/settings/pricing", [&](const RecordedRequest&) {
            arrivals.push_back(clock.elapsed());
            FakeAnswer answer = FakeAnswer::json(QJsonObject { { "config", QJsonObject {} } });
            return arrivals.size() == 1 ? answer.after(held) : answer;
        });
        const auto first = [&] {
            if (switchFirst)
                QTest::mouseClick(accounts->zeroSettledSwitch(), Qt::LeftButton);
            else
                QTest::mouseClick(accounts->pricingSave(), Qt::LeftButton);
        };
        // Typed before the first write in both passes, so the tax is part of what either control
        // sends.
        retype(accounts->taxField(), QStringLiteral("3"));
        first();
        ASSERT_TRUE(waitUntil([&] { return arrivals.size() == 1; }));
        // With the switch first, the tax is changed to 4 while its write travels, so the save that
        // follows must carry both the new tax and the switch's value. With the button first, the
        // tax stays 3 and the switch must carry it along.
        if (switchFirst) {
            retype(accounts->taxField(), QStringLiteral("4"));
            QTest::mouseClick(accounts->pricingSave(), Qt::LeftButton);
        } else {
            QTest::mouseClick(accounts->zeroSettledSwitch(), Qt::LeftButton);
        }
        // The switch shows the user's choice at once, even in the pass where its own write is
        // still waiting its turn.
        EXPECT_TRUE(accounts->zeroSettledSwitch()->isChecked());
        // The second arrival alone is not the end: the save button is enabled again only when the
        // writes are through, and the checks below need that settled state.
        ASSERT_TRUE(waitUntil([&] { return arrivals.size() == 2 && accounts->pricingSave()->isEnabled(); }));
        EXPECT_GE(arrivals[1] - arrivals[0], held.count()) << "the second write went before the first was answered";
        const QJsonObject last = service().requestsTo("PUT", "/v1/settings/pricing").back().json().toObject();
        EXPECT_EQ(last.value(u"zero_receivable_settled"), QJsonValue(true));
        // The last write has to hold the result of both actions, 4 after the switch-first pass and
        // 3 after the other. An older map sent last would lose one of the two.
        EXPECT_EQ(last.value(u"default_tax_percentage").toDouble(), switchFirst ? 4.0 : 3.0);
        EXPECT_TRUE(accounts->zeroSettledSwitch()->isChecked());
        EXPECT_TRUE(accounts->pricingSave()->isEnabled());
    }
}

// Settings and pendencies are made only when first chosen: chosen by a link before the batch came or by hand
// after it, each shows the batch, and a reload reaches it once made.
TEST_F(FinancialPageTest, TabsMadeWhenChosenShowTheBatchWhicheverCameFirst)
{
    // The two rows reverse the order of events: with a link the settings are there to receive the
    // batch, by hand they are made when it has already come and must be filled from the page's
    // state.
    const struct
    {
        const char* name;
        bool byLink;
    } cases[] = { { "chosen by a link, before the batch", true }, { "chosen by hand, after the batch", false } };
    FinancialScreen* screen = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (screen)
            screen->hide(); // the next page replaces it
        FinancialPageRoute route;
        if (c.byLink)
            route.relatorio = QStringLiteral("contas");
        screen = openPage(route);
        // No case has chosen the pendencies yet, so their section must not exist. Without this the
        // later check could pass on a section made from the start.
        EXPECT_FALSE(screen->pending());
        if (!c.byLink) {
            EXPECT_FALSE(screen->settings());
            screen->goToTab(QStringLiteral("configuracoes"), QStringLiteral("contas"));
        }
        settleLayouts();
        ASSERT_TRUE(screen->settings());
        // The tile stands for the bank accounts of the batch: it exists only if the settings were
        // given them, and its negative balance shows that the values arrived too.
        QWidget* tile = screen->settings()->accounts()->findChild<QWidget*>(QStringLiteral("bankAccount_ba2"));
        ASSERT_TRUE(tile);
        EXPECT_TRUE(shownTexts(tile).join(' ').contains(QStringLiteral("Saldo -R$")))
            << shownTexts(tile).join(' ').toStdString();
        screen->goToTab(QStringLiteral("receitas"), QStringLiteral("pendencias"));
        ASSERT_TRUE(screen->pending());
        ASSERT_TRUE(waitUntil([&] { return !screen->pending()->shown().isEmpty(); }));
    }

    // Once made, the settings follow every new batch.
    service().replace(
        "GET", "/v1/financial/bank-accounts", FakeAnswer::json(QJsonObject { { "bank_accounts", QJsonArray {} } }));
    QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("financialRefresh")), Qt::LeftButton);
    // The page is on the pendencies now, so the settings are out of sight while this batch comes.
    // Their tile must go all the same: being hidden does not excuse a made tab from an update.
    ASSERT_TRUE(waitUntil(
        [&] { return !screen->settings()->accounts()->findChild<QWidget*>(QStringLiteral("bankAccount_ba2")); }));
}

// An overdrawn account is the telling case for an edit that changes only the name: the opening
// balance must keep its sign, and figures the service works out must not be written back by the
// form.
TEST_F(FinancialPageTest, RenamingAnOverdrawnAccountKeepsItsBalances)
{
    FinancialScreen* screen = openSettings(QStringLiteral("contas"));
    QWidget* tile = screen->settings()->accounts()->findChild<QWidget*>(QStringLiteral("bankAccount_ba2"));
    ASSERT_TRUE(tile);
    EXPECT_TRUE(shownTexts(tile).join(' ').contains(QStringLiteral("Saldo -R$")))
        << shownTexts(tile).join(' ').toStdString();
    // Clicked 8 pixels from the left edge at half height, not at the centre where `mouseClick`
    // would press by default, so the press lands on the tile's own surface.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(8, tile->height() / 2));
    BankAccountDialog* dialog = nullptr;
    // The pointer is set inside the condition, so once the wait succeeds it holds the dialog that
    // was found.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<BankAccountDialog>()) != nullptr; }));
    settleLayouts();
    grabToPng(dialog, "financial_bank_account_dialog");
    retype(dialog->field("bankName"), QStringLiteral("Santander renomeada"));

    // A refused save keeps the dialog and what was typed.
    service().replace("PUT", "/v1/financial/bank-accounts/ba2",
        FakeAnswer::json(QJsonObject { { "message", "Recusado" } }, 422).after(std::chrono::milliseconds(1500)));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // Nothing typed while the save travels can be left behind.
    EXPECT_FALSE(dialog->field("bankName")->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return hasNotice(u"Erro ao salvar a conta bancária"); }));
    // The same dialog as before, by address: closing it and opening a new one would have lost what
    // was typed.
    ASSERT_EQ(visibleDialog<BankAccountDialog>(), dialog);
    EXPECT_EQ(dialog->field("bankName")->text(), QStringLiteral("Santander renomeada"));
    EXPECT_TRUE(dialog->field("bankName")->isEnabled());
    const QJsonObject body = service().requestsTo("PUT", "/v1/financial/bank-accounts/ba2").back().json().toObject();
    // -85000 cents is an opening balance of 850,00 below zero. It is sent with its sign, while the
    // current balance and the balance date, checked next, are left out of the request.
    EXPECT_EQ(body.value(u"initial_balance_cents"), QJsonValue(-85000));
    EXPECT_FALSE(body.contains(u"current_balance_cents"));
    EXPECT_FALSE(body.contains(u"balance_date"));
    EXPECT_EQ(body.value(u"name"), QJsonValue("Santander renomeada"));
    QTest::keyClick(dialog, Qt::Key_Escape);
}

// Covers the menu of an account's tile and both of its entries, stopping at the question before a
// deletion so that the account is kept.
TEST_F(FinancialPageTest, AnAccountOpensOnAClickAndItsMenuEditsOrDeletesIt)
{
    FinancialScreen* screen = openSettings(QStringLiteral("contas"));
    QWidget* accounts = screen->settings()->accounts();
    QWidget* tile = accounts->findChild<QWidget*>(QStringLiteral("bankAccount_ba2"));
    ASSERT_TRUE(tile);
    EXPECT_FALSE(shows(tile, QStringLiteral("Editar"))) << "the actions wait in the menu";
    settleLayouts();
    grabToPng(accounts, "financial_bank_accounts");
    // The menu: what it offers, and each entry doing what it says.
    const auto openMenu = [&]() -> QMenu* {
        tile->findChild<QAbstractButton*>(QStringLiteral("bankAccountMenu"))->click();
        QMenu* menu = nullptr;
        waitUntil([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        });
        return menu;
    };
    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.append(action->text());
    EXPECT_EQ(entries, QStringList({ "Editar", "Excluir" }));
    // Triggering an action from code runs it but does not close the popup as a click would, so the
    // menu is closed by hand; left open it would still be the active popup.
    menu->actions().value(0)->trigger();
    menu->close();
    BankAccountDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<BankAccountDialog>()) != nullptr; }));
    QTest::keyClick(dialog, Qt::Key_Escape);
    // The edit dialog must be gone before the next step, which looks for any QDialog and would
    // otherwise take this one for the deletion question.
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<BankAccountDialog>(); }));
    menu = openMenu();
    ASSERT_TRUE(menu);
    menu->actions().value(1)->trigger();
    menu->close();
    QDialog* confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (confirm = visibleDialog<QDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(confirm, QStringLiteral("Excluir conta")));
    const QStringList asked = shownTexts(confirm);
    // Only the two ends of the question are fixed; the quoted part between them is the account's
    // name and is left free.
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const QString& text) {
        return text.startsWith(u"Remover \"") && text.endsWith(u"\"?");
    })) << asked.join(u'|').toStdString();
    // Answers no, so the test ends without a deletion being sent.
    confirm->reject();
}

// The same dialog explains its fields differently for a new and for an existing account, so each
// case lists texts that must show and texts that belong only to the other mode.
TEST_F(FinancialPageTest, TheBankAccountDialogSaysUnderItsFieldsWhatTheyDo)
{
    const struct
    {
        const char* name;
        bool editing;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        { "new account", false,
            { "O saldo do extrato no dia ao lado", "Descontado do líquido ao registrar um pix aqui",
                "Lança sozinha, todo mês, em Custo com taxas bancárias" },
            { "Corrigir aqui ajusta o saldo atual pela diferença",
                "Recebimentos e despesas pagos na conta já entram sozinhos" } },
        { "editing", true,
            { "Corrigir aqui ajusta o saldo atual pela diferença",
                "Recebimentos e despesas pagos na conta já entram sozinhos",
                "Descontado do líquido ao registrar um pix aqui" },
            { "O saldo do extrato no dia ao lado" } },
    };
    FinancialScreen* screen = openSettings(QStringLiteral("contas"));
    FinancialAccountsSettings* accounts = screen->settings()->accounts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The place to click differs: an existing account is opened from its own tile, a new one
        // from the "Adicionar" button found anywhere in the accounts section.
        QWidget* where = c.editing ? accounts->findChild<QWidget*>(QStringLiteral("bankAccount_ba2")) : accounts;
        ASSERT_TRUE(where);
        if (c.editing) {
            QTest::mouseClick(where, Qt::LeftButton, {}, QPoint(8, where->height() / 2));
        } else {
            ASSERT_TRUE(click(where, QStringLiteral("Adicionar")));
        }
        BankAccountDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<BankAccountDialog>()) != nullptr; }));
        settleLayouts();
        for (const QString& text : c.shown)
            EXPECT_TRUE(shows(dialog, text)) << text.toStdString();
        for (const QString& text : c.hidden)
            EXPECT_FALSE(shows(dialog, text)) << text.toStdString();
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Waits until the dialog has left the screen, or the next case would find this one and
        // read the hints of the wrong mode.
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<BankAccountDialog>(); }));
    }
}

// An account whose answer was lost may be stored: leaving the dialog then reads the page again, so a second
// try from a fresh dialog is not made over an account the list does not show.
TEST_F(FinancialPageTest, AnAccountWhoseAnswerWasLostIsReadAgainWhenTheDialogIsLeft)
{
    // The answer to a new account is dropped, so the dialog cannot know whether it was stored and
    // has to stay open with what was typed.
    service().replace("POST", "/v1/financial/bank-accounts", FakeAnswer::dropped());
    FinancialScreen* screen = openSettings(QStringLiteral("contas"));
    ASSERT_TRUE(click(screen->settings()->accounts(), QStringLiteral("Adicionar")));
    BankAccountDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<BankAccountDialog>()) != nullptr; }));
    retype(dialog->field("bankName"), QStringLiteral("Conta nova"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return hasNotice(ErrorTexts::unconfirmed); }));
    ASSERT_EQ(visibleDialog<BankAccountDialog>(), dialog);
    // Counted while the dialog is still open, so only a reading caused by leaving it can raise the
    // number.
    const size_t reads = service().requestsTo("GET", "/v1/financial/bank-accounts").size();
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/bank-accounts").size() > reads; }));
}

// A move changes the order of two categories with two writes, and here the second is refused. The
// first must then be undone, or both would be left with the same place.
TEST_F(FinancialPageTest, AHalfDoneReorderIsPutBackAndTold)
{
    FinancialScreen* screen = openSettings(QStringLiteral("cat_despesa"));
    // One handler answers for every category and picks the refusal by the end of the path, so only
    // `fc6` fails and the writes to `fc5`, the move and its undoing, succeed.
    service().replace("PUT", "/v1/financial/categories/{id}", [](const RecordedRequest& request) {
        if (request.path.endsWith(u"/fc6"))
            return FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 503);
        return FakeAnswer::json(QJsonObject { { "category", QJsonObject() } });
    });
    QWidget* rent = screen->findChild<QWidget*>(QStringLiteral("categoryRow_fc5"));
    ASSERT_TRUE(rent);
    grabToPng(&window(), "financial_settings_categories");
    // Taken before the move, so the reading at the end can be told from those made when the page
    // opened.
    const int loads = static_cast<int>(service().requestsTo("GET", "/v1/financial/categories").size());
    QTest::mouseClick(rent->findChild<QAbstractButton*>(QStringLiteral("categoryDown")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return hasNotice(u"Erro ao reordenar"); }));
    const auto first = service().requestsTo("PUT", "/v1/financial/categories/fc5");
    // Traced: `fc5` stands at 0 and `fc6` at 1. Moving the first down sends `fc5` to 1, then `fc6`
    // to 0, which is refused, and so `fc5` goes back to 0.
    ASSERT_EQ(first.size(), 2u) << "the move and its undoing";
    EXPECT_EQ(first[0].json().toObject().value(u"display_order"), QJsonValue(1));
    EXPECT_EQ(first[1].json().toObject().value(u"display_order"), QJsonValue(0));
    EXPECT_EQ(
        service().requestsTo("PUT", "/v1/financial/categories/fc6").back().json().toObject().value(u"display_order"),
        QJsonValue(0));
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/financial/categories").size() > size_t(loads);
    })) << "the page shows what the service kept";
}

// Goes through the two main views at two window sizes and in both themes, mostly for their
// pictures. The size and theme change on a page already built, so it also covers the redraw of
// existing widgets.
TEST_F(FinancialPageTest, PagesInLightAndDark)
{
    FinancialScreen* screen = openPage({ .type = "income" });
    grabToPng(&window(), "financial_receivables");
    screen->goToTab(QStringLiteral("configuracoes"), QStringLiteral("contas"));
    settleLayouts();
    grabToPng(&window(), "financial_settings_accounts");
    EXPECT_EQ(screen->settings()->accounts()->pricingSave()->property("variant").toString(), QStringLiteral("tonal"))
        << "the pricing defaults are saved by a tonal button";
    // The smaller window and the dark theme are applied while the settings are shown, and the
    // receivables, hidden at that moment, are brought back afterwards and must have followed both.
    resizeWindow(1024, 700);
    readProvider(themeModeProvider).set(ThemeMode::dark);
    settleLayouts();
    grabToPng(&window(), "financial_settings_accounts_1024_dark");
    screen->goToTab(QStringLiteral("receitas"), QStringLiteral("cronograma"));
    settleLayouts();
    grabToPng(&window(), "financial_receivables_1024_dark");
    // The count of the rows shown stays in the header through the redraws of the new size and theme.
    const auto counts = screen->findChild<QWidget*>(QStringLiteral("incomeSchedule"))->findChildren<CountBadge*>();
    // Exactly one badge may remain: a redraw that added a new one without removing the old would
    // give two.
    ASSERT_EQ(counts.size(), 1);
    EXPECT_TRUE(counts.front()->isVisible()) << "in the same frame, not a turn later";
    // The number comes from the demo clinic's entries under the fixed clock, so changing that data
    // changes this text.
    EXPECT_EQ(counts.front()->label(), QStringLiteral("43 lançamentos"));
}

// Replaces the statement with one whose category name begins like a spreadsheet formula, exports
// it, and then makes the folder unwritable to see the failure told.
TEST_F(FinancialPageTest, TheStatementIsExportedAsASafeSpreadsheetOrTheFailureIsTold)
{
    service().replace("GET", "/v1/financial/dre",
        FakeAnswer::json(QJsonObject { { "period", QJsonObject { { "from", "2026-12-01" } } },
            { "revenue",
                QJsonObject { { "total_cents", 50000 },
                    { "categories",
                        QJsonArray { QJsonObject {
                            { "name", "=HYPERLINK(\"x\")" }, { "amount_cents", 50000 }, { "percent", 100 } } } } } },
            { "result", QJsonObject { { "gross_profit_cents", 50000 }, { "gross_margin_percent", 100 } } } }));
    FinancialScreen* screen = openPage({ .relatorio = "dre" });
    ASSERT_EQ(screen->tabs()->currentKey(), QStringLiteral("dre"));
    EXPECT_TRUE(shows(screen->statement(), QStringLiteral("Resultado líquido")));
    // On screen the percentage has a decimal point, while the exported sheet writes the same value
    // with a comma, as 100,0.
    EXPECT_TRUE(shows(screen->statement(), QStringLiteral("100.0%")));
    grabToPng(&window(), "financial_statement");
    ASSERT_TRUE(click(screen->statement(), QStringLiteral("Exportar planilha")));
    // The file is named after the first day of the statement's period, taken from the answer above
    // and not from today's date.
    QFile file(QDir(folder.path()).filePath(QStringLiteral("dre_2026-12-01.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Traced: the leading "=" gets an apostrophe before it so that a spreadsheet reads text, the
    // quotes inside are doubled and the field is quoted because it holds them. 50000 cents become
    // 500,00, fields are separated by semicolons and the row ends in CR LF.
    EXPECT_TRUE(bytes.contains("Receitas;\"'=HYPERLINK(\"\"x\"\")\";;500,00;100,0\r\n")) << bytes.constData();
    // Checked with `endsWith`, so the last row must not be followed by a line break.
    EXPECT_TRUE(bytes.endsWith("Margem líquida;;;;100,0")) << bytes.constData();
    ASSERT_EQ(opener.opened.size(), 1);

    // The downloads folder turned into a file: nothing can be written there.
    file.close();
    // The open file was closed first because some systems refuse to delete one in use. A plain
    // file then takes the folder's path, which makes every write below it fail whatever rights the
    // test runs with.
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    QFile blocker(folder.path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Called directly to read the result as well as the notice; the opener's count, still 1, shows
    // that no file was handed over for the failed export.
    EXPECT_FALSE(screen->statement()->exportSheet());
    EXPECT_TRUE(waitUntil([&] { return hasNotice(u"Não foi possível exportar o DRE"); }))
        << notices().join('|').toStdString();
    EXPECT_EQ(opener.opened.size(), 1);
}

// Without a chosen account the tab lists movements of all of them and gives no totals; with one it
// narrows the list and adds the line of what came in and went out.
TEST_F(FinancialPageTest, ReconciliationListsPaidMovementsOfTheChosenAccount)
{
    FinancialScreen* screen = openPage({ .relatorio = "conciliacao" });
    ReconciliationTab* tab = screen->reconciliation();
    ASSERT_EQ(screen->tabs()->currentKey(), QStringLiteral("conciliacao"));
    // The list is held to ten movements at most, however many the period has.
    EXPECT_LE(tab->shownMovements().size(), 10);
    EXPECT_TRUE(tab->totalsLine().isEmpty());
    grabToPng(&window(), "financial_reconciliation");
    // Every movement carries its direction: money in points down in green, money out up in red.
    const auto arrows = tab->findChildren<QLabel*>(QStringLiteral("movementArrow"));
    // One arrow for each listed movement, which also stops the loop below from passing over an
    // empty or incomplete set.
    ASSERT_EQ(arrows.size(), tab->shownMovements().size());
    for (const QLabel* arrow : arrows)
        EXPECT_FALSE(arrow->pixmap().isNull());
    EXPECT_TRUE(tab->findChild<AppTabChip*>(QStringLiteral("reconciliationChip_all"))->isSelected())
        << "no account chosen: all of them";
    auto* chip = tab->findChild<AppTabChip*>(QStringLiteral("reconciliationChip_ba1"));
    ASSERT_TRUE(chip);
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return tab->chosenAccount() == QStringLiteral("ba1"); }));
    // Only the beginning and the end of the line are fixed, since the amounts between them depend
    // on the demo data.
    EXPECT_TRUE(tab->totalsLine().startsWith(u"Entrou R$")) << tab->totalsLine().toStdString();
    EXPECT_TRUE(tab->totalsLine().endsWith(u" no período"));
    const QStringList shown = tab->shownMovements();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(tab->findChild<AppTabChip*>(QStringLiteral("reconciliationChip_ba1"))->isSelected());
    EXPECT_FALSE(tab->findChild<AppTabChip*>(QStringLiteral("reconciliationChip_all"))->isSelected());

    // An account that left the list counts as no choice.
    tab->chooseAccount(QStringLiteral("gone"));
    EXPECT_TRUE(tab->totalsLine().isEmpty());
    EXPECT_TRUE(tab->findChild<AppTabChip*>(QStringLiteral("reconciliationChip_all"))->isSelected());
}

// Qt puts a new widget at the end of the focus chain, so a tab made on demand would be reached
// after everything else in the window unless it is moved to its place. Both loops check the real
// chain, one for the schedules and one for the other tabs.
TEST_F(FinancialPageTest, ATabMadeWhenChosenTakesItsPlaceInTheTabOrder)
{
    FinancialScreen* screen = openPage();
    // Made after the page, as the shell's later widgets are: a tab made when chosen is made later still.
    auto* later = new QPushButton(QStringLiteral("Depois"), &window());
    later->show();
    const struct
    {
        const char* tab;
        const char* subTab;
    } cases[] = {
        { "dre", "" },
        { "conciliacao", "" },
        { "despesas", "recorrencias" },
        { "despesas", "relatorio" },
        { "receitas", "relatorio" },
        { "receitas", "pendencias" },
        { "configuracoes", "" },
    };
    // The schedules are made after the page too, each where its tab stands: right after the sub-tabs.
    for (const char* tab : { "receitas", "despesas" }) {
        SCOPED_TRACE(std::string(tab) + "/cronograma");
        screen->goToTab(QString::fromLatin1(tab), QStringLiteral("cronograma"));
        settleLayouts();
        const auto* sub = qobject_cast<FinancialTabPanel*>(screen->tabs()->body(QString::fromLatin1(tab)));
        ASSERT_TRUE(sub);
        const QWidget* body = sub->body(QStringLiteral("cronograma"));
        ASSERT_TRUE(body);
        // Changing tabs can leave the focus on some control; it is dropped before the order is
        // read, so that every pass starts alike.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        const QList<QWidget*> stops = tabStops(&window());
        // Finds the first stop inside the schedule. Its neighbour before it is what tells whether
        // the schedule was put in the right place.
        const auto inTab
            = std::find_if(stops.begin(), stops.end(), [body](QWidget* w) { return body->isAncestorOf(w); });
        ASSERT_NE(inTab, stops.end()) << "Tab reaches the schedule's controls";
        // Checked before stepping back one element, which would be undefined from the first.
        ASSERT_NE(inTab, stops.begin());
        const QWidget* before = *(inTab - 1);
        // The neighbour has to be a tab bar and also belong to this sub-panel: the page has
        // several bars, and the outer one in this place would mean the sub-tabs were skipped.
        EXPECT_TRUE(qobject_cast<const QTabBar*>(before) && sub->isAncestorOf(before))
            << "after the sub-tabs, not " << before->metaObject()->className();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tab) + "/" + c.subTab);
        screen->goToTab(QString::fromLatin1(c.tab), QString::fromLatin1(c.subTab));
        settleLayouts();
        QWidget* body = screen->tabs()->body(QString::fromLatin1(c.tab));
        // An empty sub-tab means the tab's whole body is examined. For the others the search
        // narrows to the body of the sub-tab, so a control of a neighbouring one cannot satisfy
        // it.
        if (auto* sub = qobject_cast<FinancialTabPanel*>(body); sub && *c.subTab)
            body = sub->body(QString::fromLatin1(c.subTab));
        ASSERT_TRUE(body);
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        const QList<QWidget*> stops = tabStops(&window());
        const auto inTab
            = std::find_if(stops.begin(), stops.end(), [body](QWidget* w) { return body->isAncestorOf(w); });
        ASSERT_NE(inTab, stops.end()) << "Tab reaches the tab's controls";
        const auto after = std::find(stops.begin(), stops.end(), later);
        // If the marker is not among the stops there is nothing to come before; otherwise the
        // tab's first control must precede it.
        EXPECT_TRUE(after == stops.end() || inTab < after) << "and before what was made after the page";
    }
}

// The tabs are made at the loop's next turn, after what the shell makes right after the page: they still follow
// the header in the Tab order.
TEST_F(FinancialPageTest, ItsTabsFollowItsHeaderInTheTabOrderBeforeWhatWasMadeAfterThePage)
{
    // The parent is passed to the constructor, so the page is in the window from its first moment.
    // The marker button is made on the next line, before the event loop runs again and therefore
    // before the page's tabs exist.
    auto* screen = show(new FinancialScreen({}, {}, screenParent()));
    auto* later = new QPushButton(QStringLiteral("Depois"), &window());
    later->show();
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
    settleLayouts();
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    const QList<QWidget*> stops = tabStops(&window());
    // The refresh button is the header's last stop, so the one directly after it must already be
    // inside the tabs.
    const auto refresh = std::find(stops.begin(), stops.end(), screen->findChild<QWidget*>("financialRefresh"));
    ASSERT_NE(refresh, stops.end());
    // Makes sure there is a stop after the refresh button before it is dereferenced.
    ASSERT_NE(refresh + 1, stops.end());
    EXPECT_TRUE(screen->tabs()->isAncestorOf(*(refresh + 1)))
        << "the tabs right after the header, not " << (*(refresh + 1))->metaObject()->className();
    const auto after = std::find(stops.begin(), stops.end(), later);
    EXPECT_TRUE(after == stops.end() || after > refresh + 1);

    // The receivables schedule, made after them, right after its sub-tabs still.
    screen->goToTab(QStringLiteral("receitas"), QStringLiteral("cronograma"));
    settleLayouts();
    const auto* sub = qobject_cast<FinancialTabPanel*>(screen->tabs()->body(QStringLiteral("receitas")));
    ASSERT_TRUE(sub);
    const QWidget* body = sub->body(QStringLiteral("cronograma"));
    // Read anew because the schedule was made after the first list was taken; the old list knows
    // nothing of its controls.
    const QList<QWidget*> receitas = tabStops(&window());
    const auto inTab
        = std::find_if(receitas.begin(), receitas.end(), [body](QWidget* w) { return body->isAncestorOf(w); });
    ASSERT_NE(inTab, receitas.end());
    ASSERT_NE(inTab, receitas.begin());
    EXPECT_TRUE(qobject_cast<const QTabBar*>(*(inTab - 1)) && sub->isAncestorOf(*(inTab - 1)))
        << "after the sub-tabs, not " << (*(inTab - 1))->metaObject()->className();
}

// Follows the pendencies from their first request, which fails, through a refresh by hand to the
// link that opens the price of an activity. The number of requests is watched all along, because
// this list is loaded only when needed.
TEST_F(FinancialPageTest, PendenciesLoadOnceAndLeadToPricingTheirActivities)
{
    bool failing = true;
    // `failing` is captured by reference, so flipping it later changes the answer without
    // replacing the handler. Requests with another scope get a bare summary and are neither failed
    // nor counted.
    service().replace("GET", "/v1/financial/receivables", [&failing](const RecordedRequest& request) {
        if (request.queryValue("scope") != u"undated")
            return FakeAnswer::json(QJsonObject { { "summary", QJsonObject() } });
        if (failing)
            return FakeAnswer::json(QJsonObject { { "message", "x" } }, 503);
        const QJsonObject pendency { { "id", "p1" }, { "description", "Consulta — Ana" }, { "status", "pending" },
            { "amount_cents", 0 }, { "category", QJsonObject { { "type", "income" } } },
            { "appointment", QJsonObject { { "starts_at", "2026-12-17T12:00:00Z" } } } };
        // The unpriced activity's label and count form the text of the chip clicked below,
        // "Restauração em resina · 2", and its id 103 comes back in the address the click leads
        // to.
        const QJsonObject summary { { "unpriced_count", 2 }, { "unmatched_count", 0 },
            { "unpriced_procedures",
                QJsonArray {
                    QJsonObject { { "id", "103" }, { "label", "Restauração em resina" }, { "count", 2 } } } } };
        return FakeAnswer::json(QJsonObject { { "receivables", QJsonArray { pendency } }, { "summary", summary } });
    });
    FinancialScreen* screen = openPage();
    // Counts only the requests for undated entries. The same endpoint is also asked with other
    // scopes, which would blur the count.
    const auto undated = [this] {
        int count = 0;
        for (const RecordedRequest& request : service().requestsTo("GET", "/v1/financial/receivables"))
            count += request.queryValue("scope") == u"undated" ? 1 : 0;
        return count;
    };
    EXPECT_EQ(undated(), 0) << "nothing is asked before the sub-tab shows";
    screen->goToTab(QStringLiteral("receitas"), QStringLiteral("pendencias"));
    ASSERT_TRUE(waitUntil([&] { return screen->pending()->statusText().startsWith(u"Não foi possível"); }));
    // Leaves the sub-tab and returns, the moment at which a section that loads on being shown
    // might ask again. The count must stay at 1, and only the refresh button starts a new attempt.
    screen->goToTab(QStringLiteral("receitas"), QStringLiteral("cronograma"));
    screen->goToTab(QStringLiteral("receitas"), QStringLiteral("pendencias"));
    settleLayouts();
    EXPECT_EQ(undated(), 1) << "a failure is not retried on its own";

    failing = false;
    QTest::mouseClick(screen->pending()->findChild<QAbstractButton*>(QStringLiteral("pendingRefresh")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->pending()->shown().isEmpty(); }));
    EXPECT_TRUE(std::any_of(screen->pending()->shown().begin(), screen->pending()->shown().end(),
        [](const QJsonObject& row) { return row.value(u"id") == "p1"; }));
    settleLayouts();
    grabToPng(&window(), "financial_pending");
    auto* notice = screen->pending()->findChild<QWidget*>(QStringLiteral("unpricedActivitiesNotice"));
    ASSERT_TRUE(notice);
    // The notice, drawn anew with the list, is walked between the header's refresh and the list.
    auto* refresh = screen->pending()->findChild<QWidget*>(QStringLiteral("pendingRefresh"));
    // The helper returns a description of what is out of place, so an empty string means the order
    // is right and a failure prints the reason.
    EXPECT_EQ(outOfTabOrder(tabStopsFrom(refresh),
                  { refresh, button(notice, QStringLiteral("Restauração em resina · 2")),
                      screen->pending()->findChild<FinancialScheduleTable*>()->findChild<QWidget*>(
                          QStringLiteral("scheduleView")) })
                  .toStdString(),
        "");
    ASSERT_TRUE(click(notice, QStringLiteral("Restauração em resina · 2")));
    // The address carries three things: the procedures tab, the procedure to open and the wish to
    // edit it at once.
    EXPECT_EQ(readProvider(appRouterProvider).current().location(),
        QStringLiteral("/configuracoes?tab=procedimentos&procedure=103&editar=1"));
}

// While the pendencies travel a spinner turns; once they are in, an empty list says why it is empty: nothing
// undated at all, or nothing in the period chosen.
TEST_F(FinancialPageTest, PendenciesSpinWhileLoadingThenSayWhyTheListIsEmpty)
{
    const QJsonObject november { { "id", "p1" }, { "description", "Consulta — Ana" }, { "status", "pending" },
        { "amount_cents", 0 }, { "category", QJsonObject { { "type", "income" } } },
        { "appointment", QJsonObject { { "starts_at", "2026-11-17T12:00:00Z" } } } };
    // Both cases end with an empty list for different reasons. The first has no pendencies at all;
    // the second has one in November, which disappears when the current month, December under the
    // fixed clock, is chosen.
    const struct
    {
        const char* name;
        QJsonArray receivables;
        bool monthRange;
        const char* shown;
    } cases[] = {
        { "nothing undated", {}, false, "pendingNoneAtAll" },
        { "only last month's, this month chosen", { november }, true, "pendingNoneInRange" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied so that the handler owns its list: the handler stays installed in the service
        // after this pass of the loop.
        const QJsonArray receivables = c.receivables;
        service().replace("GET", "/v1/financial/receivables", [receivables](const RecordedRequest&) {
            return FakeAnswer::json(QJsonObject { { "receivables", receivables }, { "summary", QJsonObject() } })
                .after(std::chrono::milliseconds(3000));
        });
        FinancialScreen* screen = openPage();
        screen->goToTab(QStringLiteral("receitas"), QStringLiteral("pendencias"));
        FinancialPendingSection* pending = screen->pending();
        auto* spinner = pending->findChild<QWidget*>(QStringLiteral("pendingLoading"));
        ASSERT_TRUE(spinner);
        ASSERT_TRUE(waitUntil([&] { return spinner->isVisible(); }));
        EXPECT_FALSE(pending->table()->isVisible());
        ASSERT_TRUE(waitUntil([&] { return pending->isLoaded(); }));
        // Before the month is chosen the single pendency must be listed and counted. That proves
        // the later emptiness comes from the range and not from a load that brought nothing.
        if (c.monthRange) {
            const auto counts = pending->findChildren<CountBadge*>();
            ASSERT_EQ(counts.size(), 1);
            EXPECT_TRUE(counts.front()->isVisible()) << "the count shows with the list it counts";
            EXPECT_EQ(counts.front()->label(), QStringLiteral("1 pendência"));
            auto* range = pending->findChild<AppChipSelect*>();
            ASSERT_TRUE(range);
            ASSERT_TRUE(chooseOption(range, QStringLiteral("Mês")));
        }
        settleLayouts();
        EXPECT_FALSE(spinner->isVisible());
        auto* empty = pending->findChild<EmptyState*>(QString::fromLatin1(c.shown));
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->isVisible());
        // The section holds more than one empty state. Just the one that fits may be visible, or
        // the user would read two reasons at once.
        for (EmptyState* other : pending->findChildren<EmptyState*>()) {
            if (other != empty) {
                EXPECT_FALSE(other->isVisible());
            }
        }
        EXPECT_EQ(empty->title(), u"Nenhuma pendência");
        // The status text is built from the visible state, title and message on separate lines, so
        // the two can never tell different stories here.
        EXPECT_EQ(pending->statusText(), empty->title() + u'\n' + empty->message());
        grabToPng(pending, QStringLiteral("financial_pending_empty_%1").arg(QString::fromLatin1(c.shown)));
        screen->hide(); // the next page replaces it
    }
}

// "Personalizado" asks for the dates; the chosen period then reads on an action chip with the date-range
// icon, and a tap on it asks again from the dates chosen.
TEST_F(FinancialPageTest, ACustomSchedulePeriodShowsOnAChipThatAsksForTheDatesAgain)
{
    FinancialScreen* screen = openPage({ .type = "income" });
    auto* schedule = screen->findChild<FinancialScheduleSection*>(QStringLiteral("incomeSchedule"));
    ASSERT_TRUE(schedule);
    auto* filter = schedule->findChild<ScheduleRangeFilter*>();
    ASSERT_TRUE(filter);
    // The answer is queued before the option is chosen, since choosing it is what asks for the
    // dates. The two dates are then given as if the user had picked them in the dialog.
    answers().answerNext(CompactDateRangeDialog::dialogKey, QVariantList { QDate(2026, 12, 1), QDate(2026, 12, 10) });
    ASSERT_TRUE(chooseOption(filter->findChild<AppChipSelect*>(), QStringLiteral("Personalizado")));
    // The queued answer being gone means the dialog was asked for; the chip is only looked at
    // afterwards.
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(CompactDateRangeDialog::dialogKey); }));
    settleLayouts();
    auto* chip = filter->findChild<AppActionChip*>();
    ASSERT_TRUE(chip);
    ASSERT_TRUE(waitUntil([&] { return chip->isVisible(); }));
    EXPECT_EQ(chip->text(), QString::fromUtf8("01/12/2026 até 10/12/2026"));
    EXPECT_EQ(chip->icon(), AppIconKind::dateRange);
    grabToPng(filter, "financial_schedule_custom_range");

    // `nullopt` answers as a dialog closed without a choice. The queue emptying shows that the
    // click on the chip did ask again.
    answers().answerNext(CompactDateRangeDialog::dialogKey, std::nullopt);
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(CompactDateRangeDialog::dialogKey); }));
    settleLayouts();
    EXPECT_EQ(chip->text(), QString::fromUtf8("01/12/2026 até 10/12/2026"))
        << "a picker closed without dates keeps them";
    EXPECT_TRUE(chip->isVisible());
}

// Checks what the export asks of the service for three sources of its filters: the link that
// opened the page, the schedule whose button is pressed, and the pill or column chosen on it.
TEST_F(FinancialPageTest, TheScheduleExportCarriesTheFiltersOnScreen)
{
    FinancialScreen* screen = openPage({ .status = "overdue", .type = "expense" });
    auto* button = screen->findChild<AppCreateButton*>(QStringLiteral("expenseScheduleExport"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->style(), AppCreateButtonStyle::report);
    EXPECT_EQ(button->text(), QStringLiteral("Exportar"));
    answers().answerNext(AppChoiceDialog::dialogKey, QStringLiteral("csv"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The opener being called is the last step of an export, so waiting for it covers the request
    // and the saved file as well.
    ASSERT_TRUE(waitUntil([&] { return opener.opened.size() == 1; }));
    const RecordedRequest sent = service().requestsTo("GET", "/v1/financial/entries/export").back();
    EXPECT_EQ(sent.queryValue("format"), QStringLiteral("csv"));
    EXPECT_EQ(sent.queryValue("type"), QStringLiteral("expense"));
    EXPECT_EQ(sent.queryValue("status"), QStringLiteral("overdue"));
    EXPECT_TRUE(sent.queryValue("due_from").isEmpty()) << "the whole period";
    // No range is chosen, so the name takes the clinic's current month, December 2026, although
    // the request covers the whole period.
    EXPECT_TRUE(opener.opened.first().toLocalFile().endsWith(u"lancamentos_2026-12.csv"));

    service().replace("GET", "/v1/financial/entries/export", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    answers().answerNext(AppChoiceDialog::dialogKey, QStringLiteral("pdf"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return hasNotice(u"Erro ao exportar"); }));
    // A failed export must not open anything: the single file is still the one from before.
    EXPECT_EQ(opener.opened.size(), 1);
    // The page is opened by a link for one type and the export is made from the other schedule.
    // The request must carry the schedule's own type; taking it from the link would send "income"
    // for the payables in the first row.
    const struct
    {
        const char* routeType;
        const char* tab;
        const char* button;
        const char* sent;
    } schedules[] = {
        { "income", "despesas", "expenseScheduleExport", "expense" },
        { "expense", "receitas", "incomeScheduleExport", "income" },
        { "", "receitas", "incomeScheduleExport", "income" },
    };
    // Puts a good answer back in place of the failure above, as the exports below are expected to
    // go through.
    service().replace("GET", "/v1/financial/entries/export", FakeAnswer::text("a;b\n", 200, "text/csv"));
    for (const auto& c : schedules) {
        SCOPED_TRACE(c.routeType);
        FinancialPageRoute route;
        if (*c.routeType)
            route.type = QString::fromLatin1(c.routeType);
        FinancialScreen* other = openPage(route);
        other->goToTab(QString::fromLatin1(c.tab), QStringLiteral("cronograma"));
        settleLayouts();
        const std::size_t before = service().requestsTo("GET", "/v1/financial/entries/export").size();
        answers().answerNext(AppChoiceDialog::dialogKey, QStringLiteral("csv"));
        QTest::mouseClick(other->findChild<AppCreateButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
        ASSERT_TRUE(
            waitUntil([&] { return service().requestsTo("GET", "/v1/financial/entries/export").size() > before; }));
        EXPECT_EQ(service().requestsTo("GET", "/v1/financial/entries/export").back().queryValue("type"),
            QString::fromLatin1(c.sent));
    }

    const struct
    {
        const char* pill;
        const char* column;
        const char* status;
    } cases[] = {
        { "pendentes", nullptr, "open" },
        { "vencidos", nullptr, "overdue" },
        { "pagos", nullptr, "paid" },
        { "em_analise", nullptr, "in_review" },
        { "todos", nullptr, "pending" },
        { "pagos", "Vencido", "overdue" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pill);
        const std::optional<QString> column
            = c.column ? std::optional<QString>(QString::fromUtf8(c.column)) : std::nullopt;
        EXPECT_EQ(scheduleExportStatus(QString::fromLatin1(c.pill), QStringLiteral("pending"), column),
            QString::fromLatin1(c.status));
    }
}

// These are plain functions over JSON, so the test needs neither the page nor the fixture. It pins
// the wording and the edge cases that the dialog relies on.
TEST(ReceitaSaudeRules, TheChoicesSayWhatIsMissingAndWhoWasLeftOut)
{
    const QJsonObject ready { { "name", "Dra. Ana Souza" }, { "receipts", 4 }, { "total_cents", 123450 },
        { "skipped", QJsonArray { QJsonObject { { "patient", "José" } }, QJsonObject { { "patient", "José" } } } } };
    // 123450 cents read as 1.234,50. The space after the currency sign is a no-break one, written
    // as an escape because it looks like a normal space and would make a failed comparison hard to
    // understand.
    EXPECT_EQ(receitaSaudeChoiceText(ready), QStringLiteral("4 recibos · R$\u00a01.234,50"));
    EXPECT_FALSE(receitaSaudeBlocked(ready));
    // Both left-out payments belong to the same patient, so the count is 2 while the name is given
    // once.
    EXPECT_EQ(
        receitaSaudeSkippedNotice(ready), QStringLiteral("2 pagamentos ficaram de fora por paciente sem CPF: José."));
    const QJsonObject missing { { "missing", QJsonArray { "CPF", "registro no conselho" } } };
    EXPECT_EQ(receitaSaudeChoiceText(missing), QStringLiteral("Falta no perfil: CPF e registro no conselho"));
    // An empty text means nothing blocks the export, as for the professional above; a missing item
    // gives the sentence to show instead of a file.
    EXPECT_EQ(receitaSaudeBlocked(missing),
        QStringLiteral("Complete no perfil de Profissional: CPF e registro no conselho."));
    EXPECT_EQ(receitaSaudeSubtitle(QJsonObject { { "without_professional", QJsonObject { { "count", 3 } } } }),
        QStringLiteral("Escolha o profissional. No Carnê-Leão: Escrituração › Importar Escrituração. 3 pagamentos "
                       "sem profissional no lançamento não entram: abra cada um no Cronograma e escolha o Prestador."));
    // Only the year and month of the first day enter the name. For a start that is not a date, as
    // in the next line, nothing is added to the prefix, so its slashes do not reach the file name.
    EXPECT_EQ(receitaSaudeFileName(QStringLiteral("2026-01-01")), QStringLiteral("receita_saude_2026-01"));
    EXPECT_EQ(receitaSaudeFileName(QStringLiteral("../../x")), QStringLiteral("receita_saude_"));
}

// Exports twice from the same button: first for a professional whose profile is incomplete, which
// must end in a notice, then for a complete one, which must end in a file.
TEST_F(FinancialPageTest, TheReceitaSaudeFileIsSavedForTheChosenProfessionalOnly)
{
    FinancialScreen* screen = openPage({ .type = "income" });
    auto* button = screen->findChild<AppCreateButton*>(QStringLiteral("incomeScheduleExport"));
    ASSERT_TRUE(button);
    // The professionals are read from the service itself, so the answer queued below has exactly
    // the form the dialog would give back.
    const QJsonObject summary
        = waitForTask(api().financialReports().getReceitaSaudeSummary("2026-12-01", "2026-12-31"));
    QJsonObject ana;
    QJsonObject bruno;
    // Sorts them by id: user 1 is the one whose file can be made, and any other goes into the
    // second variable.
    for (const QJsonValue& professional : summary.value(u"professionals").toArray())
        (professional.toObject().value(u"user_id").toInt() == 1 ? ana : bruno) = professional.toObject();
    ASSERT_FALSE(ana.isEmpty());
    ASSERT_FALSE(bruno.isEmpty());

    // Both dialogs are asked under the same key and the answers are used in the order given: first
    // the kind of export, then the professional.
    answers().answerNext(AppChoiceDialog::dialogKey, QStringLiteral("receita_saude"));
    answers().answerNext(AppChoiceDialog::dialogKey, QVariant(bruno));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return hasNotice(u"Complete no perfil de Dr. Bruno Lima: CPF"); }));
    // The summary behind the choice uses the same endpoint without a format, so an empty format on
    // every request means no file was asked for.
    for (const RecordedRequest& sent : service().requestsTo("GET", "/v1/financial/receita-saude"))
        EXPECT_TRUE(sent.queryValue("format").isEmpty()) << "no file is asked for";

    // The professionals are offered by name, each with a person mark; Ana is clicked.
    answers().answerNext(AppChoiceDialog::dialogKey, QStringLiteral("receita_saude"));
    QTest::mouseClick(button, Qt::LeftButton);
    AppChoiceDialog* choice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (choice = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    AppChoiceCard* anaCard = nullptr;
    for (AppChoiceCard* card : choice->findChildren<AppChoiceCard*>()) {
        EXPECT_EQ(card->icon(), AppIconKind::person);
        if (card->text() == ana.value(u"name").toString())
            anaCard = card;
    }
    ASSERT_TRUE(anaCard);
    grabToPng(choice, "financial_receita_saude_professionals");
    QTest::mouseClick(anaCard, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return opener.opened.size() == 1; }));
    const RecordedRequest file = service().requestsTo("GET", "/v1/financial/receita-saude").back();
    // The chosen card has to reach the request as the professional's id, the part a mix-up between
    // cards would get wrong.
    EXPECT_EQ(file.queryValue("provider_user_id"), QStringLiteral("1"));
    EXPECT_EQ(file.queryValue("format"), QStringLiteral("csv"));
    EXPECT_EQ(file.queryValue("from"), QStringLiteral("2026-12-01")) << "no range on screen: this month";
    EXPECT_TRUE(opener.opened.first().toLocalFile().endsWith(u"receita_saude_2026-12.csv"));
}

// An address naming an entry opens it: a plan's or budget's instalment through its payment, anything else
// through its editor.
TEST_F(FinancialPageTest, AnEntryOfAPlanOrBudgetOpensItsPaymentFromTheAddress)
{
    // Two entries that go through the payment and one that goes through the editor. For each, the
    // way not taken is checked as well.
    const struct
    {
        const char* entry;
        bool payment;
    } cases[] = { { "fe91", true }, { "fe90", true }, { "fe46", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Shared, because the hook keeps its own copy of the pointer: the test and the page then
        // see one list, whichever of them lives longer.
        auto received = std::make_shared<QStringList>();
        FinancialPaymentHooks hooks;
        hooks.receivePayment = [received](QWidget*, QJsonObject entry, FinancialReceiveExtras) -> QCoro::Task<bool> {
            // The payment is only noted and answered with false, as if it had been closed without
            // receiving, so the entry stays as it was for the next case.
            received->append(entry.value(u"id").toString());
            co_return false;
        };
        const QString before = readProvider(appRouterProvider).current().location();
        FinancialPageRoute route;
        route.entry = QString::fromLatin1(c.entry);
        auto* screen = show(new FinancialScreen(route, hooks));
        ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
        if (c.payment) {
            ASSERT_TRUE(waitUntil([&] { return !received->isEmpty(); }));
            EXPECT_EQ(*received, QStringList { QString::fromLatin1(c.entry) });
            // Compared with the address before the page was shown: opening a payment must not move
            // the application elsewhere.
            EXPECT_EQ(readProvider(appRouterProvider).current().location(), before) << "the plan editor stays shut";
        } else {
            ASSERT_TRUE(waitUntil([] { return visibleDialog<QDialog>() != nullptr; }));
            EXPECT_TRUE(received->isEmpty());
            // Closes the editor, which would otherwise still be visible and satisfy a later search
            // for any dialog.
            closeTopLevelsBut(&window());
        }
    }
}

// A receivable whose payment dialog fails, or whose reading fails, tells why nothing opened.
TEST_F(FinancialPageTest, AReceivableWhosePaymentCannotOpenSaysSo)
{
    FinancialPaymentHooks hooks;
    // The `co_return` after the throw is never reached but makes the lambda a coroutine. The
    // exception is then carried by the task and appears where it is awaited, as from a real
    // dialog, and not at the call.
    hooks.receivePayment = [](QWidget*, QJsonObject, FinancialReceiveExtras) -> QCoro::Task<bool> {
        throw std::runtime_error("payment dialog failed");
        co_return false;
    };
    for (const bool readingFails : { false, true }) {
        SCOPED_TRACE(readingFails ? "reading" : "dialog");
        // In the second pass the entry's own reading is refused, so the failure comes before the
        // payment hook can be called. Both must end in the same message.
        if (readingFails)
            service().replace("GET", "/v1/financial/entries/fe91", FakeAnswer::json(QJsonObject {}, 422));
        // Counted beforehand because the first pass leaves the same text behind; only an
        // additional notice proves the second one.
        const qsizetype told = notices().filter(u"Erro ao carregar o recebimento").size();
        FinancialPageRoute route;
        route.entry = QStringLiteral("fe91");
        auto* screen = show(new FinancialScreen(route, hooks));
        ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
        EXPECT_TRUE(waitUntil([&] { return notices().filter(u"Erro ao carregar o recebimento").size() > told; }))
            << notices().join(" | ").toStdString();
        closeTopLevelsBut(&window());
    }
}

// "Receber" clicked again while the receivable is read anew opens its payment once; once that payment is
// closed, the next click opens it again.
TEST_F(FinancialPageTest, AReceivableClickedTwiceWhileItIsReadOpensOnePayment)
{
    auto received = std::make_shared<int>(0);
    FinancialPaymentHooks hooks;
    hooks.receivePayment = [received](QWidget*, QJsonObject, FinancialReceiveExtras) -> QCoro::Task<bool> {
        ++*received;
        co_return false;
    };
    const auto [table, id] = openIncomeSchedule(hooks);
    ASSERT_TRUE(table);
    ASSERT_FALSE(id.isEmpty());
    const QString path = QStringLiteral("/v1/financial/entries/") + id;
    // Delays the reading by three seconds, the gap in which the second click has to fall.
    service().injectFault("GET", path, { FakeFault::Kind::late, std::chrono::milliseconds(3000) });
    const QPoint at = table->partRect(id, ScheduleHit::primary).center();
    QTest::mouseClick(table->rowsViewport(), Qt::LeftButton, {}, at);
    // The second click is made only after the first has sent its request. Otherwise the test could
    // not tell a click that was ignored from one that came too early.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", path).size() == 1; }));
    QTest::mouseClick(table->rowsViewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitUntil([&] { return *received == 1; }));
    EXPECT_EQ(service().requestsTo("GET", path).size(), 1U) << "the second click read it again";

    // The rectangle is asked for again, as the table may have been laid out anew since the first
    // click. This click must get through, which shows that the guard against repeats is lifted
    // when the payment closes.
    QTest::mouseClick(table->rowsViewport(), Qt::LeftButton, {}, table->partRect(id, ScheduleHit::primary).center());
    ASSERT_TRUE(waitUntil([&] { return *received == 2; }));
}

// From the keyboard alone: the income schedule takes the focus, the arrows reach a receivable, the menu key
// lists its "Receber", and choosing it opens that receivable's payment.
TEST_F(FinancialPageTest, AReceivableIsReceivedFromTheKeyboard)
{
    auto received = std::make_shared<QStringList>();
    FinancialPaymentHooks hooks;
    hooks.receivePayment = [received](QWidget*, QJsonObject entry, FinancialReceiveExtras) -> QCoro::Task<bool> {
        received->append(entry.value(u"id").toString());
        co_return false;
    };
    const auto [table, id] = openIncomeSchedule(hooks);
    ASSERT_TRUE(table);
    ASSERT_FALSE(id.isEmpty());
    // The position of the wanted entry among the visible rows gives the number of steps: at index
    // 2, the arrow is pressed twice from the first row.
    QStringList ids;
    for (const QJsonObject& row : table->visibleRows())
        ids.append(row.value(u"id").toString());
    const int open = int(ids.indexOf(id));
    QTableView* view = table->tableView();
    view->setFocus(Qt::TabFocusReason);
    // Starts from a known cell in the first row, so the count of key presses below does not depend
    // on where focusing left the cursor.
    view->setCurrentIndex(view->model()->index(0, 1));
    for (int step = 0; step < open; ++step)
        QTest::keyClick(view, Qt::Key_Down);
    // The menu key opens the same actions as a mouse would, for the current row, so the payment at
    // the end proves that the arrows really moved it.
    QTest::keyClick(view, Qt::Key_Menu);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    QAction* receive = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == u"Receber")
            receive = action;
    }
    ASSERT_TRUE(receive);
    // Triggered from code, which leaves the popup open; it is closed on the next line before the
    // payment is awaited.
    receive->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([&] { return !received->isEmpty(); }));
    EXPECT_EQ(*received, QStringList({ id }));
}

// A new category's name takes no keystrokes while it is sent: the field is cleared once it is stored, and
// whatever was typed meanwhile would go with it.
TEST_F(FinancialPageTest, TheCategoriesManagersNewNameTakesNothingWhileItIsSent)
{
    auto* manager = show(new FinancialCategoriesManager(true));
    ASSERT_TRUE(waitUntil([manager] { return !manager->shownNames().isEmpty(); }));
    auto* name = manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesNewName"));
    type(name, QStringLiteral("Cursos"));
    // Holds the answer for three seconds so that typing can happen while the new category is on
    // its way.
    service().injectFault(
        "POST", "/v1/financial/categories", { FakeFault::Kind::late, std::chrono::milliseconds(3000) });
    ASSERT_TRUE(click(manager, QStringLiteral("Adicionar")));
    // Waits for the request to leave: before that the field may still be open to typing, and the
    // check would fail for the wrong reason.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/financial/categories").empty(); }));
    type(name, QStringLiteral("Exames"));
    EXPECT_EQ(name->text(), QStringLiteral("Cursos")) << "typed while the first was on its way";
    ASSERT_TRUE(waitUntil([manager] { return manager->shownNames().contains(QStringLiteral("Cursos")); }));
    // The name appearing in the list is not yet the end. The field is opened again separately, and
    // typing before that would be lost.
    ASSERT_TRUE(waitUntil([name] { return !name->isReadOnly(); }));
    EXPECT_TRUE(name->text().isEmpty());
    type(name, QStringLiteral("Exames"));
    EXPECT_EQ(name->text(), QStringLiteral("Exames"));
}

// A new category whose answer was lost may be stored: told as unconfirmed, the name kept and the list read
// again; added again, it goes under its first key and the clinic holds it once.
TEST_F(FinancialPageTest, ANewCategoryWhoseAnswerIsLostIsReadAgainAndAddedAgainOnce)
{
    auto* manager = show(new FinancialCategoriesManager(true));
    ASSERT_TRUE(waitUntil([manager] { return !manager->shownNames().isEmpty(); }));
    auto* name = manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesNewName"));
    type(name, QStringLiteral("Cursos"));
    // The category is stored and only its answer is lost, the case in which a plain second attempt
    // would create it twice.
    service().injectFault("POST", "/v1/financial/categories", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(manager, QStringLiteral("Adicionar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([manager] { return manager->shownNames().contains(QStringLiteral("Cursos")); }))
        << "the list is read again";
    // The manager must be idle before "Adicionar" is pressed again, or the press could be ignored
    // while it is still reading the list.
    ASSERT_TRUE(waitUntil([manager] { return !manager->isBusy(); }));
    EXPECT_EQ(name->text(), QStringLiteral("Cursos"));

    ASSERT_TRUE(click(manager, QStringLiteral("Adicionar")));
    ASSERT_TRUE(waitUntil([name] { return name->text().isEmpty() && !name->isReadOnly(); }));
    const auto posts = service().requestsTo("POST", "/v1/financial/categories");
    ASSERT_EQ(posts.size(), 2u);
    // Equal keys let the service recognize the second request as a repeat of the first. That is
    // why the name can be kept and sent again without leaving two categories.
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));
    ASSERT_TRUE(waitUntil([manager] { return !manager->isBusy(); }));
    EXPECT_EQ(manager->shownNames().count(QStringLiteral("Cursos")), 1) << "stored once";
}

// "Criar categorias padrão" is off while the defaults are made, so a second click adds no second set, and
// on again after a refusal.
TEST_F(FinancialPageTest, TheDefaultCategoriesAreMadeOnceHoweverOftenTheButtonIsClicked)
{
    auto* settings = show(new FinancialCategorySettings(QStringLiteral("expense")));
    // An empty list that counts as loaded is what makes the section offer the defaults.
    settings->setData({}, true);
    // Looks the button up on each call and never keeps it, because the section may draw itself
    // again between two steps and leave an old pointer behind. A button that is shown but disabled
    // is still returned here, which the second click below needs.
    const auto seedButton = [settings]() -> QPushButton* {
        for (QPushButton* button : settings->findChildren<QPushButton*>()) {
            if (button->text() == u"Criar categorias padrão" && button->isVisible())
                return button;
        }
        return nullptr;
    };
    const QString path = QStringLiteral("/v1/financial/categories/seed-defaults");
    // Two settings for one path: the answer to give, and a delay of three seconds laid over it to
    // keep the first request open during the second click.
    service().replace("POST", path, FakeAnswer::json(QJsonObject { { "created", 12 } }));
    service().injectFault("POST", path, { FakeFault::Kind::late, std::chrono::milliseconds(3000) });
    QSignalSpy reloads(settings, &FinancialCategorySettings::reloadRequested);
    ASSERT_TRUE(waitUntil([&] { return seedButton() != nullptr; }));
    QTest::mouseClick(seedButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return seedButton() != nullptr; }));
    // Clicks the button while it is still shown but off. One request in the end means the click
    // had no effect.
    QTest::mouseClick(seedButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return reloads.size() == 1; }));
    EXPECT_EQ(service().requestsTo("POST", path).size(), 1U);

    service().replace("POST", path, FakeAnswer::json(QJsonObject { { "message", "Já existem categorias" } }, 422));
    // The section stands alone here, without the page that would read the categories after
    // `reloadRequested`. Handing it the empty list again plays that part and brings the button
    // back.
    settings->setData({}, true);
    ASSERT_TRUE(waitUntil([&] { return seedButton() != nullptr && seedButton()->isEnabled(); }));
    QTest::mouseClick(seedButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return hasNotice(u"Erro ao criar categorias"); }));
    ASSERT_TRUE(waitUntil([&] { return seedButton() != nullptr && seedButton()->isEnabled(); }));
    // Still the single signal from the successful attempt: a refusal changes nothing in the
    // service, so there is nothing to read again.
    EXPECT_EQ(reloads.size(), 1);
}

// The defaults may be made though the answer was lost: told as unknown, the list is read again, and a second
// press resends the first key so the service makes them once.
TEST_F(FinancialPageTest, ASeedingWhoseAnswerIsLostIsReadAgainAndRetriedUnderItsKey)
{
    auto* settings = show(new FinancialCategorySettings(QStringLiteral("expense")));
    settings->setData({}, true);
    // Unlike the search in the test above, this one also asks that the button be enabled, since
    // every click here is meant to work.
    const auto seedButton = [settings]() -> QPushButton* {
        for (QPushButton* button : settings->findChildren<QPushButton*>()) {
            if (button->text() == u"Criar categorias padrão" && button->isVisible() && button->isEnabled())
                return button;
        }
        return nullptr;
    };
    const QString path = QStringLiteral("/v1/financial/categories/seed-defaults");
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork });
    QSignalSpy reloads(settings, &FinancialCategorySettings::reloadRequested);
    ASSERT_TRUE(waitUntil([&] { return seedButton() != nullptr; }));
    QTest::mouseClick(seedButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return hasNotice(ErrorTexts::unconfirmedSave); }));
    // The signal is sent although the outcome is unknown, because only a new reading can show
    // whether the defaults exist.
    EXPECT_TRUE(waitUntil([&] { return reloads.size() == 1; })) << "the list is read again";

    settings->setData({}, true);
    ASSERT_TRUE(waitUntil([&] { return seedButton() != nullptr; }));
    QTest::mouseClick(seedButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return reloads.size() == 2; }));
    const auto posts = service().requestsTo("POST", path);
    // Exactly two requests, one for each press: the lost answer is not retried behind the user's
    // back.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));
}

namespace {

// The flat list's shown "Excluir" (the rows of a redraw are shown a turn later), or none yet.
QAbstractButton* shownDeleteButton(const FinancialCategoriesManager* manager)
{
    // Finds the button by its tooltip and returns the first one visible. With several rows that
    // would be whichever comes first, so callers filter the list down to one row before asking.
    for (QAbstractButton* candidate : manager->findChildren<QAbstractButton*>()) {
        if (candidate->toolTip() == u"Excluir" && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

} // namespace

// "Gerenciar categorias": every category in one list, filtered by name; one added with its type and one
// deleted, each read again from the service.
TEST_F(FinancialPageTest, TheCategoriesManagerFiltersAddsAndDeletes)
{
    session();
    auto* manager = show(new FinancialCategoriesManager(true));
    ASSERT_TRUE(waitUntil([manager] { return manager->shownNames().size() >= 15; }));
    // Typed in capitals while the category is written in lower case after its first letter, so the
    // filter must ignore case.
    retype(manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesFilter")), QStringLiteral("TAXAS"));
    EXPECT_EQ(manager->shownNames(), QStringList { "Taxas de cartão" });
    grabToPng(manager, "financial_categories_manager_filtered");
    retype(manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesFilter")), QStringLiteral("nada assim"));
    EXPECT_TRUE(waitUntil([manager] { return shows(manager, QStringLiteral("Nenhuma categoria encontrada")); }));
    retype(manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesFilter")), QString());

    auto* name = manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesNewName"));
    // Pressed with the name empty: the form has to stop by itself, before any request.
    ASSERT_TRUE(click(manager, QStringLiteral("Adicionar")));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/financial/categories").empty()) << "no name, nothing sent";
    type(name, QStringLiteral("  Cursos  "));
    ASSERT_TRUE(click(manager, QStringLiteral("Adicionar")));
    ASSERT_TRUE(waitUntil([manager] { return manager->shownNames().contains(QStringLiteral("Cursos")); }));
    // The spaces typed around the name are gone and the body holds the name and type and nothing
    // else, as the whole object is compared.
    EXPECT_EQ(service().requestsTo("POST", "/v1/financial/categories").back().json().toObject(),
        (QJsonObject { { "name", "Cursos" }, { "type", "expense" } }));
    EXPECT_TRUE(name->text().isEmpty());

    // Narrows the list to the category just added, so the delete button found next belongs to it
    // and not to one of the demo clinic's.
    retype(manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesFilter")), QStringLiteral("Cursos"));
    QAbstractButton* remove = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (remove = shownDeleteButton(manager)) != nullptr; }));
    remove->click();
    // `shownNames` follows the filter, so an empty list here means that this one category is gone,
    // not all of them.
    ASSERT_TRUE(waitUntil([manager] { return manager->shownNames().isEmpty() && !manager->isBusy(); }));
    settleLayouts();
    grabToPng(manager, "financial_categories_manager");
}

// A delete whose answer was lost may have gone through: told as unknown, and the list read again shows
// what the service kept rather than the row as it was.
TEST_F(FinancialPageTest, ACategoryDeleteWhoseAnswerIsLostReadsTheListAgain)
{
    session();
    auto* manager = show(new FinancialCategoriesManager(true));
    ASSERT_TRUE(waitUntil([manager] { return manager->shownNames().contains(QStringLiteral("Taxas de cartão")); }));
    retype(manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesFilter")), QStringLiteral("Taxas"));
    QAbstractButton* remove = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (remove = shownDeleteButton(manager)) != nullptr; }));
    // The category is really deleted and the answer dropped. Only a new reading can then take the
    // row off the list.
    service().injectFault("DELETE", "/v1/financial/categories/{id}", { FakeFault::Kind::dropAfterWork });
    remove->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(waitUntil([manager] { return manager->shownNames().isEmpty() && !manager->isBusy(); }))
        << "the list is read again";
    // One request: after a lost answer the list is read again, but the delete itself is not
    // repeated.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/financial/categories/fc10").size(), 1u);
}

// The list is drawn again whenever it is read; Tab still goes from the filter through each row's buttons
// to the new category's name, type and buttons.
TEST_F(FinancialPageTest, TabGoesFromTheCategoriesFilterThroughTheRowsToTheNewCategory)
{
    session();
    auto* manager = show(new FinancialCategoriesManager(true));
    ASSERT_TRUE(waitUntil([manager] { return manager->shownNames().contains(QStringLiteral("Taxas de cartão")); }));
    auto* filter = manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesFilter"));
    retype(filter, QStringLiteral("Taxas"));
    QAbstractButton* remove = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (remove = shownDeleteButton(manager)) != nullptr; }));
    settleLayouts();
    grabToPng(manager, "financial_categories_manager_one_row");
    // Listed in the order in which Tab must reach them: the filter, the row's two buttons, the new
    // name, then "Fechar" before "Adicionar". The row's buttons are made later than the fields
    // below them, so they have to be placed into the chain.
    const QList<QWidget*> expected { filter, buttonWithTip(manager, QStringLiteral("Editar")), remove,
        manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesNewName")),
        button(manager, QStringLiteral("Fechar")), button(manager, QStringLiteral("Adicionar")) };
    EXPECT_EQ(outOfTabOrder(tabStopsFrom(filter), expected).toStdString(), "");
}

// A list that could not be read and a list with no match both have no rows. The test makes sure
// the two are told differently and that the retry button goes away once the reading works.
TEST_F(FinancialPageTest, TheCategoriesManagerSaysWhenItsListDidNotComeAndTriesAgain)
{
    session();
    service().replace("GET", "/v1/financial/categories",
        FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível" } }, 503));
    auto* manager = show(new FinancialCategoriesManager(true));
    ASSERT_TRUE(waitUntil([manager] { return button(manager, QStringLiteral("Tentar novamente")) != nullptr; }));
    EXPECT_FALSE(shows(manager, QStringLiteral("Nenhuma categoria encontrada"))) << "a failure is not an empty list";
    grabToPng(manager, "financial_categories_manager_failed");
    // The good answer is put in place before the retry is clicked, and holds a single category so
    // the result can be compared in full.
    service().replace("GET", "/v1/financial/categories",
        FakeAnswer::json(QJsonObject { { "categories",
            QJsonArray { QJsonObject { { "id", "c1" }, { "name", "Aluguel" }, { "type", "expense" } } } } }));
    ASSERT_TRUE(click(manager, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([manager] { return manager->shownNames() == QStringList { "Aluguel" }; }));
    settleLayouts();
    EXPECT_FALSE(button(manager, QStringLiteral("Tentar novamente")));
}

// A new category's ten colours fit the narrow dialog on the smaller window, none past its edges.
TEST_F(FinancialPageTest, TheNewCategoryColoursFitTheirDialog)
{
    resizeWindow(1024, 700);
    auto* host = show(new QWidget);
    FinancialCategoryTarget target;
    target.type = QStringLiteral("income");
    auto* dialog = new FinancialCategoryDialog(host, target);
    dialog->show();
    settleLayouts();
    // The swatches share the start of their object names, so the pattern collects them without
    // listing the colours.
    const QList<QPushButton*> swatches
        = dialog->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^categoryColor")));
    ASSERT_EQ(swatches.size(), 10);
    for (const QPushButton* swatch : swatches) {
        // A widget's position is relative to its own parent, so it is converted to the dialog's
        // coordinates before comparing. The whole rectangle must fit, not just its corner.
        const QRect at(swatch->mapTo(dialog, QPoint(0, 0)), swatch->size());
        EXPECT_TRUE(dialog->rect().contains(at)) << swatch->objectName().toStdString();
    }
    const QRect name(dialog->nameField()->mapTo(dialog, QPoint(0, 0)), dialog->nameField()->size());
    EXPECT_GE(name.left(), 0) << "the name field starts inside the dialog";
    dialog->reject();
}

namespace {

// Filters the flat list to `name` and opens its "Editar".
FinancialCategoryDialog* editShownCategory(FinancialCategoriesManager* manager, const QString& name)
{
    // Gives null when no edit button or no dialog appears in time, and callers assert on that. The
    // name should match a single row: with more, the last visible match would be the one opened.
    retype(manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesFilter")), name);
    QAbstractButton* edit = nullptr;
    const bool shown = waitUntil([&] {
        for (QAbstractButton* candidate : manager->findChildren<QAbstractButton*>()) {
            if (candidate->toolTip() == u"Editar" && candidate->isVisible())
                edit = candidate;
        }
        return edit != nullptr;
    });
    if (!shown)
        return nullptr;
    edit->click();
    FinancialCategoryDialog* dialog = nullptr;
    waitUntil([&] { return (dialog = visibleDialog<FinancialCategoryDialog>()) != nullptr; });
    return dialog;
}

} // namespace

// "Editar" of the flat list changes the name and the type (which the tree keeps fixed), and the list reads the
// category again under its new type.
TEST_F(FinancialPageTest, TheCategoriesManagerChangesACategorysType)
{
    auto* manager = show(new FinancialCategoriesManager(true));
    ASSERT_TRUE(waitUntil([manager] { return manager->shownNames().contains(QStringLiteral("Consultas")); }));
    FinancialCategoryDialog* dialog = editShownCategory(manager, QStringLiteral("Consultas"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dialogTitle()->text(), QStringLiteral("Editar categoria"));
    // No colour is offered when editing from the flat list, where the type takes its place among
    // the fields.
    EXPECT_FALSE(shows(dialog, QStringLiteral("Cor")));
    ASSERT_NE(dialog->typeField(), nullptr);
    EXPECT_EQ(dialog->typeField()->value().toString(), QStringLiteral("income"));
    ASSERT_TRUE(chooseOption(dialog->typeField(), QStringLiteral("Despesa")));
    retype(dialog->nameField(), QStringLiteral(" Consultas avulsas "));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", "/v1/financial/categories/fc1").empty(); }));
    // The name is sent without the spaces typed around it, and together with the changed type in
    // the same request.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/financial/categories/fc1").back().json().toObject(),
        (QJsonObject { { "name", "Consultas avulsas" }, { "type", "expense" } }));
    // Filters by a word that only the new name has, then waits for the new type's label. Both can
    // only come from the list as read again after the save.
    retype(manager->findChild<QLineEdit*>(QStringLiteral("financialCategoriesFilter")), QStringLiteral("avulsas"));
    ASSERT_TRUE(waitUntil([manager] { return shows(manager, QStringLiteral("Despesa")); }));
    EXPECT_EQ(manager->shownNames(), QStringList { "Consultas avulsas" });
}

// An edit whose answer was lost may be stored: left with "Cancelar", the flat list reads the categories again.
TEST_F(FinancialPageTest, TheCategoriesManagerReadsAgainAnEditLeftAfterALostAnswer)
{
    auto* manager = show(new FinancialCategoriesManager(true));
    ASSERT_TRUE(waitUntil([manager] { return manager->shownNames().contains(QStringLiteral("Consultas")); }));
    FinancialCategoryDialog* dialog = editShownCategory(manager, QStringLiteral("Consultas"));
    ASSERT_TRUE(dialog);
    // No answer comes back for the edit, so the dialog cannot report it as saved or as failed and
    // stays open.
    service().replace("PUT", "/v1/financial/categories/fc1", FakeAnswer::dropped());
    retype(dialog->nameField(), QStringLiteral("Consultas avulsas"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(ErrorTexts::unconfirmed); }))
        << notices().join(u'|').toStdString();
    // Counted before leaving, so that the reading which "Cancelar" causes is the one that raises
    // the number.
    const size_t reads = service().requestsTo("GET", "/v1/financial/categories").size();
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/categories").size() > reads; }));
}

// The accounts a form manages over itself read the clinic's accounts and pricing defaults on their own.
TEST_F(FinancialPageTest, TheBankAccountsManagerListsTheAccountsOnItsOwn)
{
    auto* manager = show(new BankAccountsManager);
    ASSERT_TRUE(waitUntil([manager] { return shows(manager, QStringLiteral("Itaú — conta corrente")); }));
    // Waited for separately: the accounts may be on screen while the pricing defaults are still on
    // their way, and the tax field is filled by the latter.
    ASSERT_TRUE(waitUntil([manager] { return !manager->isLoading(); }));
    EXPECT_FALSE(manager->settings()->taxField()->text().isEmpty()) << "the pricing defaults were read";
    settleLayouts();
    grabToPng(manager, "bank_accounts_manager");
}

// The payables open on the current month: the month stands between its arrows inside one pill.
TEST_F(FinancialPageTest, TheMonthStepperIsOnePillAroundItsArrowsAndLabel)
{
    FinancialScreen* screen = openPage();
    screen->goToTab(QStringLiteral("despesas"), QStringLiteral("cronograma"));
    settleLayouts();
    auto* schedule = screen->findChild<FinancialScheduleSection*>(QStringLiteral("expenseSchedule"));
    ASSERT_TRUE(schedule);
    auto* stepper = schedule->findChild<QWidget*>(QStringLiteral("scheduleRangeStepper"));
    ASSERT_TRUE(stepper && stepper->isVisible());
    // The pill is judged by its pixels, as its outline and fill are painted and leave no property
    // to ask for.
    const QImage drawn = stepper->grab().toImage();
    const int middle = drawn.height() / 2;
    // Reads the middle of a ring one logical pixel wide at the left end, half-way down where the
    // curve touches the edge. With a pixel ratio of 1 that is column 0, with a ratio of 2 column
    // 1.
    const QColor edge = drawn.pixelColor(int(drawn.devicePixelRatio()) / 2, middle);
    // Half-way across and two pixels down: past the ring at the top edge, where the pill's fill is
    // expected.
    const QColor inside = drawn.pixelColor(drawn.width() / 2, 2);
    EXPECT_NE(edge, inside) << "a ring at the pill's end";
    EXPECT_EQ(inside, appColors().surface) << "the pill's own fill";
    EXPECT_NE(drawn.pixelColor(0, 0), appColors().surface) << "round ends: the corner is outside";
    grabToPng(schedule, "financial_schedule_month_stepper");
}
