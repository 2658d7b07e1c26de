// The medical record page driven as a user would against the demo clinic: opening it from the patient
// page and from the agenda, tabs by click and by address, the alerts, the important information, the
// registration details, the follow-ups, today's appointment in progress, the open budgets, the side
// panels, the final-stretch pop-up, late answers and failed loads.

#include "app/route_screens.h"
#include "core/api/request_failure.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/navigation/sidebar_collapsed_notifier.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/plain_text_labels.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/notices/app_notice_card.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda/actions/agenda_appointment_actions.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/medical_records/medical_record_signals.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/screens/medical_record_screen.h"
#include "features/medical_records/widgets/important_info_edit_dialog.h"
#include "features/medical_records/widgets/medical_record_header.h"
#include "features/medical_records/widgets/open_appointment_bar.h"
#include "features/medical_records/widgets/patient_alerts_dialog.h"
#include "features/medical_records/widgets/patient_info_dialog.h"
#include "features/patient_record/screens/patient_detail_screen.h"

#include "answered.h"
#include "keyboard_focus.h"
#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// 16:40 on 10 March 2026 at the clinic (UTC−3).
const QDateTime recordScreenNow(QDate(2026, 3, 10), QTime(19, 40), Qt::UTC);

// Gives each test a page against the fake service with the time held still. A test first replaces
// the answers it cares about, then calls open(), and from there works through the helpers, which
// look into the page opened last.
class MedicalRecordScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        // The source is fixed before a page exists, so "today", ages, overdue instalments and the
        // day stored for the pop-up all come from the same instant.
        readProvider(clinicClockProvider).setInstantSource([] { return recordScreenNow; });
        // The demo's final stretch would pop up over every test; the one that looks at it serves its own.
        service().replace(
            "GET", "/v1/treatment-plans/final-stretch", FakeAnswer::json(QJsonObject { { "rows", QJsonArray() } }));
        // Without appointments the bar for today's visit stays away; tests about it serve their
        // own list before they open the page.
        serveAppointments({});
    }

    // Starts the session, shows a new page, listens to its navigation and waits until its load has
    // ended. It may be called several times in a test: each call replaces the page and the spy, so
    // a bar, board or button found earlier must be looked up again.
    MedicalRecordScreen* open(MedicalRecordRoute route = {}, MedicalRecordSlots recordSlots = {})
    {
        session();
        // Tests that only care about a tab or a slot can leave the id empty and get the demo
        // patient 1.
        if (route.patientId.isEmpty())
            route.patientId = QStringLiteral("1");
        screen = show(new MedicalRecordScreen(route, std::move(recordSlots)));
        // A new spy per page means that movesTo() counts only the moves of the page opened last.
        moves = std::make_unique<QSignalSpy>(screen, &MedicalRecordScreen::navigationRequested);
        // This has to be the non-fatal form: GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(settled());
        // Parts added to the shown page become visible on the next turn of the event loop.
        QCoreApplication::processEvents();
        return screen;
    }

    // True once the page's load has ended, whether it succeeded or failed; tests of refused loads
    // rely on the latter. Callers that need the load to have succeeded must check its content too.
    bool settled()
    {
        return waitUntil([this] {
            // Not loading is not enough: before the first load begins the status is idle, and that
            // would otherwise pass as finished.
            const auto& sources = screen->state()->sources();
            return !sources.isLoading() && sources.status() != LoadStatus::idle;
        });
    }

    // Sets the list for requests made from now on, so it must run before open() or before the
    // reload that is meant to see it.
    void serveAppointments(const QJsonArray& appointments)
    {
        service().replace("GET", "/v1/patients/{id}/appointments",
            FakeAnswer::json(QJsonObject { { "appointments", appointments } }));
    }

    AppTabBar* tabs() const { return screen->findChild<AppTabBar*>(QStringLiteral("recordTabs")); }

    // Presses the real tab with the mouse instead of setting the index, so the test takes the
    // user's way. The position comes from the page's labels, which are assumed to be in the same
    // order as the bar's tabs.
    void clickTab(const QString& label)
    {
        QTabBar* bar = tabs()->tabBar();
        const int index = int(screen->tabLabels().indexOf(label));
        // On failure this leaves only the helper, not the test; it keeps an index of −1 from being
        // used for the click.
        ASSERT_GE(index, 0) << label.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // Finds a button of the page by its object name and gives null when there is none. Tests use
    // that null to tell which of the wide and narrow headers is in place.
    QAbstractButton* part(const char* name) const
    {
        return screen->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    // An absent label reads as an empty name, so a comparison fails with a message instead of
    // crashing.
    QString patientName() const
    {
        auto* label = screen->findChild<ElidedLabel*>(QStringLiteral("recordPatientName"));
        return label ? label->text() : QString();
    }

    // The target address is the first argument of each recorded signal; they are listed in the
    // order they were sent.
    QStringList movesTo() const
    {
        QStringList to;
        for (const QList<QVariant>& move : *moves)
            to.append(move.at(0).toString());
        return to;
    }

    // Reads the board's badge, such as "4 abertas". An absent badge gives an empty text, so a wait
    // on the count simply goes on.
    static QString openCount(QWidget* board)
    {
        auto* badge = board->findChild<AppBadge*>(QStringLiteral("followUpsCount"));
        return badge ? badge->label() : QString();
    }

    // The page the helpers look into. Tests that do not use open() must set it themselves before
    // they call settled() or part().
    MedicalRecordScreen* screen = nullptr;
    // Null until open() has run, so movesTo() may not be used in tests that build the page by
    // hand.
    std::unique_ptr<QSignalSpy> moves;
};

TEST_F(MedicalRecordScreenTest, ItsHeaderIsStyledOnlyWhereItShows)
{
    // The theme and the session are brought up before the counter exists, so that whatever styling
    // they cause is not charged to the header.
    scope().read(appThemeProvider);
    session();
    const RestyleCounter counter;
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    // The page is built here rather than through open(), because the counter has to be running
    // from the page's very first step. It also gets its parent at construction, so it is not moved
    // into the window afterwards.
    screen = show(new MedicalRecordScreen(route, {}, screenParent()));
    ASSERT_TRUE(settled());
    settleLayouts();
    auto* header = screen->findChild<QWidget*>(QStringLiteral("recordHeaderBlock"));
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
    // Zero is the whole point: the header's parts get their style where they finally stand, with
    // no second pass over them.
    EXPECT_EQ(counter.inside(header), 0);
    EXPECT_EQ(patientName(), u"Maria Aparecida da Silva");
}

// Takes the addresses that the two pages really send and feeds them to the router, so a change of
// route on either side shows up here and not only in the program.
TEST_F(MedicalRecordScreenTest, OpensFromThePatientPageAndFromTheAgenda)
{
    session();
    auto* patientPage = show(new PatientDetailScreen(QStringLiteral("1"), std::nullopt, std::nullopt));
    // The spy is attached before the click, since it records only what is sent after it exists.
    QSignalSpy patientMoves(patientPage, &PatientDetailScreen::navigationRequested);
    // The patient must have been read before the button that leads to the record is pressed.
    ASSERT_TRUE(waitUntil([patientPage] { return patientPage->state().hasValue(); }));
    ASSERT_TRUE(click(patientPage, QStringLiteral("Prontuário")));
    ASSERT_EQ(patientMoves.size(), 1);
    const QString fromPatientPage = patientMoves.at(0).at(0).toString();

    auto* agenda = show(new AgendaScreen(AgendaRouteValues {}));
    QSignalSpy agendaMoves(agenda, &AgendaScreen::navigationRequested);
    // The agenda's action is called directly with an appointment; the id of the patient, not that
    // of the appointment, is what the record needs.
    agenda->findChild<AgendaAppointmentActions*>(QStringLiteral("agendaAppointmentActions"))
        ->openMedicalRecord(QJsonObject { { "id", 1 }, { "patient_id", 1 } });
    ASSERT_EQ(agendaMoves.size(), 1);
    const QString fromAgenda = agendaMoves.at(0).at(0).toString();

    struct Case
    {
        QString location;
        QString back;
    };
    // Both addresses open the same record and differ only in where its back button leads: to the
    // patient's page or to the list.
    for (const Case& c : { Case { fromPatientPage, "/pacientes/1" }, Case { fromAgenda, "/pacientes" } }) {
        SCOPED_TRACE(c.location.toStdString());
        AppRouter& router = readProvider(appRouterProvider);
        router.go(c.location);
        QStringList asked;
        // The page comes from the route table with a callback for its moves, so they land in the
        // local list; the fixture's spy plays no part here.
        QWidget* page = show(buildRoutePage(router.current(), [&asked](const QString& to) { asked.append(to); }));
        // The cast gives null if the address leads to some other page, which the next line
        // reports. Setting the fixture's pointer lets settled(), part() and patientName() work on
        // this page.
        screen = qobject_cast<MedicalRecordScreen*>(page);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(settled());
        EXPECT_EQ(screen->currentTabLabel(), u"Histórico");
        EXPECT_EQ(patientName(), u"Maria Aparecida da Silva");
        part("recordBack")->click();
        EXPECT_EQ(asked, QStringList { c.back });
    }
}

TEST_F(MedicalRecordScreenTest, SwitchesTabsByClickAndByAddress)
{
    struct Case
    {
        const char* tab;
        const char* shown;
    };
    // The aliases are tried through the route of a real page: "fotos" and "evolucao" both end on
    // the history.
    for (const Case& c : { Case { "planos", "Tratamento" }, Case { "gravacoes", "Gravações" },
             Case { "fotos", "Histórico" }, Case { "FINANCEIRO", "Financeiro" }, Case { "evolucao", "Histórico" } }) {
        SCOPED_TRACE(c.tab);
        MedicalRecordRoute route;
        route.tab = QString::fromLatin1(c.tab);
        open(route);
        EXPECT_EQ(screen->currentTabLabel(), QString::fromUtf8(c.shown));
    }

    // Slots let a test supply the content of a tab. This one records the patient of each build, so
    // the length of the list also tells how often the builder ran.
    MedicalRecordSlots recordSlots;
    QList<QString> builtFor;
    // The list is captured by reference and must outlive the page's use of the builder.
    recordSlots.tabs[MedicalRecordTab::forms] = [&builtFor](const MedicalRecordPanelContext& record, QWidget* parent) {
        builtFor.append(record.state->patientId());
        return new QLabel(QStringLiteral("Painel de formulários"), parent);
    };
    open({}, recordSlots);
    EXPECT_EQ(screen->tabLabels().size(), 10) << "the owner sees every tab";
    clickTab(QStringLiteral("Formulários"));
    EXPECT_EQ(screen->currentTabLabel(), u"Formulários");
    EXPECT_TRUE(shows(screen, QStringLiteral("Painel de formulários")));
    // No slot was given for this tab, so the page has to fill it with its own message.
    clickTab(QStringLiteral("Fotos"));
    EXPECT_TRUE(shows(screen,
        QStringLiteral("Esta aba ainda não está disponível nesta versão. As outras abas do "
                       "prontuário seguem ao lado.")))
        << "a tab whose module is still to come says so";
    // Coming back to a tab visited before must not run its builder again: the list still holds a
    // single "1".
    clickTab(QStringLiteral("Formulários"));
    EXPECT_EQ(builtFor, QStringList { "1" }) << "a panel is built once and kept";

    // The rights change while the page is open. Writing records does not include reading them, so
    // the history goes, while the recordings need no right and stay.
    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "financial.read", "medical_records.write" } } });
    EXPECT_EQ(screen->tabLabels(), (QStringList { "Gravações", "Financeiro" }));
    // A tab the user may not see is refused through the return value.
    EXPECT_FALSE(screen->showTab(QStringLiteral("Histórico")));
    EXPECT_TRUE(screen->showTab(QStringLiteral("Financeiro")));
}

