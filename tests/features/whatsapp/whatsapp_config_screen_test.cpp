// The WhatsApp settings against the development service, time moved by hand: the sub-tab from the address
// (and moved in place), adding a number that is then paired by QR code, the pairing window that expires and
// a pairing closed mid-renewal, an official number edited without its token, a refused creation, the number
// and team forms locked while they save, a number deleted while a status pass runs, the labels switch, the
// first-responder rule, the dispatch routes, the teams' and routes' failed loads, and the open menus and
// lists kept through a status pass.

#include "app/app_screens.h"
#include "core/api/error_texts.h"
#include "core/async/while_alive.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/settings/screens/settings_screen.h"
#include "features/whatsapp/screens/whatsapp_config_state.h"
#include "features/whatsapp/screens/whatsapp_instances_tab.h"
#include "features/whatsapp/whatsapp_config_screen.h"
#include "features/whatsapp/whatsapp_qr_dialog.h"
#include "features/whatsapp/whatsapp_settings_dialog.h"
#include "features/whatsapp/whatsapp_status_refresher.h"
#include "features/whatsapp/whatsapp_templates_section.h"
#include "features/whatsapp/widgets/whatsapp_dispatch_routes_section.h"
#include "features/whatsapp/widgets/whatsapp_instance_card.h"
#include "features/whatsapp/widgets/whatsapp_instance_form_dialog.h"
#include "features/whatsapp/widgets/whatsapp_team_dialog.h"
#include "features/whatsapp/widgets/whatsapp_teams_section.h"
#include "features/whatsapp/widgets/whatsapp_template_dialog.h"

#include "dev_context.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Every test here runs with `clock` in place of the real one, so the 3 s polls, the 20 s code
// renewals and the 30 s status passes happen when a test calls advance(). Delays given to the
// service's answers with after() do not follow this clock: they pass while waitUntil() waits. A
// test therefore moves the clock to start something and waits to see it end.
class WhatsAppConfigScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the scope and the window used below come from it. The clock
        // is overridden before a test builds its screen, so timers started by that screen already
        // run on the manual one.
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
        session();
    }

    // Hands back a screen at rest: the numbers are loaded and the first status pass is over. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value, so after
    // a failed wait the test goes on with the screen as it is.
    WhatsAppConfigScreen* openScreen(const QString& subTab = QStringLiteral("instancias"))
    {
        auto* screen = show(new WhatsAppConfigScreen(subTab));
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
        // Without this second wait a test could count status reads, or advance to the next pass,
        // while the first one is still running.
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().statuses().isRefreshing(); }));
        return screen;
    }

    // "Adicionar número" with an official number "Oficial" typed in for clinic 11 (null when no form came).
    static WhatsAppInstanceFormDialog* openFilledMetaForm(WhatsAppConfigScreen* screen)
    {
        // The wait's condition both assigns and tests the pointer, so once it passes `form` is the
        // visible dialog. When the button is not found, the || stops there and no time is spent
        // waiting for a form.
        WhatsAppInstanceFormDialog* form = nullptr;
        if (!click(screen, QStringLiteral("Adicionar número"))
            || !waitUntil([&] { return (form = visibleDialog<WhatsAppInstanceFormDialog>()) != nullptr; }))
            return nullptr;
        // A new form starts on the evolution provider, as the pairing test shows by saving one
        // without choosing, so the official one has to be picked here before its two fields are
        // filled in.
        form->chooseProvider(QStringLiteral("meta"));
        type(form->field(QStringLiteral("instanceName")), QStringLiteral("Oficial"));
        type(form->field(QStringLiteral("metaPhoneNumberId")), QStringLiteral("555"));
        type(form->field(QStringLiteral("metaToken")), QStringLiteral("segredo"));
        // click() toggles the box, so this ticks the unit as long as it starts unticked.
        form->unitBox(QStringLiteral("11"))->click();
        return form;
    }

    // The official number's form filled in and saved, with the first answer of `lostPath` lost once the work is
    // done (null when no form came).
    WhatsAppInstanceFormDialog* saveMetaFormLosingAnswerOf(WhatsAppConfigScreen* screen, const QString& lostPath)
    {
        // `lostPath` decides which step of the save goes unanswered. With the collection's path
        // the creation itself is lost and the form stays open. With the {id}/connect path the
        // creation is answered and the validation that follows it is lost.
        WhatsAppInstanceFormDialog* form = openFilledMetaForm(screen);
        if (!form)
            return nullptr;
        // The fault is set after the form is filled and just before the click, so it is in place
        // when the save's first request leaves. The service still does the work, which is why
        // callers later find the new number in the list.
        service().injectFault("POST", lostPath, { FakeFault::Kind::dropAfterWork });
        form->saveButton()->click();
        return form;
    }

    // Writes one key into row 1 of the development service's demo settings. It acts on requests
    // made from then on, even with a screen open, and stays until written again, so tests that
    // need the service to recover set the key back themselves.
    void demoSwitch(const char* key, const QJsonValue& value)
    {
        devService().store().update(
            QStringLiteral("whatsapp_demo_settings"), QStringLiteral("1"), { { QString::fromLatin1(key), value } });
    }

    // Finds a card by the exact name its number carries, null when there is none. Tests call it
    // again after a save or a status pass instead of keeping the pointer, because the card may
    // have been replaced in between.
    static WhatsAppInstanceCard* card(QWidget* screen, const QString& name)
    {
        // findChildren also returns hidden widgets, so a null result means that no such card
        // exists, not that it is out of sight.
        for (auto* found : screen->findChildren<WhatsAppInstanceCard*>()) {
            if (found->instance().value(u"name").toString() == name)
                return found;
        }
        return nullptr;
    }

    // Counts the reads asked so far, answered or not, since the test began. The figure means
    // something only against an earlier one, so callers take it before they move the clock.
    std::size_t statusReads(const QString& id)
    {
        return service().requestsTo("GET", "/v1/whatsapp/instances/" + id + "/connection-status").size();
    }

    // Runs the next 30 s pass over the paired numbers to its end.
    void nextStatusPass(WhatsAppConfigScreen* screen)
    {
        // The count is taken before the clock moves, otherwise the read that marks the new pass
        // could already be in it. w1 stands for the whole pass, so this helper needs w1 to be
        // among the numbers the screen still reads.
        const std::size_t reads = statusReads(QStringLiteral("w1"));
        clock.advance(30s);
        // Both halves are needed: "not refreshing" alone could be true before the pass begins, and
        // a new read alone could be seen while other numbers are still being asked. A failed
        // ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_TRUE(waitUntil(
            [&] { return statusReads(QStringLiteral("w1")) > reads && !screen->state().statuses().isRefreshing(); }));
    }

    // Opens the pairing dialog straight over the window, without the settings screen, so the
    // dialog's own timers are the ones on the clock. The title is the same whatever the id. The
    // result is null when no dialog came, which callers check first.
    WhatsAppQrDialog* openQr(const QString& id)
    {
        // The task ends when the dialog closes, so it is kept in the member for the test to await
        // afterwards. Awaiting it here would wait for a close that the test has yet to make.
        pairing
            = std::make_unique<QCoro::Task<bool>>(showWhatsAppQrDialog(&window(), id, QStringLiteral("Financeiro")));
        WhatsAppQrDialog* dialog = nullptr;
        // Waiting for the loading to end means the first connect request has been dealt with, so a
        // test can look at the code, or at the text shown in its place, right away.
        EXPECT_TRUE(waitUntil([&] {
            dialog = visibleDialog<WhatsAppQrDialog>();
            return dialog && !dialog->isLoading();
        }));
        return dialog;
    }

    // Stands still unless a test advances it. Its pendingTimers() lets the pairing tests prove
    // that a closed or expired dialog has left nothing scheduled.
    ManualClock clock;
    // The running dialog opened by openQr(). Its answer is false when the dialog is closed without
    // a pairing. Each test that calls openQr() closes the dialog and then moves the task out to
    // await it.
    std::unique_ptr<QCoro::Task<bool>> pairing;
};

} // namespace

