// The CRM indicators as a manager reads them against the demo clinic: every section of the reply, quick filter
// changes where only the newest answer shows, a recent lead edited and called, the clinic's loss reasons kept,
// and a failed read that leaves nothing to edit. Also the CRM's sub-navigation, walked chip by chip.

#include "app/router_view.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/crm/models/crm_dashboard_state.h"
#include "features/crm/screens/crm_dashboard_screen.h"
#include "features/crm/screens/crm_leads_screen.h"
#include "features/crm/screens/crm_message_templates_screen.h"
#include "features/crm/screens/crm_meta_leads_screen.h"
#include "features/crm/screens/crm_patient_leads_screen.h"
#include "features/crm/widgets/crm_activity_panel.h"
#include "features/crm/widgets/crm_call_dialog.h"
#include "features/crm/widgets/crm_lead_editor_dialog.h"
#include "features/crm/widgets/crm_loss_reasons_editor.h"
#include "features/home/module_sub_nav.h"
#include "features/modules/module_shell_frame.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Tests open the page through open() and then wait on settled() with a running total of dashboard
// reads: 1 for the opening, 2 after a first reload, 3 after a second. A step added in the middle
// of a test that reads the dashboard again shifts the totals expected after it.
class CrmDashboardTest : public ScreenTest
{
protected:
    // The size is set for each test after the base set-up, so a test that narrows the window does
    // not decide the layout the next one starts from.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
    }

    // A fatal assertion ends a test early and can leave a dialog open, so dialogs are closed here,
    // before the base tear-down and while window() can still be used.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The session comes before the screen, whose first read starts once it is shown. The wait is
    // an EXPECT because GoogleTest's ASSERT macros need a function returning void; a page that
    // does not settle is reported and still returned.
    CrmDashboardScreen* open()
    {
        session();
        auto* screen = show(new CrmDashboardScreen);
        EXPECT_TRUE(settled(screen, 1));
        return screen;
    }

    // Both halves are needed. A request is counted as soon as it is sent, while its answer still
    // travels, and the loading flag alone could read false before a reload has begun. The count is
    // cumulative since the test started, so a caller passes the total and not the number of new
    // reads.
    bool settled(CrmDashboardScreen* screen, size_t count)
    {
        return waitUntil([this, screen, count] {
            return dashboardRequests().size() >= count && !screen->pageState().data().isLoading();
        });
    }

    std::vector<RecordedRequest> dashboardRequests() { return service().requestsTo("GET", "/v1/crm/dashboard"); }

    // Gives each key figure as "label=value" in the order the cards are found. Tests rely on that
    // order: position 0 is the total of leads, 4 the conversion rate and 5 the pipeline value, as
    // the full list in the first test shows.
    static QStringList figures(CrmDashboardScreen* screen)
    {
        QStringList shown;
        for (KpiCard* card : screen->findChildren<KpiCard*>(QStringLiteral("crmKeyFigure")))
            shown.append(card->label() + u'=' + card->value());
        return shown;
    }

    static QPushButton* lossReasons(CrmDashboardScreen* screen)
    {
        return findNamed<QPushButton>(screen, QStringLiteral("crmDashboardLossReasons"));
    }

    // The assignment inside the condition keeps the dialog found by the last try. If none appears
    // in time the failure is recorded and null comes back, which is why callers assert the pointer
    // before using it.
    template <typename T> T* waitForDialog()
    {
        T* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<T>()) != nullptr; }));
        return dialog;
    }
};

} // namespace