TEST_F(MedicalRecordScreenTest, AlertsListEachSourceAndLeadToTheirTab)
{
    // Three of the four entries are overdue on 10 March 2026; the last is due that same day and is
    // not. Their open amounts are 10000 + (5000 − 2000) + 1000 = 14000 cents, the R$ 140,00 looked
    // for below. The third hangs on a treatment plan instead of a budget.
    const QJsonArray entries {
        QJsonObject {
            { "status", "pending" }, { "due_date", "2026-03-01" }, { "budget_id", 1 }, { "amount_cents", 10000 } },
        QJsonObject { { "status", "partial" }, { "due_date", "2026-03-09" }, { "budget_id", 1 },
            { "amount_cents", 5000 }, { "paid_amount_cents", 2000 } },
        QJsonObject { { "status", "pending" }, { "due_date", "2026-02-01" }, { "treatment_plan_id", 3 },
            { "amount_cents", 1000 } },
        QJsonObject {
            { "status", "pending" }, { "due_date", "2026-03-10" }, { "budget_id", 1 }, { "amount_cents", 9900 } },
    };
    // Replaced before the page opens, so that the first count already comes from these entries.
    service().replace("GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "entries", entries } }));
    open();
    // The count is awaited on its own, as open() waits only for the page's main load.
    ASSERT_TRUE(waitUntil([this] { return screen->state()->alertCount() > 0; }));
    // 3 overdue instalments, the demo's financial alert, its unanswered form and its partial exam.
    EXPECT_EQ(screen->state()->alertCount(), 6);
    // The request itself is narrowed to income, so expenses are not even asked for.
    EXPECT_EQ(service().requestsTo("GET", "/v1/financial/entries").back().queryValue("type"), "income");

    part("recordAlerts")->click();
    auto* dialog = visibleDialog<PatientAlertsDialog>();
    ASSERT_TRUE(dialog);
    // The dialog opens first and its blocks follow, so the test waits for one of them before it
    // checks the rest.
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Formulário \"Pesquisa de satisfação\"")); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("3 parcelas em atraso — R$\u00a0140,00")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Cartão recusado na última cobrança")));
    EXPECT_TRUE(
        shows(dialog, QStringLiteral("Exame \"Hemograma e glicemia\" com resultado parcial: falta Glicemia de jejum")));
    // The blocks come after the dialog was made: Tab still reaches their actions before "Fechar".
    QAbstractButton* closeAtTheEnd = button(dialog, QStringLiteral("Fechar"));
    ASSERT_TRUE(closeAtTheEnd);
    // Starting from the last button makes the next Tab wrap round to the top, so the walk sees the
    // dialog in its order from the title down.
    closeAtTheEnd->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> stops = tabStops(dialog, 30);
    const qsizetype toExams = stops.indexOf(button(dialog, QStringLiteral("Ver exames")));
    EXPECT_GE(toExams, 0);
    // The title's own button must come before the action of a block that was added later; appended
    // at the end of the focus chain, the block would turn up after "Fechar".
    EXPECT_LT(stops.indexOf(dialog->findChild<AppDialogTitle*>()->findChild<QAbstractButton*>()), toExams)
        << "from the title down, not after the dialog's last button";
    // A block's action leaves the dialog and turns the page to the tab where the matter is dealt
    // with; for exams that is "Documentos".
    ASSERT_TRUE(click(dialog, QStringLiteral("Ver exames")));
    ASSERT_TRUE(waitUntil([this] { return screen->currentTabLabel() == u"Documentos"; }));

    // One source failing: what came is listed, and the dialog says not all of it could be read.
    service().replace("GET", "/v1/financial/alerts", FakeAnswer::json(QJsonObject {}, 500));
    // The page is not refreshed in between, and still the failure has to show: opening the dialog
    // reads the sources again.
    part("recordAlerts")->click();
    dialog = visibleDialog<PatientAlertsDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("Formulário \"Pesquisa de satisfação\"")); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Alguns avisos não puderam ser carregados; os que vieram estão abaixo.")));
    // The alert seen a moment ago must not linger from the earlier reading once its source fails.
    EXPECT_FALSE(shows(dialog, QStringLiteral("Cartão recusado na última cobrança")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));

    // Every source failing: no badge, and never the calm "nothing to tell" (finances were not read at all);
    // trying again once the service answers lists the alerts.
    for (const char* path :
        { "/v1/financial/entries", "/v1/financial/alerts", "/v1/patients/{id}/formularios", "/v1/patients/{id}/exams" })
        service().replace("GET", QString::fromLatin1(path), FakeAnswer::json(QJsonObject {}, 500));
    // The refresh makes the page read all four sources again, and with none of them answering the
    // count drops to 0.
    part("recordRefresh")->click();
    ASSERT_TRUE(waitUntil([this] { return screen->state()->alertCount() == 0; }));
    part("recordAlerts")->click();
    dialog = visibleDialog<PatientAlertsDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil(
        [dialog] { return shows(dialog, QStringLiteral("Não foi possível carregar os avisos do paciente.")); }));
    grabDialogToPng(dialog, "medical_record_alerts_failed");
    // An empty list because nothing could be read is not the same as an empty list because all is
    // well, and the dialog must not confuse the two.
    EXPECT_FALSE(shows(
        dialog, QStringLiteral("Nenhum aviso no momento. Financeiro em dia e sem formulários aguardando resposta.")));
    // Only the entries answer again and the other three sources still fail. That is why, after the
    // retry, the instalments and the note about missing alerts are expected together.
    service().replace("GET", "/v1/financial/entries", FakeAnswer::json(QJsonObject { { "entries", entries } }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar de novo")));
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, QStringLiteral("3 parcelas em atraso — R$\u00a0140,00")); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Alguns avisos não puderam ser carregados; os que vieram estão abaixo.")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
}

