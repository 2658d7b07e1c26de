// The automations page as staff use it, over the demo clinic: the flow cards under the WhatsApp banner, the
// running list and the history with their filters and pages, flow and rule switches, item actions with the
// stop question, the review link and tomorrow's reminder coverage.

#include "core/diagnostics/error_message.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/record_card_delegate.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/concierge/review_link_dialog.h"
#include "features/concierge/screens/automations_screen.h"
#include "features/concierge/widgets/automation_flow_card.h"
#include "features/concierge/widgets/whatsapp_status_banner.h"

#include "answered.h"
#include "card_list_driver.h"
#include "lost_answers.h"
#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QSet>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
using Part = RecordCardDelegate::Part;

namespace {

// The scope, the filters and the page number travel in the query of this one path, so the tests
// read them back with queryValue.
const QString itemsPath = QStringLiteral("/v1/automations");

// The names of the widgets shown while it lives.
class ShownNames : public QObject
{
public:
    // A filter on the application sees the events of its widgets, so one shown for a moment is
    // recorded even if it is hidden again before a test looks. The record starts here: build this
    // before the screen it watches.
    ShownNames() { qApp->installEventFilter(this); }
    ~ShownNames() override { qApp->removeEventFilter(this); }
    bool contains(const QString& name) const { return m_names.contains(name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends a show event when a widget really becomes visible, so one kept under a hidden
        // parent is not recorded. The name taken is the one the widget has at that moment.
        if (event->type() == QEvent::Show)
            m_names.insert(watched->objectName());
        // Returning true would swallow the event and keep the widget from handling its own
        // showing.
        return false;
    }

private:
    QSet<QString> m_names;
};

class AutomationsScreenTest : public ScreenTest
{
protected:
    // Shows the screen in a signed-in session and waits for its first rows. The wait can't succeed
    // on an empty list, so a test that expects no rows or a failing load shows the screen itself.
    // A timeout is reported as a failure, but the page is still returned.
    AutomationsScreen* openPage(const QString& patient = {}, const QString& scope = {})
    {
        session();
        resizeWindow(1366, 768);
        auto* page = show(new AutomationsScreen(patient, scope));
        EXPECT_TRUE(waitUntil([this] { return requestsOf(itemsPath).size() >= 1 && notLoading(); }));
        return page;
    }

    bool notLoading()
    {
        // Looked up from the window, so the check can run without the pointer that openPage holds.
        auto* page = window().findChild<AutomationsScreen*>();
        // The overview and the items come by separate requests, so the page's status alone doesn't
        // tell that the rows have arrived. Both are checked.
        return page && page->findChild<PageScaffold*>()->status() != PageStatus::loading
            && !page->rows().rows.isEmpty();
    }

    std::vector<RecordedRequest> requestsOf(const QString& path) { return service().requestsTo("GET", path); }

    // Needs at least one items request on record, which openPage waits for. The request is
    // returned by value, so later requests don't change what a test holds.
    RecordedRequest lastItemsRequest() { return service().requestsTo("GET", itemsPath).back(); }

    // Waits for a new items request and for the page to have applied it.
    bool waitForItems(std::size_t before)
    {
        // Take the count before the action that causes the request. Taken afterwards, it may
        // already include the new request, and the wait would run out. The count tells of
        // requests, so a test that needs the new rows waits on rows() too.
        return waitUntil([&] { return service().requestsTo("GET", itemsPath).size() > before; });
    }

    DataCardList* list(AutomationsScreen* page)
    {
        return page->findChild<DataCardList*>(QStringLiteral("automationsList"));
    }

    // The index into the held rows, which the tests also use as the card's row in the list, or -1
    // when the item isn't held. Look it up again after a reload, since rows may have moved or
    // gone.
    int rowOf(AutomationsScreen* page, const QString& id)
    {
        const JsonList& rows = page->rows().rows;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).value(u"id").toString() == id)
                return i;
        }
        return -1;
    }
};

} // namespace

TEST_F(AutomationsScreenTest, ThePanelShowsTheBannerAndOneCardPerFlow)
{
    AutomationsScreen* page = openPage();
    // The base wait looks at the rows and the page's status, so the cards get a wait of their own.
    ASSERT_TRUE(waitUntil([page] { return page->findChildren<AutomationFlowCard*>().size() == 5; }));
    auto* banner = page->findChild<WhatsAppStatusBanner*>();
    // Only the words around the time are compared, which keeps the test free of the moment the
    // demo clinic's number went down.
    EXPECT_TRUE(banner->headline().startsWith(u"WhatsApp desconectado desde ")) << banner->headline().toStdString();
    EXPECT_TRUE(banner->headline().endsWith(u"3 pessoas ficaram sem mensagem desde então."));
    // The list by flow has to add up to the headline: 1 and 2 make its 3 people.
    EXPECT_TRUE(shows(banner, QStringLiteral("1 em Aniversário, 2 em Reaquecimento de leads")));

    auto* reminders = findNamed<AutomationFlowCard>(page, QStringLiteral("flow-card-lembrete"));
    ASSERT_TRUE(reminders);
    EXPECT_FALSE(findNamed<AppSwitch>(reminders, QStringLiteral("flow-switch-lembrete")))
        << "a rules flow has no switch";
    EXPECT_TRUE(findNamed<AppSwitch>(reminders, QStringLiteral("rule-switch-6301")));
    EXPECT_TRUE(button(reminders, QStringLiteral("Quem não recebeu")));
    auto* confirmation = findNamed<AutomationFlowCard>(page, QStringLiteral("flow-card-confirmacao"));
    // Compared as a list, so the order of the badges on the card counts as well as their words.
    QStringList badges;
    for (const AppBadge* badge : confirmation->findChildren<AppBadge*>())
        badges.append(badge->label());
    EXPECT_EQ(badges, (QStringList { "4 em andamento", "1 enviada em 24h", "3 não saíram em 24h" }));
    auto* rewarm = findNamed<AutomationFlowCard>(page, QStringLiteral("flow-card-reaquecimento"));
    // A flow whose number is known but disconnected names that number and offers "Religar". The
    // birthday card below covers the other case, where there is no connected number to name.
    EXPECT_TRUE(shows(rewarm, QStringLiteral("Sai por Comercial · (11) 97777-0002 (desconectado)")));
    EXPECT_TRUE(button(rewarm, QStringLiteral("Religar")));
    auto* birthdays = findNamed<AutomationFlowCard>(page, QStringLiteral("flow-card-aniversario"));
    EXPECT_TRUE(shows(birthdays, QStringLiteral("Nenhum número conectado para sair")));
    auto* review = findNamed<AutomationFlowCard>(page, QStringLiteral("flow-card-avaliacao"));
    EXPECT_TRUE(button(review, QStringLiteral("Link do Google")));
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        // The layouts must follow the new window size before the picture is taken, or it would
        // show the old arrangement.
        settleLayouts();
        grabToPng(&window(), QStringLiteral("automations_screen_%1").arg(size.width()));
    }
}

