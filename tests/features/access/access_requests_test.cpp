// A member outside the access hours as they meet it: the cover over the shell's body, asking an approver
// for a release, checking again (the minute's check leaving the keyboard where it was), and the approver's
// page where requests are granted or denied.

#include "app/router_view.h"
#include "core/api/access_restricted_notifier.h"
#include "core/auth/auth_notifier.h"
#include "core/routing/app_router.h"
#include "core/time/app_clock.h"
#include "core/widgets/data/patient_avatar.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_select_field.h"
#include "features/access/models/access_request_options.h"
#include "features/access/models/access_request_rows.h"
#include "features/access/screens/access_requests_screen.h"
#include "features/access/widgets/access_decision_dialog.h"
#include "features/access/widgets/access_request_card.h"
#include "features/access/widgets/access_request_dialog.h"
#include "features/access/widgets/access_restricted_overlay.h"
#include "features/auth/choose_clinic_dialog.h"

#include "lost_answers.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Keeps the options' order, so comparing with one QStringList checks which choices a select
// offers, how many there are and how they are sorted.
QStringList optionLabels(const AppSelectField* field)
{
    QStringList labels;
    for (const AppSelectOption& option : field->options())
        labels.append(option.label);
    return labels;
}

// The row helpers take plain JSON, so this test needs neither the window nor the service that the
// fixture below brings.
TEST(AccessRequestRows, DescriptionsAndLabels)
{
    // The level choices do not hold "supervisor", so the raw value comes back as its own label; an
    // empty value stays empty instead of gaining a made-up word.
    EXPECT_EQ(accessRequestLabelFor(accessLevelOptions(), QStringLiteral("supervisor")), u"supervisor");
    EXPECT_EQ(accessRequestLabelFor(accessLevelOptions(), QString()), QString());
    // The number of durations depends on the module key: two for a release, three for a module.
    // The dialog tests further down count on the same numbers.
    EXPECT_EQ(accessDurationOptionsFor(accessReleaseModuleKey).size(), 2);
    EXPECT_EQ(accessDurationOptionsFor(QStringLiteral("financeiro")).size(), 3);
    // Covers two gaps at once: a null requester, whose name falls back to "Colaborador", and a
    // message of spaces, which must count as no message so that a card can leave its line out.
    const QJsonObject release { { "module_key", "fora_do_horario" }, { "requested_duration", "hour" },
        { "requester", QJsonValue::Null }, { "message", "  " } };
    EXPECT_EQ(accessRequesterName(release), u"Colaborador");
    // A release has a sentence of its own, with neither module label nor level; after the dot
    // comes just the duration, "hour" turned into "1 hora".
    EXPECT_EQ(accessRequestDescription(release),
        u"Pediu para usar o sistema fora do horário ou do computador permitido · 1 hora");
    EXPECT_TRUE(accessRequestQuotedMessage(release).isEmpty());
    // Here the level takes part in the text. "supervisor" has no label and appears as sent, while
    // "day" does have one and becomes "1 dia".
    const QJsonObject module { { "module_key", "financeiro" }, { "module_label", "Financeiro" },
        { "requested_level", "supervisor" }, { "requested_duration", "day" }, { "message", "Fechar o caixa" } };
    EXPECT_EQ(accessRequestDescription(module), u"Pediu acesso a Financeiro · nível supervisor · 1 dia");
    // The curly quotes are added by the helper, which is why the card's label is compared with the
    // quotes in place.
    EXPECT_EQ(accessRequestQuotedMessage(module), u"“Fechar o caixa”");
}