TEST_F(MedicalRecordScreenTest, ImportantInformationEditKeepsWhatWasTypedWhenTheSaveFails)
{
    // This patient is chosen for the stored blood type "A positivo", a value in free wording that
    // has to survive the edit of another item.
    open({ .patientId = QStringLiteral("2") });
    // The bar with the information is folded away until this toggle is pressed, and the edit
    // button used below is part of what it reveals.
    part("recordImportantToggle")->click();
    auto* bar = screen->findChild<QWidget*>(QStringLiteral("patientImportantInfoBar"));
    ASSERT_TRUE(bar && bar->isVisible());
    EXPECT_TRUE(shows(bar, QStringLiteral("A positivo"))) << "a blood type written elsewhere shows as it is";
    EXPECT_TRUE(shows(bar, QStringLiteral("Penicilina")));

    // The service refuses with a text of its own, which must reach the user in the notice.
    service().replace(
        "PUT", "/v1/patients/{id}", FakeAnswer::json(QJsonObject { { "message", "Servidor fora do ar" } }, 503));
    part("importantInfoEdit")->click();
    auto* dialog = visibleDialog<ImportantInfoEditDialog>();
    ASSERT_TRUE(dialog);
    // The field is fetched before its tab is shown: it already exists then, but cannot take the
    // focus until the tab is turned.
    auto* allergies = dialog->findChild<QPlainTextEdit*>(QStringLiteral("importantInfo_allergies"));
    // Each text is labelled with its item, also once it holds a value; its tab brings it into focus.
    EXPECT_EQ(fieldFrameOf(allergies)->label(), u"Alergias");
    findNamed<AppTabBar>(dialog, QStringLiteral("importantInfoTabs"))->setCurrentIndex(1);
    EXPECT_TRUE(waitUntil([allergies] { return allergies->hasFocus(); }));
    grabToPng(dialog, "medical_record_important_allergies");
    // Selecting everything first makes the typing replace the stored text instead of adding to it.
    allergies->selectAll();
    type(allergies, QStringLiteral("Penicilina e látex"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), u"Erro ao salvar: Servidor fora do ar");
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open with what was typed";
    EXPECT_EQ(allergies->toPlainText(), u"Penicilina e látex");
    // The bar goes on showing the stored value, since nothing was saved; what was typed lives only
    // in the dialog.
    EXPECT_TRUE(shows(bar, QStringLiteral("Penicilina")));
    EXPECT_FALSE(shows(bar, QStringLiteral("Penicilina e látex")));

    // This answer repeats the fields it was sent on top of the patient, as a service that stored
    // them would. What the bar shows afterwards therefore comes from the request itself.
    service().replace("PUT", "/v1/patients/{id}", [](const RecordedRequest& r) {
        QJsonObject patient { { "id", 2 }, { "full_name", "José Carlos Pereira" } };
        const QJsonObject body = r.json().toObject();
        for (auto it = body.begin(); it != body.end(); ++it)
            patient.insert(it.key(), it.value());
        return FakeAnswer::json(QJsonObject { { "patient", patient } });
    });
    // The same dialog is saved again without typing anything, which works only if the refused save
    // left its fields untouched.
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([dialog] { return !visibleDialog<ImportantInfoEditDialog>(); }));
    // The last request is the one that succeeded; the refused one before it went to the same
    // address.
    const QJsonObject sent = service().requestsTo("PUT", "/v1/patients/2").back().json().toObject();
    EXPECT_EQ(sent.value("blood_type"), "A positivo") << "saving another item keeps the stored blood type";
    EXPECT_EQ(sent.value("allergies").toString(), u"Penicilina e látex");
    // An item left empty is sent as an explicit null, and with it the request carries all four
    // items.
    EXPECT_TRUE(sent.value("medications_in_use").isNull());
    EXPECT_EQ(sent.size(), 4);
    // Both the visible bar and the page's state have to take over the saved value, since other
    // parts read the patient from the state.
    EXPECT_TRUE(waitUntil([bar] { return shows(bar, QStringLiteral("Penicilina e látex")); }));
    EXPECT_EQ(readText(screen->state()->patient(), u"allergies"), u"Penicilina e látex");
}

// The information may be stored though the answer was lost: leaving the editor then reads the patient again,
// so the bar shows what is stored rather than the values from before.
TEST_F(MedicalRecordScreenTest, ImportantInformationLeftAfterALostAnswerIsReadAgain)
{
    open({ .patientId = QStringLiteral("2") });
    part("recordImportantToggle")->click();
    // The connection closes without an answer, so the dialog cannot know whether the save went
    // through.
    service().replace("PUT", "/v1/patients/{id}", FakeAnswer::dropped());
    part("importantInfoEdit")->click();
    auto* dialog = visibleDialog<ImportantInfoEditDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // The notices are joined and searched, because the known sentence may be just a part of the
    // whole message.
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(ErrorTexts::unconfirmed); }))
        << notices().join(u'|').toStdString();
    // Counted only now, so that the reads made while opening are left out and any further one must
    // come from leaving the editor.
    const size_t reads = service().requestsTo("GET", "/v1/patients/2").size();
    // The helper waits for the button to become enabled, so the click does not depend on how soon
    // the failed save has been wound up.
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/patients/2").size() > reads; }));
}

TEST_F(MedicalRecordScreenTest, DetailsDialogShowsTheFilledSectionsAndLeadsToTheForm)
{
    open();
    part("recordInfo")->click();
    auto* dialog = visibleDialog<PatientInfoDialog>();
    ASSERT_TRUE(dialog);
    // The time is fixed at 10 March 2026, four days before the birthday, which makes the age 67
    // and not 68.
    for (const char* text : { "Prontuário nº 1024", "Dados pessoais", "14/03/1958 · 67 anos", "Contato", "01310-100",
             "Avenida Paulista, 1578 · Apto 82 · Bela Vista · São Paulo - SP", "Convênio", "VIP" })
        EXPECT_TRUE(shows(dialog, QString::fromUtf8(text))) << text;
    // The test reads the system clipboard, the place a user would paste from, as well as the
    // notice.
    dialog->findChild<QAbstractButton*>(QStringLiteral("patientNameCopy"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), u"Maria Aparecida da Silva");
    EXPECT_TRUE(notices().contains(QStringLiteral("Nome copiado")));

    ASSERT_TRUE(click(dialog, QStringLiteral("Editar cadastro")));
    // The dialog's action is checked through the router's current address, because it does not go
    // through the page's own navigation signal.
    ASSERT_TRUE(
        waitUntil([] { return readProvider(appRouterProvider).current().location() == u"/pacientes/1/editar"; }));
}

// A second click while the link is being made creates no second link; the button takes clicks again once
// the link's dialog is closed.
TEST_F(MedicalRecordScreenTest, DetailsDialogMakesOneRegistrationLinkPerSending)
{
    using namespace std::chrono_literals;
    open();
    part("recordInfo")->click();
    auto* dialog = visibleDialog<PatientInfoDialog>();
    ASSERT_TRUE(dialog);
    // The answer takes 300 ms, which leaves time for the second click while the first request is
    // still on its way.
    service().injectFault("POST", "/v1/patients/registration-links", { FakeFault::Kind::late, 300ms });
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar link de cadastro")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar link de cadastro")));
    AppDialog* link = nullptr;
    // The details dialog is still open, so it is named to the search as one to leave out; the
    // dialog found is then the one with the link.
    ASSERT_TRUE(waitUntil([&] { return (link = visibleDialog<AppDialog>({ dialog })) != nullptr; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/registration-links").size(), 1u);
    // The button stays disabled beyond the request itself, for as long as the link's dialog is
    // open.
    EXPECT_FALSE(button(dialog, QStringLiteral("Enviar link de cadastro"))->isEnabled());
    link->reject();
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, QStringLiteral("Enviar link de cadastro"))->isEnabled(); }));
    EXPECT_TRUE(dialog->isVisible()) << "the details stay open under the link";
    dialog->reject();
}