TEST_F(AutomationsScreenTest, ItemsAnsweringAfterTheOverviewLeaveTheListBlankRatherThanEmpty)
{
    // The items answer 300 ms late while the overview keeps its usual answer, which opens a span
    // where the cards are there and the rows are not.
    service().replace("GET", itemsPath, [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "data", QJsonArray { QJsonObject { { "id", "run:1" } } } },
                                    { "current_page", 1 }, { "last_page", 1 } })
            .after(std::chrono::milliseconds(300));
    });
    // Built before the screen, so its record covers the whole time the items are on their way.
    const ShownNames shown;
    session();
    resizeWindow(1366, 768);
    auto* page = show(new AutomationsScreen({}, {}));
    ASSERT_TRUE(waitUntil([page] { return !page->rows().rows.isEmpty(); }));
    EXPECT_EQ(page->findChild<PageScaffold*>()->status(), PageStatus::data);
    EXPECT_TRUE(page->findChild<WhatsAppStatusBanner*>()->isVisible()) << "the overview came first";
    // Asked of the record, not of the widget's present state: the rows have come by now, so an
    // empty notice that flashed up earlier would already be hidden.
    EXPECT_FALSE(shown.contains(QStringLiteral("automationsEmpty"))) << "no empty list while the items loaded";
}

TEST_F(AutomationsScreenTest, LoadingMoreAppendsTheNextPageAndAFilterChangeStartsAgain)
{
    AutomationsScreen* page = openPage();
    // The demo clinic holds 65 items and a page brings 50, so the first page leaves 15 for the
    // second.
    EXPECT_EQ(page->rows().rows.size(), 50);
    EXPECT_TRUE(shows(page, QStringLiteral("65 registros")));
    const QString firstId = page->rows().rows.first().value(u"id").toString();
    ASSERT_TRUE(click(page, QStringLiteral("Carregar mais")));
    ASSERT_TRUE(waitUntil([page] { return page->rows().rows.size() == 65; }));
    EXPECT_EQ(requestsOf(itemsPath).back().queryValue("page"), "2");
    EXPECT_EQ(page->rows().rows.first().value(u"id").toString(), firstId) << "the rows shown stay above";
    EXPECT_FALSE(findNamed<QWidget>(page, QStringLiteral("automationsMore"))->isVisible()) << "the last page is held";

    ASSERT_TRUE(chooseOption(page->findChild<AppChipSelect*>(QStringLiteral("filter-module")), QStringLiteral("CRM")));
    // One row, not 66: a filter change replaces the held rows instead of adding to them.
    ASSERT_TRUE(waitUntil([page] { return page->rows().rows.size() == 1; }));
    EXPECT_EQ(lastItemsRequest().queryValue("module"), "crm");
    EXPECT_EQ(lastItemsRequest().queryValue("page"), "1");
    EXPECT_TRUE(waitUntil([page] { return button(page, QStringLiteral("Limpar filtros")) != nullptr; }));

    ASSERT_TRUE(click(page, QStringLiteral("Limpar filtros")));
    // Waiting for the 50 rows here matters, because the answer set next would otherwise also hold
    // up the reload that clearing the filters started.
    ASSERT_TRUE(waitUntil([page] { return page->rows().rows.size() == 50; }));
    // An answer that doesn't come keeps the button in its loading state for as long as the checks
    // and the picture need.
    service().replace("GET", itemsPath, FakeAnswer::hanging());
    auto* more = findNamed<QPushButton>(page, QStringLiteral("automationsMore"));
    ASSERT_TRUE(more);
    more->click();
    auto* spinner = findNamed<QWidget>(more, QStringLiteral("automationsMoreSpinner"));
    ASSERT_TRUE(waitUntil([spinner] { return spinner->isVisible(); }));
    EXPECT_FALSE(more->isEnabled()) << "one next page at a time, its spinner in the label's place";
    grabToPng(more, "automations_more_loading");
}

