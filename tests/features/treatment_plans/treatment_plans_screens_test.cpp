// The clinic's plan list page, the pages that host a patient's plans (the clinical record's "Tratamento", the
// patient record's "Planos"), the templates tab's ways into the editor and the PDFs a plan exports.

#include "app/app_screens.h"
#include "core/json/json_read.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patient_record/models/patient_record_tabs.h"
#include "features/treatment_plans/models/plan_list_rules.h"
#include "features/treatment_plans/patient_treatment_plans_panel.h"
#include "features/treatment_plans/screens/treatment_plans_screen.h"
#include "features/treatment_plans/widgets/patient_plan_actions.h"
#include "features/treatment_plans/widgets/plan_action_dialogs.h"
#include "features/treatment_plans/widgets/plan_templates_tab.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the plan screens against a fake service and checks them at three levels: the state and
// rows a screen holds, the requests it sent, and the widgets a user would see. A test opens a
// session, shows a widget or lets the route table build a page from an address, waits until its
// state is ready, and then acts through the screen's own methods, signals or clicks. Navigation is
// observed from outside, through the router's current location or the open-dialogs observer.
// Loading is asynchronous, so every step that triggers a load needs a wait before rows or widgets
// are read.
class TreatmentPlansScreensTest : public ScreenTest
{
protected:
    // Reads the router afresh on every call, so a test that wants to prove nothing moved must keep
    // the earlier value itself.
    QString location() const { return readProvider(appRouterProvider).current().location(); }

    // The page the route table builds for `address`, as the shell would.
    QWidget* openPage(const QString& address)
    {
        // The session comes first because the page is built and starts loading inside this method;
        // callers that use it don't open one themselves.
        session();
        registerFeatureScreens(m_registry);
        m_state.location = RouteLocation::parse(address);
        const auto match = matchRoute(appRouteTable(), m_state.location.matchPath());
        // ASSERT macros need a function returning void, so a failed match is recorded here and
        // handed on as null, which callers must check before using the page.
        EXPECT_TRUE(match);
        if (!match)
            return nullptr;
        m_state.params = match->params;
        // Navigation asked for through this callback goes nowhere, so the page stays on the
        // address it was built for.
        const NavigateTo go = [](const QString&) {};
        return show((*m_registry.find(match->route->screen))({ *match->route, m_state, go }, nullptr));
    }

    static QStringList titles(const JsonList& rows)
    {
        QStringList shown;
        for (const QJsonObject& row : rows)
            shown.append(row.value(u"title").toString());
        return shown;
    }

    void snap(QWidget* target, const char* name)
    {
        // Pending events and layouts are settled first; otherwise the picture could catch widgets
        // before they are placed.
        QCoreApplication::processEvents();
        settleLayouts();
        grabToPng(target, name);
    }

    ScreenRegistry m_registry;
    RouteState m_state;
};

} // namespace

