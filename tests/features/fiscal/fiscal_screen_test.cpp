// The fiscal page's invoices as a user meets them on the demo clinic: filters and search, drafts approved in
// bulk and discarded, pending ones synced, the detail with its code and sending, cancelling with a reason and
// issuing a free invoice.

#include "core/async/while_alive.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/fiscal/emit_nfse_dialog.h"
#include "features/fiscal/screens/fiscal_screen.h"
#include "features/fiscal/widgets/cancel_nfse_dialog.h"
#include "features/fiscal/widgets/nfse_detail_sheet.h"
#include "features/fiscal/widgets/nfse_invoice_list.h"
#include "features/fiscal/widgets/nfse_invoices_tab.h"

#include "keyboard_focus.h"
#include "lost_answers.h"
#include "lost_save_retry.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Fixture for the tests below. Those on the whole page call open() first, then act on cards by
// their title and count the requests the fake service recorded to know when the page has read its
// list again. Others show the detail sheet or the emit dialog alone, without the page.
class FiscalScreenTest : public ScreenTest
{
protected:
    // The base set-up comes first because scope() and the window belong to it. The desktop service
    // is overridden before any page exists, so links opened later land in the recorder and not in
    // a real browser. 1366x768 is the size a test starts from.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1366, 768);
    }

    // Starts the session, then shows the page and waits for its first load. The wait is checked
    // with EXPECT because GoogleTest's ASSERT macros return without a value and cannot stand in a
    // function that returns one; a failed wait still fails the test but hands the screen back.
    FiscalScreen* open()
    {
        session();
        auto* screen = show(new FiscalScreen);
        EXPECT_TRUE(settled(screen));
        return screen;
    }

    // Both conditions are needed: before its first load the page is idle and not loading either,
    // so asking about isLoading() alone would pass too early.
    static bool settled(FiscalScreen* screen)
    {
        return waitUntil(
            [screen] { return !screen->loads().isLoading() && screen->loads().status() != LoadStatus::idle; });
    }

    // Waits for the reload that follows an action, and for it to settle.
    bool reloadedAfter(FiscalScreen* screen, qsizetype invoiceLoads)
    {
        // The caller takes invoiceLoads before the action that should reload. With 1 recorded
        // read, this waits for a second one and only then for the page to settle. Waiting for
        // settled() alone would pass at once, since the page is still settled from the load
        // before.
        return waitUntil([&] {
            return service().requestsTo("GET", "/v1/fiscal/invoices").size() > std::size_t(invoiceLoads);
        }) && settled(screen);
    }

    static QListView* cards(FiscalScreen* screen) { return screen->invoicesTab()->list()->view(); }

    // Row of the card with this title, or a negative number when no card carries it, which the
    // tests use to see that an invoice left the list. The row is also used as an index into
    // state().data().invoices, so the cards and that list must keep the same order.
    static int rowOf(FiscalScreen* screen, const QString& title) { return listedItem(cards(screen), title).row(); }

    // The tick box is a rectangle within the card and not a widget, so the click goes to the
    // view's viewport at the middle of that rectangle. The row is looked up at each call because a
    // reload may have moved the card.
    static void clickCheckbox(FiscalScreen* screen, const QString& title)
    {
        const QRect box = screen->invoicesTab()->list()->checkboxRect(rowOf(screen, title));
        QTest::mouseClick(cards(screen)->viewport(), Qt::LeftButton, {}, box.center());
    }

    // The card's menu button is a rectangle too: the menu is opened from a point of the viewport.
    // The title must be listed at the moment of the call.
    static bool chooseCardEntry(FiscalScreen* screen, const QString& title, const QString& entry)
    {
        const QRect menu = screen->invoicesTab()->list()->menuButtonRect(rowOf(screen, title));
        return chooseMenuEntry(cards(screen)->viewport(), menu.center(), entry);
    }

    // Finds a dialog by object name where its class alone would not tell it apart. Hidden ones are
    // skipped because a closed dialog can live on for a while as a top-level widget. Null means
    // none is shown, so callers poll this both for the opening and for the closing.
    static QWidget* shownDialogNamed(const QString& name)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->objectName() == name)
                return widget;
        }
        return nullptr;
    }

    // Polls, because a notice follows an answer that arrives later. It passes at once if the same
    // text is already there, so a test that expects one text twice has to tell the notices apart,
    // as newestNotice() and noticesSince() do below.
    bool noticeShown(const QString& text)
    {
        return waitUntil([&] { return notices().contains(text); });
    }

    // Records the opened addresses in order in `opened`; setting `opens` to false makes the next
    // openings fail. GoogleTest builds a new fixture for each test, so nothing recorded is carried
    // over.
    RecordingDesktopService desktop;
};

} // namespace