// Checks both directions. New inputs from the address move the sub-tab inside the screen that is
// already there, and a sub-tab chosen on the screen is written to the address.
TEST_F(WhatsAppConfigScreenTest, TheAddressPicksTheSubTabAndMovesItInPlace)
{
    auto tabs = std::make_shared<SettingsTabRegistry>();
    // The settings screen takes its tabs from this registry, so it must be filled before the
    // screen is built with tab "whatsapp".
    addFeatureSettingsTabs(*tabs);
    SettingsRouteInputs inputs;
    inputs.tab = QStringLiteral("whatsapp");
    inputs.whatsappTab = QStringLiteral("equipes");
    auto* settings = show(new SettingsScreen(inputs, tabs));
    WhatsAppConfigScreen* screen = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (screen = settings->findChild<WhatsAppConfigScreen*>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
    EXPECT_EQ(screen->subTab(), u"equipes");
    EXPECT_TRUE(qobject_cast<WhatsAppTeamsSection*>(screen->page()));
    QStringList selected;
    for (const AppTabChip* chip : screen->subTabBar()->chips()) {
        if (chip->isSelected())
            selected.append(chip->text());
    }
    // Comparing the whole list checks two things at once: the right chip is selected, and no
    // second one is selected with it.
    EXPECT_EQ(selected, QStringList { "Equipes" });

    // QPointer turns null when its widget is destroyed, so the check below notices a rebuilt tab.
    // A plain pointer would keep its old value and tell nothing.
    const QPointer<WhatsAppConfigScreen> same(screen);
    const std::size_t loads = service().requestsTo("GET", "/v1/whatsapp/instances").size();
    // A name that matches no sub-tab falls back to "instancias", which is also a move away from
    // "equipes", so this one step tests the fallback and the move in place.
    inputs.whatsappTab = QStringLiteral("qualquer");
    settings->setInputs(inputs);
    ASSERT_TRUE(same) << "a new sub-tab does not build the tab again";
    EXPECT_EQ(screen->subTab(), u"instancias");
    ASSERT_TRUE(waitUntil([screen] { return qobject_cast<WhatsAppInstancesTab*>(screen->page()) != nullptr; }));
    // Compared after the page has changed, so a load started by building the instances page would
    // already be counted.
    EXPECT_EQ(service().requestsTo("GET", "/v1/whatsapp/instances").size(), loads) << "nothing is loaded again";

    screen->selectSubTab(QStringLiteral("templates"));
    ASSERT_TRUE(waitUntil([] {
        return readProvider(appRouterProvider).current().location()
            == u"/configuracoes?tab=whatsapp&whatsapp_tab=templates";
    }));
}

// Makes the same selectSubTab() call as the end of the test before, but inside the settings
// dialog. There the address belongs to the page underneath, so the move must leave it alone.
TEST_F(WhatsAppConfigScreenTest, OverADialogTheSubTabsMoveInPlace)
{
    resizeWindow(1024, 700);
    const QString before = readProvider(appRouterProvider).current().location();
    // The task finishes when the dialog closes, so it is held here and awaited at the end.
    // Awaiting it now would block before the dialog can be used.
    auto managing = std::make_unique<QCoro::Task<>>(showWhatsAppSettingsDialog(&window()));
    WhatsAppConfigScreen* screen = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The dialog is a window of its own, so the screen is looked for from the application's
        // top-level windows. The `&&` assigns `screen` on the way, and returning the loading state
        // makes the wait cover the load as well.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && (screen = top->findChild<WhatsAppConfigScreen*>()))
                return !screen->state().isLoading();
        }
        return false;
    }));
    screen->selectSubTab(QStringLiteral("equipes"));
    ASSERT_TRUE(waitUntil([screen] {
        auto* teams = qobject_cast<WhatsAppTeamsSection*>(screen->page());
        return teams && teams->hasLoaded();
    }));
    settleLayouts();
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), before) << "the page under the dialog stays";
    // window() called on the screen gives the dialog, so this measures the dialog with its frame
    // against the 700 px the main window was given above.
    EXPECT_LE(screen->window()->frameGeometry().height(), 700);
    grabToPng(screen->window(), "whatsapp_settings_dialog_1024");
    // Rejecting the dialog lets its task end, and waiting for it means that no coroutine is still
    // running when the test finishes.
    qobject_cast<QDialog*>(screen->window())->reject();
    waitForTask(std::move(*managing));
}

// Follows one number from the empty form to a connected card: a save refused for want of consent,
// the creation, the QR dialog that opens by itself, three status polls, and the list catching up
// once the dialog has closed.
TEST_F(WhatsAppConfigScreenTest, AnAddedEvolutionNumberIsPairedByQrCode)
{
    // With unit 11 off, unit 10 is the one active unit left, which is the case in which the form
    // ticks a unit by itself. It is set before the screen opens, so whatever the screen loads
    // already has it.
    devService().store().update(QStringLiteral("units"), QStringLiteral("11"), { { "is_active", false } });
    auto* screen = openScreen();
    grabToPng(&window(), "whatsapp_connection_1366");
    ASSERT_TRUE(click(screen, QStringLiteral("Adicionar número")));
    WhatsAppInstanceFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<WhatsAppInstanceFormDialog>()) != nullptr; }));
    ASSERT_TRUE(form->unitBox(QStringLiteral("10")));
    EXPECT_TRUE(form->unitBox(QStringLiteral("10"))->isChecked()) << "the only active unit comes ticked";
    EXPECT_FALSE(form->unitBox(QStringLiteral("11"))) << "an inactive unit is not offered";
    type(form->field(QStringLiteral("instanceName")), QStringLiteral("Balcão"));
    type(form->field(QStringLiteral("instancePhone")), QStringLiteral("11977776666"));
    settleLayouts();
    grabToPng(form, "whatsapp_instance_form_evolution");
    form->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(u"Para usar a Evolution API, confirme que leu e concorda com os riscos.");
    }));
    // The refusal comes from the form itself: the notice is up and nothing has been sent. The same
    // form is then saved with the consent box ticked, without typing anything again.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/whatsapp/instances").empty());
    form->consentBox()->click();
    form->saveButton()->click();

    WhatsAppQrDialog* qr = nullptr;
    // There is no click between the save and this dialog: creating an evolution number leads
    // straight into its pairing.
    ASSERT_TRUE(waitUntil([&] {
        qr = visibleDialog<WhatsAppQrDialog>();
        return qr && !qr->isLoading();
    }));
    const QJsonObject created = service().requestsTo("POST", "/v1/whatsapp/instances").back().json().toObject();
    EXPECT_EQ(created.value(u"provider"), "evolution");
    EXPECT_EQ(created.value(u"phone"), "11977776666") << "the digits as typed";
    // The unit sent is the one the form ticked by itself, since the test never touched its box.
    EXPECT_EQ(created.value(u"unit_ids").toArray(), QJsonArray { "10" });
    EXPECT_TRUE(notices().contains(u"Número adicionado"));
    EXPECT_TRUE(findNamed<QLabel>(qr, QStringLiteral("whatsAppQrImage"))->isVisible()) << "the QR code is shown";
    EXPECT_FALSE(findNamed<QLabel>(qr, QStringLiteral("whatsAppQrUnavailable"))->isVisible());
    settleLayouts();
    grabToPng(qr, "whatsapp_qr_dialog");

    // The id the development service is expected to give the number just created. The polls below
    // are counted by it, so a different id would leave the count still and fail the wait.
    const QString id = QStringLiteral("w5");
    const std::size_t before = statusReads(id);
    // The clock moves one poll at a time and the request is awaited before the next step. With
    // `before` at 0 the loop waits for 1, 2 and then 3 reads. A single jump of 9 s would not show
    // that each poll goes out on its own.
    for (std::size_t poll = 1; poll <= 3; ++poll) {
        clock.advance(3s);
        ASSERT_TRUE(waitUntil([&] { return statusReads(id) >= before + poll; }));
    }
    ASSERT_TRUE(waitUntil([] { return visibleDialog<WhatsAppQrDialog>() == nullptr; }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"WhatsApp conectado"); }));
    // The dialog closing is not the end: the card in the list must also come to say connected. The
    // lookup is inside the condition because the card may be made again when the list changes.
    ASSERT_TRUE(waitUntil([&] {
        WhatsAppInstanceCard* added = card(screen, QStringLiteral("Balcão"));
        return added && added->instance().value(u"status") == "connected";
    }));
    EXPECT_TRUE(card(screen, QStringLiteral("Balcão"))->buttonLabels().contains(u"Desconectar"));
}