TEST_F(CrmDashboardTest, TheDemoReplyShowsEverySectionInPortuguese)
{
    CrmDashboardScreen* screen = open();
    auto* panel = screen->findChild<CrmActivityPanel*>();
    ASSERT_TRUE(panel);
    // The panel's cards are read by position below, so their number is checked first and fatally:
    // at(9) on a shorter list would stop the whole program instead of failing one test.
    ASSERT_EQ(panel->totals().size(), 11);
    EXPECT_EQ(panel->totals().at(9)->label(), u"WhatsApp em aberto agora");
    EXPECT_EQ(panel->totals().at(9)->value(), u"4") << "a total served as text shows unchanged";
    EXPECT_TRUE(shows(screen, "Ligações feitas: 0")) << "a person without calls shows 0";
    EXPECT_EQ(figures(screen),
        (QStringList { "Total de leads=8", "Em aberto=6", "Ganhos=1", "Perdidos=1", "Taxa de conversão=12,5%",
            QStringLiteral("Valor em pipeline=R$\u00a09.530,50"), QStringLiteral("Valor ganho=R$\u00a01.200,00") }));
    EXPECT_TRUE(shows(screen, QStringLiteral("R$\u00a02.100,50"))) << "the stage's value_sum \"2100,5\" as money";
    EXPECT_EQ(shownTexts(screen).count(QStringLiteral("Sem origem")), 2) << "an empty origin and \"Sem origem\"";
    EXPECT_TRUE(shows(screen, "Meta (Facebook e Instagram)"));
    EXPECT_FALSE(shows(screen, "Google Ads")) << "a platform without leads is not listed";
    EXPECT_TRUE(shows(screen, "33,3%"));
    EXPECT_TRUE(shows(screen, QStringLiteral("Retornar com a proposta do protocolo · Atrasado · 14/12/2026")))
        << "the follow-up's day as written, on the clinic's 16 December";
    EXPECT_EQ(screen->findChildren<AppInteractiveListRow*>(QStringLiteral("crmRecentLead")).size(), 5);
    EXPECT_TRUE(lossReasons(screen)->isEnabled());
    grabToPng(&window(), QStringLiteral("crm_dashboard_1366"));
    // The narrower picture is taken only after the layouts have settled, or it could catch the
    // page halfway between the two widths.
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), QStringLiteral("crm_dashboard_1024"));
}

TEST_F(CrmDashboardTest, QuickFilterChangesShowOnlyTheNewestAnswer)
{
    // The total tells which request an answer belongs to: no filter gives 100, one 101, two 102
    // and three 103. The answers with one or two filters take 400 ms and the one with three comes
    // at once, so 101 and 102 arrive after 103.
    service().replace("GET", "/v1/crm/dashboard", [](const RecordedRequest& r) {
        const int filters = int(r.query.queryItems().size());
        QJsonObject reply { { "total_leads", 100 + filters },
            { "leads_by_source",
                QJsonArray { QJsonObject { { "source", "site" }, { "count", 1 } },
                    QJsonObject { { "source", "google" }, { "count", 1 } } } } };
        // The earlier choices answer after the last one.
        return FakeAnswer::json(reply).after(filters == 0 || filters == 3 ? 0ms : 400ms);
    });
    CrmDashboardScreen* screen = open();
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmDashboardPeriod"), "Este mês"));
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmDashboardResponsible"), "Dr. Bruno Lima"));
    ASSERT_TRUE(chooseOption(findNamed<AppChipSelect>(screen, "crmDashboardSource"), "Site"));
    ASSERT_TRUE(waitUntil([&] { return figures(screen).value(0) == u"Total de leads=103"; }));
    // This wait is meant to time out. Its 900 ms outlast the 400 ms of the delayed answers, so a
    // late 101 or 102 taking the place of 103 would be seen here.
    EXPECT_FALSE(waitUntil([&] { return figures(screen).value(0) != u"Total de leads=103"; }, 900ms));
    // One read for the opening and one for each of the three choices. The superseded requests were
    // really sent, so the check above did test late answers.
    ASSERT_EQ(dashboardRequests().size(), 4u);
    const RecordedRequest last = dashboardRequests().back();
    EXPECT_EQ(last.queryValue("period"), u"month");
    EXPECT_EQ(last.queryValue("assigned_user_id"), u"2");
    EXPECT_EQ(last.queryValue("source"), u"site");
    // The reply lists "site" before "google" as bare codes; the filter offers them under their
    // display names, with Google first, after the entry that stands for no filter.
    QStringList offered;
    for (const AppSelectOption& option : findNamed<AppChipSelect>(screen, "crmDashboardSource")->options())
        offered.append(option.label);
    EXPECT_EQ(offered, (QStringList { "Todas", "Google", "Site" })) << "origins from the unfiltered answer, named";

    auto* clear = findNamed<AppActionChip>(screen, "crmDashboardClearFilters");
    ASSERT_TRUE(clear && clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    // The fifth read is the one caused by clearing, on top of the four counted above.
    ASSERT_TRUE(settled(screen, 5));
    EXPECT_TRUE(dashboardRequests().back().query.isEmpty()) << "cleared filters send no query at all";
    EXPECT_FALSE(findNamed<AppActionChip>(screen, "crmDashboardClearFilters")->isVisible());
}

TEST_F(CrmDashboardTest, ARecentLeadIsEditedAndCalledAndThePageReloads)
{
    CrmDashboardScreen* screen = open();
    const QList<AppInteractiveListRow*> rows
        = screen->findChildren<AppInteractiveListRow*>(QStringLiteral("crmRecentLead"));
    ASSERT_FALSE(rows.isEmpty());
    // The point lies near the row's top left corner. A click there opens the editor, while the
    // row's own "Registrar ligação" button, pressed later in this test, opens the call dialog.
    QTest::mouseClick(rows.first(), Qt::LeftButton, {}, QPoint(60, 12));
    auto* editor = waitForDialog<CrmLeadEditorDialog>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->nameField()->text(), u"Ana Lima") << "the newest lead first";
    retype(editor->nameField(), QStringLiteral("Ana Lima Prado"));
    ASSERT_TRUE(click(editor, "Salvar"));
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_EQ(devService().store().find("crm_leads", "l8")->value(u"name").toString(), u"Ana Lima Prado");

    // The rows are looked up again instead of being taken from the list above: the page has
    // reloaded since, and a row from before may no longer be the one shown.
    ASSERT_TRUE(click(
        screen->findChildren<AppInteractiveListRow*>(QStringLiteral("crmRecentLead")).first(), "Registrar ligação"));
    auto* call = waitForDialog<CrmCallDialog>();
    ASSERT_TRUE(call);
    ASSERT_TRUE(chooseOption(call->resultSelect(), "Atendeu"));
    ASSERT_TRUE(click(call, "Registrar ligação"));
    ASSERT_TRUE(settled(screen, 3));
    const std::vector<RecordedRequest> calls = service().requestsTo("POST", "/v1/crm/leads/l8/interactions");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().json().toObject().value(u"result").toString(), u"answered");
}