// Fixture for both sides of a request. A test becomes the restricted member or the approver by
// signing in with another account on the same service, so what one side sends the other can find.
class AccessRequestsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The override goes in before a test builds a screen, so the overlay's minute is counted
        // on the manual clock and advance(60s) fires its check at once instead of after a real
        // minute.
        scope().overrideWithValue<AppClock>(appClockProvider, timers);
        // 1280 px is well above the 400 px under which the overlay's buttons become compact; the
        // narrow test shrinks the window itself.
        resizeWindow(1280, 800);
    }

    void signIn(const QString& email)
    {
        AuthNotifier& auth = session();
        // Logging in waits until the session has finished restoring, so that the two do not settle
        // the signed-in member at the same time.
        waitUntil([&] { return !auth.isRestoring(); });
        // A fatal assertion leaves this helper alone, not the test that called it, and needs a
        // void function. After a failed login the caller goes on, with the failure recorded.
        ASSERT_TRUE(waitForTask(auth.login(email, QStringLiteral("demo1234"))));
    }

    // Signs in the restricted member, shows the shell and waits for its cover. ASSERT cannot be
    // used in a function that returns a value, so a timeout is recorded by EXPECT and the callers
    // check the pointer themselves: it is null when no cover was found, but a cover found and
    // still hidden is returned.
    AccessRestrictedOverlay* openShellRestricted()
    {
        signIn(QStringLiteral("restrito@oravela.dev"));
        // Queued before the router is shown: should the clinic dialog open on the way in, it
        // closes with nothing chosen instead of waiting for a user.
        answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt);
        auto* view = show(new RouterView);
        scope().read(appRouterProvider).go(QStringLiteral("/dashboard"));
        AccessRestrictedOverlay* overlay = nullptr;
        // The cover is looked up again on every poll, since it may be created some time after the
        // route is entered, and it must be visible, not merely exist.
        EXPECT_TRUE(waitUntil([&] {
            overlay = view->findChild<AccessRestrictedOverlay*>();
            return overlay && overlay->isVisible();
        }));
        return overlay;
    }

    // Follows the order of the page's cards, so first() can check the order and contains() the
    // presence of a request.
    static QStringList requesterNames(const AccessRequestsScreen* page)
    {
        QStringList names;
        for (const AccessRequestCard* card : page->cards())
            names.append(card->requesterName());
        return names;
    }

    // Compares the name as shown, so of several requesters without a name, all reading
    // "Colaborador", the first card would be returned. No match gives null, which callers assert
    // on before using the card.
    static AccessRequestCard* cardOf(const AccessRequestsScreen* page, const QString& name)
    {
        for (AccessRequestCard* card : page->cards()) {
            if (card->requesterName() == name)
                return card;
        }
        return nullptr;
    }

    // Requests come in the order they were sent, so back() is the latest. Calling back() on an
    // empty vector is undefined: wait for the request, or for a notice that follows it, first.
    std::vector<RecordedRequest> sent(const char* method, const QString& path)
    {
        return service().requestsTo(method, path);
    }

    // Time stands still here until a test calls advance. Real waiting does not add to it: after
    // advance(59s), 20 ms of qWait still leaves the minute one second short.
    ManualClock timers;
};