// A code is renewed every 20 s and the window closes on the 15th tick, as 15 × 20 s = 300 s. The
// test stops one tick short, crosses the limit, then starts again and goes one tick short once
// more.
TEST_F(WhatsAppConfigScreenTest, ThePairingWindowExpiresAfterFiveMinutesAndStartsAgain)
{
    // The dialog asks for the status every 3 s, so five minutes hold about 100 polls. Needing
    // 100000 reads before it connects keeps the service from ending the pairing before the time
    // runs out.
    demoSwitch("pairing_status_reads", 100000);
    WhatsAppQrDialog* qr = openQr(QStringLiteral("w2"));
    ASSERT_TRUE(qr);
    ASSERT_TRUE(qr->qrCode().has_value());
    // Fourteen ticks, from 1 to 14, make 280 s: the last moment at which the dialog must still be
    // renewing.
    for (int tick = 1; tick < 15; ++tick)
        clock.advance(20s);
    EXPECT_FALSE(qr->isExpired()) << "the 14th renewal still renews";
    clock.advance(20s);
    EXPECT_TRUE(qr->isExpired());
    EXPECT_FALSE(qr->timersRunning());
    // No settings screen is open in this test, so zero means that the dialog dropped both its
    // renewal timer and its status poll when it expired.
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_TRUE(findNamed<QLabel>(qr, QStringLiteral("whatsAppQrExpired"))->isVisible());
    EXPECT_FALSE(findNamed<QLabel>(qr, QStringLiteral("whatsAppQrImage"))->isVisible());
    EXPECT_FALSE(shows(qr, QStringLiteral("Aguardando conexão… o código se renova sozinho.")));
    EXPECT_EQ(qr->renewButton()->text(), u"Gerar novo QR");
    // Taken right after the expiry as the height to compare with. The wait that follows gives the
    // layout time to take back the room of the hidden image.
    const int withCode = qr->height();
    EXPECT_TRUE(waitUntil([&] { return qr->height() < withCode; })) << "the dialog drops the room of the code";
    grabToPng(qr, "whatsapp_qr_expired");

    // Counted before the click, because the fourteen renewals above went to the same path and
    // would otherwise pass for the new start.
    const std::size_t starts = service().requestsTo("POST", "/v1/whatsapp/instances/w2/connect").size();
    qr->renewButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("POST", "/v1/whatsapp/instances/w2/connect").size() > starts && !qr->isLoading();
    }));
    EXPECT_FALSE(qr->isExpired());
    EXPECT_TRUE(qr->timersRunning());
    EXPECT_EQ(qr->renewButton()->text(), u"Atualizar QR");
    // Another 280 s after the restart. Had the tick count carried over from the first window, the
    // dialog would expire again at once instead of lasting through these fourteen.
    for (int tick = 1; tick < 15; ++tick)
        clock.advance(20s);
    EXPECT_FALSE(qr->isExpired()) << "the renewals count from zero again";
    qr->reject();
    EXPECT_FALSE(waitForTask(std::move(*pairing)));
}

// The service gives the same code at every request, so the renewal brings nothing new and the
// dialog must not decode the image a second time.
TEST_F(WhatsAppConfigScreenTest, ARenewedCodeEqualToTheShownOneIsNotDrawnAgain)
{
    service().replace("POST", "/v1/whatsapp/instances/{id}/connect", [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "connected", false }, { "qr_code", "data:image/png;base64,AAAA" } });
    });
    WhatsAppQrDialog* qr = openQr(QStringLiteral("w2"));
    ASSERT_TRUE(qr);
    EXPECT_TRUE(findNamed<QLabel>(qr, QStringLiteral("whatsAppQrUnavailable"))->isVisible())
        << "bytes that are no image show the unavailable text";
    // The count is taken after the first code was tried, so whatever that took is in it already
    // and only a decode caused by the renewal could raise it.
    const int decodes = qr->imageDecodes();
    clock.advance(20s);
    // Exactly two requests are expected: the one that opened the dialog and the one renewal that
    // 20 s brings.
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("POST", "/v1/whatsapp/instances/w2/connect").size() == 2; }));
    settleLayouts();
    EXPECT_EQ(qr->imageDecodes(), decodes);
    qr->reject();
    EXPECT_FALSE(waitForTask(std::move(*pairing)));
}

// The late answer says "connected", the one answer that would turn the result into a success if
// the dialog still listened to it after being closed.
TEST_F(WhatsAppConfigScreenTest, ClosingDuringARenewalLeavesNoTimerAndIgnoresTheLateAnswer)
{
    service().replace("POST", "/v1/whatsapp/instances/{id}/connect", [](const RecordedRequest& request) {
        // Only renewals carry `refresh`, so the opening request gets a code at once while the
        // renewal is held for 300 ms. That delay leaves room to cancel while the answer is still
        // on its way.
        if (request.json().toObject().value(u"refresh").toBool())
            return FakeAnswer::json(QJsonObject { { "connected", true } }).after(300ms);
        return FakeAnswer::json(QJsonObject { { "connected", false }, { "qr_code", "AAAA" } });
    });
    WhatsAppQrDialog* qr = openQr(QStringLiteral("w2"));
    ASSERT_TRUE(qr);
    clock.advance(20s);
    // Cancelling before the renewal has left would test a plain close, so the second request must
    // be seen first.
    ASSERT_TRUE(
        waitUntil([this] { return service().requestsTo("POST", "/v1/whatsapp/instances/w2/connect").size() == 2; }));
    click(qr, QStringLiteral("Cancelar"));
    EXPECT_FALSE(waitForTask(std::move(*pairing))) << "a renewal answering connected after the close changes nothing";
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// The service keeps the token to itself, so the form opens with that field empty. Saving it empty
// must mean "leave it as it is" and not "clear it".
TEST_F(WhatsAppConfigScreenTest, AnOfficialNumberEditedWithoutItsTokenKeepsTheStoredOne)
{
    auto* screen = openScreen();
    WhatsAppInstanceCard* meta = card(screen, QStringLiteral("Comercial"));
    ASSERT_TRUE(meta);
    EXPECT_FALSE(meta->instance().contains(u"meta_access_token")) << "the service never sends a token";
    // The whole list is compared, so an extra button, such as a QR pairing offered on an official
    // number, would fail here too.
    EXPECT_EQ(meta->buttonLabels(), (QStringList { "Atualizar status", "Desconectar", "Editar", "Excluir" }));
    meta->button(QStringLiteral("Editar"))->click();
    WhatsAppInstanceFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<WhatsAppInstanceFormDialog>()) != nullptr; }));
    QLineEdit* token = form->field(QStringLiteral("metaToken"));
    EXPECT_TRUE(token->text().isEmpty());
    EXPECT_EQ(token->placeholderText(), u"Token salvo. Preencha só para trocar.");
    EXPECT_TRUE(shows(form, QStringLiteral("https://webhooks.oravela.dev/whatsapp/meta/w3")))
        << shownTexts(form).join(u'|').toStdString();
    settleLayouts();
    grabToPng(form, "whatsapp_instance_form_meta");
    retype(form->field(QStringLiteral("instanceName")), QStringLiteral("Comercial 2"));
    form->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Número atualizado"); }));
    const QJsonObject sent = service().requestsTo("PUT", "/v1/whatsapp/instances/w3").back().json().toObject();
    // The key must be missing altogether. An empty string in its place would be a new value for
    // the service to store.
    EXPECT_FALSE(sent.contains(u"meta_access_token"));
    EXPECT_EQ(sent.value(u"name"), "Comercial 2");
    // Read straight from the development store, because the service's answers do not carry the
    // token and so could not show that it is still there.
    EXPECT_EQ(devService().store().find("whatsapp_instances", "w3")->value("meta_access_token"),
        "demo-meta-token-nao-exibir");
    EXPECT_TRUE(card(screen, QStringLiteral("Comercial 2")));
}

// The first save is refused and the second goes through from the same dialog with nothing typed
// again. Its success shows that the form kept the values and did not merely look unchanged.
TEST_F(WhatsAppConfigScreenTest, ARefusedCreationKeepsTheFormWithWhatWasTyped)
{
    demoSwitch("fail_instance_create", true);
    auto* screen = openScreen();
    WhatsAppInstanceFormDialog* form = openFilledMetaForm(screen);
    ASSERT_TRUE(form);
    form->saveButton()->click();
    // The notice joins the screen's own wording with the service's message, so both the prefix and
    // the reason are checked.
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(u"Erro ao adicionar número: O número não pôde ser cadastrado agora.");
    })) << notices().join(u'|').toStdString();
    ASSERT_TRUE(visibleDialog<WhatsAppInstanceFormDialog>());
    EXPECT_EQ(form->field(QStringLiteral("instanceName"))->text(), u"Oficial");
    EXPECT_EQ(form->field(QStringLiteral("metaToken"))->text(), u"segredo") << "the token typed stays too";

    // The demo switch holds until it is written again, so it has to be turned off before the
    // second attempt.
    demoSwitch("fail_instance_create", false);
    form->saveButton()->click();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<WhatsAppInstanceFormDialog>() == nullptr; }));
    // The new official number is validated at once and the outcome reported by itself.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Número oficial validado e pronto para enviar."); }))
        << notices().join(u'|').toStdString();
    // Said once at most: the later outcome may have taken the old failure's place already.
    EXPECT_LE(notices().count(u"Erro ao adicionar número: O número não pôde ser cadastrado agora."), 1);
}