TEST_F(MedicalRecordScreenTest, FollowUpsResolveWithUndoAndComeBackWhenTheServiceRefuses)
{
    open();
    auto* board = screen->findChild<QWidget*>(QStringLiteral("patientFollowUpsBoard"));
    // The board fills from a request of its own, so the test waits for its first button and not
    // just for the page.
    ASSERT_TRUE(waitUntil([board] { return board->isVisible() && button(board, QStringLiteral("Resolvido")); }));
    EXPECT_TRUE(openCount(board) == u"4 abertas");
    EXPECT_TRUE(shows(board, QStringLiteral("Pendências da consulta")));
    // The recording's day follows each text in small muted type.
    const QList<QLabel*> texts = board->findChildren<QLabel*>(QStringLiteral("followUpText"));
    // Counts the texts that carry a day, because those without one are skipped in the loop and it
    // could otherwise pass without having checked any.
    int dated = 0;
    for (const QLabel* text : texts) {
        EXPECT_TRUE(rendersMarkup(text)) << "its markup is drawn, never shown as tags";
        // The label's markup is loaded into a document, which allows asking for the colour and
        // size of single characters instead of comparing tags.
        QTextDocument shown;
        shown.setHtml(text->text());
        if (!shown.toPlainText().contains(u"  ·  gravação de "))
            continue;
        ++dated;
        QTextCursor day(&shown);
        // A cursor's format is that of the character before it, so the end of the text gives the
        // format of the day. The second cursor moves one character in to get that of the first
        // letter.
        day.movePosition(QTextCursor::End);
        QTextCursor start(&shown);
        start.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(day.charFormat().foreground().color(), appColors().inkMuted);
        EXPECT_NE(start.charFormat().foreground().color(), appColors().inkMuted) << "the text itself is not muted";
        // A negative size adjustment is how Qt represents text set smaller than its surroundings.
        EXPECT_LT(day.charFormat().property(QTextFormat::FontSizeAdjustment).toInt(), 0);
    }
    EXPECT_GE(dated, 3);

    // Only the directions meant for the patient are copied, one per line with a dash, and not all
    // four open items.
    ASSERT_TRUE(click(board, QStringLiteral("Copiar orientações")));
    EXPECT_EQ(QApplication::clipboard()->text(),
        u"- Fazer os alongamentos duas vezes ao dia\n- Evitar ficar sentada mais de uma hora seguida");

    // Several rows have this button. The first one found belongs to the item "fu1", as the request
    // checked below confirms.
    ASSERT_TRUE(click(board, QStringLiteral("Resolvido")));
    // Checked without waiting, before any answer can have come: the board changes first and asks
    // the service afterwards.
    EXPECT_TRUE(openCount(board) == u"3 abertas") << "it leaves the board at once";
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Pendência resolvida.")); }));
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/patients/1/follow-ups/fu1").back().json(),
        QJsonObject({ { "resolved", true } }));
    // The undo sits in the notice, which belongs to the window and not to the board, so it is
    // searched for there.
    ASSERT_TRUE(click(&window(), QStringLiteral("Desfazer")));
    ASSERT_TRUE(waitUntil([board] { return openCount(board) == u"4 abertas"; }));
    // The undo is a request of its own to the same item with the opposite value, and the last one
    // recorded must be it.
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/patients/1/follow-ups/fu1").back().json(),
        QJsonObject({ { "resolved", false } }));
    EXPECT_TRUE(shows(board, QStringLiteral("Investigar a insônia relatada no fim da consulta")));

    service().replace("PATCH", "/v1/patients/{id}/follow-ups/{item}",
        FakeAnswer::json(QJsonObject { { "message", "Sem rede" } }, 500));
    ASSERT_TRUE(click(board, QStringLiteral("Resolvido")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Não deu para marcar: Sem rede")); }));
    // The row had left the board at the click; after the refusal the count has to go from 3 back
    // to 4.
    EXPECT_TRUE(openCount(board) == u"4 abertas") << "a refused resolve puts it back";

    // A refused undo leaves it resolved and says so.
    service().replace("PATCH", "/v1/patients/{id}/follow-ups/{item}", FakeAnswer::json(QJsonObject {}));
    // Counts the requests for this item, so that a new one can be told from those of the steps
    // above.
    const auto patches = [this] { return service().requestsTo("PATCH", "/v1/patients/1/follow-ups/fu1").size(); };
    const std::size_t before = patches();
    ASSERT_TRUE(click(board, QStringLiteral("Resolvido")));
    ASSERT_TRUE(waitUntil([&] { return patches() > before; })) << "the resolve is answered before undo is tried";
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Pendência resolvida.")); }));
    EXPECT_EQ(openCount(board), u"3 abertas");
    // The answer is swapped only after the resolve has gone out, so that the refusal meets the
    // undo and nothing else.
    service().replace("PATCH", "/v1/patients/{id}/follow-ups/{item}",
        FakeAnswer::json(QJsonObject { { "message", "Sem rede" } }, 500));
    // The first resolve's card, its undo already used, may still stand faded out: the new card's undo is pressed.
    QAbstractButton* undo = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Cleared at each try, so that a button found in an earlier try, whose card may have gone
        // since, is not used.
        undo = nullptr;
        for (AppNoticeCard* card : window().findChildren<AppNoticeCard*>()) {
            // Only a card that has fully appeared is accepted; one that is fading in or out has a
            // lower progress.
            if (card->isVisible() && card->progress() > 0.99 && button(card, QStringLiteral("Desfazer")))
                undo = button(card, QStringLiteral("Desfazer"));
        }
        return undo != nullptr;
    }));
    // The click goes to this very button rather than by its text, since two cards may carry the
    // same words.
    QTest::mouseClick(undo, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Não deu para desfazer: Sem rede")); }));
    // The item stays resolved, as the service last confirmed; a refused undo must not show it as
    // open.
    EXPECT_EQ(openCount(board), u"3 abertas");

    // This user may read but not write. Waiting for the copy button shows that the board is there,
    // so the missing "Resolvido" is not just a board that has yet to load.
    changeUser({ { "role", "member" }, { "permissions", QJsonArray { "medical_records.read" } } });
    EXPECT_TRUE(waitUntil([board] { return button(board, QStringLiteral("Copiar orientações")) != nullptr; }));
    EXPECT_FALSE(button(board, QStringLiteral("Resolvido"))) << "marking resolved needs the right to write";
}