// A lead edit or a call whose answer was lost may be stored: the page reads its figures again though the dialog is
// then left, and a call edited after such a send is another call, under a key of its own.
TEST_F(CrmDashboardTest, AnEditOrCallWhoseAnswerWasLostIsReadAgainWhenTheDialogIsLeft)
{
    CrmDashboardScreen* screen = open();
    // With this fault the service carries out the write and then drops its answer, so the page
    // can't know whether the edit was stored.
    service().injectFault("PUT", QStringLiteral("/v1/crm/leads/l8"), { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(screen->findChildren<AppInteractiveListRow*>(QStringLiteral("crmRecentLead")).first(),
        Qt::LeftButton, {}, QPoint(60, 12));
    auto* editor = waitForDialog<CrmLeadEditorDialog>();
    ASSERT_TRUE(editor);
    retype(editor->nameField(), QStringLiteral("Ana Lima Prado"));
    // The newest notice of this text is remembered before the press, and the wait asks for a later
    // one. Searching for the text alone would also accept a notice left from an earlier step.
    int before = newestNotice(ErrorTexts::unconfirmedSave);
    ASSERT_TRUE(click(editor, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return newestNotice(ErrorTexts::unconfirmedSave) > before; }))
        << notices().join(u'|').toStdString();
    // The editor's fields are locked while its save is under way. Their return shows that the lost
    // save is over and that "Cancelar" can be pressed.
    ASSERT_TRUE(waitUntil([&] { return editor->nameField()->isEnabled(); }));
    ASSERT_TRUE(click(editor, "Cancelar"));
    ASSERT_TRUE(settled(screen, 2)) << "the edit may be stored";

    const QString calls = QStringLiteral("/v1/crm/leads/l8/interactions");
    service().injectFault("POST", calls, { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(
        screen->findChildren<AppInteractiveListRow*>(QStringLiteral("crmRecentLead")).first(), "Registrar ligação"));
    auto* call = waitForDialog<CrmCallDialog>();
    ASSERT_TRUE(call);
    // The first press loses its answer and leaves the dialog open; the second, with another result
    // chosen, gets through and closes it. The number of sends is taken anew in each turn so that
    // the wait sees that turn's own request.
    for (const char* result : { "Atendeu", "Não atendeu" }) {
        SCOPED_TRACE(result);
        const std::size_t sends = service().requestsTo("POST", calls).size();
        ASSERT_TRUE(chooseOption(call->resultSelect(), QString::fromUtf8(result)));
        ASSERT_TRUE(click(call, "Registrar ligação"));
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", calls).size() > sends; }));
    }
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmCallDialog>() == nullptr; }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", calls));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys[0], keys[1]) << "another result is another call";
    EXPECT_TRUE(settled(screen, 3));
}

TEST_F(CrmDashboardTest, LossReasonsPastTheLimitStayAndAValidListIsKept)
{
    CrmDashboardScreen* screen = open();
    ASSERT_TRUE(click(screen, "Motivos de perda"));
    auto* editor = waitForDialog<CrmLossReasonsEditor>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->reasonsField()->toPlainText(), u"Preço\nSem retorno\nEscolheu outra clínica");
    // One line more than the 50 allowed. The editor refuses the list by itself, so no request may
    // leave and the text stays open for correction.
    QStringList many;
    for (int i = 1; i <= 51; ++i)
        many.append(QStringLiteral("Motivo %1").arg(i));
    editor->reasonsField()->setPlainText(many.join(u'\n'));
    ASSERT_TRUE(click(editor, "Salvar motivos"));
    EXPECT_EQ(editor->errorText(), u"Use até 50 motivos, com até 255 caracteres cada.");
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/crm/dashboard/loss-reasons").empty());
    EXPECT_TRUE(editor->isVisible());

    service().replace("PUT", "/v1/crm/dashboard/loss-reasons",
        FakeAnswer::json(QJsonObject { { "message", "Sem permissão." } }, 403));
    // This text holds the cases the editor has to tidy: Windows line ends, spaces around a reason,
    // an empty line and "Preço" twice. Five lines become the three reasons expected at the end,
    // and the same text is kept through the refusal to be sent again.
    editor->reasonsField()->setPlainText(QStringLiteral("Preço\r\n  Agenda cheia \r\n\r\nPreço\r\nDistância"));
    ASSERT_TRUE(click(editor, "Salvar motivos"));
    ASSERT_TRUE(waitUntil([&] { return !editor->errorText().isEmpty(); }));
    EXPECT_EQ(editor->errorText(), u"Não foi possível salvar. Verifique sua permissão e tente novamente.");
    EXPECT_TRUE(editor->isVisible()) << "a refused save keeps the editor and the text";
    EXPECT_TRUE(notices().isEmpty()) << "said under the field only";
    EXPECT_TRUE(editor->reasonsField()->toPlainText().contains(QStringLiteral("Agenda cheia")));

    // The handler puts the reasons in the demo store itself, as it answers in place of the
    // service's usual handling of this request.
    service().replace("PUT", "/v1/crm/dashboard/loss-reasons", [this](const RecordedRequest& r) {
        devService().store().update(
            "crm_settings", "loss_reasons", { { "loss_reason_options", r.json().toObject().value(u"reasons") } });
        // Late enough that the button is seen while the save travels, also on a loaded machine.
        return FakeAnswer::empty().after(std::chrono::milliseconds(3500));
    });
    ASSERT_TRUE(click(editor, "Salvar motivos"));
    EXPECT_TRUE(waitUntil([&] { return button(editor, QStringLiteral("Salvando…")) != nullptr; }));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<CrmLossReasonsEditor>() == nullptr; }));
    // The refused attempt is recorded here too, so the accepted save is the last entry and not the
    // first.
    const std::vector<RecordedRequest> saves = service().requestsTo("PUT", "/v1/crm/dashboard/loss-reasons");
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.back().json().toObject().value(u"reasons"), (QJsonArray { "Preço", "Agenda cheia", "Distância" }));
    ASSERT_TRUE(waitUntil([&] { return dashboardRequests().size() >= 2; })) << "the page reloads once it closes";
}