// A number whose creation lost its answer may exist: left then, the form has the list read again.
TEST_F(WhatsAppConfigScreenTest, ANumberFormLeftAfterALostAnswerReadsTheListAgain)
{
    auto* screen = openScreen();
    WhatsAppInstanceFormDialog* form = saveMetaFormLosingAnswerOf(screen, QStringLiteral("/v1/whatsapp/instances"));
    ASSERT_TRUE(form);
    // Looked for on the form and not on the main window: the dialog stays open after a lost
    // answer, and its notice is shown there.
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*form).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*form).join(u'|').toStdString();
    // The service has created the number by now, but the list behind the open form has not been
    // read again. Closing the form is what starts that read.
    EXPECT_FALSE(card(screen, QStringLiteral("Oficial")));
    ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return card(screen, QStringLiteral("Oficial")) != nullptr; }));
}

// A validation whose answer is lost may have gone through: it says the outcome is unknown, never that it
// failed, and the list read again shows the number as the service holds it.
TEST_F(WhatsAppConfigScreenTest, AnOfficialValidationWhoseAnswerIsLostSaysSoAndReadsTheListAgain)
{
    auto* screen = openScreen();
    // The creation is answered normally and the form closes. The lost answer belongs to the
    // connect request sent next, so the outcome is reported on the main window.
    ASSERT_TRUE(saveMetaFormLosingAnswerOf(screen, QStringLiteral("/v1/whatsapp/instances/{id}/connect")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    EXPECT_FALSE(notices().contains(QString::fromUtf8("Não foi possível validar o número agora (Meta API Oficial).")));
    // The card is looked up on each try, since it appears with the list read again. Its "Atualizar
    // status" button is taken as the sign that the service holds the number as validated.
    ASSERT_TRUE(waitUntil([&] {
        WhatsAppInstanceCard* added = card(screen, QStringLiteral("Oficial"));
        return added && added->button(QStringLiteral("Atualizar status"));
    })) << "the validation the service did shows";
    // The number is marked busy while its validation runs. A mark left behind after a lost answer
    // would keep the screen treating that number as still at work.
    EXPECT_FALSE(screen->state().busyInstanceId());
}

// The same for a team and a ready message: left after a lost answer, their lists are read again.
TEST_F(WhatsAppConfigScreenTest, ATeamFormLeftAfterALostAnswerReadsTheListAgain)
{
    auto* screen = openScreen(QStringLiteral("equipes"));
    auto* teams = qobject_cast<WhatsAppTeamsSection*>(screen->page());
    ASSERT_TRUE(waitUntil([teams] { return teams->hasLoaded(); }));
    // The team list is compared with its size before the save, so the test does not depend on how
    // many teams the development service starts with.
    const qsizetype teamCount = teams->teams().size();
    // showTeamDialog() is a coroutine that lasts as long as its dialog, so it is started and left
    // to run while the test works the form. nullopt asks for a new team, and the empty callback
    // means that nothing follows its end.
    whileAlive(teams, teams->showTeamDialog(std::nullopt), [] {});
    WhatsAppTeamDialog* team = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (team = visibleDialog<WhatsAppTeamDialog>()) != nullptr; }));
    type(team->nameField(), QStringLiteral("Plantão"));
    service().injectFault("POST", "/v1/whatsapp/teams", { FakeFault::Kind::dropAfterWork });
    team->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*team).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*team).join(u'|').toStdString();
    ASSERT_TRUE(click(team, QStringLiteral("Cancelar")));
    // One team more than before, though the save was never confirmed: the service did the work,
    // and leaving the form had the list read again.
    ASSERT_TRUE(waitUntil([&] { return teams->teams().size() == teamCount + 1; }));
}

TEST_F(WhatsAppConfigScreenTest, AReadyMessageFormLeftAfterALostAnswerReadsTheListAgain)
{
    auto* screen = openScreen(QStringLiteral("templates"));
    auto* messages = qobject_cast<WhatsAppTemplatesSection*>(screen->page());
    ASSERT_TRUE(messages);
    // An ASSERT, because the end of the test waits for 11: the ten that the service starts with
    // and the one whose answer is lost.
    ASSERT_EQ(messages->cards().size(), 10);
    ASSERT_TRUE(click(messages, QStringLiteral("Nova mensagem pronta")));
    WhatsAppTemplateDialog* message = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (message = visibleDialog<WhatsAppTemplateDialog>()) != nullptr; }));
    type(message->nameField(), QStringLiteral("Retorno"));
    // Choosing a variable is what gives the message a body, so the form has both a name and a text
    // when it is saved.
    ASSERT_TRUE(chooseMenuEntry(message->variableButton(), QStringLiteral("Nome do Paciente")));
    service().injectFault("POST", "/v1/whatsapp/templates", { FakeFault::Kind::dropAfterWork });
    message->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*message).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*message).join(u'|').toStdString();
    ASSERT_TRUE(click(message, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return messages->cards().size() == 11; }));
}

// Both saves are left without an answer, which holds the forms in their saving state for as long
// as the checks need.
TEST_F(WhatsAppConfigScreenTest, TheNumberAndTeamFormsTakeNoChangeWhileTheirSaveTravels)
{
    service().replace("PUT", "/v1/whatsapp/instances/{id}", FakeAnswer::hanging());
    service().replace("PUT", "/v1/whatsapp/teams/{id}", FakeAnswer::hanging());
    auto* screen = openScreen();
    card(screen, QStringLiteral("Comercial"))->button(QStringLiteral("Editar"))->click();
    WhatsAppInstanceFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<WhatsAppInstanceFormDialog>()) != nullptr; }));
    form->saveButton()->click();
    // The fields are looked at once the request is seen to have left, the moment from which a
    // change typed in would no longer be part of what is saved.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/whatsapp/instances/w3").empty(); }));
    for (const char* name : { "instanceName", "instancePhone", "metaPhoneNumberId", "metaToken" })
        EXPECT_FALSE(form->field(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(form->unitBox(QStringLiteral("11"))->isEnabled());

    // The number form is still open with its save hanging while the page underneath moves to the
    // teams. The dialogs are looked up by type, so the two do not get mixed up.
    screen->followSubTab(QStringLiteral("equipes"));
    auto* teams = qobject_cast<WhatsAppTeamsSection*>(screen->page());
    ASSERT_TRUE(waitUntil([teams] { return teams->hasLoaded(); }));
    whileAlive(teams, teams->showTeamDialog(teams->teams().first()), [] {});
    WhatsAppTeamDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<WhatsAppTeamDialog>()) != nullptr; }));
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/whatsapp/teams/tm1").empty(); }));
    EXPECT_FALSE(dialog->nameField()->isEnabled());
    EXPECT_FALSE(dialog->defaultBox()->isEnabled());
    EXPECT_FALSE(dialog->memberBox(3)->isEnabled());
}

// A pass that began before the deletion brings back an answer in which the number still exists.
// Writing that answer into the list would make the deleted card reappear.
TEST_F(WhatsAppConfigScreenTest, ANumberDeletedDuringAStatusPassStaysGone)
{
    auto* screen = openScreen();
    ASSERT_TRUE(card(screen, QStringLiteral("Recepção")));
    // The next pass answers slowly, with the deleted number still connected.
    service().replace("GET", "/v1/whatsapp/instances/{id}/connection-status", [](const RecordedRequest& request) {
        // Answers for whichever number is asked, with w1 still named "Recepção" and connected. The
        // 200 ms delay keeps the pass open while the number is deleted.
        const QString id = request.params.value(QStringLiteral("id"));
        const QJsonObject instance { { "id", id }, { "name", id == u"w1" ? "Recepção" : "Financeiro" },
            { "provider", "evolution" }, { "status", "connected" } };
        return FakeAnswer::json(QJsonObject { { "connected", true }, { "instance", instance } }).after(200ms);
    });
    clock.advance(30s);
    // Checked right after advance(), with no wait between: the pass must already be running when
    // the deletion starts, or the test would prove nothing.
    ASSERT_TRUE(screen->state().statuses().isRefreshing());
    // The confirmation's answer is set before the click, because the click is what asks for it.
    answers().answerNext(confirmDialogKey, true);
    card(screen, QStringLiteral("Recepção"))->button(QStringLiteral("Excluir"))->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Número excluído"); }));
    // The late answers have to be in before the checks below mean anything. Looking earlier would
    // find the card gone simply because the pass had not ended.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().statuses().isRefreshing(); }));
    settleLayouts();
    EXPECT_FALSE(card(screen, QStringLiteral("Recepção")));
    // The state is checked as well as the cards: a number left in it could be drawn again by the
    // next change.
    for (const QJsonObject& instance : screen->state().instances())
        EXPECT_NE(instance.value(u"id"), "w1");
}