TEST_F(MedicalRecordScreenTest, FollowUpWhoseResolveAnswerWasLostShowsWhatTheServiceHolds)
{
    open();
    auto* board = screen->findChild<QWidget*>(QStringLiteral("patientFollowUpsBoard"));
    ASSERT_TRUE(waitUntil([board] { return board->isVisible() && button(board, QStringLiteral("Resolvido")); }));
    // Reads of the list are counted to prove that the page asks again instead of deciding by
    // itself what became of the item.
    const auto reads = [this] { return service().requestsTo("GET", "/v1/patients/1/follow-ups").size(); };
    const std::size_t before = reads();
    // The service resolves it, then the connection closes before the answer.
    service().injectFault("PATCH", "/v1/patients/{id}/follow-ups/{item}", FakeFault { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(board, QStringLiteral("Resolvido")));
    // A lost answer has its own message, because the outcome is unknown, unlike a refusal.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(notices().join(u'\n').contains(QStringLiteral("Não deu para marcar"))) << "not told as a refusal";
    ASSERT_TRUE(waitUntil([&] { return reads() > before; })) << "the list is read again";
    // The count of 3 has to come from the list read again, where the item is already resolved;
    // putting the row back as after a refusal would show 4.
    EXPECT_TRUE(waitUntil([board] { return openCount(board) == u"3 abertas"; }))
        << "what the service resolved is not put back as open";
}

TEST_F(MedicalRecordScreenTest, TodaysAppointmentInProgressAndItsFinish)
{
    // 14:30 at the clinic today, an appointment of yesterday evening and one of tomorrow morning.
    serveAppointments(
        { QJsonObject { { "id", 8 }, { "status", "in_progress" }, { "starts_at", "2026-03-10T02:00:00Z" } },
            QJsonObject { { "id", 9 }, { "status", "in_progress" }, { "starts_at", "2026-03-10T17:30:00Z" } } });
    open();
    auto* bar = screen->findChild<QWidget*>(QStringLiteral("openAppointmentBar"));
    ASSERT_TRUE(waitUntil([bar] { return bar->isVisible(); }));
    // The earlier entry began at 02:00 UTC on 10 March, which is 23:00 on the 9th at the clinic,
    // so it is passed over though it comes first. The other began at 17:30 UTC, shown as 14:30.
    EXPECT_TRUE(shows(bar, QStringLiteral("Atendimento de hoje, 14:30 · Em atendimento")));
    // The page was opened without a slot for finishing, and without one the bar only informs.
    EXPECT_FALSE(button(bar, QStringLiteral("Finalizar atendimento"))) << "no way to finish it from here yet";

    // Both values are captured by reference: the first counts the runs, the second lets the same
    // slot refuse at first and succeed later.
    int finishes = 0;
    bool refuse = true;
    MedicalRecordSlots recordSlots;
    recordSlots.finishAppointment = [this, &finishes, &refuse](QWidget*, QJsonObject appointment) -> QCoro::Task<bool> {
        ++finishes;
        EXPECT_EQ(appointment.value("id"), 9);
        // The short wait keeps the first finish running while the second click arrives; without it
        // the slot would end within the first click.
        co_await QCoro::sleepFor(10ms);
        // A failure thrown from the slot has to be caught by the page and shown with its text, and
        // it must leave the bar usable.
        if (refuse)
            throw PlainFailure(QStringLiteral("Estoque insuficiente"));
        // Finished on the service too: the record's reload after it must not bring the bar back.
        serveAppointments(
            { QJsonObject { { "id", 9 }, { "status", "completed" }, { "starts_at", "2026-03-10T17:30:00Z" } } });
        co_return true;
    };
    // Slots are handed over when the page is made, so a new page is needed, and the bar is looked
    // up again in it.
    open({}, recordSlots);
    bar = screen->findChild<QWidget*>(QStringLiteral("openAppointmentBar"));
    ASSERT_TRUE(waitUntil([bar] { return bar->isVisible(); }));
    QAbstractButton* finish = button(bar, QStringLiteral("Finalizar atendimento"));
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->property("variant").toString(), u"tonal");
    grabToPng(&window(), QStringLiteral("medical_record_open_appointment"));
    resizeWindow(1024, 700);
    settleLayouts();
    // The button's rectangle is moved from its parent's coordinates into the bar's before the
    // comparison, because the button may sit in a nested container.
    EXPECT_TRUE(finish->isVisible()
        && bar->rect().contains(finish->geometry().translated(finish->parentWidget()->mapTo(bar, QPoint(0, 0)))));
    grabToPng(&window(), QStringLiteral("medical_record_open_appointment_1024"));
    // The two clicks follow each other with no turn of the event loop between them, so the second
    // meets a finish that has just begun.
    finish->click();
    finish->click();
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(QStringLiteral("Erro ao finalizar atendimento: Estoque insuficiente")); }));
    EXPECT_EQ(finishes, 1) << "a second click while finishing does nothing";
    // After the refusal the visit is still open: the bar stays and its button must work again for
    // another try.
    EXPECT_TRUE(bar->isVisible() && finish->isEnabled());
    refuse = false;
    finish->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Atendimento marcado como realizado")); }));
    // The bar goes as soon as the finish has succeeded, before the reload has confirmed it. It is
    // checked again after the reload, which could otherwise bring it back.
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(waitUntil([this] { return !screen->state()->sources().isLoading(); }));
    EXPECT_FALSE(bar->isVisible()) << "the reload after it finds the appointment done";

    // A long activity name stays on one line, cut with "…", the whole of it in the tooltip.
    OpenAppointmentBar narrow(true);
    // From here on this name hides the fixture's service() in the rest of the test, so requests
    // can no longer be looked at below.
    const QString service = QStringLiteral("Consulta de retorno com avaliação completa e revisão do plano");
    // The appointment has no start, so the text begins with the activity's name, without a day and
    // time.
    narrow.setAppointment({ { "id", 9 }, { "service", service } }, false);
    // The height follows from the width here, because the bar's parts may stack; a standalone
    // widget has no layout around it to work that out.
    narrow.resize(420, narrow.heightForWidth(420));
    narrow.show();
    auto* text = narrow.findChild<ElidedLabel*>(QStringLiteral("openAppointmentText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), service + QStringLiteral(" · Em atendimento"));
    // The tooltip carries the full text only while the label is cut, so it serves as the sign of
    // that; at full width it is empty again.
    EXPECT_TRUE(waitUntil([text] { return text->toolTip() == text->text(); })) << "the text is cut";
    // Less than two lines of text high shows that the long name was cut and did not wrap.
    EXPECT_LE(text->height(), 2 * text->fontMetrics().height());
    // Short of room, the button takes the line under the text; with room, both share one line.
    QAbstractButton* narrowFinish = button(&narrow, QStringLiteral("Finalizar atendimento"));
    ASSERT_TRUE(narrowFinish);
    // Both positions are turned into the bar's coordinates: the button counts as under the text
    // when its top is at or below the text's lower edge.
    const auto buttonUnderText = [&] {
        return narrowFinish->mapTo(&narrow, QPoint(0, 0)).y() >= text->mapTo(&narrow, QPoint(0, text->height())).y();
    };
    EXPECT_TRUE(waitUntil(buttonUnderText));
    grabToPng(&narrow, QStringLiteral("open_appointment_bar_narrow"));
    narrow.resize(1100, narrow.heightForWidth(1100));
    EXPECT_TRUE(waitUntil([&] { return !buttonUnderText() && text->toolTip().isEmpty(); }));
    // The button's left edge must lie beyond 1100 minus its own width minus 40, which leaves less
    // than 40 pixels between it and the bar's right end.
    EXPECT_GT(narrowFinish->mapTo(&narrow, QPoint(0, 0)).x(), 1100 - narrowFinish->width() - 40)
        << "the button keeps to the bar's end";
    grabToPng(&narrow, QStringLiteral("open_appointment_bar_wide"));
}

// The execution dialog left after a lost answer may have finished the visit: the page asks the service.
TEST_F(MedicalRecordScreenTest, AFinishLeftAfterALostAnswerShowsWhatTheServiceHolds)
{
    serveAppointments(
        { QJsonObject { { "id", 9 }, { "status", "in_progress" }, { "starts_at", "2026-03-10T17:30:00Z" } } });
    MedicalRecordSlots recordSlots;
    // The slot marks the visit as done on the service and still returns false, as a dialog does
    // that was left without knowing the outcome.
    recordSlots.finishAppointment = [this](QWidget*, QJsonObject) -> QCoro::Task<bool> {
        co_await QCoro::sleepFor(10ms);
        // The list is changed before the slot returns, so that the read which follows finds the
        // finished visit.
        serveAppointments(
            { QJsonObject { { "id", 9 }, { "status", "completed" }, { "starts_at", "2026-03-10T17:30:00Z" } } });
        co_return false;
    };
    open({}, recordSlots);
    auto* bar = screen->findChild<QWidget*>(QStringLiteral("openAppointmentBar"));
    ASSERT_TRUE(waitUntil([bar] { return bar->isVisible(); }));
    QAbstractButton* finish = button(bar, QStringLiteral("Finalizar atendimento"));
    ASSERT_TRUE(finish);
    finish->click();
    // With false as the result, the page may not hide the bar on its own account; it goes only
    // because the appointments were read again.
    EXPECT_TRUE(waitUntil([bar] { return !bar->isVisible(); })) << "a second finish is no longer offered";
}

TEST_F(MedicalRecordScreenTest, OpenBudgetsLeadToTheFinancialTabAndReloadWithThePlans)
{
    open();
    auto* hint = screen->findChild<QAbstractButton*>(QStringLiteral("open-quotes-hint"));
    // The hint has a request of its own and stays hidden until a count above zero has come.
    ASSERT_TRUE(waitUntil([hint] { return hint->isVisible(); }));
    // Maria's one plan waiting for approval.
    EXPECT_EQ(hint->text(), QStringLiteral("1 orçamento em aberto · R$\u00a03.200,00"));
    EXPECT_EQ(hint->palette().color(QPalette::ButtonText), appColors().inkMuted) << "a hint in muted text";
    hint->click();
    EXPECT_EQ(screen->currentTabLabel(), u"Financeiro");

    // The quote goes to the trash; the plans tab, reloading, tells the hint, which reads the count again.
    waitForTask(api().treatmentPlans().deleteTreatmentPlan("8", QStringLiteral("Paciente desistiu")));
    // The deletion went straight to the service, past the page, so this signal is the page's only
    // reason to read the count again.
    readProvider(treatmentPlansChangedProvider).increment();
    EXPECT_TRUE(waitUntil([hint] { return !hint->isVisible(); })) << "no open budget takes no space";
}

TEST_F(MedicalRecordScreenTest, ALateAnswerIsDroppedAndAFailedReloadKeepsTheContent)
{
    open();
    EXPECT_EQ(patientName(), u"Maria Aparecida da Silva");
    // Builds an answer for patient 1 in which only the name differs, so the name on the page tells
    // which answer was used.
    const auto patientAnswer = [](const char* name) {
        return FakeAnswer::json(QJsonObject { { "patient", QJsonObject { { "id", 1 }, { "full_name", name } } } });
    };
    // The order of these steps makes the two loads overlap: the refresh takes the slow answer, and
    // only then is the quick one put in place for the reload. The older load thus ends last, 400
    // ms later.
    service().replace("GET", "/v1/patients/{id}", patientAnswer("Resposta antiga").after(400ms));
    part("recordRefresh")->click();
    service().replace("GET", "/v1/patients/{id}", patientAnswer("Resposta nova"));
    screen->state()->reload();
    // Three requests are expected: the opening, the refresh and the reload.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("GET", "/v1/patients/1").size() >= 3; }));
    ASSERT_TRUE(waitUntil([this] { return patientName() == u"Resposta nova"; }));
    // Without this wait the check below would prove nothing, as the slow answer might simply not
    // have arrived yet.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", QStringLiteral("/v1/patients/1")))
        << "the older load's answer came";
    EXPECT_EQ(patientName(), u"Resposta nova") << "the older load's late answer is dropped";

    // From here on the service fails, but this page already holds a patient, which makes the
    // difference from the first load further down.
    service().replace("GET", "/v1/patients/{id}", FakeAnswer::json(QJsonObject { { "message", "Falha" } }, 500));
    part("recordRefresh")->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Erro ao carregar prontuário: Falha")); }));
    EXPECT_EQ(patientName(), u"Resposta nova") << "a failed reload keeps what was shown";
    // Leaving the page is reserved for a first load that fails, when there is nothing to show.
    EXPECT_TRUE(movesTo().isEmpty()) << "and stays on the record";

    // The history refused (403) is an empty history; a failed first load leaves for the patient's page.
    service().replace("GET", "/v1/patients/{id}/medical-records", FakeAnswer::json(QJsonObject {}, 403));
    service().replace("GET", "/v1/patients/{id}", patientAnswer("Maria"));
    MedicalRecordScreen* refused = open();
    // The 403 on the history must not fail the whole page: the patient is shown and the history is
    // just empty.
    EXPECT_TRUE(refused->state()->hasLoaded());
    EXPECT_TRUE(refused->state()->records().isEmpty());
    service().replace("GET", "/v1/patients/{id}", FakeAnswer::json(QJsonObject { { "message", "Não achei" } }, 404));
    // open() also works for a load that fails, because settled() asks only whether the load has
    // ended. Its new spy has recorded this page's moves alone.
    open({ .patientId = QStringLiteral("42") });
    EXPECT_EQ(movesTo(), QStringList { "/pacientes/42" });
    EXPECT_TRUE(notices().contains(QStringLiteral("Erro ao carregar prontuário: Não achei")));
}

TEST_F(MedicalRecordScreenTest, SidePanelsCollapseTheSidebarWhileOpen)
{
    MedicalRecordSlots recordSlots;
    // Each panel has its own text, so the test can tell which of the two is showing.
    recordSlots.sidePanels[MedicalRecordSidePanel::diary] = [](const MedicalRecordPanelContext&, QWidget* parent) {
        return new QLabel(QStringLiteral("Diário do paciente"), parent);
    };
    recordSlots.sidePanels[MedicalRecordSidePanel::staffNotes] = [](const MedicalRecordPanelContext&, QWidget* parent) {
        return new QLabel(QStringLiteral("Notas da equipe"), parent);
    };
    open({}, recordSlots);
    SidebarCollapsedNotifier& sidebar = readProvider(sidebarCollapsedProvider);
    auto* diary = screen->findChild<QAbstractButton*>(QStringLiteral("side-handle-diario"));
    auto* notes = screen->findChild<QAbstractButton*>(QStringLiteral("side-handle-notas"));
    ASSERT_TRUE(diary && notes);
    EXPECT_TRUE(diary->isVisible()) << "the demo owner is the patient's professional";
    diary->click();
    EXPECT_TRUE(sidebar.isCollapsed());
    EXPECT_TRUE(shows(screen, QStringLiteral("Diário do paciente")));
    EXPECT_EQ(diary->toolTip(), u"Recolher Diário");
    // Opening the second panel takes the place of the first, and the first need not be closed
    // beforehand.
    notes->click();
    EXPECT_TRUE(shows(screen, QStringLiteral("Notas da equipe")));
    EXPECT_FALSE(shows(screen, QStringLiteral("Diário do paciente")));
    grabToPng(&window(), "medical_record_side_panel");
    // The handle of the panel that is open closes it.
    notes->click();
    EXPECT_FALSE(sidebar.isCollapsed()) << "closing gives the sidebar back";

    // Now the user has collapsed the sidebar beforehand. Closing the panel must restore the state
    // from before, which is not the same as always expanding.
    sidebar.setCollapsed(true);
    diary->click();
    diary->click();
    EXPECT_TRUE(sidebar.isCollapsed()) << "a sidebar collapsed before stays so";

    // A citation from the diary leads to a side panel and not to a tab.
    screen->openCitation(QStringLiteral("DIARIO"), QStringLiteral("1"));
    EXPECT_TRUE(shows(screen, QStringLiteral("Diário do paciente")));
    // The spy is attached just before the citation, so the single signal expected below can only
    // come from it.
    QSignalSpy opened(screen->state(), &MedicalRecordState::recordActionRequested);
    // A cited evolution turns to the history tab and asks for the note to be opened; the request
    // carries the whole record and not just its id, as the title check shows.
    screen->openCitation(QStringLiteral("EVOLUCAO"), QStringLiteral("2"));
    EXPECT_EQ(screen->currentTabLabel(), u"Histórico");
    ASSERT_EQ(opened.size(), 1) << "the cited note opens";
    EXPECT_EQ(opened.at(0).at(0).toString(), "open");
    EXPECT_EQ(opened.at(0).at(1).toJsonObject().value("title"), "Retorno");
    // A citation whose record is not in the loaded list gets no label instead of an invented one.
    EXPECT_EQ(screen->citationLabel(QStringLiteral("EVOLUCAO"), QStringLiteral("404")), std::nullopt);
}

// The open panel stands over the page's right edge and the page narrows beside it: a button at the tab's right end
// stays in sight and answers a click, and takes its place back once the panel closes.
TEST_F(MedicalRecordScreenTest, AnOpenSidePanelLeavesThePagesControlsInSight)
{
    int sends = 0;
    MedicalRecordSlots recordSlots;
    // The history tab is chosen because it is the one shown at first, so the test needs no tab
    // click.
    recordSlots.tabs[MedicalRecordTab::history] = [&sends](const MedicalRecordPanelContext&, QWidget* parent) {
        auto* page = new QWidget(parent);
        auto* row = new QHBoxLayout(page);
        // The stretch gives the field all spare width and pushes the button against the right
        // edge, just where the panel will open.
        row->addWidget(new QLineEdit(page), 1);
        auto* send = new QPushButton(QStringLiteral("Enviar fotos"), page);
        QObject::connect(send, &QPushButton::clicked, [&sends] { ++sends; });
        row->addWidget(send);
        return page;
    };
    recordSlots.sidePanels[MedicalRecordSidePanel::staffNotes] = [](const MedicalRecordPanelContext&, QWidget* parent) {
        return new QLabel(QStringLiteral("Notas da equipe"), parent);
    };
    // The page is made anew at each size, so nothing carries over from the width before.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        open({}, recordSlots);
        auto* notes = screen->findChild<QAbstractButton*>(QStringLiteral("side-handle-notas"));
        ASSERT_NE(notes, nullptr);
        auto* send = qobject_cast<QPushButton*>(button(screen, "Enviar fotos"));
        ASSERT_NE(send, nullptr);
        // Gives a widget's rectangle in the page's coordinates, so that widgets from different
        // containers can be compared. It reads the page's pointer at each call and so follows the
        // page in use.
        const auto onScreen
            = [this](const QWidget* widget) { return QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size()); };
        // Kept from before the panel opens, to be compared once it has closed.
        const int closedRight = onScreen(send).right();
        notes->click();
        settleLayouts();
        QCoreApplication::processEvents();
        auto* panel = screen->findChild<QWidget*>(QStringLiteral("recordSidePanel"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(shows(screen, QStringLiteral("Notas da equipe")));
        EXPECT_FALSE(onScreen(send).intersects(onScreen(panel))) << size.width();
        EXPECT_FALSE(onScreen(notes).intersects(onScreen(panel))) << size.width();
        // Stricter than not overlapping: the button has to end to the left of where the panel
        // begins.
        EXPECT_LT(onScreen(send).right(), onScreen(panel).left()) << size.width();
        // childAt() returns the topmost widget at a point, so anything invisible or transparent
        // lying over the button would be found here instead.
        EXPECT_EQ(screen->childAt(onScreen(send).center()), send) << "nothing lies over it at " << size.width();
        // A few more turns of the event loop let pending movement and painting finish before the
        // picture is taken.
        for (int pass = 0; pass < 10; ++pass)
            tests::detail::processEventsOrSleep();
        grabToPng(&window(), QStringLiteral("medical_record_notes_panel_%1").arg(size.width()));
        // A real mouse click, and then the counter goes back to 0 so that the next size can again
        // expect exactly one.
        QTest::mouseClick(send, Qt::LeftButton);
        EXPECT_EQ(sends, 1);
        sends = 0;
        notes->click();
        settleLayouts();
        QCoreApplication::processEvents();
        EXPECT_EQ(onScreen(send).right(), closedRight) << "the page takes its width back at " << size.width();
    }
}

// The name says whose record this is: beside the notes panel at 1024 px the toggle, the bell and the assistant
// leave its row for a line of their own, so it reads whole, and they stay in sight, in reading order for Tab.
TEST_F(MedicalRecordScreenTest, TheNameReadsWholeBesideTheNotesPanel)
{
    int asked = 0;
    MedicalRecordSlots recordSlots;
    // The assistant is replaced by a counter, which allows the test to end by checking that its
    // button still works on the second line.
    recordSlots.assistant = [&asked](QWidget*, MedicalRecordPanelContext) -> QCoro::Task<> {
        ++asked;
        co_return;
    };
    recordSlots.sidePanels[MedicalRecordSidePanel::staffNotes] = [](const MedicalRecordPanelContext&, QWidget* parent) {
        return new QLabel(QStringLiteral("Notas da equipe"), parent);
    };
    resizeWindow(1024, 700);
    open({}, recordSlots);
    auto* header = screen->findChild<MedicalRecordHeader*>(QStringLiteral("medicalRecordHeader"));
    ASSERT_NE(header, nullptr);
    auto* name = header->findChild<ElidedLabel*>(QStringLiteral("recordPatientName"));
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->text(), u"Maria Aparecida da Silva");
    auto* assistant = part("recordAssistant");
    auto* more = part("recordMore");
    ASSERT_TRUE(assistant && more);
    // Puts rectangles into the page's coordinates, since the header and the panel sit in different
    // containers.
    const auto onScreen
        = [this](const QWidget* widget) { return QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size()); };
    settleLayouts();
    // The starting point: at the same window width, but without the panel, everything fits in one
    // row, so the wrapping seen later is due to the panel.
    EXPECT_FALSE(header->actionsWrapped()) << "the page alone leaves the row room for all";
    // A width of at least the size hint means that the label shows its whole text.
    EXPECT_GE(name->width(), name->sizeHint().width());

    screen->findChild<QAbstractButton*>(QStringLiteral("side-handle-notas"))->click();
    ASSERT_TRUE(waitUntil([this] { return shows(screen, QStringLiteral("Notas da equipe")); }));
    settleLayouts();
    // The panel's opening collapses the sidebar, which takes a few turns of the loop.
    ASSERT_TRUE(
        waitUntil([header, name] { return header->actionsWrapped() && name->width() >= name->sizeHint().width(); }));
    auto* panel = screen->findChild<QWidget*>(QStringLiteral("recordSidePanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(header->actionsWrapped());
    EXPECT_GE(name->width(), name->sizeHint().width()) << "whole, no \"…\"";
    EXPECT_TRUE(name->toolTip().isEmpty()) << "nothing cut to tell";
    // Each control must be visible and clear of both the panel and the name; moving to a second
    // line is no gain if it ends up covered.
    for (const char* control : { "recordImportantToggle", "recordAlerts", "recordAssistant", "recordMore" }) {
        SCOPED_TRACE(control);
        QWidget* button = part(control);
        ASSERT_TRUE(button && button->isVisible());
        EXPECT_FALSE(onScreen(button).intersects(onScreen(panel)));
        EXPECT_FALSE(onScreen(button).intersects(onScreen(name)));
    }
    // Below the name's lower edge means on the second line; the check at the end of the test uses
    // the reverse to show that it is back.
    EXPECT_GT(onScreen(assistant).top(), onScreen(name).bottom()) << "on the line under the name";
    // The overflow button is the last on the first line, so the next stop has to be the first on
    // the second line.
    EXPECT_EQ(more->nextInFocusChain(), part("recordImportantToggle")) << "Tab reads the first line, then the second";
    grabToPng(&window(), QStringLiteral("medical_record_header_beside_notes_1024"));
    QTest::mouseClick(assistant, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&asked] { return asked == 1; }));

    screen->findChild<QAbstractButton*>(QStringLiteral("side-handle-notas"))->click();
    settleLayouts();
    QCoreApplication::processEvents();
    EXPECT_FALSE(header->actionsWrapped()) << "back in the row once the panel closes";
    EXPECT_LT(onScreen(assistant).top(), onScreen(name).bottom());
}