// The filters add up: the status leaves 3 of 9 invoices, the search on top of it leaves 1, and
// changing the status to "Erro" with the search and period still on leaves none. Clearing must
// then drop the three together.
TEST_F(FiscalScreenTest, FiltersAndSearchAskTheServiceAndTheEmptyListClearsThem)
{
    FiscalScreen* screen = open();
    EXPECT_EQ(listedTitles(cards(screen)).size(), 9);
    EXPECT_EQ(findNamed<AppBadge>(screen, "fiscalCount")->label(), u"9 notas");
    grabToPng(&window(), "fiscal_invoices_1366");
    resizeWindow(1024, 700);
    grabToPng(&window(), "fiscal_invoices_1024");
    resizeWindow(1366, 768);

    NfseInvoicesTab* tab = screen->invoicesTab();
    // The count is taken before the choice. Taken after it, the reload might already be included
    // and the wait below would never end well.
    qsizetype loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(tab, "nfseStatusFilter"), QStringLiteral("Pré-pronta")));
    ASSERT_TRUE(reloadedAfter(screen, loads));
    // back() is the newest request, the one this choice caused; earlier reads of the same path
    // stay in the record.
    EXPECT_EQ(service().requestsTo("GET", "/v1/fiscal/invoices").back().queryValue("status"), u"draft");
    // Comparing whole lists checks the order of the cards as well as which ones are there.
    EXPECT_EQ(listedTitles(cards(screen)),
        (QStringList { "Plano de tratamento — parcela 1", "Limpeza (profilaxia)", "Clareamento — sessão 2" }));
    EXPECT_EQ(findNamed<AppBadge>(screen, "fiscalCount")->label(), u"3 notas") << "the header counts what is listed";

    // Enter searches at once; the same text again, padded with spaces, asks nothing more.
    loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    FilterBarSearchField* search = tab->filterBar()->searchField();
    type(search, QStringLiteral("Limpeza"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(reloadedAfter(screen, loads));
    EXPECT_EQ(service().requestsTo("GET", "/v1/fiscal/invoices").back().queryValue("q"), u"Limpeza");
    EXPECT_EQ(listedTitles(cards(screen)), QStringList { "Limpeza (profilaxia)" });
    EXPECT_EQ(findNamed<AppBadge>(screen, "fiscalCount")->label(), u"1 nota");
    // Counted again after the first search, so that the padded text is measured against a fresh
    // number.
    loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    retype(search, QStringLiteral("  Limpeza "));
    QTest::keyClick(search, Qt::Key_Return);
    settleLayouts();
    // A request that should not come cannot be waited for, so the number of reads is compared with
    // the one taken just before the key press.
    EXPECT_EQ(service().requestsTo("GET", "/v1/fiscal/invoices").size(), loads);

    // Thirty days on the clinic's calendar: 16 December less 30 days.
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(tab, "nfsePeriodFilter"), QStringLiteral("Últimos 30 dias")));
    // The count taken before the padded search still serves here, as the check above has just
    // shown that no read was added.
    ASSERT_TRUE(reloadedAfter(screen, loads));
    EXPECT_EQ(service().requestsTo("GET", "/v1/fiscal/invoices").back().queryValue("date_from"), u"2026-11-16");

    loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    // This choice replaces "Pré-pronta"; the search text and the period stay on.
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(tab, "nfseStatusFilter"), QStringLiteral("Erro")));
    ASSERT_TRUE(reloadedAfter(screen, loads));
    EXPECT_TRUE(shows(screen, QStringLiteral("Nenhuma nota encontrada")));
    grabToPng(&window(), "fiscal_invoices_empty");
    loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    ASSERT_TRUE(click(screen, QStringLiteral("Limpar filtros")));
    ASSERT_TRUE(reloadedAfter(screen, loads));
    // One request is kept and looked at for the three filters, so a filter dropped only by a later
    // read would be noticed.
    const RecordedRequest all = service().requestsTo("GET", "/v1/fiscal/invoices").back();
    EXPECT_TRUE(
        all.queryValue("status").isEmpty() && all.queryValue("q").isEmpty() && all.queryValue("date_from").isEmpty());
    // The box must be emptied too, or it would show a search that no longer applies to the list.
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(listedTitles(cards(screen)).size(), 9);
    EXPECT_EQ(findNamed<AppBadge>(screen, "fiscalCount")->label(), u"9 notas");
}

// The empty state is made once the page shows it, also when the very first answer holds no invoice.
TEST_F(FiscalScreenTest, OpensOnTheEmptyStateWhenTheClinicHasNoInvoices)
{
    // Replaced before open(), since the page's first read happens there and this test is about
    // that very answer.
    service().replace(
        "GET", "/v1/fiscal/invoices", FakeAnswer::json(QJsonObject { { "invoices", QJsonArray() }, { "total", 0 } }));
    FiscalScreen* screen = open();
    EXPECT_TRUE(waitUntil([&] { return shows(screen, QStringLiteral("Nenhuma nota encontrada")); }));
    EXPECT_FALSE(cards(screen)->isVisible());
    // The button is looked up and checked for null before its visibility, which tells a hidden
    // button from one that was never made.
    const auto* clear = findNamed<QWidget>(screen, "nfseEmptyClearFilters");
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isVisible()) << "no filter is on to clear";
    EXPECT_EQ(findNamed<AppBadge>(screen, "fiscalCount")->label(), u"0 notas");
    // The header's create action and the invoices tab carry the receipt mark.
    EXPECT_EQ(findNamed<AppCreateButton>(screen, "fiscalEmit")->leadingIcon(), AppIconKind::receipt);
    const auto* tabs = findNamed<AppTabBar>(screen, "fiscalTabs");
    ASSERT_NE(tabs, nullptr);
    // Tab 0 holds the invoices and tab 1 the settings.
    EXPECT_EQ(tabs->tabIconKind(0), AppIconKind::receipt);
    EXPECT_EQ(tabs->tabIconKind(1), AppIconKind::settings);
    grabToPng(screen, "fiscal_empty_1366");
}

// Follows three drafts of the demo clinic: nf3 and nf4 are ticked and approved in one request,
// then nf5 is discarded from its card's menu.
TEST_F(FiscalScreenTest, ApprovesTwoPickedDraftsAndDiscardsAnother)
{
    FiscalScreen* screen = open();
    clickCheckbox(screen, QStringLiteral("Plano de tratamento — parcela 1"));
    // The first tick is waited for before the second card is clicked, so that the second box's
    // rectangle is read from the page as it stands once a draft is picked.
    ASSERT_TRUE(waitUntil([&] { return screen->state().selectedDrafts().size() == 1; }));
    clickCheckbox(screen, QStringLiteral("Limpeza (profilaxia)"));
    ASSERT_TRUE(waitUntil([&] { return shows(screen, QStringLiteral("2 pré-prontas selecionadas")); }));
    EXPECT_EQ(screen->state().selectedDrafts(), (QStringList { "nf3", "nf4" }));
    EXPECT_EQ(screen->findChild<AppActionChip*>(QStringLiteral("nfseApproveSelected"))->iconName(), "task");
    grabToPng(&window(), "fiscal_invoices_selection");

    // Taken before the click: the approval itself causes the reload that is waited for further
    // down.
    const qsizetype loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    ASSERT_TRUE(click(screen, QStringLiteral("Emitir selecionadas")));
    ASSERT_TRUE(noticeShown(QStringLiteral("2 notas enviadas para emissão.")));
    // The whole body is compared, so one request carries both ids and nothing else.
    EXPECT_EQ(service().requestsTo("POST", "/v1/fiscal/invoices/approve").back().json().toObject(),
        (QJsonObject { { "invoice_ids", QJsonArray { "nf3", "nf4" } } }));
    ASSERT_TRUE(reloadedAfter(screen, loads));
    // The approved drafts are no longer drafts, so keeping their ids picked would send them again
    // with the next approval.
    EXPECT_TRUE(screen->state().selectedDrafts().isEmpty());
    EXPECT_FALSE(shows(screen, QStringLiteral("pré-prontas selecionadas")));

    // The discard asks for confirmation on its way. The answer is queued before the menu entry is
    // chosen, because nobody would be there to press the button afterwards.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseCardEntry(screen, QStringLiteral("Clareamento — sessão 2"), QStringLiteral("Descartar")));
    // First the request, then the list: a card that is missing for some other reason would not
    // pass for a discard.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("DELETE", "/v1/fiscal/invoices/nf5").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return rowOf(screen, QStringLiteral("Clareamento — sessão 2")) < 0; }));
}