// Takes one switch through three outcomes: a save that is accepted, one that is refused, and one
// whose answer is lost. The position shown must follow what is stored, not the last click.
TEST_F(WhatsAppConfigScreenTest, TheLabelsSwitchShowsWhatIsStored)
{
    auto* screen = openScreen();
    EXPECT_FALSE(card(screen, QStringLiteral("Comercial"))->findChild<AppSwitchRow*>())
        << "no switch where the service does not offer it";
    AppSwitchRow* row = card(screen, QStringLiteral("Financeiro"))->findChild<AppSwitchRow*>();
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->toggle()->isChecked());
    row->toggle()->click();
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(u"Etiquetas ligadas: as do celular entram em instantes"); }));
    // The whole body is compared, so the switch sends its own key and no other field of the number
    // with it.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/whatsapp/instances/w2").back().json().toObject(),
        (QJsonObject { { "sync_business_labels", true } }));
    // The card is fetched anew, as the saved change may have replaced it. Waiting for the pass to
    // end as well keeps it from replacing the card again after `row` is taken below.
    ASSERT_TRUE(waitUntil([&] {
        WhatsAppInstanceCard* fresh = card(screen, QStringLiteral("Financeiro"));
        return fresh && fresh->findChild<AppSwitchRow*>()->toggle()->isChecked()
            && !screen->state().statuses().isRefreshing();
    }));

    service().replace(
        "PUT", "/v1/whatsapp/instances/{id}", FakeAnswer::json(QJsonObject { { "message", "Recusado" } }, 500));
    row = card(screen, QStringLiteral("Financeiro"))->findChild<AppSwitchRow*>();
    row->toggle()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Erro ao salvar: Recusado"); }))
        << notices().join(u'|').toStdString();
    // The switch was on and the click asked for off. As the service refused, on is still the
    // stored value and the switch must show it.
    EXPECT_TRUE(row->toggle()->isChecked()) << "a refused save leaves the stored position";
    EXPECT_TRUE(row->toggle()->isEnabled());

    // A lost answer may hide a done change: said as unknown, and the numbers are read again.
    service().replace("PUT", "/v1/whatsapp/instances/{id}", FakeAnswer::dropped());
    // Counted before the click, so the higher count awaited below can only come from a read made
    // after the answer was lost.
    const size_t loads = service().requestsTo("GET", "/v1/whatsapp/instances").size();
    row->toggle()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/whatsapp/instances").size() > loads; }));
}

// The rule goes from off to on and is accepted, then to off and is refused, then to off with its
// answer lost. It must therefore end on in the second case and off in the third.
TEST_F(WhatsAppConfigScreenTest, TheFirstResponderRuleSavesAndARefusalPutsItBack)
{
    auto* screen = openScreen(QStringLiteral("equipes"));
    auto* teams = qobject_cast<WhatsAppTeamsSection*>(screen->page());
    ASSERT_TRUE(teams);
    ASSERT_TRUE(waitUntil([teams] { return teams->hasLoaded(); }));
    AppSwitch* rule = teams->autoAssignRow()->toggle();
    EXPECT_FALSE(rule->isChecked());
    EXPECT_TRUE(shows(teams, QStringLiteral("Recebe as conversas novas · Ana Lima, Bruno Costa")));
    EXPECT_TRUE(shows(teams, QStringLiteral("Sem membros")));
    grabToPng(&window(), "whatsapp_teams_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    // The right edge of the row, in window coordinates, must lie within the 1024 px width, which
    // shows that the switch is not pushed out of view.
    EXPECT_LE(teams->autoAssignRow()->mapTo(&window(), teams->autoAssignRow()->rect().topRight()).x(), 1024);
    grabToPng(&window(), "whatsapp_teams_1024");
    rule->click();
    // The write is marked as running from the click itself, so this wait cannot pass before it has
    // begun.
    ASSERT_TRUE(waitUntil([teams] { return !teams->isWritingRule(); }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/whatsapp/teams-settings").back().json().toObject(),
        (QJsonObject { { "auto_assign", true } }));
    EXPECT_TRUE(rule->isChecked());

    demoSwitch("fail_team_saves", true);
    rule->click();
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(u"Não foi possível salvar: Não deu para salvar a regra agora.");
    })) << notices().join(u'|').toStdString();
    EXPECT_TRUE(rule->isChecked()) << "back on what the service holds";

    // A lost answer may hide a done change: said as unknown, and the rule read again shows the stored one.
    demoSwitch("fail_team_saves", false);
    service().injectFault("PUT", "/v1/whatsapp/teams-settings", { FakeFault::Kind::dropAfterWork });
    rule->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    // The service stored "off" before its answer was lost. The read that follows brings that
    // value, so here the switch ends where the click put it, unlike after the refusal above.
    EXPECT_TRUE(waitUntil([&] { return !teams->isWritingRule() && !rule->isChecked(); }))
        << "the stored rule (off) shows";
}

// Two orders of arrival are forced with slow answers. First, an old list lands after a newer one.
// Then a list carrying the old rule lands while the new rule is still being saved.
TEST_F(WhatsAppConfigScreenTest, AnOlderTeamsReadNeverUndoesANewerOneNorARuleChangeOnItsWay)
{
    auto* screen = openScreen(QStringLiteral("equipes"));
    auto* teams = qobject_cast<WhatsAppTeamsSection*>(screen->page());
    ASSERT_TRUE(teams);
    ASSERT_TRUE(waitUntil([teams] { return teams->hasLoaded(); }));
    const auto listed = [teams](const QString& name) {
        return std::ranges::any_of(teams->teams(), [&](const QJsonObject& t) { return t.value(u"name") == name; });
    };
    // Builds a whole teams answer with a single team, its id equal to its name, so that the name
    // on the list tells which of the two reads was applied.
    const auto answer = [](const QString& name, bool rule) {
        return QJsonObject { { "teams", QJsonArray { QJsonObject { { "id", name }, { "name", name } } } },
            { "auto_assign", rule } };
    };

    // The older read answers last.
    const int answered = service().answersTo("GET", "/v1/whatsapp/teams");
    const std::size_t asked = service().requestsTo("GET", "/v1/whatsapp/teams").size();
    service().replace("GET", "/v1/whatsapp/teams", FakeAnswer::json(answer("Antiga", false)).after(3500ms));
    whileAlive(teams, teams->load(), [] {});
    // The slow read must have reached the service before its answer is replaced below. Otherwise
    // both reads could get the quick answer and nothing would arrive late.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/whatsapp/teams").size() > asked; }));
    service().replace("GET", "/v1/whatsapp/teams", FakeAnswer::json(answer("Nova", false)));
    whileAlive(teams, teams->load(), [] {});
    ASSERT_TRUE(waitUntil([&] { return listed(QStringLiteral("Nova")); }));
    // Two answers beyond the first count means that the slow one is back too. The limit is raised
    // to 8 s to leave room for its 3.5 s.
    ASSERT_TRUE(waitUntil([&] { return service().answersTo("GET", "/v1/whatsapp/teams") >= answered + 2; }, 8s));
    // This wait is meant to run out: for 2 s after the late answer the old team must not show up.
    EXPECT_FALSE(waitUntil([&] { return listed(QStringLiteral("Antiga")); }, 2s)) << "the older list came back";

    // A read made while the rule travels says the rule is off: the switch stays on what was chosen.
    service().replace("PUT", "/v1/whatsapp/teams-settings", FakeAnswer::empty().after(3500ms));
    AppSwitch* rule = teams->autoAssignRow()->toggle();
    rule->click();
    // Confirms that the rule is still on its way before the list is read, since that overlap is
    // the case being tested.
    ASSERT_TRUE(teams->isWritingRule());
    // The list answer set above still says that the rule is off, and it arrives well before the
    // 3.5 s write ends. Applying it would flip the switch back under the user.
    whileAlive(teams, teams->load(), [] {});
    ASSERT_TRUE(waitUntil([&] { return !teams->isWritingRule(); }, 8s));
    EXPECT_TRUE(rule->isChecked()) << "the rule the service took went back to off";
    EXPECT_TRUE(notices().filter(u"Não foi possível salvar").isEmpty());
}