// One story in two roles, and the halves cannot be swapped: the member sends a release, then the
// approver looks for the card of Rita Campos, grants it and sees it leave the list.
TEST_F(AccessRequestsTest, ARestrictedMemberAsksForAReleaseAndAnApproverGrantsIt)
{
    AccessRestrictedOverlay* overlay = openShellRestricted();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->title(), u"Fora do horário de acesso");
    EXPECT_EQ(overlay->message(), u"Seu horário de acesso é de segunda a sexta, das 08:00 às 18:00.");
    // Qt carries out layout changes through posted events, so they are settled before the picture
    // is taken.
    settleLayouts();
    grabToPng(&window(), QStringLiteral("access_restricted_overlay"));

    overlay->requestButton()->click();
    AccessRequestDialog* dialog = nullptr;
    // The form does not open within the click, because the approvers are read first; hence the
    // wait, which also stores the dialog it finds.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AccessRequestDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->windowTitle(), u"Pedir liberação");
    EXPECT_FALSE(dialog->levelField()->isVisible()) << "a release asks for no level";
    EXPECT_EQ(optionLabels(dialog->durationField()), (QStringList { "1 hora", "1 dia" }));
    EXPECT_EQ(dialog->durationField()->value().toString(), u"hour");
    // Spaces rather than an empty field make the dialog trim before it decides. The body must then
    // have no "message" key at all, not one with an empty text.
    dialog->messageField()->setPlainText(QStringLiteral("   "));
    grabDialogToPng(dialog, QStringLiteral("access_request_dialog"));
    dialog->send();
    // The notice follows the service's answer, so once it is there the POST has been recorded and
    // back() below has something to return.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Solicitação enviada."); }));
    const QJsonObject body = sent("POST", "/v1/access/requests").back().json().toObject();
    EXPECT_EQ(body.value(u"module_key").toString(), u"fora_do_horario");
    // The level field is hidden for a release, yet a level still goes out: "ver", the value the
    // field starts with.
    EXPECT_EQ(body.value(u"level").toString(), u"ver");
    EXPECT_EQ(body.value(u"duration").toString(), u"hour");
    EXPECT_FALSE(body.contains(u"message")) << "spaces only send no message";

    // Still refused: a manual check says so; an automatic one says nothing.
    overlay->checkButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Seu acesso ainda não foi liberado."); }));
    // A manual check disables its button while it runs; enabled again means the refusal has
    // released it for another try.
    EXPECT_TRUE(overlay->checkButton()->isEnabled());

    // The approver answers on their page.
    signIn(QStringLiteral("demo@oravela.dev"));
    // The overlay pointer is not used from here on, since another session and another widget in
    // the window may take the shell and its cover away.
    auto* page = show(new AccessRequestsScreen);
    ASSERT_TRUE(waitUntil([page] { return page->state().status() == LoadStatus::ready; }));
    QStringList names = requesterNames(page);
    ASSERT_TRUE(names.contains(u"Rita Campos")) << names.join(u", ").toStdString();
    EXPECT_TRUE(names.contains(u"Colaborador")) << "a requester without a name";
    settleLayouts();
    grabToPng(&window(), QStringLiteral("access_requests_screen"));
    // The decide path needs the id the service gave the request. It is taken from the page's state
    // now, because an answered request leaves that list.
    QString ritaRequest;
    for (const QJsonObject& request : *page->state().value()) {
        if (accessRequesterName(request) == u"Rita Campos")
            ritaRequest = QStringLiteral("/v1/access/requests/%1/decide").arg(request.value(u"id").toString());
    }
    AccessRequestCard* rita = cardOf(page, QStringLiteral("Rita Campos"));
    ASSERT_TRUE(rita);
    rita->respondButton()->click();
    AccessDecisionDialog* decision = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (decision = visibleDialog<AccessDecisionDialog>()) != nullptr; }));
    // Hidden here as in the asking form: a release is granted for a duration, and its level is
    // passed on untouched.
    EXPECT_FALSE(decision->levelField()->isVisible());
    decision->decide(true);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Acesso liberado."); }))
        << notices().join(u" | ").toStdString();
    // The notice alone does not mean the list is up to date. Being ready again and no longer
    // naming Rita are awaited together, as a reload in progress may still show the old cards.
    ASSERT_TRUE(waitUntil([page] {
        return page->state().status() == LoadStatus::ready && !requesterNames(page).contains(u"Rita Campos");
    }));
    const auto decisions = service().requestsTo("POST", ritaRequest);
    ASSERT_FALSE(decisions.empty());
    const QJsonObject sentDecision = decisions.back().json().toObject();
    EXPECT_EQ(sentDecision.value(u"decision").toString(), u"approve");
    EXPECT_EQ(sentDecision.value(u"level").toString(), u"ver") << "a release keeps the level it asked for";
    EXPECT_EQ(sentDecision.value(u"duration").toString(), u"hour");
}

// Walks up to the edge of the interval, 59 s without a check and the sixtieth with one, then lets
// a release turn the next check into the end of the cover.
TEST_F(AccessRequestsTest, AfterTheReleaseTheCheckTakesTheCoverAway)
{
    AccessRestrictedOverlay* overlay = openShellRestricted();
    ASSERT_NE(overlay, nullptr);
    // The cover is destroyed once access is given, and a raw pointer would then dangle. The
    // QPointer becomes null instead, which is also what the test waits for.
    QPointer<AccessRestrictedOverlay> watched(overlay);
    // No check before a full interval.
    timers.advance(59s);
    // A check would leave as the tick runs; nothing shows that none left.
    QTest::qWait(20);
    EXPECT_TRUE(sent("GET", "/v1/access/restriction/check").empty());
    // 59 s + 1 s completes the first minute, and exactly one check leaves.
    timers.advance(1s);
    ASSERT_TRUE(waitUntil([this] { return sent("GET", "/v1/access/restriction/check").size() == 1; }));
    // The automatic check must be over before the button is pressed. A press during it would start
    // no new check and would be answered by the old one, which was sent before the release
    // existed.
    ASSERT_TRUE(waitUntil([&] { return !watched->isChecking(); }));
    EXPECT_TRUE(notices().isEmpty()) << "an automatic check stays silent";
    // The release is written straight into the service's store, standing for an approver's
    // decision, so the next check finds the member let in.
    devService().store().create(QStringLiteral("access_releases"), QJsonObject { { "id", "12" } });
    watched->checkButton()->click();
    // Null proves that the cover is gone for good, not just hidden.
    ASSERT_TRUE(waitUntil([&] { return watched.isNull(); }));
    EXPECT_FALSE(scope().read(accessRestrictedProvider).value().has_value());
    // Being let in is not announced either; the cover going away is the answer.
    EXPECT_TRUE(notices().isEmpty());
}