// A second click on "Emitir selecionadas" while the approval travels sends nothing more.
TEST_F(FiscalScreenTest, ADoubleClickApprovesTheDraftsOnce)
{
    using namespace std::chrono_literals;
    FiscalScreen* screen = open();
    clickCheckbox(screen, QStringLiteral("Plano de tratamento — parcela 1"));
    ASSERT_TRUE(waitUntil([&] { return screen->state().selectedDrafts().size() == 1; }));
    // Holding the answer back for 3.5 seconds keeps the approval under way when the second click
    // comes. With a prompt answer the second click could fall after the first approval had ended
    // and would prove nothing. The delay has to stay shorter than the time waitUntil() allows.
    service().injectFault("POST", "/v1/fiscal/invoices/approve", { FakeFault::Kind::late, 3500ms });

    ASSERT_TRUE(click(screen, QStringLiteral("Emitir selecionadas")));
    ASSERT_TRUE(click(screen, QStringLiteral("Emitir selecionadas")));
    // The notice comes with the answer, so the requests are counted after the approval has run its
    // course.
    ASSERT_TRUE(noticeShown(QStringLiteral("1 nota enviada para emissão.")));
    EXPECT_EQ(service().requestsTo("POST", "/v1/fiscal/invoices/approve").size(), 1u);
}

// The painted cards answer the keyboard: Space ticks a draft, the menu key or Shift+F10 opens its menu, Enter its
// detail.
TEST_F(FiscalScreenTest, TheCardsAnswerTheKeyboard)
{
    FiscalScreen* screen = open();
    QListView* view = cards(screen);
    // Without Tab focus the list could not be reached by keyboard at all, and the keys sent below
    // would prove little.
    EXPECT_TRUE(view->focusPolicy() & Qt::TabFocus);
    view->setFocus(Qt::TabFocusReason);
    const int draft = rowOf(screen, QStringLiteral("Limpeza (profilaxia)"));
    ASSERT_GE(draft, 0);
    // The keys act on the current card, so the draft is made current first. A draft is used
    // because it is the kind that can be ticked.
    view->setCurrentIndex(view->model()->index(draft, 0));
    QTest::keyClick(view, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return screen->state().selectedDrafts() == QStringList { "nf4" }; }));

    // The two usual ways to ask for a context menu run through the same steps; the trace names the
    // key in a failure message.
    for (const auto& [key, modifiers] : { std::pair { Qt::Key_Menu, Qt::KeyboardModifiers() },
             std::pair { Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier) } }) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        // On the second round this waits until the view is back with a current card after the
        // first menu was closed. A key sent without a current card would have nothing to open a
        // menu for.
        ASSERT_TRUE(waitUntil([view] { return view->isVisible() && view->currentIndex().isValid(); }));
        QTest::keyClick(view, key, modifiers);
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries.append(action->text());
        // The exact entries of a draft, in order: it can be issued or discarded, but has no
        // "Sincronizar" or "Cancelar".
        EXPECT_EQ(entries, (QStringList { "Ver detalhe", "Emitir", "Descartar" }));
        menu->close();
        // The menu must be gone before the next key. A popup still open would take the key itself,
        // and the next search for a visible menu would find the old one.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<QMenu>() == nullptr; }));
    }

    // Space again on the same card: the last tick goes, and the selection row with it.
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return screen->state().selectedDrafts().isEmpty(); }));
    // The selection row is hidden and not removed, so it can still be found by name and asked
    // whether it shows.
    EXPECT_TRUE(waitUntil([screen] { return !findNamed<QWidget>(screen, "nfseSelectionRow")->isVisible(); }));
    // The current card must survive the changes of selection, since Return below opens the detail
    // of whichever card is current.
    EXPECT_EQ(view->currentIndex().row(), draft);
    QTest::keyClick(view, Qt::Key_Return);
    NfseDetailSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<NfseDetailSheet>()) != nullptr; }));
    // Closed here so that no sheet is left open over the page when the fixture is taken down.
    sheet->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<NfseDetailSheet>() == nullptr; }));
}

// An approval whose answer was lost is not told as refused: the notice says the outcome is unknown and the
// page reloads, showing what the service did.
TEST_F(FiscalScreenTest, AnApprovalWhoseAnswerWasLostSaysSoAndShowsWhatTheServiceHolds)
{
    FiscalScreen* screen = open();
    clickCheckbox(screen, QStringLiteral("Plano de tratamento — parcela 1"));
    ASSERT_TRUE(waitUntil([&] { return screen->state().selectedDrafts().size() == 1; }));
    // The service carries out the approval and then drops the answer. The page sees a failed
    // request although nf3 has really moved on, which only a new read of the list can show.
    service().injectFault("POST", "/v1/fiscal/invoices/approve", { FakeFault::Kind::dropAfterWork });
    const qsizetype loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();

    ASSERT_TRUE(click(screen, QStringLiteral("Emitir selecionadas")));
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    // The page's refusal sentence would tell the user that nothing was issued, which is untrue
    // here.
    EXPECT_FALSE(notices().contains(QStringLiteral("Erro ao emitir notas.")));
    ASSERT_TRUE(reloadedAfter(screen, loads));
    EXPECT_TRUE(screen->state().selectedDrafts().isEmpty()) << "the draft the service took is no longer picked";
    const int row = rowOf(screen, QStringLiteral("Plano de tratamento — parcela 1"));
    // Stops the test when the card is missing: a negative row must not be used as an index in the
    // next line.
    ASSERT_GE(row, 0);
    EXPECT_EQ(screen->state().data().invoices.at(row).status, NfseStatus::pending);
}

// A refused approval says the service's words, else its own sentence, and keeps the drafts picked for another try.
TEST_F(FiscalScreenTest, ARefusedApprovalKeepsTheDraftsPicked)
{
    // One refusal: the body the service answers with, and the notice the page must show for it.
    struct Case
    {
        QJsonObject body;
        QString notice;
    };
    // The first body carries a message, which is shown as it is; the second is empty, so the page
    // falls back on its own sentence. The two notices differ, so the first cannot satisfy the wait
    // of the second round.
    const QList<Case> cases {
        { QJsonObject { { "message", "Certificado vencido" } }, QStringLiteral("Certificado vencido") },
        { QJsonObject {}, QStringLiteral("Erro ao emitir notas.") },
    };
    FiscalScreen* screen = open();
    clickCheckbox(screen, QStringLiteral("Plano de tratamento — parcela 1"));
    // The draft is ticked once, outside the loop. The second round can press the button only
    // because the first refusal left the draft picked.
    ASSERT_TRUE(waitUntil([&] { return screen->state().selectedDrafts().size() == 1; }));
    for (const Case& refusal : cases) {
        SCOPED_TRACE(refusal.notice.toStdString());
        // Status 422 is a definite refusal, unlike a lost answer: the service has decided and the
        // page knows it.
        service().replace("POST", "/v1/fiscal/invoices/approve", FakeAnswer::json(refusal.body, 422));
        // Requests pile up over the rounds, so each round is measured from its own start: 0 to 1
        // in the first, 1 to 2 in the second.
        const std::size_t approvals = service().requestsTo("POST", "/v1/fiscal/invoices/approve").size();
        ASSERT_TRUE(click(screen, QStringLiteral("Emitir selecionadas")));
        ASSERT_TRUE(noticeShown(refusal.notice));
        EXPECT_EQ(service().requestsTo("POST", "/v1/fiscal/invoices/approve").size(), approvals + 1);
        EXPECT_EQ(screen->state().selectedDrafts(), QStringList { "nf3" });
        EXPECT_TRUE(shows(screen, QStringLiteral("1 pré-pronta selecionada")));
    }
}