TEST_F(AutomationsScreenTest, ModuleAndTypeExcludeEachOtherAndTheScopeDropsOnlyTheStatus)
{
    AutomationsScreen* page = openPage();
    auto* module = page->findChild<AppChipSelect*>(QStringLiteral("filter-module"));
    auto* kind = page->findChild<AppChipSelect*>(QStringLiteral("filter-flow"));
    auto* status = page->findChild<AppChipSelect*>(QStringLiteral("filter-status"));
    // Counted again before every choice below, so each wait is met by the request of its own
    // choice and not by an earlier one.
    std::size_t before = requestsOf(itemsPath).size();
    ASSERT_TRUE(chooseOption(module, QStringLiteral("Agenda")));
    ASSERT_TRUE(waitForItems(before));
    before = requestsOf(itemsPath).size();
    ASSERT_TRUE(chooseOption(kind, QStringLiteral("Confirmação de agendamento")));
    ASSERT_TRUE(waitForItems(before));
    EXPECT_EQ(lastItemsRequest().queryValue("flow"), "confirmacao");
    EXPECT_FALSE(lastItemsRequest().queryValue("module").size()) << "a type clears the module";
    before = requestsOf(itemsPath).size();
    // The choice without a value takes the module filter off. It must not act like picking a
    // module, which would clear the type.
    ASSERT_TRUE(chooseOption(module, QStringLiteral("Todos os módulos")));
    ASSERT_TRUE(waitForItems(before));
    EXPECT_EQ(lastItemsRequest().queryValue("flow"), "confirmacao") << "all modules leaves the type";

    before = requestsOf(itemsPath).size();
    ASSERT_TRUE(chooseOption(status, QStringLiteral("Aguardando resposta")));
    ASSERT_TRUE(waitForItems(before));
    before = requestsOf(itemsPath).size();
    auto* search = page->findChild<FilterBar*>()->searchField();
    // The trailing space is typed on purpose: the query is expected to carry "José" without it.
    type(search, QStringLiteral("José "));
    QTest::keyClick(search, Qt::Key_Return);
    // Waits for the search text itself rather than for one more request, so a request without the
    // full text doesn't end the wait early.
    ASSERT_TRUE(waitUntil([&] { return lastItemsRequest().queryValue("q") == u"José"; }));
    EXPECT_EQ(lastItemsRequest().queryValue("status"), "waiting");

    before = requestsOf(itemsPath).size();
    ASSERT_TRUE(click(page, QStringLiteral("Histórico")));
    ASSERT_TRUE(waitForItems(before));
    // One copy for the checks below, so they all read the same request even if another follows.
    const RecordedRequest history = lastItemsRequest();
    EXPECT_EQ(history.queryValue("scope"), "history");
    EXPECT_TRUE(history.queryValue("status").isEmpty()) << "the statuses differ per list";
    EXPECT_EQ(history.queryValue("flow"), "confirmacao");
    EXPECT_EQ(history.queryValue("q"), "José");
    // The kept type and search match nothing in the history, so the empty list gets the wording
    // for filters.
    ASSERT_TRUE(waitUntil([page] { return shows(page, QStringLiteral("Nada com esses filtros")); }));
}

TEST_F(AutomationsScreenTest, APatientFromTheRouteIsAFilterThatClearingDrops)
{
    // The patient and the scope go in through the constructor, as a route would give them, so the
    // very first request must carry both.
    AutomationsScreen* page = openPage(QStringLiteral("1"), QStringLiteral("history"));
    EXPECT_EQ(page->scope(), "history");
    EXPECT_EQ(lastItemsRequest().queryValue("patient_id"), "1");
    EXPECT_EQ(page->rows().rows.size(), 1);
    // The patient counts as an active filter though no chip was touched. Without that, the page
    // would offer no way to drop it.
    ASSERT_TRUE(page->hasActiveFilters());
    const std::size_t before = requestsOf(itemsPath).size();
    ASSERT_TRUE(click(page, QStringLiteral("Limpar filtros")));
    ASSERT_TRUE(waitForItems(before));
    // Clearing has to forget the patient for later requests too, not merely reset the chips.
    EXPECT_TRUE(lastItemsRequest().queryValue("patient_id").isEmpty());
    EXPECT_FALSE(page->hasActiveFilters());
}

TEST_F(AutomationsScreenTest, StoppingAsksFirstWhilePausingRunsAtOnce)
{
    AutomationsScreen* page = openPage();
    const int lead = rowOf(page, QStringLiteral("lead:9:a"));
    ASSERT_GE(lead, 0);
    // The answer is queued before the click, so that it is ready when the question is asked.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(clickCardPart(*list(page), lead, Part::button, 0));
    // A condition that is never met just lets the event loop run for 50 ms. A request sent by
    // mistake gets time to show up before the check that there is none.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    // The item's id splits at its first colon: "lead:9:a" becomes the kind "lead" and the id
    // "9:a", which keeps its own colon in the path.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/automations/lead/9:a/stop").empty()) << "cancelled";

    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickCardPart(*list(page), lead, Part::button, 0));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/automations/lead/9:a/stop").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Automação interrompida.")); }));
    // A stopped item leaves the running list once the rows are read again, so its lookup turns to
    // -1.
    ASSERT_TRUE(waitUntil([&] { return rowOf(page, QStringLiteral("lead:9:a")) < 0; })) << "gone to the history";

    // Looked up after the stop, since the reload took a row away and the ones below it moved up.
    const int running = rowOf(page, QStringLiteral("run:41"));
    // From here on the rows can't be read again, which holds the item in its busy state after the
    // pause and makes the second click a real test of that lock.
    service().replace("GET", "/v1/automations", FakeAnswer::hanging());
    ASSERT_TRUE(clickCardPart(*list(page), running, Part::button, 1)); // from the right: pause, then stop
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/automations/run/41/pause").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Automação pausada.")); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/automations/run/41/stop").empty());
    // The same button on the same row, whose index still holds because no reload has finished. The
    // result isn't asserted, as the count of requests below tells what matters.
    clickCardPart(*list(page), running, Part::button, 1);
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(service().requestsTo("POST", "/v1/automations/run/41/pause").size(), 1u)
        << "the item stays busy until the rows are read again";
}