// The minute's check runs while the member has tabbed to Já fui liberado: the keyboard stays there, and Space
// checks again rather than signing out.
TEST_F(AccessRequestsTest, TheMinutesCheckLeavesTheKeyboardOnTheCheckButton)
{
    AccessRestrictedOverlay* overlay = openShellRestricted();
    ASSERT_NE(overlay, nullptr);
    const QPointer<AccessRestrictedOverlay> watched(overlay);
    QPushButton* check = overlay->checkButton();
    // The Tab reason gives the button its focus as the keyboard would, which a programmatic focus
    // without a reason does not tell the widget.
    check->setFocus(Qt::TabFocusReason);
    // The window's own focusWidget() is asked, as it names the child holding the keyboard even if
    // the desktop has not made the window active.
    ASSERT_EQ(window().focusWidget(), check);

    const QString checks = QStringLiteral("/v1/access/restriction/check");
    timers.advance(60s);
    // The count alone is already true while the answer is on its way, so the end of the check is
    // awaited with it.
    ASSERT_TRUE(waitUntil([&] { return sent("GET", checks).size() == 1 && !watched->isChecking(); }));
    EXPECT_TRUE(notices().isEmpty());
    // Qt moves the focus on when the widget that has it is disabled. The focus still being here
    // shows that the automatic check left the button enabled.
    EXPECT_EQ(window().focusWidget(), check);

    // This Space presses the button and starts a manual check, which does disable it, so the
    // keyboard has to go somewhere else meanwhile.
    QTest::keyClick(window().focusWidget(), Qt::Key_Space);
    EXPECT_NE(window().focusWidget(), overlay->logoutButton()) << "while it checks";
    // The focus widget is asked for anew, so the second Space lands wherever the keyboard went. On
    // the logout button it would end the session, which the assertions below rule out.
    QTest::keyClick(window().focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Seu acesso ainda não foi liberado."); }));
    // Two in all: the minute's check and the first Space. The second Space added none.
    EXPECT_EQ(sent("GET", checks).size(), 2u);
    EXPECT_TRUE(session().isAuthenticated()) << "a second Space while it checked signs nobody out";
    EXPECT_FALSE(watched.isNull());
    EXPECT_EQ(window().focusWidget(), check) << "the manual check gives the keyboard back";
}

// While a manual check waits for its answer, "Já fui liberado" turns and refuses another; the minute's tick
// skips. On a narrow window the two buttons stack.
TEST_F(AccessRequestsTest, ACheckInFlightTurnsItsButtonAndNarrowWindowsStackTheButtons)
{
    AccessRestrictedOverlay* overlay = openShellRestricted();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->checkShowsProgress());
    const QString checks = QStringLiteral("/v1/access/restriction/check");
    // An answer that does not come keeps the check running to the end of the test, so the turning
    // button and the skipped tick do not depend on timing.
    service().replace("GET", checks, FakeAnswer::hanging());
    overlay->checkButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sent("GET", checks).size() == 1; }));
    EXPECT_TRUE(overlay->checkShowsProgress());
    EXPECT_FALSE(overlay->checkButton()->isEnabled());
    timers.advance(60s);
    // A second check would leave as the tick runs; nothing shows that none left.
    QTest::qWait(20);
    EXPECT_EQ(sent("GET", checks).size(), 1u) << "a tick during a check is skipped";

    // At 1280 px the property is empty, the buttons' usual size; 360 px is under the limit of 400
    // and must change both to "compact".
    EXPECT_TRUE(overlay->requestButton()->property("density").toString().isEmpty());
    resizeWindow(360, 640);
    settleLayouts();
    EXPECT_EQ(overlay->requestButton()->property("density").toString(), u"compact") << "below 400 px";
    EXPECT_EQ(overlay->checkButton()->property("density").toString(), u"compact");
    // Both positions are mapped to the overlay, so they can be compared whatever the buttons'
    // direct parents are; the larger y is the lower button.
    EXPECT_GT(
        overlay->checkButton()->mapTo(overlay, QPoint()).y(), overlay->requestButton()->mapTo(overlay, QPoint()).y())
        << "the buttons wrap";
    grabToPng(&window(), QStringLiteral("access_restricted_overlay_narrow"));
}