// Each write of the page pressed again after its answer was lost goes under the key it first had, so the
// service does it once; the press after a definite answer is a new one. The lost answer is said as unknown.
TEST_F(FiscalScreenTest, AWriteWhoseAnswerWasLostIsSentAgainUnderItsKey)
{
    FiscalScreen* screen = open();
    // Each entry names a write, its method and path, and a function that presses it as a user
    // would and returns false when the press could not be made. The loop below treats the four
    // alike.
    const QList<PressedWrite> cases {
        { "approve", "POST", QStringLiteral("/v1/fiscal/invoices/approve"),
            [screen] {
                // A definite answer clears the pick: the next approval picks the draft again.
                if (screen->state().selectedDrafts().isEmpty()) {
                    clickCheckbox(screen, QStringLiteral("Plano de tratamento — parcela 1"));
                    if (!waitUntil([&] { return screen->state().selectedDrafts().size() == 1; }))
                        return false;
                }
                return click(screen, QStringLiteral("Emitir selecionadas"));
            } },
        { "sync pending", "POST", QStringLiteral("/v1/fiscal/invoices/sync-pending"),
            [screen] {
                return chooseMenuEntry(
                    findNamed<QAbstractButton>(screen, "fiscalMore"), QStringLiteral("Sincronizar pendentes"));
            } },
        { "sync one", "POST", QStringLiteral("/v1/fiscal/invoices/nf6/sync"),
            [screen] {
                return chooseCardEntry(screen, QStringLiteral("Consulta de retorno"), QStringLiteral("Sincronizar"));
            } },
        { "discard", "DELETE", QStringLiteral("/v1/fiscal/invoices/nf5"),
            [this, screen] {
                // Queued within the press, because the discard asks for confirmation at each of
                // the three presses.
                answers().answerNext(confirmDialogKey, true);
                return chooseCardEntry(screen, QStringLiteral("Clareamento — sessão 2"), QStringLiteral("Descartar"));
            } },
    };
    for (const PressedWrite& write : cases) {
        SCOPED_TRACE(write.name);
        // The first request is lost before the service does its work, so the second press really
        // has something left to do. The counter is shared with the fake service and grows with
        // each call it receives.
        const std::shared_ptr<int> calls = loseFirstAnswerBeforeWork(service(), write.method, write.path);
        // Marks the newest notice so far. The four writes give the same notice for a lost answer,
        // so without this mark a later write would pass on the notice of an earlier one.
        const int shown = newestNotice();
        // Press 1 loses its answer, press 2 repeats the write and gets one, press 3 comes after
        // that definite answer.
        for (int press = 1; press <= 3; ++press) {
            const qsizetype loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
            ASSERT_TRUE(write.press());
            // Waits for this press to arrive before the next is made; otherwise two presses could
            // overlap and the order of the keys would say nothing.
            ASSERT_TRUE(waitUntil([&] { return *calls == press; }));
            // The list is read again after the lost answer as well as after the definite ones.
            ASSERT_TRUE(reloadedAfter(screen, loads));
        }
        // The first notice since the mark belongs to press 1, the one whose answer was lost.
        EXPECT_EQ(noticesSince(shown).value(0), ErrorTexts::unconfirmedSave);
        // The keys of the three requests must read A, A, B: the repeat carries the first key, and
        // the press after a definite answer gets a new one.
        EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo(write.method, write.path))));
    }
}

// A pending invoice is listed under its service, "Consulta de retorno", until it has a number.
// After the sync that title must be gone, and the cancellation that was pending on another invoice
// must have ended.
TEST_F(FiscalScreenTest, SyncingPendingIssuesWhatWasProcessing)
{
    FiscalScreen* screen = open();
    EXPECT_GE(rowOf(screen, QStringLiteral("Consulta de retorno")), 0);
    const qsizetype loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    ASSERT_TRUE(
        chooseMenuEntry(findNamed<QAbstractButton>(screen, "fiscalMore"), QStringLiteral("Sincronizar pendentes")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Sincronização de pendentes solicitada.")));
    ASSERT_TRUE(reloadedAfter(screen, loads));
    EXPECT_LT(rowOf(screen, QStringLiteral("Consulta de retorno")), 0) << "the pending invoice now carries its number";
    const int cancelling = rowOf(screen, QStringLiteral("NFS-e nº 2026000099"));
    // Keeps a negative row from being used as an index below.
    ASSERT_GE(cancelling, 0);
    EXPECT_EQ(screen->state().data().invoices.at(cancelling).status, NfseStatus::cancelled)
        << "and the pending cancellation ended";
}

TEST_F(FiscalScreenTest, TheDetailCopiesItsCodeAndSendsOnlyToARecipient)
{
    FiscalScreen* screen = open();
    ASSERT_TRUE(clickListed(cards(screen), QStringLiteral("NFS-e nº 2026000101")));
    NfseDetailSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<NfseDetailSheet>()) != nullptr; }));
    // The amount is written with a no-break space after "R$"; an ordinary space in the expected
    // text would be a different string.
    EXPECT_TRUE(shows(sheet, QStringLiteral("R$\u00a05,00"))) << "ISS is gross minus net";
    EXPECT_TRUE(shows(sheet, QStringLiteral("2,0 %")));
    EXPECT_TRUE(shows(sheet, QStringLiteral("Dra. Helena Prado")));
    settleLayouts();
    grabToPng(sheet, "fiscal_detail_sheet");

    // Emptied first, so that the code found afterwards can only have come from this click.
    QApplication::clipboard()->clear();
    // The copy button is found by its tooltip. If none matches, nothing is clicked and the wait
    // for the notice fails.
    for (QAbstractButton* b : sheet->findChildren<QAbstractButton*>()) {
        if (b->toolTip() == u"Copiar código")
            b->click();
    }
    ASSERT_TRUE(noticeShown(QStringLiteral("Código copiado")));
    EXPECT_EQ(QApplication::clipboard()->text(), u"A1B2-C3D4");

    ASSERT_TRUE(click(sheet, QStringLiteral("Ver nota")));
    // value(0) gives an empty address when nothing was opened, so a failure shows up as a mismatch
    // and not as an index out of range.
    EXPECT_EQ(desktop.opened.value(0), QUrl("https://nfse.exemplo/nf1.pdf"));
    ASSERT_TRUE(click(sheet, QStringLiteral("Baixar PDF")));
    // Downloading and viewing open the same file; only the download query tells them apart.
    EXPECT_EQ(desktop.opened.value(1), QUrl("https://nfse.exemplo/nf1.pdf?download=1"));
    // From here the desktop refuses to open anything, which stands for a browser that does not
    // start. It is set back once the notice has been seen.
    desktop.opens = false;
    ASSERT_TRUE(click(sheet, QStringLiteral("Ver nota")));
    EXPECT_TRUE(waitUntil([sheet] {
        // This notice is looked for on the sheet, which is the window the user has in front at
        // that moment.
        return noticesOn(*sheet).contains(QStringLiteral("Não foi possível abrir o arquivo da nota."));
    })) << "a page the browser did not take is told";
    desktop.opens = true;

    // The field comes with the patient's e-mail; emptied, nothing goes out and nothing is said.
    ASSERT_TRUE(click(sheet, QStringLiteral("Enviar por e-mail")));
    QWidget* prompt = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (prompt = shownDialogNamed(QStringLiteral("fiscalTextPrompt"))) != nullptr; }));
    auto* recipient = findNamed<QLineEdit>(prompt, "fiscalTextPromptInput");
    EXPECT_EQ(recipient->text(), u"maria.silva1@exemplo.com.br");
    retype(recipient, QString());
    ASSERT_TRUE(click(prompt, QStringLiteral("Enviar")));
    // The prompt must be closed before the requests are looked at; while it is open, the absence
    // of a request would only mean that nothing was confirmed yet.
    ASSERT_TRUE(waitUntil([&] { return shownDialogNamed(QStringLiteral("fiscalTextPrompt")) == nullptr; }));
    settleLayouts();
    EXPECT_TRUE(service().requestsTo("POST", "/v1/fiscal/invoices/nf1/send").empty());
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open";

    ASSERT_TRUE(click(sheet, QStringLiteral("Enviar por WhatsApp")));
    // The first prompt is closed, so both the dialog and its field are looked up again; the old
    // pointers must not be used any more.
    ASSERT_TRUE(waitUntil([&] { return (prompt = shownDialogNamed(QStringLiteral("fiscalTextPrompt"))) != nullptr; }));
    recipient = findNamed<QLineEdit>(prompt, "fiscalTextPromptInput");
    // The spaces at the ends are there to be trimmed: " 11 98137-1211 " goes out as "11
    // 98137-1211", with the inner space kept, and the notice shows the trimmed form.
    retype(recipient, QStringLiteral(" 11 98137-1211 "));
    QTest::keyClick(recipient, Qt::Key_Return);
    ASSERT_TRUE(noticeShown(QStringLiteral("Nota enviada para 11 98137-1211.")));
    EXPECT_EQ(service().requestsTo("POST", "/v1/fiscal/invoices/nf1/send").back().json().toObject(),
        (QJsonObject { { "channel", "whatsapp" }, { "to", "11 98137-1211" } }));
    sheet->reject();
}