TEST_F(AutomationsScreenTest, TheScopeSegmentsTheCounterAndTheStopQuestionLookTheirPart)
{
    AutomationsScreen* page = openPage();
    // The running list comes first and the history second, and the icons below are checked in that
    // order.
    auto* scope = findNamed<AppSegmentedBar>(page, QStringLiteral("automationsScope"));
    ASSERT_TRUE(scope);
    const QList<QWidget*> segments = scope->segments();
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(qobject_cast<SegmentButton*>(segments.at(0))->icon(), AppIconKind::play);
    EXPECT_EQ(qobject_cast<SegmentButton*>(segments.at(1))->icon(), AppIconKind::history);
    auto* counter = findNamed<QLabel>(page, QStringLiteral("automationsCounter"));
    ASSERT_TRUE(counter && counter->isVisible());
    // The font info gives the size really used, in pixels, so the comparison holds whether the
    // size was set in points or in pixels. The counter must be smaller than both the list's title
    // and the application's default font.
    EXPECT_LT(counter->fontInfo().pixelSize(),
        findNamed<QLabel>(page, QStringLiteral("automationsListTitle"))->fontInfo().pixelSize());
    EXPECT_LT(counter->fontInfo().pixelSize(), QFontInfo(QApplication::font()).pixelSize()) << "small text";

    const int lead = rowOf(page, QStringLiteral("lead:9:a"));
    ASSERT_GE(lead, 0);
    // No answer is queued this time, so the real dialog opens and its look can be checked.
    ASSERT_TRUE(clickCardPart(*list(page), lead, Part::button, 0));
    AppDialog* question = nullptr;
    // The lookup sits inside the condition, so the pointer is set in the same pass that finds the
    // dialog.
    ASSERT_TRUE(waitUntil([&question] { return (question = visibleDialog<AppDialog>()) != nullptr; }));
    QAbstractButton* stop = button(question, QStringLiteral("Interromper"));
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->property("variant").toString(), u"filled");
    grabToPng(question, "automations_stop_question");
    ASSERT_TRUE(click(question, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() == nullptr; }));
    // Leaving by the dialog's own button must have the same effect as the queued refusal in the
    // test above: nothing is sent.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/automations/lead/9:a/stop").empty());
}

TEST_F(AutomationsScreenTest, FlowAndRuleSwitchesFollowTheirRights)
{
    AutomationsScreen* page = openPage();
    auto* toggle = findNamed<AppSwitch>(page, QStringLiteral("flow-switch-confirmacao"));
    // Asserted, because the click on the next line would otherwise go through a null pointer.
    ASSERT_TRUE(toggle && toggle->isEnabled());
    toggle->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Automação desligada.")); }));
    const auto posted = service().requestsTo("POST", "/v1/automations/flows/confirmacao");
    ASSERT_EQ(posted.size(), 1u);
    // The whole body is compared, so the change may carry the new state and nothing else.
    EXPECT_EQ(posted.front().json().toObject(), (QJsonObject { { "enabled", false } }));

    // The cards come back enabled once the page has reloaded after the change.
    ASSERT_TRUE(waitUntil([&] {
        // Looked up on every pass: the cards are built again after a change, so a pointer taken
        // earlier may belong to a card that is gone.
        auto* rule = findNamed<AppSwitch>(page, QStringLiteral("rule-switch-6301"));
        return rule && rule->isEnabled();
    }));
    findNamed<AppSwitch>(page, QStringLiteral("rule-switch-6301"))->click();
    // A reminder rule has a notice of its own, which tells this change apart from the flow's
    // switched off above.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Lembrete desligado.")); }));

    // This user may write the agenda but not the concierge. The reminder rule therefore stays
    // switchable, while the flow switches lock and the reconnect and review link buttons go away.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.write" } } });
    // The lock's own widget marks that the cards have been rebuilt for the new rights, so the
    // checks below don't read the old ones.
    ASSERT_TRUE(waitUntil([&] { return findNamed<QWidget>(page, QStringLiteral("flow-switch-locked-avaliacao")); }));
    EXPECT_FALSE(findNamed<AppSwitch>(page, QStringLiteral("flow-switch-avaliacao"))->isEnabled());
    EXPECT_FALSE(button(page, QStringLiteral("Religar")));
    EXPECT_FALSE(findNamed<QWidget>(page, QStringLiteral("flow-review-link")));
    EXPECT_TRUE(findNamed<AppSwitch>(page, QStringLiteral("rule-switch-6301"))->isEnabled());
    const int running = rowOf(page, QStringLiteral("run:41"));
    // The click helper returns false when the card has no such button, which is how the missing
    // actions are seen.
    EXPECT_FALSE(clickCardPart(*list(page), running, Part::button, 0)) << "no actions without concierge.write";
}