TEST_F(TreatmentPlansScreensTest, TheListPageStartsOnItsAddresssStatusAndOpensEachRowWhereItBelongs)
{
    session();
    resizeWindow(1366, 768);
    auto* screen = show(new TreatmentPlansScreen(QStringLiteral("active")));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    // The status given to the constructor has to reach the service as a query, not only narrow the
    // rows on the page, so both the latest request and the rows are checked.
    EXPECT_EQ(service().requestsTo("GET", "/v1/treatment-plans").back().queryValue("status"), QStringLiteral("active"));
    const JsonList rows = screen->shownRows();
    ASSERT_FALSE(rows.isEmpty());
    for (const QJsonObject& row : rows)
        EXPECT_EQ(row.value(u"status").toString(), QStringLiteral("active"));
    snap(&window(), "treatment_plans_list");
    // The upper-case word must match titles written in lower case, the accented letter included.
    screen->setSearch(QStringLiteral("ORTODÔNTICO"));
    EXPECT_EQ(titles(screen->shownRows()), (QStringList { "Tratamento ortodôntico", "Alinhamento ortodôntico" }));

    // The last row is "Alinhamento ortodôntico", whose patient is 5: a plan opens in its patient's
    // clinical record, on the treatment tab.
    screen->openPlan(screen->shownRows().back());
    EXPECT_EQ(location(), QStringLiteral("/pacientes/5/prontuario?tab=tratamento"));
    const QString before = location();
    screen->openPlan(QJsonObject { { "id", 99 }, { "title", "Sem paciente" } });
    EXPECT_EQ(location(), before) << "a plan without a patient opens nothing";

    screen->switchMode(true);
    // Checked before waiting: the change must leave the ready state at once, or the next wait
    // would be satisfied by the plans loaded earlier.
    EXPECT_EQ(screen->state().status(), LoadStatus::loading);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    EXPECT_EQ(
        service().requestsTo("GET", "/v1/treatment-plans").back().queryValue("templates_only"), QStringLiteral("1"));
    // The search for "ORTODÔNTICO" was set when the mode changed, yet titles without that word are
    // expected here, such as "Protocolo Botox".
    EXPECT_EQ(titles(screen->shownRows()),
        (QStringList { "Manutenção ortodôntica", "Protocolo Botox", "Clareamento em consultório" }));
    const auto* templateCards = screen->findChild<DataCardList*>(QStringLiteral("treatmentPlanTemplatesRows"));
    ASSERT_NE(templateCards, nullptr);
    EXPECT_TRUE(templateCards->isVisible());
    EXPECT_EQ(templateCards->view()->model()->rowCount(), 3);
    // Both card lists are children of the screen at the same time, so visibility, not existence,
    // tells which mode is shown.
    EXPECT_FALSE(screen->findChild<DataCardList*>(QStringLiteral("treatmentPlansRows"))->isVisible());
    // Templates are searched like plans, their status label included.
    screen->setSearch(QStringLiteral("rascunho"));
    // None of the three titles contains "rascunho"; the rows match through their status label
    // alone.
    EXPECT_EQ(screen->shownRows().size(), 3);
    screen->setSearch(QString());
    resizeWindow(1024, 700);
    snap(&window(), "treatment_plans_templates_small");
    // Row 1 is "Protocolo Botox", with id 6601. A template leads to the editor, where a plan led
    // to a patient's record.
    screen->openPlan(screen->shownRows().at(1));
    EXPECT_EQ(location(), QStringLiteral("/planos/6601/editar?template=true"));
}

// The plans' cards hold every plan shown, whether the page opened on the plans or went to the templates at once
// and came back.
TEST_F(TreatmentPlansScreensTest, ThePlanCardsHoldTheShownPlansHoweverThePageCameToThem)
{
    session();
    resizeWindow(1366, 768);
    // The first pass loads the plans directly; the second goes to the templates and back. Both
    // must end with the same card list visible and filled.
    for (const bool templatesFirst : { false, true }) {
        auto* screen = show(new TreatmentPlansScreen(std::nullopt));
        const auto ready = [screen] { return screen->state().status() == LoadStatus::ready; };
        if (templatesFirst) {
            // Called right after the page is shown, without waiting for the plans, so the mode
            // changes before the test has seen a first load complete.
            screen->switchMode(true);
            ASSERT_TRUE(waitUntil(ready));
            screen->switchMode(false);
        }
        ASSERT_TRUE(waitUntil(ready));
        const auto* cards = screen->findChild<DataCardList*>(QStringLiteral("treatmentPlansRows"));
        ASSERT_NE(cards, nullptr) << templatesFirst;
        EXPECT_TRUE(cards->isVisible()) << templatesFirst;
        ASSERT_FALSE(screen->shownRows().isEmpty());
        // Compares the model behind the cards with the screen's rows, since the screen could hold
        // the plans while its cards stayed empty.
        EXPECT_EQ(cards->view()->model()->rowCount(), screen->shownRows().size()) << templatesFirst;
    }
}