// One edit is saved twice, first refused and then accepted. The changes are not made again in
// between, so the second request also shows what the form kept.
TEST_F(WhatsAppConfigScreenTest, UntickingTheDefaultTeamTellsTheServiceAndARefusalKeepsTheForm)
{
    auto* screen = openScreen(QStringLiteral("equipes"));
    auto* teams = qobject_cast<WhatsAppTeamsSection*>(screen->page());
    ASSERT_TRUE(waitUntil([teams] { return teams->hasLoaded(); }));
    whileAlive(teams, teams->showTeamDialog(teams->teams().first()), [] {});
    WhatsAppTeamDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<WhatsAppTeamDialog>()) != nullptr; }));
    EXPECT_TRUE(dialog->defaultBox()->isChecked());
    dialog->defaultBox()->click();
    dialog->memberBox(3)->click();
    demoSwitch("fail_team_saves", true);
    dialog->saveButton()->click();
    // The notices are joined into one text because only the prefix is checked here. contains() on
    // the list itself would need the full message.
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(u"Erro ao salvar equipe:"); }));
    ASSERT_TRUE(visibleDialog<WhatsAppTeamDialog>()) << "a refused save keeps the form open";
    demoSwitch("fail_team_saves", false);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Equipe atualizada"); }));
    const QJsonObject sent = service().requestsTo("PUT", "/v1/whatsapp/teams/tm1").back().json().toObject();
    // A key that is missing reads as undefined and does not equal false, so this also proves that
    // the flag was sent. Left out, it would tell the service nothing and the team would stay the
    // default.
    EXPECT_EQ(sent.value(u"is_default"), false);
    // The members are sent as the full list: 1 and 2 were there already, and ticking box 3 adds
    // the last.
    EXPECT_EQ(sent.value(u"user_ids").toArray(), (QJsonArray { 1, 2, 3 }));
    EXPECT_EQ(devService().store().find("whatsapp_teams", "tm1")->value("is_default"), false);
}

// The name goes with every save, the other fields only when they were touched. The default flag is
// not touched in either edit, so it must appear in neither request and stay true in the store.
TEST_F(WhatsAppConfigScreenTest, AnEditedTeamSendsItsNameAndOnlyWhatWasChanged)
{
    auto* screen = openScreen(QStringLiteral("equipes"));
    auto* teams = qobject_cast<WhatsAppTeamsSection*>(screen->page());
    ASSERT_TRUE(waitUntil([teams] { return teams->hasLoaded(); }));
    // Opens the first team, applies one edit, saves, and returns the body that was sent. It
    // returns an empty object when no dialog or no new request came, so the comparison after it
    // fails plainly.
    const auto editAndSave = [&](const std::function<void(WhatsAppTeamDialog*)>& edit) {
        const std::size_t before = service().requestsTo("PUT", "/v1/whatsapp/teams/tm1").size();
        // The same notice text comes up after both edits, so finding the text alone would be true
        // at once the second time. Only a notice newer than this one counts.
        const int shown = newestNotice(QStringLiteral("Equipe atualizada"));
        whileAlive(teams, teams->showTeamDialog(teams->teams().first()), [] {});
        WhatsAppTeamDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<WhatsAppTeamDialog>()) != nullptr; }));
        if (!dialog)
            return QJsonObject();
        edit(dialog);
        dialog->saveButton()->click();
        // Saved and read again: the next edit opens on what the service holds.
        EXPECT_TRUE(waitUntil([&] { return newestNotice(QStringLiteral("Equipe atualizada")) > shown; }));
        const std::vector<RecordedRequest> sent = service().requestsTo("PUT", "/v1/whatsapp/teams/tm1");
        // Compared with the count from before, so that a save which sent nothing is not taken for
        // the body of the edit before it.
        return sent.size() > before ? sent.back().json().toObject() : QJsonObject();
    };
    const QJsonObject renamed = editAndSave([](WhatsAppTeamDialog* dialog) {
        // end(false) puts the cursor after the last letter without selecting, so the typed " 2" is
        // added to the name instead of replacing it.
        dialog->nameField()->end(false);
        QTest::keyClicks(dialog->nameField(), QStringLiteral(" 2"));
    });
    EXPECT_EQ(renamed, (QJsonObject { { "name", "Recepção 2" } }));
    const QJsonObject widened = editAndSave([](WhatsAppTeamDialog* dialog) { dialog->memberBox(3)->click(); });
    // The name is the one saved by the first edit, which shows that the form opened on the list as
    // read again after that save.
    EXPECT_EQ(widened, (QJsonObject { { "name", "Recepção 2" }, { "user_ids", QJsonArray { 1, 2, 3 } } }));
    EXPECT_EQ(devService().store().find("whatsapp_teams", "tm1")->value("is_default"), true);
}

TEST_F(WhatsAppConfigScreenTest, TeamCardsKeepTheKeyboardThroughTheSessionAndFollowTheRights)
{
    auto* screen = openScreen(QStringLiteral("equipes"));
    auto* teams = qobject_cast<WhatsAppTeamsSection*>(screen->page());
    ASSERT_TRUE(waitUntil([teams] { return teams->hasLoaded(); }));
    // Gathers the delete buttons now in view. It is run anew at each use, because a change of
    // rights may remove the buttons or replace their cards.
    const auto removers = [teams] {
        QList<AppIconButton*> found;
        for (auto* button : teams->findChildren<AppIconButton*>()) {
            if (button->toolTip() == u"Excluir equipe" && button->isVisible())
                found.append(button);
        }
        return found;
    };
    ASSERT_FALSE(removers().isEmpty());
    // Goes before the change of rights below, as it needs a delete button to hold the keyboard
    // focus.
    EXPECT_TRUE(keepsTheKeyboardThroughTheSameSession(removers().first()))
        << "a session change that keeps the rights leaves the team cards";

    // Leaves the user with reading alone. The delete buttons must go, and the rule's switch must
    // be locked although it stays on the page.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "whatsapp.read" } } });
    EXPECT_TRUE(waitUntil([&] { return removers().isEmpty(); })) << "the delete right taken meanwhile";
    EXPECT_FALSE(teams->autoAssignRow()->toggle()->isEnabled());
}

// After a failed first load the page knows neither the teams nor the rule. It must say so and
// offer a retry, rather than show "no teams" or a switch in a made-up position.
TEST_F(WhatsAppConfigScreenTest, FailedFirstLoadsOfTeamsAndRoutesOfferARetryInsteadOfAGuess)
{
    // Only the first read of each list fails.
    auto teamReads = std::make_shared<int>(0);
    // The counter is shared so that it lasts from one request to the next. The first read finds 0
    // and fails with 500. The retry finds 1 and gets an empty list, which is a valid answer.
    service().replace("GET", "/v1/whatsapp/teams", [teamReads](const RecordedRequest&) {
        if ((*teamReads)++ == 0)
            return FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500);
        return FakeAnswer::json(QJsonObject { { "teams", QJsonArray() }, { "auto_assign", false } });
    });
    auto* screen = openScreen(QStringLiteral("equipes"));
    auto* teams = qobject_cast<WhatsAppTeamsSection*>(screen->page());
    // Waits for the loading to end and not for hasLoaded(), as the first read fails here.
    ASSERT_TRUE(waitUntil([teams] { return !teams->isLoading(); }));
    EXPECT_TRUE(teams->errorState()->isVisible());
    EXPECT_FALSE(shows(teams, QStringLiteral("Nenhuma equipe cadastrada")));
    EXPECT_FALSE(teams->autoAssignRow()->isVisible()) << "the rule cannot move before it is known";
    teams->errorState()->retryButton()->click();
    ASSERT_TRUE(waitUntil([teams] { return teams->hasLoaded(); }));
    EXPECT_TRUE(teams->autoAssignRow()->isVisible());
    auto* empty = teams->findChild<EmptyState*>(QStringLiteral("teamsEmpty"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible()) << "no teams yet";
    EXPECT_EQ(empty->iconName(), u"groups");

    auto routeReads = std::make_shared<int>(0);
    service().replace("GET", "/v1/whatsapp/dispatch-routes", [routeReads](const RecordedRequest&) {
        if ((*routeReads)++ == 0)
            return FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500);
        return FakeAnswer::json(QJsonObject { { "purposes", QJsonArray() }, { "routes", QJsonObject() } });
    });
    screen->selectSubTab(QStringLiteral("disparos"));
    WhatsAppDispatchRoutesSection* routes = nullptr;
    // The page changes after the sub-tab is selected, so the cast gives null until the routes
    // section is in place. Both conditions are part of the same wait for that reason.
    ASSERT_TRUE(waitUntil([&] {
        routes = qobject_cast<WhatsAppDispatchRoutesSection*>(screen->page());
        return routes && !routes->isLoading();
    }));
    EXPECT_TRUE(routes->errorState()->isVisible());
    EXPECT_FALSE(shows(routes, QStringLiteral("Primeiro número conectado")));
    routes->errorState()->retryButton()->click();
    ASSERT_TRUE(waitUntil([routes] { return routes->hasLoaded() && !routes->isLoading(); }));
    // The answer lists no purposes, yet the default route must still have its field, so that field
    // does not depend on the list.
    ASSERT_TRUE(routes->select(QStringLiteral("default")));
    EXPECT_TRUE(routes->select(QStringLiteral("default"))->isVisible());
}