TEST_F(MedicalRecordScreenTest, FinalStretchPopsOncePerDayUnlessAPlanEndsThisWeek)
{
    // Serves one plan row. With true it is the plan's last session, on 12 March and so in the
    // current week; with false it is a session on 20 April that is not the last.
    const auto serveRows = [this](bool lastThisWeek) {
        QJsonObject row { { "treatment_plan_id", 1 }, { "activity", "Clareamento" }, { "n", 2 }, { "total", 3 },
            { "starts_at", lastThisWeek ? "2026-03-12T13:00:00Z" : "2026-04-20T13:00:00Z" },
            { "last_of_plan", lastThisWeek } };
        service().replace("GET", "/v1/treatment-plans/final-stretch",
            FakeAnswer::json(QJsonObject { { "rows", QJsonArray { row } } }));
    };
    serveRows(false);
    // Queues an answer for the pop-up under its name. The answer is used up when the pop-up
    // appears, so a pending one means that it did not appear.
    answers().answerNext(QStringLiteral("plan_final_stretch"), std::nullopt);
    open();
    const QString key = QStringLiteral("plan_final_stretch_pop:1:1");
    // The stored day is awaited, as the pop-up comes after the page has loaded and open() does not
    // wait for it.
    ASSERT_TRUE(waitUntil([key] { return readProvider(preferencesProvider).text(key).has_value(); }));
    // The day is that of the clinic's clock, held in the preferences and so still there when the
    // page is opened again.
    EXPECT_EQ(readProvider(preferencesProvider).text(key), u"2026-03-10");
    // The rows are asked for up to 60 days ahead: 10 March plus 60 days is 9 May.
    EXPECT_EQ(service().requestsTo("GET", "/v1/treatment-plans/final-stretch").back().queryValue("to"), "2026-05-09");
    EXPECT_FALSE(answers().hasPending(QStringLiteral("plan_final_stretch"))) << "it popped";

    answers().answerNext(QStringLiteral("plan_final_stretch"), std::nullopt);
    open();
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("GET", "/v1/treatment-plans/final-stretch").size() == 2; }));
    // The second answer has to be in before the check below; otherwise a pop-up that is merely
    // late would look like one that was held back.
    ASSERT_TRUE(waitUntilAnswered(service(), "GET", QStringLiteral("/v1/treatment-plans/final-stretch"), 2));
    EXPECT_TRUE(answers().hasPending(QStringLiteral("plan_final_stretch"))) << "not twice the same day";

    serveRows(true);
    // The same day is still stored, so only the session of this week can bring up the pop-up. It
    // uses the answer left over from the step before.
    open();
    EXPECT_TRUE(waitUntil([this] { return !answers().hasPending(QStringLiteral("plan_final_stretch")); }))
        << "a plan's last session this week pops every time";
}