// A switch turned by keyboard rebuilds the cards twice (locked while the change runs, then read again): the
// keyboard stays on its card meanwhile and ends on the same switch, for a flow and for a reminder rule.
TEST_F(AutomationsScreenTest, ASwitchTurnedByKeyboardKeepsTheKeyboardOnItThroughTheReload)
{
    AutomationsScreen* page = openPage();
    // A widget has the keyboard only in the active window, so without this the focus checks below
    // would fail whatever the page does.
    page->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
    for (const char* name : { "flow-switch-confirmacao", "rule-switch-6301" }) {
        SCOPED_TRACE(name);
        const QString control = QString::fromLatin1(name);
        // On the second pass the cards may still be locked or under rebuild from the first switch,
        // so the test waits for one that can be used.
        ASSERT_TRUE(waitUntil([&] {
            auto* toggle = findNamed<AppSwitch>(page, control);
            return toggle && toggle->isEnabled();
        }));
        // Counted before the key press, so that the wait below is met by the reload this switch
        // causes.
        const std::size_t overviews = requestsOf(QStringLiteral("/v1/automations/overview")).size();
        auto* toggle = findNamed<AppSwitch>(page, control);
        toggle->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(toggle->hasFocus());
        // Space is what turns a focused switch from the keyboard, so the change starts without a
        // click that could move the focus.
        QTest::keyClick(toggle, Qt::Key_Space);
        ASSERT_TRUE(
            waitUntil([&] { return requestsOf(QStringLiteral("/v1/automations/overview")).size() > overviews; }));
        // Compared by name, since the switch that ends up with the keyboard is a new object. It
        // must also be enabled, which rules out the locked stage in between.
        ASSERT_TRUE(waitUntil([&] {
            QWidget* focused = QApplication::focusWidget();
            return focused && focused->objectName() == control && focused->isEnabled();
        })) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        // The old pointer is only compared here, not followed, because the switch it points to may
        // be deleted by now.
        EXPECT_NE(findNamed<AppSwitch>(page, control), toggle) << "the cards were built again";
    }

    // Gone elsewhere while the change runs, the keyboard is not taken back.
    using namespace std::chrono_literals;
    // An answer held back for 1.5 seconds leaves room to move the keyboard while the change is
    // still running.
    service().injectFault("POST", "/v1/automations/flows/confirmacao", { FakeFault::Kind::late, 1500ms });
    const std::size_t overviews = requestsOf(QStringLiteral("/v1/automations/overview")).size();
    auto* toggle = findNamed<AppSwitch>(page, QStringLiteral("flow-switch-confirmacao"));
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    auto* search = page->findChild<FilterBarSearchField*>();
    ASSERT_TRUE(search);
    // The focus moves on before the answer comes, as when somebody starts a search without waiting
    // for the switch.
    search->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return requestsOf(QStringLiteral("/v1/automations/overview")).size() > overviews; }));
    // An enabled switch means the last rebuild is done. Checked sooner, the focus could still be
    // taken back after the test had passed.
    ASSERT_TRUE(waitUntil([&] {
        auto* again = findNamed<AppSwitch>(page, QStringLiteral("flow-switch-confirmacao"));
        return again && again->isEnabled();
    }));
    // The keyboard may sit on the search field itself or on a widget inside it, and either one
    // means it was left alone.
    EXPECT_TRUE(search->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == search);
}

TEST_F(AutomationsScreenTest, ASwitchChangedWhoseReloadFailsLeavesTheCardsWorking)
{
    AutomationsScreen* page = openPage();
    // Set once the page is open, so the first load has already given cards to keep. Only the
    // reading after the change fails.
    service().replace("GET", QStringLiteral("/v1/automations/overview"),
        FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500));
    const std::size_t overviews = requestsOf(QStringLiteral("/v1/automations/overview")).size();
    findNamed<AppSwitch>(page, QStringLiteral("flow-switch-confirmacao"))->click();
    // The change itself went through, so it is still told as done although the reload that follows
    // fails.
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Automação desligada.")); }));
    // The error's widget exists from the start and is merely hidden, so the wait is for its
    // visibility and not for its creation.
    auto* listError = findNamed<QWidget>(page, QStringLiteral("automationsListError"));
    ASSERT_TRUE(waitUntil([&] {
        return requestsOf(QStringLiteral("/v1/automations/overview")).size() > overviews && listError->isVisible();
    }));
    EXPECT_EQ(page->findChild<PageScaffold*>()->status(), PageStatus::data) << "the cards held stay on screen";
    // The failed reload brings no new cards, so the lock set for the change has to be lifted on
    // the ones held. Otherwise the switches would stay dead until another load.
    EXPECT_TRUE(findNamed<AppSwitch>(page, QStringLiteral("flow-switch-avaliacao"))->isEnabled());
    EXPECT_TRUE(findNamed<AppSwitch>(page, QStringLiteral("rule-switch-6301"))->isEnabled());
}