// The provider's refusal of an invoice stands in a danger box under the values, marked with the filled error icon.
TEST_F(FiscalScreenTest, TheDetailShowsTheProvidersErrorInItsBox)
{
    // The sheet is shown on its own with an invoice made by hand and no actions, so the test does
    // not depend on the demo clinic holding a refused invoice.
    NfseInvoice invoice;
    invoice.id = QStringLiteral("nf9");
    invoice.errorMessage = QString::fromUtf8("CNPJ do tomador inválido.");
    // The sheet's answer comes as a task. It is kept in a variable for as long as the sheet is
    // open and waited for at the end.
    auto shown = NfseDetailSheet::show(&window(), invoice, {});
    NfseDetailSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<NfseDetailSheet>()) != nullptr; }));
    settleLayouts();
    const QLabel* text = findNamed<QLabel>(sheet, "nfseDetailErrorText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QString::fromUtf8("CNPJ do tomador inválido."));
    const QLabel* icon = findNamed<QLabel>(sheet, "nfseDetailErrorIcon");
    ASSERT_NE(icon, nullptr);
    const QColor danger = appColors().danger;
    // Compares the drawn pixels with the filled icon in the same colour and size. The next check,
    // against the outlined icon, makes sure that the two pictures differ and that the match means
    // something.
    EXPECT_EQ(icon->pixmap().toImage(), iconPixmap(u"error", danger, 18).toImage());
    EXPECT_NE(icon->pixmap().toImage(), iconPixmap(u"error_outline", danger, 18).toImage());
    grabToPng(sheet, "fiscal_detail_sheet_error");
    // Closing the sheet lets its task finish, so it has to come before waitForTask().
    sheet->reject();
    waitForTask(std::move(shown));
}

// Checks both sides of the limit after trimming: four characters are turned down in the dialog
// without a request, five are sent.
TEST_F(FiscalScreenTest, CancellingNeedsFiveCharactersOfReason)
{
    FiscalScreen* screen = open();
    ASSERT_TRUE(chooseCardEntry(screen, QStringLiteral("NFS-e nº 2026000101"), QStringLiteral("Cancelar")));
    CancelNfseDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<CancelNfseDialog>()) != nullptr; }));
    auto* reason = findNamed<QPlainTextEdit>(dialog, "cancelNfseReason");
    // Eight characters as typed but four once trimmed, so counting the spaces would wrongly let
    // this through.
    type(reason, QStringLiteral("  abcd  "));
    // Tab leaves the justification for the buttons; it types no tab into it.
    reason->setFocus(Qt::TabFocusReason);
    // A plain text edit takes Tab as a character by default, which would trap a keyboard user in
    // the field.
    QTest::keyClick(reason, Qt::Key_Tab);
    EXPECT_FALSE(reason->toPlainText().contains(u'\t'));
    // The focus must land on a button; otherwise the message names the class that got it, or says
    // that nothing did.
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(dialog->focusWidget()))
        << (dialog->focusWidget() ? dialog->focusWidget()->metaObject()->className() : "nothing");
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar NFS-e")));
    EXPECT_EQ(fieldFrameOf(reason)->errorText(), u"Informe uma justificativa (mín. 5 caracteres)");
    settleLayouts();
    EXPECT_TRUE(service().requestsTo("POST", "/v1/fiscal/invoices/nf1/cancel").empty());
    settleLayouts();
    grabToPng(dialog, "fiscal_cancel_dialog");

    // Trims to exactly five characters, the shortest reason accepted. setPlainText() replaces what
    // was typed before and does not add to it.
    reason->setPlainText(QStringLiteral("  abcde "));
    const qsizetype loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar NFS-e")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Cancelamento enviado — processando.")));
    EXPECT_EQ(service().requestsTo("POST", "/v1/fiscal/invoices/nf1/cancel").back().json().toObject(),
        (QJsonObject { { "reason", "abcde" } }));
    ASSERT_TRUE(reloadedAfter(screen, loads));
    // While the cancellation is pending, the invoice keeps its number as title and can be found by
    // it.
    EXPECT_EQ(screen->state().data().invoices.at(rowOf(screen, QStringLiteral("NFS-e nº 2026000101"))).status,
        NfseStatus::pendingCancel);
}