// Takes pictures in two widths and two themes. The checks in between mainly make sure that the
// parts worth seeing are in place when a picture is taken.
TEST_F(MedicalRecordScreenTest, LooksRightWideAndCompactInLightAndDark)
{
    serveAppointments({ QJsonObject { { "id", 9 }, { "status", "in_progress" }, { "starts_at", "2026-03-10T17:30:00Z" },
        { "service", "Fisioterapia" } } });
    open();
    part("recordImportantToggle")->click();
    // The bar, the board and the alert count each arrive in their own time, and the pictures need
    // all of them.
    ASSERT_TRUE(waitUntil([this] {
        auto* bar = screen->findChild<QWidget*>(QStringLiteral("openAppointmentBar"));
        auto* board = screen->findChild<QWidget*>(QStringLiteral("patientFollowUpsBoard"));
        return bar->isVisible() && board->isVisible() && screen->state()->alertCount() > 0;
    }));
    EXPECT_TRUE(part("recordRefresh")) << "wide: refresh in the header";
    grabToPng(&window(), "medical_record_wide_light");
    // The same page is narrowed while open, so its header has to change form without being opened
    // again.
    resizeWindow(1024, 700);
    settleLayouts();
    QCoreApplication::processEvents();
    EXPECT_TRUE(part("recordMore")) << "narrow: the overflow menu";
    // The two headers exclude each other: once the overflow menu is there, the refresh button may
    // no longer be found.
    EXPECT_FALSE(part("recordRefresh"));
    EXPECT_EQ(screen->currentTabLabel(), u"Histórico");
    grabToPng(&window(), "medical_record_compact_light");
    readProvider(themeModeProvider).set(ThemeMode::dark);
    grabToPng(&window(), "medical_record_compact_dark");
    resizeWindow(1366, 768);
    settleLayouts();
    QCoreApplication::processEvents();
    grabToPng(&window(), "medical_record_wide_dark");
    part("recordAlerts")->click();
    auto* alerts = visibleDialog<PatientAlertsDialog>();
    ASSERT_TRUE(alerts);
    // Waits for an action inside a block, so the picture shows the alerts and not an empty dialog.
    ASSERT_TRUE(waitUntil([alerts] { return button(alerts, QStringLiteral("Abrir financeiro")) != nullptr; }));
    grabToPng(alerts, "medical_record_alerts_dark");
    ASSERT_TRUE(click(alerts, QStringLiteral("Fechar")));
    readProvider(themeModeProvider).set(ThemeMode::light);
    part("recordInfo")->click();
    auto* info = visibleDialog<PatientInfoDialog>();
    ASSERT_TRUE(info);
    grabDialogToPng(info, "medical_record_details_light");
    info->reject();
    // This button belongs to the information bar, which is still unfolded from the toggle at the
    // start of the test.
    part("importantInfoEdit")->click();
    auto* edit = visibleDialog<ImportantInfoEditDialog>();
    ASSERT_TRUE(edit);
    grabToPng(edit, "medical_record_important_edit_light");
    edit->reject();
}

} // namespace