TEST_F(CrmDashboardTest, LossReasonsWhoseAnswerWasLostAreNotToldAsRefused)
{
    CrmDashboardScreen* screen = open();
    ASSERT_TRUE(click(screen, "Motivos de perda"));
    auto* editor = waitForDialog<CrmLossReasonsEditor>();
    ASSERT_TRUE(editor);
    // The connection ends without an answer. Unlike a 403, that does not tell whether the list was
    // stored, so the message about permission would be wrong here.
    service().replace("PUT", "/v1/crm/dashboard/loss-reasons", FakeAnswer::dropped());
    editor->reasonsField()->setPlainText(QStringLiteral("Preço\nDistância"));
    ASSERT_TRUE(click(editor, "Salvar motivos"));
    ASSERT_TRUE(waitUntil([&] { return !editor->errorText().isEmpty(); }));
    EXPECT_NE(editor->errorText(), u"Não foi possível salvar. Verifique sua permissão e tente novamente.")
        << "the list may well be stored";
    ASSERT_FALSE(notices().isEmpty());
    EXPECT_EQ(editor->errorText(), notices().last());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->reasonsField()->toPlainText(), u"Preço\nDistância");
}

TEST_F(CrmDashboardTest, AFailedReadLeavesNoLossReasonsToEdit)
{
    // The switch is set before the page opens, so that its very first read fails and there is no
    // earlier list of reasons to fall back on.
    devService().store().update("crm_demo_switches", "dashboard", { { "fail_reads", true } });
    CrmDashboardScreen* screen = open();
    EXPECT_EQ(screen->findChild<PageScaffold*>()->status(), PageStatus::error);
    EXPECT_TRUE(shows(screen, "Não foi possível carregar o dashboard do CRM."));
    EXPECT_FALSE(lossReasons(screen)->isEnabled());
    // Calls the action directly, past the disabled button, to check that the screen itself also
    // refuses to open an editor when no reasons were read. An empty editor could be saved over the
    // clinic's real list.
    screen->editLossReasons();
    EXPECT_FALSE(visibleDialog<CrmLossReasonsEditor>());

    devService().store().update("crm_demo_switches", "dashboard", { { "fail_reads", false } });
    ASSERT_TRUE(click(screen, "Tentar novamente"));
    // The failed read counts as the first request, so the retry is the second.
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_EQ(screen->findChild<PageScaffold*>()->status(), PageStatus::data);
    EXPECT_TRUE(lossReasons(screen)->isEnabled());
}