// The provider's refusal is told in its own words and the dialog stays with the typed justification.
TEST_F(FiscalScreenTest, ARefusedCancellationKeepsTheDialogAndItsJustification)
{
    FiscalScreen* screen = open();
    // The path is given with its {id} placeholder, so the refusal does not depend on which invoice
    // is cancelled.
    service().replace("POST", "/v1/fiscal/invoices/{id}/cancel",
        FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Prazo de cancelamento encerrado.") } }, 422));
    ASSERT_TRUE(chooseCardEntry(screen, QStringLiteral("NFS-e nº 2026000101"), QStringLiteral("Cancelar")));
    CancelNfseDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<CancelNfseDialog>()) != nullptr; }));
    auto* reason = findNamed<QPlainTextEdit>(dialog, "cancelNfseReason");
    type(reason, QStringLiteral("Paciente desistiu"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar NFS-e")));
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Prazo de cancelamento encerrado.")));
    // The button works again once the refusal has been dealt with. Only then does a dialog that is
    // still visible mean that it stays.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Cancelar NFS-e"))->isEnabled(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(reason->toPlainText(), u"Paciente desistiu");
}

// A cancellation or an emission whose answers are lost may stand: once its dialog is left the list is read
// again, without the notice of a request the service took.
TEST_F(FiscalScreenTest, ADialogLeftAfterALostAnswerReadsTheListAgain)
{
    FiscalScreen* screen = open();
    // The fault holds for two requests, so the first cancellation and its repeat both lose their
    // answers after the service has done the work.
    service().injectFault("POST", "/v1/fiscal/invoices/{id}/cancel", { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(chooseCardEntry(screen, QStringLiteral("NFS-e nº 2026000101"), QStringLiteral("Cancelar")));
    CancelNfseDialog* cancelling = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (cancelling = visibleDialog<CancelNfseDialog>()) != nullptr; }));
    type(findNamed<QPlainTextEdit>(cancelling, "cancelNfseReason"), QStringLiteral("Paciente desistiu"));
    ASSERT_TRUE(click(cancelling, QStringLiteral("Cancelar NFS-e")));
    // The notice may appear on the dialog or on the page; either place is accepted.
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(*cancelling).contains(ErrorTexts::unconfirmedSave)
            || notices().contains(ErrorTexts::unconfirmedSave);
    }));
    // The button is disabled while a cancellation is under way, so the second press has to wait
    // for it.
    ASSERT_TRUE(waitUntil([&] { return button(cancelling, QStringLiteral("Cancelar NFS-e"))->isEnabled(); }));
    ASSERT_TRUE(click(cancelling, QStringLiteral("Cancelar NFS-e")));
    // "Voltar" being enabled again marks the end of the second attempt, so both requests are on
    // record when the keys are read.
    ASSERT_TRUE(waitUntil([&] { return button(cancelling, QStringLiteral("Voltar"))->isEnabled(); }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/fiscal/invoices/nf1/cancel"));
    ASSERT_EQ(keys.size(), 2);
    // The same key lets the service see the second request as the first one repeated and not as
    // another cancellation.
    EXPECT_EQ(keys[0], keys[1]) << "the lost cancellation, again";
    // Counted just before leaving, because it is the leaving of the dialog that must cause the
    // read.
    qsizetype loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    ASSERT_TRUE(click(cancelling, QStringLiteral("Voltar")));
    ASSERT_TRUE(reloadedAfter(screen, loads));
    EXPECT_EQ(screen->state().data().invoices.at(rowOf(screen, QStringLiteral("NFS-e nº 2026000101"))).status,
        NfseStatus::pendingCancel)
        << "the service did the work";
    // No answer ever confirmed the cancellation to the page, so it must not announce one, even
    // though the list now shows it.
    EXPECT_FALSE(notices().contains(QStringLiteral("Cancelamento enviado — processando.")));

    // The same course for an emission: two answers lost after the work, then the dialog is left.
    service().injectFault("POST", "/v1/fiscal/nfse", { FakeFault::Kind::dropAfterWork }, 2);
    auto* issue = findNamed<QAbstractButton>(screen, "fiscalEmit");
    ASSERT_TRUE(waitUntil([issue] { return issue->isEnabled(); }));
    issue->click();
    EmitNfseDialog* emitting = nullptr;
    // The dialog reads the emitters first and has its fields only after that, so being visible is
    // not enough to start typing.
    ASSERT_TRUE(waitUntil([&] { return (emitting = visibleDialog<EmitNfseDialog>()) && !emitting->isLoading(); }));
    type(findNamed<QLineEdit>(emitting, "emitNfseDescription"), QStringLiteral("Consulta de avaliação"));
    type(findNamed<QLineEdit>(emitting, "emitNfseValue"), QStringLiteral("150,00"));
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), emitting, QStringLiteral("Emitir"), "POST", "/v1/fiscal/nfse"));
    loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    // In this dialog "Cancelar" only leaves it; no invoice is cancelled.
    ASSERT_TRUE(click(emitting, QStringLiteral("Cancelar")));
    ASSERT_TRUE(reloadedAfter(screen, loads));
    EXPECT_FALSE(notices().contains(QStringLiteral("NFS-e enviada — processando emissão.")));
}