namespace {

// Parts made after the page was placed (the tab bar, the important information, the follow-ups' rows, the
// header made again for another width) are reached by Tab where they stand, wide and narrow.
TEST_F(MedicalRecordScreenTest, TabWalksTheHeaderBlockAsItReads)
{
    // A field of the window before the page, as the program's shell has.
    auto* shellField = new QLineEdit(&window());
    // It gives the walk a fixed starting point outside the page, so the first stop after it is the
    // page's own first.
    shellField->show();
    open();
    part("recordImportantToggle")->click();
    // The wide pass comes first, on the page as it was opened; the narrow one then meets a header
    // that was remade in place.
    for (const int width : { 1366, 1024 }) {
        SCOPED_TRACE(width);
        // Narrower, the header is made again with its overflow menu.
        resizeWindow(width, 768);
        const bool wide = width == 1366;
        // The wide header is there from the start, so only the narrow pass has to wait for its
        // overflow button.
        ASSERT_TRUE(waitUntil([&] { return wide || (part("recordMore") && part("recordMore")->isVisible()); }));
        QWidget* editImportant = nullptr;
        QWidget* resolve = nullptr;
        // The two buttons are looked up again at each try, because the parts holding them may be
        // remade while the page settles.
        ASSERT_TRUE(waitUntil([&] {
            editImportant = buttonWithTip(screen, QStringLiteral("Editar informações importantes"));
            resolve = button(screen, QStringLiteral("Resolvido"));
            return editImportant && editImportant->isVisible() && resolve && resolve->isVisible();
        }));
        // The patient comes back from an edit: the header and the bar show it again.
        QJsonObject edited = screen->state()->patient();
        // The width is written into the text, so the wait below cannot be satisfied by the value
        // left from the pass before.
        edited.insert("allergies", QStringLiteral("Dipirona (%1)").arg(width));
        screen->state()->replacePatient(edited);
        // Replacing the patient may remake the bar, so its edit button is fetched once more and
        // the pointer from before is not trusted.
        ASSERT_TRUE(waitUntil([&] {
            editImportant = buttonWithTip(screen, QStringLiteral("Editar informações importantes"));
            return editImportant && editImportant->isVisible()
                && shows(screen, QStringLiteral("Dipirona (%1)").arg(width));
        }));
        // Several tabs may have a scroll area of this name; the walk can reach only the visible
        // one.
        QWidget* page = nullptr;
        for (QWidget* candidate : screen->findChildren<QWidget*>(QStringLiteral("recordTabScroll")))
            page = candidate->isVisible() ? candidate : page;
        // The expected order follows the layout. Wide, the details button and the tab bar come
        // right after the back button; narrow, the tab bar comes after the controls of the header
        // and its boards.
        QList<QWidget*> expected { part("recordBack") };
        if (wide)
            expected.append({ part("recordInfo"), tabs()->tabBar() });
        expected.append({ part("recordImportantToggle"), resolve, part("open-quotes-hint"), editImportant });
        if (!wide)
            expected.append(tabs()->tabBar());
        expected.append(page);
        // Sets the focus as the Tab key would, so the walk starts from the field outside the page.
        shellField->setFocus(Qt::TabFocusReason);
        const QList<QWidget*> stops = tabStops(&window(), 60);
        EXPECT_EQ(stops.value(0), part("recordBack")) << "the page starts at its back button";
        // The names of all stops are gathered just for the failure message, which then shows the
        // order actually walked.
        QStringList walked;
        for (QWidget* stop : stops)
            walked.append(describe(stop));
        // Only the relative order is checked, so other stops may lie between. A control that is
        // missing has the index −1, which is not greater than the starting value and therefore
        // fails too.
        qsizetype last = -1;
        for (QWidget* control : expected) {
            ASSERT_TRUE(control);
            const qsizetype at = stops.indexOf(control);
            EXPECT_GT(at, last) << describe(control).toStdString() << " in " << walked.join(u", ").toStdString();
            // Taking the larger value keeps one misplaced control from lowering the mark for those
            // after it.
            last = std::max(last, at);
        }
    }
}

} // namespace

namespace {
// Beside the notes panel on a 1024-pixel window the appointment bar is short of room: its button takes the line
// under the text, whole, inside the bar.
TEST_F(MedicalRecordScreenTest, TheAppointmentBarKeepsItsButtonWholeBesideTheNotesPanel)
{
    // The long service name makes the text wide enough to compete with the button for room.
    serveAppointments({ QJsonObject { { "id", 9 }, { "status", "in_progress" }, { "starts_at", "2026-03-10T17:30:00Z" },
        { "service", "Consulta de retorno com avaliação completa" } } });
    MedicalRecordSlots recordSlots;
    // The slot is there only because the bar offers its button when finishing is possible; the
    // test never presses it.
    recordSlots.finishAppointment = [](QWidget*, QJsonObject) -> QCoro::Task<bool> { co_return false; };
    recordSlots.sidePanels[MedicalRecordSidePanel::staffNotes] = [](const MedicalRecordPanelContext&, QWidget* parent) {
        return new QLabel(QStringLiteral("Notas da equipe"), parent);
    };
    resizeWindow(1024, 700);
    open({}, recordSlots);
    auto* bar = screen->findChild<QWidget*>(QStringLiteral("openAppointmentBar"));
    ASSERT_TRUE(waitUntil([bar] { return bar->isVisible(); }));
    // Opening the panel narrows the page while the bar is showing, so the bar has to rearrange
    // itself and not merely start out narrow.
    screen->findChild<QAbstractButton*>(QStringLiteral("side-handle-notas"))->click();
    settleLayouts();
    QCoreApplication::processEvents();
    QAbstractButton* finish = button(bar, QStringLiteral("Finalizar atendimento"));
    ASSERT_TRUE(finish && finish->isVisible());
    auto* text = bar->findChild<QWidget*>(QStringLiteral("openAppointmentText"));
    ASSERT_TRUE(text);
    // The rectangle is in the bar's coordinates. Its name hides the helper button() from here on,
    // so the button has to be looked up before this line.
    const QRect button(finish->mapTo(bar, QPoint(0, 0)), finish->size());
    EXPECT_TRUE(bar->rect().contains(button)) << "the button is not cut by the bar";
    // The button's top is at or below the text's lower edge, so the two do not share a line and
    // the text keeps the full width.
    EXPECT_GE(button.top(), text->mapTo(bar, QPoint(0, text->height())).y()) << "it stands under the text";
    grabToPng(&window(), QStringLiteral("medical_record_open_appointment_beside_notes"));
}
} // namespace