// A long list reaches the cards newest first as a short one does, plans made at the same moment in the order
// the service sent them.
TEST_F(TreatmentPlansScreensTest, ALongListReachesTheCardsNewestFirst)
{
    session();
    QJsonArray plans;
    // Month and day repeat together every 84 plans, the least common multiple of 12 and 28, so
    // 1500 plans share 84 moments, 17 or 18 plans to each. Days stop at 28 so that every month has
    // them.
    for (int i = 0; i < 1500; ++i) {
        const QString created = QStringLiteral("2026-%1-%2T12:00:00Z")
                                    .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        plans.append(QJsonObject { { "id", i + 1 }, { "title", QStringLiteral("Plano %1").arg(i) },
            { "status", "active" }, { "created_at", created } });
    }
    // Replaced before the screen is shown, so that its first load already gets the long list.
    service().replace("GET", "/v1/treatment-plans", FakeAnswer::json(QJsonObject { { "plans", plans } }));
    resizeWindow(1366, 768);
    auto* screen = show(new TreatmentPlansScreen(std::nullopt));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    // Reads the records from the cards' model rather than from the screen, because the order that
    // matters is the one that reached the cards.
    const JsonList& shown = screen->findChild<DataCardList*>(QStringLiteral("treatmentPlansRows"))->model()->records();
    ASSERT_EQ(shown.size(), 1500);
    int outOfOrder = 0;
    for (qsizetype row = 1; row < shown.size(); ++row) {
        const qint64 before = planCreatedMs(shown.at(row - 1));
        const qint64 after = planCreatedMs(shown.at(row));
        // Ids rise in the order sent, so among plans of the same moment a falling id means that
        // order was lost: ids 84 and 168 share December 28th and must stay in that sequence.
        // Counting the breaks gives one failure instead of one for each pair.
        if (before < after || (before == after && readInt(shown.at(row - 1), u"id") > readInt(shown.at(row), u"id")))
            ++outOfOrder;
    }
    EXPECT_EQ(outOfOrder, 0);
    // For i = 83 the month is 83 % 12 + 1 = 12 and the day 83 % 28 + 1 = 28, the latest date
    // produced; 167 is the next i to reach it.
    EXPECT_EQ(readText(shown.front(), u"title"), u"Plano 83") << "December 28th, the first sent";
}

// A refresh that fails over plans already shown says so with the page's error and its retry; the retry
// brings the plans back.
TEST_F(TreatmentPlansScreensTest, AFailedRefreshIsToldAndItsRetryBringsThePlansBack)
{
    session();
    resizeWindow(1366, 768);
    auto* screen = show(new TreatmentPlansScreen(std::nullopt));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    // Kept from the first load, before the answer is replaced, so that the retry can serve the
    // same plans and the final count can be compared with them.
    const QJsonArray plans = toJsonArray(*screen->state().value());
    ASSERT_FALSE(plans.isEmpty());
    bool failing = true;
    // The flag is captured by reference, so flipping it later changes the answer without
    // registering another; the plans are captured by value.
    service().replace("GET", "/v1/treatment-plans", [&failing, plans](const RecordedRequest&) {
        return failing ? FakeAnswer::json(QJsonObject { { "message", "Serviço indisponível." } }, 503)
                       : FakeAnswer::json(QJsonObject { { "plans", plans } });
    });
    auto* scaffold = screen->findChild<PageScaffold*>();
    ASSERT_NE(scaffold, nullptr);
    // The retry signal stands in for the refresh: it makes the screen load again while plans are
    // already shown.
    Q_EMIT scaffold->retryRequested();
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::failed; }));
    // The scaffold must turn to its error even though an earlier load succeeded; a failed state
    // that left the old plans on display would not tell the user.
    EXPECT_EQ(scaffold->status(), PageStatus::error);
    EXPECT_TRUE(shows(screen, QStringLiteral("Não foi possível carregar os planos.")));

    failing = false;
    Q_EMIT scaffold->retryRequested();
    // The state was failed until now, so ready can only come from the new load.
    ASSERT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    EXPECT_EQ(scaffold->status(), PageStatus::data);
    EXPECT_EQ(screen->shownRows().size(), plans.size());
}

namespace {

// The icon of the empty placeholder the page shows.
QString shownEmptyIcon(QWidget* screen)
{
    // The search covers nested and hidden placeholders too, so the first visible one decides. If
    // none is visible the result is an empty name, which matches no icon a test expects.
    for (EmptyState* empty : screen->findChildren<EmptyState*>())
        if (empty->isVisible())
            return empty->iconName();
    return {};
}

} // namespace