// Covers the time between the press and the form, while the approvers are read. Closing the
// spinner must also cancel what would have followed it.
TEST_F(AccessRequestsTest, ASpinnerWaitsForTheApproversAndClosingItDropsTheRequest)
{
    AccessRestrictedOverlay* overlay = openShellRestricted();
    ASSERT_NE(overlay, nullptr);
    const QString approvers = QStringLiteral("/v1/access/requests/approvers");
    service().replace("GET", approvers, FakeAnswer::hanging());
    // Found by object name among the top-level windows. Visibility counts as well, because a
    // closed dialog can live on until it is deleted.
    const auto waitingWindow = [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == u"accessApproversWait" && top->isVisible())
                return top;
        }
        // The cast gives both returns the type QWidget*; a bare nullptr would leave the lambda
        // with two different return types.
        return static_cast<QWidget*>(nullptr);
    };
    overlay->requestButton()->click();
    QWidget* waiting = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (waiting = waitingWindow()) != nullptr; }));
    auto* spinner = waiting->findChild<BusySpinner*>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isTurning());
    EXPECT_TRUE(waitingWindow()->findChildren<QPushButton*>().isEmpty()) << "only the spinner";
    grabToPng(waiting, QStringLiteral("access_request_waiting"));
    // reject() is what Esc does to a dialog. It hides the window at once, so the next check needs
    // no wait.
    static_cast<QDialog*>(waiting)->reject();
    EXPECT_EQ(waitingWindow(), nullptr);

    // Answers the second press with a single approver, while the first read was left hanging and
    // its press given up.
    service().replace("GET", approvers,
        FakeAnswer::json(
            QJsonObject { { "approvers", QJsonArray { QJsonObject { { "id", 2 }, { "name", "Ana" } } } } }));
    overlay->requestButton()->click();
    AccessRequestDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AccessRequestDialog>()) != nullptr; }));
    EXPECT_EQ(waitingWindow(), nullptr) << "the spinner gives way to the form";
    // The form already found is passed as one to skip, so any other result would be a second form,
    // opened by the press that was dropped.
    EXPECT_EQ(visibleDialog<AccessRequestDialog>({ dialog }), nullptr) << "the dropped request opened nothing";
    dialog->reject();
}