// The fields come once the emitters are read, yet Tab walks them before the dialog's buttons.
TEST_F(FiscalScreenTest, TheEmitDialogsFieldsComeBeforeItsButtonsInTheTabOrder)
{
    FiscalScreen* screen = open();
    auto* issue = findNamed<QAbstractButton>(screen, "fiscalEmit");
    ASSERT_TRUE(waitUntil([issue] { return issue->isEnabled(); }));
    issue->click();
    EmitNfseDialog* emitting = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (emitting = visibleDialog<EmitNfseDialog>()) && !emitting->isLoading(); }));
    auto* description = findNamed<QLineEdit>(emitting, "emitNfseDescription");
    ASSERT_TRUE(waitUntil([description] { return description->isVisible(); }));
    QStringList order;
    // Collects the Tab stops in order by object name, or by class name where there is none, so
    // that a failure can print a readable chain.
    for (QWidget* stop : tabStops(emitting)) {
        const QString name
            = stop->objectName().isEmpty() ? QString::fromLatin1(stop->metaObject()->className()) : stop->objectName();
        order.append(name);
    }
    const qsizetype described = order.indexOf(QStringLiteral("emitNfseDescription"));
    const qsizetype valued = order.indexOf(QStringLiteral("emitNfseValue"));
    const qsizetype submit = order.indexOf(QStringLiteral("emitNfseSubmit"));
    // indexOf() gives -1 for a stop that is missing, which would pass a plain "comes before"
    // check; hence the guards ahead of the comparisons.
    ASSERT_GE(described, 0) << order.join(u' ').toStdString();
    ASSERT_GE(valued, 0) << order.join(u' ').toStdString();
    ASSERT_GE(submit, 0) << order.join(u' ').toStdString();
    EXPECT_LT(described, valued) << order.join(u' ').toStdString();
    // From the dialog's own scroll area the fields come first, then the buttons.
    const qsizetype scroll = order.indexOf(QStringLiteral("appFormDialogScroll"));
    ASSERT_GE(scroll, 0) << order.join(u' ').toStdString();
    // Tab order is a ring and the list may begin anywhere in it, so positions are counted as steps
    // from the scroll area. With 10 stops and the scroll area at 7, index 8 is 1 step away and
    // index 2 is (2 - 7 + 10) % 10 = 5. Adding the size first keeps the remainder from going
    // negative in C++.
    const auto after = [&](qsizetype index) { return (index - scroll + order.size()) % order.size(); };
    const qsizetype notes = order.indexOf(QStringLiteral("emitNfseNotes"));
    EXPECT_LT(after(notes), after(submit)) << order.join(u' ').toStdString();
    EXPECT_LT(after(valued), after(submit)) << order.join(u' ').toStdString();
    EXPECT_LT(after(order.indexOf(QStringLiteral("emitNfseServiceCode"))), after(submit))
        << order.join(u' ').toStdString();
}

// Fills in the dialog as a user would, with one press too early and a change of emitter and back,
// then checks that the request holds just the final values.
TEST_F(FiscalScreenTest, IssuesAFreeInvoiceThroughTheDefaultEmitter)
{
    FiscalScreen* screen = open();
    auto* issue = findNamed<QAbstractButton>(screen, "fiscalEmit");
    ASSERT_TRUE(issue && issue->isEnabled()) << "the default emitter is ready";
    issue->click();
    EmitNfseDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<EmitNfseDialog>()) && !dialog->isLoading(); }));
    EXPECT_TRUE(findNamed<AppSelectField>(dialog, "emitNfseEmissor")->isVisible()) << "two emitters: the choice shows";
    EXPECT_TRUE(findNamed<QPlainTextEdit>(dialog, "emitNfseNotes")->isVisible()) << "the national issuer takes notes";
    settleLayouts();
    grabToPng(dialog, "fiscal_emit_dialog");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "fiscal_emit_dialog_window_1024");
    grabToPng(dialog, "fiscal_emit_dialog_1024");
    // The window goes back to its full size, so the narrow pictures have no effect on the steps
    // that follow.
    resizeWindow(1366, 768);

    auto* description = findNamed<QLineEdit>(dialog, "emitNfseDescription");
    auto* value = findNamed<QLineEdit>(dialog, "emitNfseValue");
    type(description, QStringLiteral("Consulta de avaliação"));
    // Pressed with a description but no value, to see the value's own error before a correct one
    // is typed.
    ASSERT_TRUE(click(dialog, QStringLiteral("Emitir")));
    EXPECT_EQ(fieldFrameOf(value)->errorText(), u"Informe um valor válido");
    type(value, QStringLiteral("150,00"));
    // Typed before the emitter is changed. The notes must leave the body with the eNotas emitter
    // and come back when the first emitter is chosen again, as the request below shows.
    type(findNamed<QPlainTextEdit>(dialog, "emitNfseNotes"), QStringLiteral("Pago no cartão"));

    // The eNotas emitter takes no notes: they are neither shown nor sent.
    ASSERT_TRUE(chooseOption(
        findNamed<AppSelectField>(dialog, "emitNfseEmissor"), QStringLiteral("Bruno Lima Serviços Odontológicos")));
    EXPECT_FALSE(findNamed<QPlainTextEdit>(dialog, "emitNfseNotes")->isVisible());
    // body() is what the dialog would send now, so it can be checked without issuing anything.
    EXPECT_FALSE(dialog->body().contains(u"notes"));
    ASSERT_TRUE(
        chooseOption(findNamed<AppSelectField>(dialog, "emitNfseEmissor"), QStringLiteral("Clínica Demo Odontologia")));

    const qsizetype loads = service().requestsTo("GET", "/v1/fiscal/invoices").size();
    ASSERT_TRUE(click(dialog, QStringLiteral("Emitir")));
    ASSERT_TRUE(noticeShown(QStringLiteral("NFS-e enviada — processando emissão.")));
    const QJsonObject sent = service().requestsTo("POST", "/v1/fiscal/nfse").back().json().toObject();
    // "150,00" goes out as 15000 cents. Comparing the whole object also shows that the fields left
    // empty, such as the service code, are not sent.
    EXPECT_EQ(sent,
        (QJsonObject { { "source_type", "manual" }, { "description", "Consulta de avaliação" },
            { "amount_cents", 15000 }, { "fiscal_profile_id", "em1" }, { "notes", "Pago no cartão" } }));
    ASSERT_TRUE(reloadedAfter(screen, loads));
    // The nine invoices of the demo clinic and the one just issued.
    EXPECT_EQ(listedTitles(cards(screen)).size(), 10);
}

TEST_F(FiscalScreenTest, WithoutTheEmittersTheDialogIssuesNothing)
{
    // The failure is in place before the dialog opens, since the dialog reads the emitters as it
    // starts.
    service().replace(
        "GET", "/v1/fiscal/emissores", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503));
    session();
    // The dialog needs just some parent widget here, so the fiscal page is not opened. The result
    // of the dialog is of no interest to this test and is ignored.
    auto* host = show(new QWidget);
    whileAlive(host, EmitNfseDialog::show(host, NfseEmitPrefill::manualFor(QStringLiteral("1")), QStringLiteral("em2")),
        [](bool) {});
    EmitNfseDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<EmitNfseDialog>()) && !dialog->isLoading(); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Não foi possível carregar os emissores: ")));
    EXPECT_FALSE(findNamed<QAbstractButton>(dialog, "emitNfseSubmit")->isEnabled());
    // With no list to check against, the dialog must hold on to "em2"; falling back on another
    // emitter would issue the invoice in the wrong name.
    EXPECT_EQ(dialog->body().value(u"fiscal_profile_id").toString(), u"em2")
        << "the caller's emitter is kept, never swapped";

    // The service recovers with exactly one emitter, the one the caller asked for, so the retry
    // leaves nothing to choose.
    service().replace("GET", "/v1/fiscal/emissores",
        FakeAnswer::json(QJsonObject { { "emissores",
            QJsonArray { QJsonObject { { "id", "em2" }, { "name", "B" }, { "provider", "enotas" } } } } }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([&] { return findNamed<QAbstractButton>(dialog, "emitNfseSubmit")->isEnabled(); }));
    EXPECT_FALSE(findNamed<AppSelectField>(dialog, "emitNfseEmissor")->isVisible()) << "one emitter: no choice";
    dialog->reject();
}