// Without plans the page tells whether the filters hid them: a search that finds nothing offers no first plan,
// and the empty list of each mode leads to the editor of its kind, however often the page redrew meanwhile.
TEST_F(TreatmentPlansScreensTest, AnEmptyListSaysWhetherTheFiltersHidThePlansAndOffersTheFirstOfItsKind)
{
    session();
    // The same answer serves whatever query is sent, so the plans and the templates are both
    // empty.
    service().replace("GET", "/v1/treatment-plans", FakeAnswer::json(QJsonObject { { "plans", QJsonArray() } }));
    resizeWindow(1366, 768);
    auto* screen = show(new TreatmentPlansScreen(std::nullopt));
    const auto ready = [screen] { return screen->state().status() == LoadStatus::ready; };
    ASSERT_TRUE(waitUntil(ready));
    EXPECT_TRUE(shows(screen, QStringLiteral("Nenhum plano ainda")));
    EXPECT_EQ(shownEmptyIcon(screen), "assignment");

    screen->setSearch(QStringLiteral("Botox"));
    EXPECT_TRUE(shows(screen, QStringLiteral("Nenhum item encontrado")));
    EXPECT_EQ(shownEmptyIcon(screen), "search_off");
    // While a search is active, the lack of results doesn't prove that there are no plans, so the
    // offer to create the first one must be gone.
    EXPECT_FALSE(shows(screen, QStringLiteral("Criar o primeiro plano")));
    // Two changes in a row redraw the empty page before the button is used; the click below must
    // still find it and lead to the plan editor.
    screen->setSearch(QStringLiteral("Botox "));
    screen->setSearch(QString());
    EXPECT_FALSE(shows(screen, QStringLiteral("Nenhum item encontrado")));
    ASSERT_TRUE(click(screen, QStringLiteral("Criar o primeiro plano")));
    EXPECT_EQ(location(), QStringLiteral("/planos/novo"));

    screen->switchMode(true);
    ASSERT_TRUE(waitUntil(ready));
    EXPECT_TRUE(shows(screen, QStringLiteral("Nenhum modelo ainda")));
    EXPECT_EQ(shownEmptyIcon(screen), "content_copy");
    // The button must now carry the template flag: a handler left from the plans mode would open
    // the editor without it.
    ASSERT_TRUE(click(screen, QStringLiteral("Criar o primeiro modelo")));
    EXPECT_EQ(location(), QStringLiteral("/planos/novo?template=true"));
}

// The patient picker sits in the filter card: once it shows it offers each patient of the plans once, by
// name, and still offers them all after one was chosen.
TEST_F(TreatmentPlansScreensTest, ThePatientPickerOffersThePlansPatientsWhenTheFiltersShow)
{
    session();
    resizeWindow(1366, 768);
    auto* screen = show(new TreatmentPlansScreen(std::nullopt));
    const auto ready = [screen] { return screen->state().status() == LoadStatus::ready; };
    ASSERT_TRUE(waitUntil(ready));
    // The picker's first option stands for no patient filter; the patients follow in the order
    // planPatientsOf gives them.
    QStringList expected { QStringLiteral("Todos os pacientes") };
    for (const QJsonObject& patient : planPatientsOf(*screen->state().value()))
        expected.append(patient.value(u"full_name").toString());
    // More than two entries means at least two patients, without which choosing one could not show
    // that the others are still offered.
    ASSERT_GT(expected.size(), 2);
    // The picker belongs to the filter card, so the card is expanded and pending events are run
    // before the picker is looked up.
    screen->findChild<FilterBar*>(QStringLiteral("treatmentPlansFilters"))->setExpanded(true);
    QCoreApplication::processEvents();
    auto* chip = screen->findChild<AppChipSelect*>(QStringLiteral("treatmentPlansPatient"));
    ASSERT_NE(chip, nullptr);
    const auto offered = [chip] {
        QStringList labels;
        for (const AppSelectOption& option : chip->options())
            labels.append(option.label);
        return labels;
    };
    EXPECT_EQ(offered(), expected);
    // Option 0 is the entry for all patients, so option 1 is the first real one.
    const QString chosen = chip->options().at(1).value.toString();
    screen->setPatientFilter(chosen);
    ASSERT_TRUE(waitUntil(ready));
    // The options must come from all the plans, not from the rows left by the filter, or choosing
    // one patient would remove the rest from the list.
    EXPECT_EQ(offered(), expected);
    EXPECT_EQ(chip->value().toString(), chosen);
}