// The "agenda" route starts on w1, moves to w3, is refused a return to the default, and then
// returns to it with the answer lost. The field must show what is stored after each step.
TEST_F(WhatsAppConfigScreenTest, ADispatchRouteSavesAtOnceAndARefusalPutsItBack)
{
    auto* screen = openScreen(QStringLiteral("disparos"));
    auto* routes = qobject_cast<WhatsAppDispatchRoutesSection*>(screen->page());
    ASSERT_TRUE(waitUntil([routes] { return routes->hasLoaded(); }));
    AppSelectField* agenda = routes->select(QStringLiteral("agenda"));
    ASSERT_TRUE(agenda);
    EXPECT_EQ(agenda->value().toString(), u"w1");
    // The option for following the default names the number that the default now points to, so the
    // user can see where the messages would go.
    EXPECT_EQ(routes->select(QStringLiteral("receitas"))->options().first().label,
        u"Usar o padrão (Recepção — (11) 93333-2222)");
    grabToPng(&window(), "whatsapp_dispatch_1366");
    ASSERT_TRUE(chooseOption(agenda, QStringLiteral("Comercial — (11) 95555-4444")));
    // Checked right after the choice, before anything is awaited: the other fields lock as soon as
    // the save starts and open again when it ends, as checked further down.
    EXPECT_FALSE(routes->select(QStringLiteral("default"))->isEnabled()) << "one save at a time";
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Disparo atualizado"); }));
    // Just the route that was changed is sent, so the save cannot overwrite the others with values
    // read earlier.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/whatsapp/dispatch-routes").back().json().toObject(),
        (QJsonObject { { "routes", QJsonObject { { "agenda", "w3" } } } }));
    EXPECT_EQ(routes->select(QStringLiteral("agenda"))->value().toString(), u"w3");
    EXPECT_TRUE(routes->select(QStringLiteral("default"))->isEnabled());

    demoSwitch("fail_dispatch_save", true);
    ASSERT_TRUE(chooseOption(
        routes->select(QStringLiteral("agenda")), QStringLiteral("Usar o padrão (Recepção — (11) 93333-2222)")));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(u"Erro ao salvar disparo: Não deu para salvar o disparo agora.");
    })) << notices().join(u'|').toStdString();
    EXPECT_EQ(routes->select(QStringLiteral("agenda"))->value().toString(), u"w3") << "the route goes back";

    // A lost answer may hide a stored route: said as unknown, and the routes read again show what is stored.
    demoSwitch("fail_dispatch_save", false);
    service().injectFault("PUT", "/v1/whatsapp/dispatch-routes", { FakeFault::Kind::dropAfterWork });
    const size_t loads = service().requestsTo("GET", "/v1/whatsapp/dispatch-routes").size();
    ASSERT_TRUE(chooseOption(
        routes->select(QStringLiteral("agenda")), QStringLiteral("Usar o padrão (Recepção — (11) 93333-2222)")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    // Three things must hold: a new read was asked for, the section has its routes, and the field
    // is open again. A value read sooner could be the one from before the reload.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/whatsapp/dispatch-routes").size() > loads && routes->hasLoaded()
            && routes->select(QStringLiteral("agenda"))->isEnabled();
    }));
    // The return to the default was stored although its answer was lost, so the field must have
    // left w3, where the refused attempt before kept it.
    EXPECT_NE(routes->select(QStringLiteral("agenda"))->value().toString(), u"w3") << "the stored route shows";
}

// The service refuses the save, so the form must stay open with its text, and the failure must be
// reported in place of a success.
TEST_F(WhatsAppConfigScreenTest, AReadyMessageIsSavedOnlyOnceTheServiceTookIt)
{
    auto* screen = openScreen(QStringLiteral("templates"));
    auto* section = qobject_cast<WhatsAppTemplatesSection*>(screen->page());
    ASSERT_TRUE(section);
    EXPECT_EQ(section->cards().size(), 10);
    EXPECT_EQ(section->columns(), 3);
    settleLayouts();
    EXPECT_TRUE(section->cards().first()->isVisible());
    grabToPng(&window(), "whatsapp_templates_1366");
    // Replaced after the section has loaded, and for POST alone, so the ten cards come from the
    // ordinary list.
    service().replace("POST", "/v1/whatsapp/templates", FakeAnswer::json(QJsonObject { { "message", "Não" } }, 500));
    ASSERT_TRUE(click(section, QStringLiteral("Nova mensagem pronta")));
    WhatsAppTemplateDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<WhatsAppTemplateDialog>()) != nullptr; }));
    type(dialog->nameField(), QStringLiteral("Retorno"));
    ASSERT_TRUE(chooseMenuEntry(dialog->variableButton(), QStringLiteral("Nome do Paciente")));
    EXPECT_EQ(dialog->messageField()->toPlainText(), u"{{nome_paciente}}")
        << "an untouched field takes the token alone";
    EXPECT_EQ(dialog->preview()->text(), u"{{nome_paciente}}");
    settleLayouts();
    grabToPng(dialog, "whatsapp_template_dialog");
    dialog->saveButton()->click();
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(u"Não foi possível salvar a mensagem pronta. Tente de novo."); }));
    ASSERT_TRUE(visibleDialog<WhatsAppTemplateDialog>());
    EXPECT_EQ(dialog->nameField()->text(), u"Retorno");
    // The category was never chosen, so "personalizado" is what a new message carries by default.
    // The body holds the variable's token as written, without filling in a name.
    EXPECT_EQ(service().requestsTo("POST", "/v1/whatsapp/templates").back().json().toObject(),
        (QJsonObject { { "name", "Retorno" }, { "body", "{{nome_paciente}}" }, { "category", "personalizado" } }));
}