// A switch or an item action whose answer was lost may have been done: it is told as unconfirmed, never as a
// refusal, and the page reads again what is stored, the item locked until then.
TEST_F(AutomationsScreenTest, AChangeWhoseAnswerIsLostIsToldAsUnconfirmedAndReadAgain)
{
    AutomationsScreen* page = openPage();
    const QString overviewPath = QStringLiteral("/v1/automations/overview");
    std::size_t overviews = requestsOf(overviewPath).size();
    // The service does the work and then drops the answer, so the page can't know whether the
    // switch was changed.
    service().injectFault("POST", "/v1/automations/flows/confirmacao", { FakeFault::Kind::dropAfterWork });
    findNamed<AppSwitch>(page, QStringLiteral("flow-switch-confirmacao"))->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The wording of a refusal would be wrong here, since the change may be stored.
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível alterar a automação.")));
    ASSERT_TRUE(waitUntil([&] { return requestsOf(overviewPath).size() > overviews; })) << "the cards read again";
    ASSERT_TRUE(waitUntil([&] {
        auto* toggle = findNamed<AppSwitch>(page, QStringLiteral("flow-switch-confirmacao"));
        return toggle && toggle->isEnabled();
    }));

    // The notices pile up and the switch has already left one with this text. The pause is told
    // only when the count goes beyond this number.
    const qsizetype told = notices().count(ErrorTexts::unconfirmedSave);
    overviews = requestsOf(overviewPath).size();
    const int running = rowOf(page, QStringLiteral("run:41"));
    ASSERT_GE(running, 0);
    service().injectFault("POST", "/v1/automations/run/41/pause", { FakeFault::Kind::dropAfterWork });
    // The rows stay unread while the overview can still answer, so the lock on the item can be
    // watched after the page has begun to read again.
    service().replace("GET", "/v1/automations", FakeAnswer::hanging());
    ASSERT_TRUE(clickCardPart(*list(page), running, Part::button, 1));
    ASSERT_TRUE(waitUntil([&] { return notices().count(ErrorTexts::unconfirmedSave) > told; }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível aplicar a ação.")));
    ASSERT_TRUE(waitUntil([&] { return requestsOf(overviewPath).size() > overviews; }));
    // Pressed while the outcome is unknown. A second request could act on an item the first one
    // had already paused.
    clickCardPart(*list(page), running, Part::button, 1);
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(service().requestsTo("POST", "/v1/automations/run/41/pause").size(), 1u)
        << "the item stays locked until the rows are read again";
}

// Pressed again after a lost answer (the service did nothing), a switch or an item's pause goes under the key
// of the lost send; pressed after the answer, under a new one.
TEST_F(AutomationsScreenTest, AChangeRetriedAfterALostAnswerKeepsItsKey)
{
    AutomationsScreen* page = openPage();
    // Makes a press that can be repeated. Each one looks the switch up anew and waits until it is
    // visible, enabled and the page idle, since the cards are rebuilt between presses. It returns
    // false on a timeout, which the loop below asserts on.
    const auto switchPress = [page](const char* name) {
        return [page, name] {
            AppSwitch* toggle = nullptr;
            if (!waitUntil([&] {
                    toggle = findNamed<AppSwitch>(page, QString::fromLatin1(name));
                    return toggle && toggle->isVisible() && toggle->isEnabled() && !page->isBusy();
                }))
                return false;
            toggle->click();
            return true;
        };
    };
    // The pause needs its row found again on each press, because a reload comes in between, and it
    // waits for the item's own lock rather than for the whole page.
    const auto pausePress = [this, page] {
        int row = -1;
        if (!waitUntil([&] {
                row = rowOf(page, QStringLiteral("run:41"));
                return row >= 0 && !page->isItemBusy(QStringLiteral("run:41"));
            }))
            return false;
        return clickCardPart(*list(page), row, Part::button, 1);
    };
    // The three changes go out by different methods and paths, yet they must follow the same rule
    // for their keys.
    const PressedWrite writes[] = {
        { "flow switch", "POST", QStringLiteral("/v1/automations/flows/confirmacao"),
            switchPress("flow-switch-confirmacao") },
        { "rule switch", "PUT", QStringLiteral("/v1/agenda/reminder-rules/6301"), switchPress("rule-switch-6301") },
        { "pause", "POST", QStringLiteral("/v1/automations/run/41/pause"), pausePress },
    };
    for (const PressedWrite& write : writes) {
        SCOPED_TRACE(write.name);
        // The first request loses its answer before any work is done, and the counter is shared
        // with the service's handler, so the loop can follow the requests as they arrive.
        const std::shared_ptr<int> calls = loseFirstAnswerBeforeWork(service(), write.method, write.path);
        // Press 1 loses its answer, press 2 repeats it and is answered, press 3 is a new change.
        // With keys A and B the service should see A, A, B.
        for (int press = 1; press <= 3; ++press) {
            ASSERT_TRUE(write.press()) << "press " << press;
            // Waits for this press to reach the service before the next one, so the numbers of
            // presses and requests stay in step.
            ASSERT_TRUE(waitUntil([&] { return *calls == press; })) << "press " << press;
        }
        // One key for the retry lets the service see it as the same change, while keeping it after
        // an answer would make a new change look like a repeat.
        EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo(write.method, write.path))));
    }
}

TEST_F(AutomationsScreenTest, ARulesFlowNamesEachRule)
{
    struct Case
    {
        // The rules as the service sends them. A missing name and one of blanks alone both show as
        // "Regra", and "smart" adds "Inteligente" after the name.
        QJsonArray rules;
        QStringList shown;
    };
    const QList<Case> cases {
        { QJsonArray { QJsonObject { { "id", "r1" }, { "name", "Véspera" }, { "smart", true } } },
            { "Véspera · Inteligente" } },
        { QJsonArray { QJsonObject { { "id", "r2" } }, QJsonObject { { "id", "r3" }, { "name", "  " } } },
            { "Regra", "Regra" } },
        { QJsonArray {}, { "Nenhuma regra de lembrete criada." } },
    };
    session();
    for (const Case& c : cases) {
        const QJsonObject flow { { "flow", "lembrete" }, { "kind", "rules" }, { "rules", c.rules } };
        // The card is shown by itself, without the screen, so the rules can be set freely for each
        // case.
        auto* card = show(new AutomationFlowCard(flow, AutomationFlowCardRights { true, true, false }));
        const QStringList texts = shownTexts(card);
        for (const QString& text : c.shown)
            EXPECT_EQ(texts.count(text), c.shown.count(text)) << text.toStdString();
        EXPECT_EQ(card->findChildren<AppSwitch*>().size(), c.rules.size()) << "one switch per rule, none for the flow";
    }
}

TEST_F(AutomationsScreenTest, TheReviewLinkIsCheckedAndSavedFromTheReviewCard)
{
    AutomationsScreen* page = openPage();
    ASSERT_TRUE(waitUntil([page] { return findNamed<QWidget>(page, QStringLiteral("flow-review-link")); }));
    // The click is kept within the review card, so a button with the same label elsewhere couldn't
    // be hit instead.
    ASSERT_TRUE(
        click(findNamed<QWidget>(page, QStringLiteral("flow-card-avaliacao")), QStringLiteral("Link do Google")));
    ReviewLinkDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ReviewLinkDialog>()) != nullptr; }));
    // A text that is no link must be stopped in the dialog: it stays open, and nothing goes to the
    // service.
    retype(dialog->linkField(), QStringLiteral("abc"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/concierge/flows/avaliacao").empty());
    // An address without encryption is accepted too, and it must be stored just as typed.
    retype(dialog->linkField(), QStringLiteral("http://avaliar.exemplo.com/clinica"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Link do Google salvo.")); }));
    // The last write's config is read in full, because the dialog edits one setting while the
    // request carries the others along with it.
    const QJsonObject config = service()
                                   .requestsTo("PUT", "/v1/concierge/flows/avaliacao")
                                   .back()
                                   .json()
                                   .toObject()
                                   .value("config")
                                   .toObject();
    EXPECT_EQ(config.value("google_review_link").toString(), "http://avaliar.exemplo.com/clinica");
    EXPECT_EQ(config.value("nota_minima").toInt(), 4) << "the flow's other settings go back unchanged";
}

// The link may be stored when the answer of its write was lost: the retry goes under the same key, and leaving
// the dialog then has the cards read again, without a "saved" notice.
TEST_F(AutomationsScreenTest, AReviewLinkLeftAfterALostAnswerIsReadAgain)
{
    AutomationsScreen* page = openPage();
    ASSERT_TRUE(waitUntil([page] { return findNamed<QWidget>(page, QStringLiteral("flow-review-link")); }));
    const QString overviewPath = QStringLiteral("/v1/automations/overview");
    // Counted before the dialog opens, so the reload counted later can only come from what happens
    // in it or after it.
    const std::size_t overviews = requestsOf(overviewPath).size();
    ASSERT_TRUE(
        click(findNamed<QWidget>(page, QStringLiteral("flow-card-avaliacao")), QStringLiteral("Link do Google")));
    ReviewLinkDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ReviewLinkDialog>()) != nullptr; }));
    retype(dialog->linkField(), QStringLiteral("https://g.page/r/outra/review"));
    const QString flowPath = QStringLiteral("/v1/concierge/flows/avaliacao");
    // The fault covers two requests, the first save and its retry, so the dialog is never told
    // that the link was stored.
    service().injectFault("PUT", flowPath, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Salvar"), "PUT", flowPath));
    // Leaving is the user's last step here, with the outcome still open, so it is what has to
    // start the new reading of the cards.
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return requestsOf(overviewPath).size() > overviews; })) << "the cards read again";
    // No answer confirmed the link, so a notice that it was saved would claim more than the page
    // knows.
    EXPECT_FALSE(notices().contains(QStringLiteral("Link do Google salvo.")));
}