// An invoice goes out with what was typed when "Emitir" was pressed: nothing can change under it meanwhile,
// and a refusal gives the fields back as they were.
TEST_F(FiscalScreenTest, TheFieldsStayLockedWhileTheInvoiceTravels)
{
    using namespace std::chrono_literals;
    session();
    auto* host = show(new QWidget);
    whileAlive(host, EmitNfseDialog::show(host, std::nullopt, QStringLiteral("em1")), [](bool) {});
    EmitNfseDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<EmitNfseDialog>()) && !dialog->isLoading(); }));
    // Collected before sending, so that the same widgets are checked while the invoice travels and
    // again after the refusal.
    const QList<QWidget*> fields { findNamed<QWidget>(dialog, "emitNfseEmissor"),
        findNamed<QWidget>(dialog, "emitNfseSource"), findNamed<QWidget>(dialog, "emitNfsePatient"),
        findNamed<QWidget>(dialog, "emitNfseDescription"), findNamed<QWidget>(dialog, "emitNfseValue"),
        findNamed<QWidget>(dialog, "emitNfseServiceCode"), findNamed<QWidget>(dialog, "emitNfseNotes") };
    type(findNamed<QLineEdit>(dialog, "emitNfseDescription"), QStringLiteral("Consulta"));
    type(findNamed<QLineEdit>(dialog, "emitNfseValue"), QStringLiteral("150,00"));
    service().replace("POST", "/v1/fiscal/nfse", FakeAnswer::json(QJsonObject { { "message", "CNPJ inválido" } }, 422));
    // The delay and the refusal work together: the 422 arrives after 3 seconds, which leaves time
    // to look at the fields while the request is under way.
    service().injectFault("POST", "/v1/fiscal/nfse", { FakeFault::Kind::late, 3000ms });

    ASSERT_TRUE(click(dialog, QStringLiteral("Emitir")));
    // Waits for the saving to have begun; before that the fields are still enabled and the checks
    // would fail for no reason.
    ASSERT_TRUE(waitUntil([&] { return dialog->findChild<SaveAction*>()->isSaving(); }));
    for (QWidget* field : fields) {
        // A field that was not found would be null, and the next line would read through it.
        ASSERT_TRUE(field);
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    }

    // The notice comes with the refusal, so the fields are checked for being enabled again only
    // after it.
    ASSERT_TRUE(noticeShown(QStringLiteral("CNPJ inválido")));
    EXPECT_TRUE(dialog->isVisible());
    for (QWidget* field : fields)
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_EQ(findNamed<QLineEdit>(dialog, "emitNfseDescription")->text(), u"Consulta");
    dialog->reject();
}

// On a narrow window the sheet's "Mais opções" holds the sending, the XML and, in the danger colour, "Cancelar
// nota", which closes the sheet before the cancelling starts.
TEST_F(FiscalScreenTest, ANarrowDetailCancelsFromItsMenuInTheDangerColour)
{
    // Narrow enough for the sheet to fold its row of buttons into one menu.
    resizeWindow(520, 700);
    // The invoice is issued and has both file addresses, which is what the sending, XML and
    // cancelling entries checked below are shown for.
    NfseInvoice invoice;
    invoice.id = QStringLiteral("nf1");
    invoice.status = NfseStatus::issued;
    invoice.pdfUrl = QStringLiteral("https://nfse.exemplo/nf1.pdf");
    invoice.xmlUrl = QStringLiteral("https://nfse.exemplo/nf1.xml");
    bool cancelled = false;
    bool sheetGoneFirst = false;
    // The cancel action notes whether the sheet was already gone when it ran. Looking after the
    // call would be too late, as the sheet could have closed in between. Both flags are captured
    // by reference and so must outlive the sheet.
    NfseDetailActions actions { .cancel =
                                    [&] {
                                        cancelled = true;
                                        sheetGoneFirst = visibleDialog<NfseDetailSheet>() == nullptr;
                                    },
        .send = [](const QString&) {} };
    auto shown = NfseDetailSheet::show(&window(), invoice, actions);
    NfseDetailSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<NfseDetailSheet>()) != nullptr; }));
    EXPECT_EQ(button(sheet, QStringLiteral("Cancelar")), nullptr) << "the wide row's button is not there";
    auto* more = findNamed<QAbstractButton>(sheet, "nfseDetailMore");
    ASSERT_TRUE(more);
    EXPECT_EQ(more->toolTip(), u"Mais opções");
    grabDialogToPng(sheet, "fiscal_detail_sheet_narrow");

    QTest::mouseClick(more, Qt::LeftButton);
    // A guarded pointer, because the menu may be deleted once it closes and is looked at again
    // after the click.
    QPointer<QMenu> menu;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->text());
    EXPECT_EQ(entries,
        (QStringList { "Enviar por WhatsApp", "Enviar por e-mail", "Ver XML", "Baixar XML", "Cancelar nota" }));
    QPushButton* cancel = nullptr;
    // The rows of this menu are real buttons within it, so the entry is found among its child
    // widgets by its text and clicked as a widget.
    for (QPushButton* row : menu->findChildren<QPushButton*>()) {
        if (row->text() == u"Cancelar nota")
            cancel = row;
    }
    ASSERT_TRUE(cancel && cancel->isVisible());
    settleLayouts();
    grabToPng(menu, "fiscal_detail_sheet_narrow_menu");
    // Its words, not only its mark, are drawn in the danger colour.
    const QImage drawn = cancel->grab().toImage();
    const QColor danger = appColors().danger;
    // Counts the pixels close to the danger colour in the part of the row that holds the words.
    int dangerPixels = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        // Starts 20 pixels past the icon's width, so that the coloured mark cannot pass for
        // coloured text.
        for (int x = cancel->iconSize().width() + 20; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            // The comparison adds 1 or 0. A pixel counts when its red, green and blue differences
            // sum to less than 40: 10 off in each gives 30 and counts, 15 off in each gives 45 and
            // does not. The margin allows for the softened edges of drawn text.
            dangerPixels += std::abs(pixel.red() - danger.red()) + std::abs(pixel.green() - danger.green())
                    + std::abs(pixel.blue() - danger.blue())
                < 40;
        }
    }
    EXPECT_GT(dangerPixels, 20) << "the text of \"Cancelar nota\" in the danger colour";

    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return cancelled; }));
    // Read only after the action has run; before that the flag is false whatever the sheet does.
    EXPECT_TRUE(sheetGoneFirst);
    // The menu may have been deleted or merely hidden; both count as closed.
    EXPECT_TRUE(!menu || !menu->isVisible());
    // The sheet closed itself on the way to the cancelling, so its task can finish without a
    // reject() here.
    waitForTask(std::move(shown));
}