// Each card: the requester's avatar and name, what was asked, the message in italics when there is one, and
// a filled "Responder" that opens the answer.
TEST_F(AccessRequestsTest, EachCardShowsWhoAskedWhatAndTheirMessage)
{
    signIn(QStringLiteral("demo@oravela.dev"));
    auto* page = show(new AccessRequestsScreen);
    ASSERT_TRUE(waitUntil([page] { return page->state().status() == LoadStatus::ready; }));
    // This test sends no request of its own, so both cards come from what the service already
    // holds: one release and one request for a module.
    AccessRequestCard* release = cardOf(page, QStringLiteral("Dra. Carla Mendes"));
    AccessRequestCard* module = cardOf(page, QStringLiteral("Elisa Martins"));
    ASSERT_TRUE(release && module);
    EXPECT_EQ(requesterNames(page).first(), u"Dra. Carla Mendes") << "in the service's order";
    EXPECT_TRUE(release->findChild<PatientAvatar*>());
    EXPECT_TRUE(shows(
        release, QStringLiteral("Pediu para usar o sistema fora do horário ou do computador permitido · 1 hora")));
    auto* message = release->findChild<QLabel*>(QStringLiteral("accessRequestMessage"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), u"“Vou terminar as evoluções de hoje”");
    // Fonts set by a style sheet reach a widget when it is polished; without this call font()
    // could still be the upright one.
    message->ensurePolished();
    EXPECT_TRUE(message->font().italic());
    EXPECT_TRUE(shows(module, QStringLiteral("Pediu acesso a Financeiro · nível supervisor · 1 dia")));
    EXPECT_FALSE(module->findChild<QLabel*>(QStringLiteral("accessRequestMessage"))) << "no message, no line";
    EXPECT_EQ(module->respondButton()->property("variant").toString(), u"filled");
    settleLayouts();
    grabToPng(&window(), QStringLiteral("access_requests_cards"));
    // An empty answer stands for a dialog closed without a decision.
    answers().answerNext(AccessDecisionDialog::dialogKey, std::nullopt);
    module->respondButton()->click();
    // Waits until the dialog has taken its queued answer. Without this, the check that nothing was
    // sent could pass before the dialog had even been asked for.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(AccessDecisionDialog::dialogKey); }));
    EXPECT_TRUE(sent("POST", QStringLiteral("/v1/access/requests/req-2/decide")).empty())
        << "closing the answer sends nothing";

    // A level the choices do not hold starts the select at "ver", and that is what an approval sends.
    module->respondButton()->click();
    AccessDecisionDialog* decision = nullptr;
    // No answer is queued this time, so the real dialog opens and can be inspected.
    ASSERT_TRUE(waitUntil([&] { return (decision = visibleDialog<AccessDecisionDialog>()) != nullptr; }));
    EXPECT_EQ(decision->levelField()->value().toString(), u"ver");
    EXPECT_EQ(decision->levelField()->dropDown()->currentText(), u"Apenas ver (leitura)");
    decision->decide(true);
    ASSERT_TRUE(
        waitUntil([this] { return !sent("POST", QStringLiteral("/v1/access/requests/req-2/decide")).empty(); }));
    const QJsonObject decided
        = sent("POST", QStringLiteral("/v1/access/requests/req-2/decide")).back().json().toObject();
    EXPECT_EQ(decided.value(u"level").toString(), u"ver");
    // The duration is the one asked for, "day", unlike the level, which fell back to "ver".
    EXPECT_EQ(decided.value(u"duration").toString(), u"day");
}

TEST_F(AccessRequestsTest, AModuleRequestOffersEveryDurationAndAFailedApproverReadIsNotAnEmptyList)
{
    signIn(QStringLiteral("equipe@oravela.dev"));
    auto* host = show(new QWidget);
    // Built directly, without the read of the approvers. The last argument says whether the member
    // manages access themselves: false shows the form, true, as in the second dialog, the hint to
    // open the management page.
    AccessRequestDialog dialog(host, QStringLiteral("financeiro"), QStringLiteral("Financeiro"),
        { QJsonObject { { "id", 2 }, { "name", QJsonValue::Null } } }, false);
    EXPECT_EQ(dialog.windowTitle(), u"Solicitar acesso a Financeiro");
    EXPECT_EQ(optionLabels(dialog.approverField()), (QStringList { "Colaborador" }));
    EXPECT_EQ(optionLabels(dialog.durationField()).size(), 3);
    // A module starts at "day", whereas a release starts at "hour".
    EXPECT_EQ(dialog.durationField()->value().toString(), u"day");
    EXPECT_EQ(dialog.levelField()->value().toString(), u"ver");
    AccessRequestDialog nobody(host, QStringLiteral("financeiro"), QStringLiteral("Financeiro"), {}, true);
    nobody.show();
    EXPECT_TRUE(shows(&nobody,
        QStringLiteral("Você mesmo gerencia os acessos desta clínica: pode liberar Financeiro em "
                       "Gestão de acesso, sem pedir a ninguém.")));
    EXPECT_NE(button(&nobody, QStringLiteral("Abrir Gestão de acesso")), nullptr);
}

} // namespace

// "Já fui liberado" pressed while the minute's check is on its way: no second check, and that check's answer
// is told, since the member asked.
TEST_F(AccessRequestsTest, APressDuringTheMinutesCheckIsAnsweredByIt)
{
    AccessRestrictedOverlay* overlay = openShellRestricted();
    ASSERT_NE(overlay, nullptr);
    const QString checks = QStringLiteral("/v1/access/restriction/check");
    // Held long, so the press surely comes while the check is on its way.
    service().replace("GET", checks,
        FakeAnswer::json(QJsonObject { { "message", "Fora do horário." } }, 403).after(std::chrono::seconds(4)));
    timers.advance(60s);
    // The check must be under way before the press; pressed earlier, the button would start a
    // manual check itself and the test would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return overlay->isChecking(); }));
    overlay->checkButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Seu acesso ainda não foi liberado."); }));
    // Still one request: the press joined the running check and did not start another.
    EXPECT_EQ(sent("GET", checks).size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return !overlay->isChecking(); }));

    // The next minute's check, unasked, stays silent.
    const int told = newestNotice();
    timers.advance(60s);
    ASSERT_TRUE(waitUntil([&] { return sent("GET", checks).size() == 2u && !overlay->isChecking(); }));
    // Counts just the notices after the marker, as the refusal told earlier may still be listed.
    // None means that the press was answered once and not remembered for later checks.
    EXPECT_TRUE(noticesSince(told).isEmpty());
}