TEST_F(AutomationsScreenTest, WhoDidNotReceiveOpensTheReminderCoverage)
{
    AutomationsScreen* page = openPage();
    ASSERT_TRUE(waitUntil([page] { return button(page, QStringLiteral("Quem não recebeu")) != nullptr; }));
    ASSERT_TRUE(click(page, QStringLiteral("Quem não recebeu")));
    // The dialog is awaited first and its text after that, since the text may come later than the
    // window.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QDialog>() != nullptr; }));
    EXPECT_TRUE(waitUntil([] { return shows(visibleDialog<QDialog>(), QStringLiteral("Relatório de envios")); }));
}

TEST_F(AutomationsScreenTest, AFirstFailureIsTheErrorPageALaterOneOnlyTheList)
{
    // Captured by reference, so turning it off lets the same handler answer properly without being
    // replaced.
    bool failing = true;
    service().replace("GET", QStringLiteral("/v1/automations/overview"), [&failing](const RecordedRequest&) {
        return failing ? FakeAnswer::json(QJsonObject {}, 500)
                       : FakeAnswer::json(QJsonObject { { "whatsapp", QJsonObject { { "connected", false } } } });
    });
    session();
    resizeWindow(1366, 768);
    // The shared opening helper waits for rows and isn't used here, because this load is meant to
    // fail.
    auto* page = show(new AutomationsScreen({}, {}));
    auto* scaffold = page->findChild<PageScaffold*>();
    ASSERT_TRUE(waitUntil([scaffold] { return scaffold->status() == PageStatus::error; }));
    EXPECT_TRUE(shows(page, QStringLiteral("Não foi possível carregar as automações.")));

    failing = false;
    // Nothing reloads by itself in this test, so the second try is asked for directly.
    page->load();
    ASSERT_TRUE(waitUntil([scaffold] { return scaffold->status() == PageStatus::data; }));
    // Now the items fail while the overview still answers, the reverse of the first failure. With
    // the page already filled, the error belongs in the list's place.
    service().replace("GET", itemsPath, FakeAnswer::json(QJsonObject {}, 500));
    ASSERT_TRUE(click(page, QStringLiteral("Histórico")));
    auto* inline_ = findNamed<QWidget>(page, QStringLiteral("automationsListError"));
    // Found before it shows, so the wait looks at whether it became visible.
    ASSERT_TRUE(waitUntil([inline_] { return inline_->isVisible(); }));
    EXPECT_EQ(scaffold->status(), PageStatus::data) << "the panel stays";
    EXPECT_TRUE(page->findChild<WhatsAppStatusBanner*>()->isVisible());
}

TEST_F(AutomationsScreenTest, ALatePageOfOlderFiltersIsNeverAppended)
{
    const auto page = [](const QString& id, int last) {
        return FakeAnswer::json(QJsonObject {
            { "data", QJsonArray { QJsonObject { { "id", id } } } }, { "current_page", 1 }, { "last_page", last } });
    };
    // The second page is checked for first and answers 300 ms late, whatever the module. First
    // pages come at once: one of one for the CRM filter, one of two without it, so there is a next
    // page to ask for.
    service().replace("GET", itemsPath, [page](const RecordedRequest& request) {
        if (request.queryValue("page") == u"2")
            return FakeAnswer::json(QJsonObject { { "data", QJsonArray { QJsonObject { { "id", "late:1" } } } },
                                        { "current_page", 2 }, { "last_page", 2 } })
                .after(std::chrono::milliseconds(300));
        return request.queryValue("module") == u"crm" ? page("crm:1", 1) : page("run:1", 2);
    });
    AutomationsScreen* screen = openPage();
    EXPECT_TRUE(shows(screen, QStringLiteral("1 registro"))) << "a reply without a total counts the rows held";
    // Asks for page 2 of the unfiltered list, and the filter changes on the next lines while that
    // answer is still on its way.
    ASSERT_TRUE(click(screen, QStringLiteral("Carregar mais")));
    ASSERT_TRUE(
        chooseOption(screen->findChild<AppChipSelect*>(QStringLiteral("filter-module")), QStringLiteral("CRM")));
    // value(0) gives an empty object when no row is held, so the check can run while the list is
    // being replaced.
    ASSERT_TRUE(waitUntil([screen] { return screen->rows().rows.value(0).value(u"id").toString() == u"crm:1"; }));
    // Without this wait the checks below would pass simply because the late page hadn't arrived
    // yet.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", itemsPath)) << "the late page came";
    ASSERT_EQ(screen->rows().rows.size(), 1);
    EXPECT_EQ(screen->rows().rows.first().value(u"id").toString(), "crm:1");
    // The filtered list has a single page. A late answer that was taken over would have brought
    // its own page numbers as well as its row.
    EXPECT_FALSE(findNamed<QWidget>(screen, QStringLiteral("automationsMore"))->isVisible());
}