TEST_F(TreatmentPlansScreensTest, TheClinicalRecordsTreatmentTabOpensThePlanOfItsAddress)
{
    resizeWindow(1366, 768);
    QWidget* page = openPage(QStringLiteral("/pacientes/1/prontuario?tab=tratamento&plan=8"));
    ASSERT_TRUE(page);
    // Declared outside the wait and captured by reference, so the panel found by the last poll can
    // be used afterwards. Each poll looks again, as the panel may not exist yet when the page is
    // first shown.
    PatientTreatmentPlansPanel* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        panel = page->findChild<PatientTreatmentPlansPanel*>();
        return panel && panel->isVisible() && panel->state().status() == LoadStatus::ready;
    }));
    EXPECT_EQ(panel->patientId(), QStringLiteral("1"));
    // The address names the plan but not its kind: the panel has to switch to quotes by itself, or
    // plan 8 would not be among those listed.
    EXPECT_TRUE(panel->showsQuotes()) << "plan 8 is a quote";
    EXPECT_TRUE(panel->summaryOpen(QStringLiteral("8")));
    snap(&window(), "medical_record_treatment_tab");
}

TEST_F(TreatmentPlansScreensTest, ThePatientRecordsPlansTabIsThePanelUnderEitherKey)
{
    EXPECT_EQ(patientRecordTabIndex(QStringLiteral("tratamento")), patientRecordTabIndex(QStringLiteral("planos")));
    // Equal indexes alone would also hold if both keys fell on the first tab, so index 0 is ruled
    // out.
    EXPECT_NE(patientRecordTabIndex(QStringLiteral("planos")), 0);
    QWidget* page = openPage(QStringLiteral("/pacientes/3?tab=tratamento"));
    ASSERT_TRUE(page);
    PatientTreatmentPlansPanel* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        panel = page->findChild<PatientTreatmentPlansPanel*>();
        return panel && panel->isVisible() && panel->state().status() == LoadStatus::ready;
    }));
    EXPECT_EQ(titles(panel->shownPlans()), (QStringList { "Harmonização terço superior", "Limpezas semestrais" }));
}

TEST_F(TreatmentPlansScreensTest, TheTemplatesTabLeadsIntoTheEditor)
{
    session();
    auto* tab = show(new PlanTemplatesTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    // The tab may sit in a manage dialog: it asks the shell to leave through the open-dialogs observer.
    QSignalSpy asked(&readProvider(openDialogsObserverProvider), &OpenDialogsObserver::navigationRequested);
    auto* create = findNamed<QPushButton>(tab, QStringLiteral("planTemplatesCreate"));
    ASSERT_TRUE(create);
    create->click();
    // Stops here if nothing was asked, because the next line reads the last recorded signal.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.back().front().toString(), QStringLiteral("/planos/novo?template=true"));
    auto* cards = tab->findChild<DataCardList*>(QStringLiteral("planTemplatesCards"));
    ASSERT_TRUE(cards);
    // Emits the activation with the first template's record, as a card would; its id, 6603, must
    // appear in the path asked for.
    emit cards->cardActivated(tab->shownTemplates().front());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.back().front().toString(), QStringLiteral("/planos/6603/editar?template=true"));
}