// Two passes are run. The first brings the same statuses and must cause no redraw at all. The
// second brings a change that these cards do not show, and must leave them and their open menu in
// place.
TEST_F(WhatsAppConfigScreenTest, StatusPassesAndSessionChangesKeepTheReadyMessageCardsWithTheirMenuAndFocus)
{
    auto* screen = openScreen(QStringLiteral("templates"));
    auto* section = qobject_cast<WhatsAppTemplatesSection*>(screen->page());
    ASSERT_TRUE(section);
    settleLayouts();
    // The guarded pointers turn null if the card or its button is destroyed, which is how the
    // checks below tell a kept card from one made again with the same content.
    const QPointer<AppSurfaceCard> first = section->cards().first();
    const QPointer<AppIconButton> actions = first->findChild<AppIconButton*>(QStringLiteral("templateCardMenu"));
    ASSERT_TRUE(actions);
    actions->setFocus();
    // The spy starts once the screen is at rest, so it counts only the changes signalled from this
    // point on.
    const QSignalSpy redraws(&screen->state(), &WhatsAppConfigState::changed);
    nextStatusPass(screen);
    EXPECT_EQ(redraws.count(), 0) << "the same statuses are nothing to draw again";
    ASSERT_TRUE(actions) << "the card was made again";
    EXPECT_EQ(section->cards().first(), first.data());
    EXPECT_EQ(window().focusWidget(), actions.data());
    EXPECT_TRUE(keepsTheKeyboardThroughTheSameSession(actions.data()))
        << "a session change that keeps the rights leaves the cards";
    EXPECT_EQ(section->cards().first(), first.data());

    actions->click();
    const QPointer<QMenu> menu = actions->findChild<QMenu*>();
    ASSERT_TRUE(waitUntil([&] { return menu && menu->isVisible(); }));
    // A status the cards do not show.
    devService().store().update(
        QStringLiteral("whatsapp_instances"), QStringLiteral("w2"), { { "delivery_failing", false } });
    nextStatusPass(screen);
    // The menu is a child of the card's button, so it would be destroyed together with a rebuilt
    // card. A live pointer shows that the card outlasted the pass.
    ASSERT_TRUE(menu) << "the menu went with its card";
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

// Refilling a drop-down while it is open would close it or lose the highlighted entry. The list
// must therefore be left alone until a change alters its own labels.
TEST_F(WhatsAppConfigScreenTest, AStatusPassLeavesTheOpenRouteListUntilWhatItOffersChanges)
{
    auto* screen = openScreen(QStringLiteral("disparos"));
    auto* routes = qobject_cast<WhatsAppDispatchRoutesSection*>(screen->page());
    ASSERT_TRUE(waitUntil([routes] { return routes->hasLoaded(); }));
    QComboBox* list = routes->select(QStringLiteral("agenda"))->dropDown();
    QTest::mouseClick(list, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([list] { return list->view()->isVisible(); }));
    // Highlights the third option by hand, away from the start of the list, so that a refilled
    // list would show by the highlight having moved.
    list->view()->setCurrentIndex(list->model()->index(2, 0));
    // The same statuses, then a change the list does not show: Financeiro is off either way.
    const QJsonObject changes[] = { {}, { { "delivery_failing", false } } };
    for (const QJsonObject& change : changes) {
        // The first round has nothing to write and runs the pass over unchanged data. The second
        // changes a field that the list does not use.
        if (!change.isEmpty())
            devService().store().update(QStringLiteral("whatsapp_instances"), QStringLiteral("w2"), change);
        nextStatusPass(screen);
        const std::string changed = change.keys().join(u',').toStdString();
        EXPECT_TRUE(list->view()->isVisible()) << changed;
        EXPECT_EQ(list->view()->currentIndex().row(), 2) << "the highlighted option moved: " << changed;
    }
    // The popup is closed before the change that matters, as the labels are then expected to be
    // rebuilt.
    list->hidePopup();

    devService().store().update(
        QStringLiteral("whatsapp_instances"), QStringLiteral("w1"), { { "status", "disconnected" } });
    nextStatusPass(screen);
    QStringList labels;
    for (const AppSelectOption& option : routes->select(QStringLiteral("agenda"))->options())
        labels.append(option.label);
    // w1 is now reported as disconnected, so its option gains that suffix: the pass does reach the
    // list when the text it shows has to change.
    EXPECT_TRUE(labels.contains(u"Recepção — (11) 93333-2222 — desconectado")) << labels.join(u'|').toStdString();
}

TEST_F(WhatsAppConfigScreenTest, EachCardButtonHasItsKind)
{
    // Set before the screen opens, so that w1 offers "Conectar via QR", a button it does not have
    // while connected.
    devService().store().update(
        QStringLiteral("whatsapp_instances"), QStringLiteral("w1"), { { "status", "disconnected" } });
    auto* screen = openScreen();
    // Each row gives a card, one of its buttons and the style that button must carry. An empty
    // variant stands for a button with no style set.
    const struct
    {
        const char* card;
        const char* label;
        const char* variant;
    } cases[] = {
        { "Recepção", "Conectar via QR", "tonal" },
        { "Chatbot", "Validar na Suri", "tonal" },
        { "Financeiro", "Reparear (reler QR)", "filled" },
        { "Financeiro", "Atualizar status", "" },
        { "Comercial", "Desconectar", "" },
        { "Comercial", "Editar", "" },
    };
    for (const auto& entry : cases) {
        // The same checks run for all the rows, so the trace names the card and the button in a
        // failure message.
        SCOPED_TRACE(std::string(entry.card) + " / " + entry.label);
        WhatsAppInstanceCard* found = card(screen, QString::fromUtf8(entry.card));
        ASSERT_TRUE(found);
        QPushButton* shown = found->button(QString::fromUtf8(entry.label));
        ASSERT_TRUE(shown) << found->buttonLabels().join(u'|').toStdString();
        EXPECT_EQ(shown->property("variant").toString(), QString::fromUtf8(entry.variant));
        EXPECT_FALSE(shown->icon().isNull());
    }
    grabToPng(card(screen, QStringLiteral("Chatbot")), "whatsapp_card_validate");
}

TEST_F(WhatsAppConfigScreenTest, WithoutTheWriteRightTheCardsOfferNoButtons)
{
    // The delete right is left in on purpose: without the write right even "Excluir" must not be
    // offered, so the list of buttons has to be empty.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "whatsapp.read", "whatsapp.delete" } } });
    auto* screen = openScreen();
    WhatsAppInstanceCard* reception = card(screen, QStringLiteral("Recepção"));
    ASSERT_TRUE(reception);
    EXPECT_TRUE(reception->buttonLabels().isEmpty());
    EXPECT_FALSE(button(screen, QStringLiteral("Adicionar número")));
    // The labels switch is still shown, since it also tells the stored value, but it cannot be
    // moved.
    EXPECT_FALSE(reception->findChild<AppSwitchRow*>()->toggle()->isEnabled());
    EXPECT_EQ(findNamed<AppBadge>(screen, QStringLiteral("whatsAppUnitBadge"))->label(), u"Unidade: Unidade Centro");

    changeUser({ { "permissions", QJsonArray { "whatsapp.read", "whatsapp.write", "whatsapp.delete" } } });
    // The card is looked up within the wait, because the change of rights may replace it.
    // "Excluir" shows up here although the delete right was there from the start.
    EXPECT_TRUE(waitUntil([screen] {
        WhatsAppInstanceCard* shown = card(screen, QStringLiteral("Recepção"));
        return shown && shown->buttonLabels().contains(QStringLiteral("Excluir"))
            && button(screen, QStringLiteral("Adicionar número"));
    })) << "the write right given meanwhile shows without reopening the screen";
}

// A double click on "Reparear" closes the dropped session once and opens one pairing.
TEST_F(WhatsAppConfigScreenTest, ADoubleClickedRepairClosesTheSessionOnceAndPairsOnce)
{
    auto* screen = openScreen();
    WhatsAppInstanceCard* failing = card(screen, QStringLiteral("Financeiro"));
    ASSERT_TRUE(failing);
    QPushButton* repair = failing->button(QStringLiteral("Reparear (reler QR)"));
    ASSERT_TRUE(repair);
    // Two paths that differ by their ending: DELETE on "connection" closes the old session, POST
    // on "connect" starts the new pairing.
    const QString connection = QStringLiteral("/v1/whatsapp/instances/w2/connection");
    const QString connect = QStringLiteral("/v1/whatsapp/instances/w2/connect");
    doubleClickAt(repair, repair->rect().center());
    WhatsAppQrDialog* qr = nullptr;
    // Waits for the dialog to finish loading, so that its first connect request is made and
    // answered before the requests are counted.
    ASSERT_TRUE(waitUntil([&] {
        qr = visibleDialog<WhatsAppQrDialog>();
        return qr && !qr->isLoading();
    }));
    qr->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<WhatsAppQrDialog>() == nullptr; }));
    // The second click of the pair must find the repair already under way. Acting on it would show
    // here as a second DELETE or a second connect.
    EXPECT_EQ(service().requestsTo("DELETE", connection).size(), 1u);
    EXPECT_EQ(service().requestsTo("POST", connect).size(), 1u);
    EXPECT_TRUE(screen->findChildren<WhatsAppQrDialog*>().size() <= 1);
}

// Runs over the failing number because its card holds the most to fit: a long repair button, three
// more buttons and a warning text that wraps.
TEST_F(WhatsAppConfigScreenTest, FitsTheSmallWindows)
{
    auto* screen = openScreen();
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        WhatsAppInstanceCard* failing = card(screen, QStringLiteral("Financeiro"));
        ASSERT_TRUE(failing);
        EXPECT_EQ(
            failing->buttonLabels(), (QStringList { "Reparear (reler QR)", "Atualizar status", "Editar", "Excluir" }));
        EXPECT_EQ(failing->findChild<StatusBadge*>(QStringLiteral("instanceCardStatus"))->label(), u"Precisa reparear");
        // The right edge of each button is compared in window coordinates, so a button pushed past
        // the window's side fails even if its card is wide enough to hold it.
        for (QPushButton* action : failing->findChildren<QPushButton*>())
            EXPECT_LE(action->mapTo(&window(), action->rect().topRight()).x(), window().width())
                << action->text().toStdString();
        const QWidget* warning = failing->findChild<QWidget*>(QStringLiteral("instanceCardFailing"));
        // heightForWidth() gives the height that the wrapped text needs at its present width. Less
        // than that would cut off its last lines, which is most likely in the narrower window.
        EXPECT_GE(warning->height(), warning->heightForWidth(warning->width())) << "the warning keeps all its lines";
        grabToPng(&window(), QStringLiteral("whatsapp_connection_%1").arg(size.width()));
    }
}