TEST_F(AutomationsScreenTest, NoNextPageIsAskedWhileTheFirstPageOfNewFiltersIsOnItsWay)
{
    const auto page = [](const QString& id, int current) {
        return FakeAnswer::json(QJsonObject {
            { "data", QJsonArray { QJsonObject { { "id", id } } } }, { "current_page", current }, { "last_page", 2 } });
    };
    service().replace("GET", itemsPath, [page](const RecordedRequest& request) {
        // Page 2 would answer at once, so if it were asked for, its row could get in ahead of the
        // filtered ones.
        if (request.queryValue("page") == u"2")
            return page(QStringLiteral("p2:1"), 2);
        // Three seconds keep the filtered first page on its way long enough to look at the button
        // and press it.
        if (request.queryValue("module") == u"crm")
            return page(QStringLiteral("crm:1"), 1).after(std::chrono::milliseconds(3000));
        return page(QStringLiteral("run:1"), 1);
    });
    AutomationsScreen* screen = openPage();
    auto* more = findNamed<QPushButton>(screen, QStringLiteral("automationsMore"));
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->isEnabled());
    ASSERT_TRUE(
        chooseOption(screen->findChild<AppChipSelect*>(QStringLiteral("filter-module")), QStringLiteral("CRM")));
    // Checked right after the choice, with no wait: a button that stayed usable for even a short
    // time could ask for page 2 under filters whose first page isn't there yet.
    EXPECT_FALSE(more->isEnabled()) << "the rows shown are those of the filters before";
    // Qt ignores a click on a disabled button, so this press must lead to no request.
    more->click();
    ASSERT_TRUE(waitUntil([screen] { return screen->rows().rows.value(0).value(u"id").toString() == u"crm:1"; }));
    ASSERT_EQ(screen->rows().rows.size(), 1);
    // Goes through the requests of the whole test, so a page 2 asked for at any point would be
    // found.
    for (const RecordedRequest& request : requestsOf(itemsPath))
        EXPECT_NE(request.queryValue("page"), u"2");
    // The filtered list has two pages as well, so the button comes back once its first page is
    // held.
    EXPECT_TRUE(more->isEnabled());
}

TEST_F(AutomationsScreenTest, TheBannerFollowsEachStatusItIsGiven)
{
    resizeWindow(1000, 400);
    // One banner goes through the steps in turn, so words, buttons or colours left over from the
    // step before would be noticed.
    auto* banner = show(new WhatsAppStatusBanner);
    const QJsonObject labels { { "lembrete", "Lembrete" } };
    const QJsonObject down { { "connected", false } };
    const QJsonObject up { { "connected", true } };
    const QJsonObject stuck { { "total", 2 }, { "by_flow", QJsonObject { { "lembrete", 2 } } } };
    const struct
    {
        const char* name;
        QJsonObject whatsapp;
        QJsonObject stuck;
        bool shown;
        bool details;
        // The button to reconnect goes with the connection alone: it shows when WhatsApp is down,
        // with or without people left out, and not when it is up.
        bool reconnect;
    } steps[] = {
        { "down", down, {}, true, false, true },
        { "up with people left", up, stuck, true, true, false },
        { "up", up, {}, false, false, false },
        { "down again", down, stuck, true, true, true },
    };
    // The ground of the banner, by step: its tone follows the connection.
    QMap<QString, QRgb> grounds;
    for (const auto& step : steps) {
        banner->setStatus(step.whatsapp, step.stuck, labels);
        QApplication::processEvents();
        EXPECT_EQ(banner->isVisible(), step.shown) << step.name;
        // A hidden banner has no words, button or ground worth checking, so the step ends here.
        if (!step.shown)
            continue;
        EXPECT_EQ(shows(banner, QStringLiteral("2 em Lembrete")), step.details) << step.name;
        EXPECT_EQ(findNamed<QWidget>(banner, QStringLiteral("whatsappReconnect"))->isVisible(), step.reconnect)
            << step.name;
        // A point halfway across and 3 pixels from the top, meant to fall on the ground above the
        // words, so the text itself doesn't enter the comparison.
        grounds.insert(QString::fromLatin1(step.name), banner->grab().toImage().pixel(banner->width() / 2, 3));
    }
    EXPECT_NE(grounds.value("down"), grounds.value("up with people left"));
    // Back to the same tone after being connected and hidden, though the people left out differ
    // between the two steps.
    EXPECT_EQ(grounds.value("down"), grounds.value("down again"));

    auto* reconnect = findNamed<QWidget>(banner, QStringLiteral("whatsappReconnect"));
    EXPECT_EQ(reconnect->property("variant").toString(), u"tonal");
    auto* headline = findNamed<QWidget>(banner, QStringLiteral("whatsappBannerHeadline"));
    // One width on either side of 480: at 700 the button stands right of the headline, at 420 it
    // drops below it.
    for (const int width : { 700, 420 }) {
        banner->setFixedWidth(width);
        // The positions are read only after the layout has taken up the new width.
        settleLayouts();
        const QRect button = reconnect->geometry();
        const QRect text = headline->geometry();
        if (width < 480)
            EXPECT_GT(button.top(), text.bottom()) << "under the hint on a narrow banner";
        else
            EXPECT_GT(button.left(), text.right()) << "at the banner's right end";
        grabToPng(banner, QStringLiteral("whatsapp_banner_%1").arg(width));
    }
}