// After a request whose answer was lost, one to another approver is another request, under keys of its own:
// the service does not answer it with the first one's result.
TEST_F(AccessRequestsTest, ARequestToAnotherApproverAfterALostAnswerIsSentOnItsOwn)
{
    AccessRestrictedOverlay* overlay = openShellRestricted();
    ASSERT_NE(overlay, nullptr);
    overlay->requestButton()->click();
    AccessRequestDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AccessRequestDialog>()) != nullptr; }));
    // The options are copied while the dialog is open, since the second one is both chosen and
    // compared with the body later; hence the need for at least two.
    const QList<AppSelectOption> approvers = dialog->approverField()->options();
    ASSERT_GE(approvers.size(), 2);
    // The service does the work and then drops the answer, so the first request may be stored
    // although the member cannot know it.
    service().injectFault("POST", "/v1/access/requests", { FakeFault::Kind::dropAfterWork });
    dialog->send();
    ASSERT_TRUE(waitUntil([this] {
        const QStringList shown = notices();
        return std::any_of(shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    }));
    // The form stays open after a lost answer, which is what lets the member pick another approver
    // and send again.
    ASSERT_TRUE(dialog->isVisible());
    dialog->approverField()->setValue(approvers.at(1).value);
    dialog->send();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Solicitação enviada."); }));
    // This local list hides the fixture's helper of the same name for the rest of the test.
    const std::vector<RecordedRequest> sent = service().requestsTo("POST", "/v1/access/requests");
    const QList<QByteArray> keys = idempotencyKeys(sent);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys.first(), keys.last());
    // Compared as variants, so the id has to keep the type and value the option had, not just look
    // the same as text.
    EXPECT_EQ(sent.back().json().toObject().value(u"approver_id").toVariant(), approvers.at(1).value);
}

// A decision whose answer was lost may be stored: leaving the dialog then reads the list again, with no notice
// of success, and the request the service decided goes.
TEST_F(AccessRequestsTest, ADecisionLeftAfterALostAnswerReadsTheListAgain)
{
    signIn(QStringLiteral("demo@oravela.dev"));
    auto* page = show(new AccessRequestsScreen);
    ASSERT_TRUE(waitUntil([page] { return page->state().status() == LoadStatus::ready; }));
    AccessRequestCard* module = cardOf(page, QStringLiteral("Elisa Martins"));
    ASSERT_TRUE(module);
    const QString decide = QStringLiteral("/v1/access/requests/req-2/decide");
    service().injectFault("POST", decide, { FakeFault::Kind::dropAfterWork });
    module->respondButton()->click();
    AccessDecisionDialog* decision = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (decision = visibleDialog<AccessDecisionDialog>()) != nullptr; }));
    // The marker is set before the decision, so notices told earlier cannot satisfy the wait or
    // the final check.
    const int since = newestNotice();
    decision->decide(false);
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = noticesSince(since);
        return std::any_of(shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    })) << notices().join(u" | ").toStdString();
    ASSERT_TRUE(decision->isVisible()) << "the dialog stays until the user leaves it";
    // Counted just before leaving, so that a higher number can only come from a read made
    // afterwards.
    const std::size_t reads = sent("GET", "/v1/access/requests/incoming").size();
    decision->reject();
    ASSERT_TRUE(waitUntil([&] {
        return sent("GET", "/v1/access/requests/incoming").size() > reads && page->state().status() == LoadStatus::ready
            && !requesterNames(page).contains(u"Elisa Martins");
    })) << requesterNames(page).join(u", ").toStdString();
    EXPECT_FALSE(noticesSince(since).contains(u"Solicitação negada."));
    // Leaving reads the list but does not send the decision a second time.
    EXPECT_EQ(sent("POST", decide).size(), 1u);
}