TEST_F(CrmDashboardTest, AFailedMemberListFailsTheDashboardToo)
{
    // The dashboard's own answer is left working. The page must still end in its error state,
    // since it needs the member list as well.
    service().replace("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    CrmDashboardScreen* screen = open();
    EXPECT_EQ(screen->findChild<PageScaffold*>()->status(), PageStatus::error);
    EXPECT_FALSE(lossReasons(screen)->isEnabled());
}

TEST_F(CrmDashboardTest, AnEmptyReplyShowsZerosAndNoOptionalSection)
{
    // An object without any key, so each figure has to come from its default: zeros in the cards,
    // a line of text in the sections that remain, and no heading for the optional ones.
    service().replace("GET", "/v1/crm/dashboard", FakeAnswer::json(QJsonObject {}));
    CrmDashboardScreen* screen = open();
    EXPECT_EQ(figures(screen).value(4), u"Taxa de conversão=0%");
    EXPECT_EQ(figures(screen).value(5), QStringLiteral("Valor em pipeline=R$\u00a00,00"));
    const QList<KpiCard*>& totals = screen->findChild<CrmActivityPanel*>()->totals();
    ASSERT_EQ(totals.size(), 11);
    for (const KpiCard* card : totals)
        EXPECT_EQ(card->value(), u"0") << card->label().toStdString();
    for (const char* text : { "Nenhuma atividade registrada neste período.", "Nenhuma perda no período.",
             "Nenhum estágio configurado", "Nenhum lead cadastrado" })
        EXPECT_TRUE(shows(screen, QString::fromUtf8(text))) << text;
    for (const char* title : { "Leads por origem", "Meta e Google", "Top responsáveis", "Follow-ups" })
        EXPECT_FALSE(shows(screen, QString::fromUtf8(title))) << title;
}

// The sub-navigation's chips, as the address marks them.
TEST_F(CrmDashboardTest, EachAddressMarksItsChips)
{
    // A page nested in another marks both chips, as the patient funnel does, and two addresses may
    // mark the same one, as "/atendimento" and its conversations do. Selections are compared
    // whole, so an extra marked chip fails too.
    const struct
    {
        const char* path;
        QStringList selected;
    } cases[] = {
        { "/crm", { "Leads" } },
        { "/crm/cadastros", { "Cadastros em aberto" } },
        { "/crm/funil", { "Funil" } },
        { "/crm/funil-paciente", { "Funil", "Funil Paciente" } },
        { "/crm/dashboard", { "Indicadores" } },
        { "/crm/meta-leads", { "Meta e Google Ads" } },
        { "/crm/mensagens", { "Mensagens prontas" } },
        { "/atendimento", { "Conversas" } },
        { "/atendimento/conversas", { "Conversas" } },
        { "/atendimento/metricas", { "Métricas" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The frame has no parent to delete it, so the test owns it. It is not shown: the marks
        // can be read as soon as the shell is built for its address.
        const std::unique_ptr<QWidget> frame(crmModuleShell(QString::fromLatin1(c.path)));
        EXPECT_EQ(frame->findChild<ModuleSubNav*>()->selectedLabels(), c.selected);
    }
}

namespace {

// The page being left may linger until its deletion runs; the visible bar is the current one.
ModuleSubNav* shownSubNav(QWidget* view)
{
    for (ModuleSubNav* nav : view->findChildren<ModuleSubNav*>())
        if (nav->isVisible())
            return nav;
    return nullptr;
}

} // namespace

TEST_F(CrmDashboardTest, ANarrowWindowShowsOnlyTheChips)
{
    session();
    auto* view = show(new RouterView);
    readProvider(appRouterProvider).go(QStringLiteral("/crm/cadastros"));
    // The bar is looked up on each call because moving to another page can replace it. The result
    // is also false while no bar is shown at all, so the narrow case below asks for a visible bar
    // besides the hidden title.
    const auto titleShown = [view] {
        ModuleSubNav* nav = shownSubNav(view);
        for (const QLabel* label : nav ? nav->findChildren<QLabel*>() : QList<QLabel*> {})
            if (label->text() == u"CRM & Atendimento")
                return label->isVisible();
        return false;
    };
    ASSERT_TRUE(waitUntil(titleShown));
    resizeWindow(560, 700);
    ASSERT_TRUE(waitUntil([&] { return !titleShown() && shownSubNav(view); }));
    EXPECT_EQ(shownSubNav(view)->selectedLabels(), QStringList { "Cadastros em aberto" });
    resizeWindow(1024, 700);
    EXPECT_TRUE(waitUntil(titleShown));
}

TEST_F(CrmDashboardTest, WalkingEveryChipOpensItsPage)
{
    session();
    auto* view = show(new RouterView);
    AppRouter& router = readProvider(appRouterProvider);
    router.go(QStringLiteral("/crm"));
    // Steps with a null page check the address and the marked chip only. The walk starts on "/crm"
    // and its last step comes back there, so the "Leads" chip is pressed from another page as
    // well.
    const struct
    {
        const char* chip;
        const char* path;
        const char* page;
    } walk[] = {
        { "Cadastros em aberto", "/crm/cadastros", "crmPatientLeadsScreen" },
        { "Indicadores", "/crm/dashboard", "crmDashboardScreen" },
        { "Meta e Google Ads", "/crm/meta-leads", "crmMetaLeadsScreen" },
        { "Mensagens prontas", "/crm/mensagens", "crmMessageTemplatesScreen" },
        { "Funil", "/crm/funil", nullptr },
        { "Funil Paciente", "/crm/funil-paciente", nullptr },
        { "Conversas", "/atendimento/conversas", nullptr },
        { "Métricas", "/atendimento/metricas", nullptr },
        { "Leads", "/crm", "crmLeadsScreen" },
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(step.chip);
        ModuleSubNav* nav = nullptr;
        // The previous step may have replaced the bar, so the visible one is awaited anew before
        // its chip is pressed.
        ASSERT_TRUE(waitUntil([&] { return (nav = shownSubNav(view)) != nullptr; }));
        ASSERT_TRUE(click(nav, QString::fromUtf8(step.chip)));
        ASSERT_TRUE(waitUntil([&] { return router.current().location() == QString::fromLatin1(step.path); }));
        if (step.page) {
            ASSERT_TRUE(waitUntil([&] { return findNamed<QWidget>(view, QString::fromLatin1(step.page)) != nullptr; }));
        }
        // Asks whether the chip is among those marked, not whether it is the only one, since
        // "Funil Paciente" is marked together with "Funil".
        ASSERT_TRUE(waitUntil([&] {
            ModuleSubNav* shown = shownSubNav(view);
            return shown && shown->selectedLabels().contains(QString::fromUtf8(step.chip));
        }));
    }
    grabToPng(&window(), QStringLiteral("crm_shell_chips_1366"));
}