// On a narrow page area (the settings page beside the sidebar, or a narrowed window) the header's actions stay
// within the header, above the search field, and the field keeps its width.
TEST_F(TreatmentPlansScreensTest, TheTemplatesHeaderLeavesTheSearchInSightWhenNarrow)
{
    // An ASSERT inside this lambda leaves only the lambda, so the test carries on with the next
    // width.
    const auto searchInSight = [](PlanTemplatesTab* tab) {
        auto* search = findNamed<QWidget>(tab, "planTemplatesSearch");
        ASSERT_TRUE(search);
        // Mapped to the tab, as the actions are below, so that the rectangles share one coordinate
        // system and can be compared.
        const QRect field(search->mapTo(tab, QPoint()), search->size());
        EXPECT_GE(field.width(), tab->width() / 2);
        auto* header = tab->findChild<PageHeader*>();
        ASSERT_TRUE(header);
        for (QWidget* action : header->actions()) {
            // Hidden actions keep a geometry but take no room on screen, so they must not count as
            // overlapping the field.
            if (!action->isVisibleTo(tab))
                continue;
            const QRect placed(action->mapTo(tab, QPoint()), action->size());
            EXPECT_FALSE(placed.intersects(field)) << action->metaObject()->className();
            EXPECT_LE(placed.right(), tab->width()) << action->metaObject()->className();
        }
    };
    session();
    resizeWindow(1024, 700);
    auto* beside = showBeside(new PlanTemplatesTab, 224 + 320);
    ASSERT_TRUE(waitUntil([beside] { return beside->state().status() == LoadStatus::ready; }));
    snap(&window(), "plan_templates_beside_sidebar");
    searchInSight(beside);
    // Removes the first tab before another is shown, so the pictures and checks that follow
    // concern only the second.
    delete beside;

    resizeWindow(1366, 768);
    auto* tab = show(new PlanTemplatesTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    // The same tab is narrowed step by step, so its header must rearrange while in use, not just
    // when built. The loop ends at 360, the width at which the search below is typed.
    for (const int width : { 1024, 480, 400, 360 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 700);
        snap(&window(), qPrintable(QStringLiteral("plan_templates_%1").arg(width)));
        searchInSight(tab);
    }
    // Each letter draws the header's actions again (the count changes).
    type(findNamed<QLineEdit>(tab, "planTemplatesSearch"), QStringLiteral("Pro"));
    snap(&window(), "plan_templates_360_searching");
    searchInSight(tab);
}

TEST_F(TreatmentPlansScreensTest, AQuoteExportsAtThePricesAskedUnlessTheUserSeesNoMoney)
{
    session();
    // Started on the quotes, so that the first plan shown is a quote; the export path used below
    // expects its id to be 8.
    auto* panel = show(new PatientTreatmentPlansPanel(QStringLiteral("1"), { .startWithQuotes = true }));
    ASSERT_TRUE(waitUntil([panel] { return panel->state().status() == LoadStatus::ready; }));
    const QJsonObject quote = panel->shownPlans().front();
    const auto exportAndClose = [&](const char* expectedPrices) {
        // The helper runs twice, so it waits for the count to grow; a request left from the first
        // run would otherwise satisfy the second.
        const auto before = service().requestsTo("GET", "/v1/treatment-plans/8/export-pdf").size();
        panel->actions()->exportPdf(quote, false);
        EXPECT_TRUE(
            waitUntil([&] { return service().requestsTo("GET", "/v1/treatment-plans/8/export-pdf").size() > before; }));
        const auto sent = service().requestsTo("GET", "/v1/treatment-plans/8/export-pdf").back();
        EXPECT_EQ(sent.queryValue("prices"), QString::fromLatin1(expectedPrices));
        // An ordinary export names no layout; only the internal one at the end of the test does.
        EXPECT_FALSE(sent.query.hasQueryItem(QStringLiteral("layout")));
        auto* preview = visibleDialog<DocumentPrintPreviewDialog>();
        ASSERT_TRUE(preview);
        EXPECT_TRUE(shows(preview, QStringLiteral("Orçamento — Harmonização facial")));
        // The preview must be closed before the helper returns, or the next run could find the old
        // dialog and take it for its own.
        preview->reject();
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<DocumentPrintPreviewDialog>(); }));
    };
    // The answer is queued before the export that asks for it; the chosen "items" must come back
    // as the request's prices value.
    answers().answerNext(planQuotePricesDialogKey, QStringLiteral("items"));
    exportAndClose("items");

    // The new user may only read plans. No answer is queued for this export: it has to go out
    // without the prices question and without a price choice.
    changeUser(QJsonObject { { "role", "staff" }, { "permissions", QJsonArray { "treatment_plans.read" } } });
    exportAndClose("");
    EXPECT_FALSE(answers().hasPending(planQuotePricesDialogKey));

    panel->actions()->exportPdf(quote, true);
    // Waits for the layout value rather than for a higher count: neither earlier export carried a
    // layout, so "internal" can only belong to this one. The list is checked for being empty
    // before its last entry is read.
    ASSERT_TRUE(waitUntil([&] {
        const auto sent = service().requestsTo("GET", "/v1/treatment-plans/8/export-pdf");
        return !sent.empty() && sent.back().queryValue("layout") == u"internal";
    }));
    // Seeing the request doesn't mean the preview is open yet, so it is closed only if it is
    // there.
    if (auto* preview = visibleDialog<DocumentPrintPreviewDialog>())
        preview->reject();
}
