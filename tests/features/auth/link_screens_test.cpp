// The pages opened from links: e-mail verification, invitations and support sessions.

#include "core/api/error_texts.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_overlay.h"
#include "features/auth/auth_screen_fixture.h"
#include "features/auth/impersonate_screen.h"
#include "features/auth/invite_accept_screen.h"
#include "features/auth/verify_email_screen.h"
#include "features/auth/widgets/auth_icons.h"
#include "features/auth/widgets/busy_push_button.h"
#include "features/auth/widgets/gold_gradient_button.h"

#include "cut_texts.h"
#include "screenshot.h"
#include "widget_driver.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// One text covers both kinds of incomplete link, so the page does not tell the reader whether the
// token or the address is missing.
const QString incompleteLink
    = QStringLiteral("Link de verificação incompleto. Abra o link mais recente que enviamos por e-mail.");

// An invitation page shown in `root`, its name and both passwords filled in.
InviteAcceptScreen* openFilledInvitation(AppOverlay& root, const QString& token)
{
    // The screen is made on the heap and handed to `root`, and nothing here deletes it. Callers
    // keep `root` in their own scope for as long as they use the returned pointer.
    auto* screen = new InviteAcceptScreen(token);
    root.setContent(screen);
    root.resize(1366, 768);
    root.show();
    // The values pass the form's own checks: both passwords match and have exactly the minimum of
    // 8 characters. A press on the submit button therefore goes straight to the request.
    type(field(screen, "Nome"), "Ana");
    type(field(screen, "Senha"), "12345678");
    type(field(screen, "Confirmar senha"), "12345678");
    return screen;
}

// Two sends of one write, the retry under the first one's key.
void expectRetriedUnderOneKey(const std::vector<RecordedRequest>& sends)
{
    // In a helper, a failed ASSERT returns from the helper and not from the calling test. It
    // guards the indexing below, and the tests call this helper as their last step, so nothing
    // runs on after a wrong count.
    ASSERT_EQ(sends.size(), 2u);
    // Two empty values would compare equal, so the first key must be known to be present before
    // the equality below proves anything.
    EXPECT_FALSE(sends[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sends[0].header("Idempotency-Key"), sends[1].header("Idempotency-Key"));
}

} // namespace

// A link that lacks its token or its address is settled on the page itself: the reader gets the
// explanation and the service gets no request, not even a verification that would be bound to
// fail.
TEST_F(AuthScreenTest, IncompleteVerificationLinksAskNothing)
{
    const struct
    {
        const char* name;
        QString token;
        QString email;
        // Resending needs the address and not the token. The case with an empty token can still
        // ask for a new link, while the case with an empty address has nowhere to send one.
        bool canResend;
    } cases[] = {
        { "without token", "", "ana@clinica.dev", true },
        { "without e-mail", "tk", "", false },
    };
    for (const auto& c : cases) {
        // Both cases run through the same lines, so the case name is attached to any failure to
        // tell them apart.
        SCOPED_TRACE(c.name);
        VerifyEmailScreen screen(c.token, c.email);
        showScreen(screen);
        EXPECT_TRUE(shows(&screen, incompleteLink));
        EXPECT_EQ(button(&screen, "Reenviar e-mail de verificação")->isEnabled(), c.canResend);
    }
    // Checked after the loop, so it covers the requests of both pages together.
    EXPECT_TRUE(service().requests().empty());
}

// Covers the two ends of a verification: a confirmed address, then a refused link whose page leads
// to a new one. The resend is made to fail once before it succeeds, to show that a failure leaves
// the button usable.
TEST_F(AuthScreenTest, VerificationConfirmsOrOffersANewLink)
{
    service().on("POST", "/v1/auth/email/verify", FakeAnswer::json(QJsonObject { { "message", "ok" } }));
    {
        // The first page lives in its own scope and is gone before the answer changes to 410, so
        // the second page starts its own verification.
        VerifyEmailScreen screen("tk", "ana@clinica.dev");
        showScreen(screen);
        ASSERT_TRUE(waitUntil([&] { return shows(&screen, "E-mail verificado"); }));
        EXPECT_TRUE(shows(&screen, "ana@clinica.dev foi confirmado. Você já pode entrar."));
        // A read mail, not the plain envelope of the e-mail fields.
        const QLabel* mark = findNamed<QLabel>(&screen, "verifiedMark");
        ASSERT_NE(mark, nullptr);
        const QImage shown = mark->pixmap().toImage();
        // The icon is compared by its pixels: the expected one is drawn with the same kind, colour
        // and size of 48. The second comparison shows that the two envelopes really differ, as
        // otherwise the first would pass for either of them.
        EXPECT_EQ(shown, AuthIcons::icon(AuthIconKind::emailRead, appColors().sage600, 48).pixmap(48, 48).toImage());
        EXPECT_NE(shown, AuthIcons::icon(AuthIconKind::email, appColors().sage600, 48).pixmap(48, 48).toImage());
        grabToPng(&screen, "verify_email_done");
        // The whole body is compared, so an extra or renamed field fails as well as a wrong value.
        // The order of the fields does not matter in a QJsonObject.
        EXPECT_EQ(service().lastRequest()->json().toObject(),
            (QJsonObject { { "email", "ana@clinica.dev" }, { "token", "tk" } }));
    }

    // From here the same route refuses the link, and the first resend meets a server error. That
    // error is a definite answer, so the page reports a failed resend and not an unknown outcome.
    service().replace("POST", "/v1/auth/email/verify", FakeAnswer::json(QJsonObject {}, 410));
    service().on("POST", "/v1/auth/email/resend", FakeAnswer::json(QJsonObject {}, 500));
    VerifyEmailScreen screen("velho", "ana@clinica.dev");
    showScreen(screen);
    const QString expired = QStringLiteral("Não foi possível verificar o e-mail. O link pode ter expirado.");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, expired); }));

    click(&screen, "Reenviar e-mail de verificação");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, "Não foi possível reenviar. Tente novamente."); }));
    service().replace("POST", "/v1/auth/email/resend", FakeAnswer::json(QJsonObject { { "message", "ok" } }));
    click(&screen, "Reenviar e-mail de verificação");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, "Enviamos um novo link para ana@clinica.dev."); }));
    // Once a new link is on its way the button is gone, so the page offers no second resend.
    EXPECT_EQ(button(&screen, "Reenviar e-mail de verificação"), nullptr);
    // The resend carries the address alone; the refused token "velho" is not sent along.
    EXPECT_EQ(service().lastRequest()->json().toObject(), (QJsonObject { { "email", "ana@clinica.dev" } }));
}

// A resend whose answer was lost may have sent the e-mail: the page says so, and pressing again goes under the
// first key, so the service sends one e-mail.
TEST_F(AuthScreenTest, AResendWhoseAnswerWasLostSendsOneEmail)
{
    // The refused verification brings the page to the state where a resend is offered.
    service().on("POST", "/v1/auth/email/verify", FakeAnswer::json(QJsonObject {}, 410));
    // Counts the runs of the handler, which stand for e-mails sent. Requests that reach the
    // service are counted apart, through requestsTo.
    int sent = 0;
    service().on("POST", "/v1/auth/email/resend", [&sent](const RecordedRequest&) {
        ++sent;
        return FakeAnswer::json(QJsonObject { { "message", "ok" } });
    });
    // The handler does its work and then the answer is lost, so the page cannot tell this from a
    // request that never arrived. The fault meets the first send; the second press gets its
    // answer.
    service().injectFault("POST", "/v1/auth/email/resend", { FakeFault::Kind::dropAfterWork });
    VerifyEmailScreen screen("velho", "ana@clinica.dev");
    showScreen(screen);
    ASSERT_TRUE(waitUntil([&] { return button(&screen, "Reenviar e-mail de verificação") != nullptr; }));
    click(&screen, "Reenviar e-mail de verificação");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(shows(&screen, "Não foi possível reenviar. Tente novamente."));
    // A click on a disabled button does nothing in Qt, so the second press waits until the button
    // is back and enabled.
    ASSERT_TRUE(waitUntil([&] {
        const QAbstractButton* again = button(&screen, "Reenviar e-mail de verificação");
        return again && again->isEnabled();
    }));
    click(&screen, "Reenviar e-mail de verificação");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, "Enviamos um novo link para ana@clinica.dev."); }));
    const auto resends = service().requestsTo("POST", "/v1/auth/email/resend");
    ASSERT_EQ(resends.size(), 2u);
    EXPECT_FALSE(resends.front().header("Idempotency-Key").isEmpty());
    EXPECT_EQ(resends.back().header("Idempotency-Key"), resends.front().header("Idempotency-Key"));
    // Two requests but one run of the handler: the second was answered from the first one's result
    // because the key was the same. A fresh key per press would make this 2.
    EXPECT_EQ(sent, 1) << "one e-mail";
}

// A verification whose answer was lost may have confirmed the address: the page says the outcome is unknown,
// not that the link failed.
TEST_F(AuthScreenTest, AVerificationWhoseAnswerWasLostIsToldAsUnknown)
{
    service().on("POST", "/v1/auth/email/verify", FakeAnswer::json(QJsonObject { { "message", "ok" } }));
    service().injectFault("POST", "/v1/auth/email/verify", { FakeFault::Kind::dropAfterWork });
    VerifyEmailScreen screen("tk", "ana@clinica.dev");
    showScreen(screen);
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(shows(&screen, "Não foi possível verificar."));
    EXPECT_FALSE(shows(&screen, ErrorTexts::connectionFailed));
    // The page does not repeat the verification by itself after the lost answer.
    EXPECT_EQ(service().requestsTo("POST", "/v1/auth/email/verify").size(), 1u);
}

// One page is taken through three stages: input the form refuses, an invitation the service
// refuses, and an accepted one. Each stage builds on what the fields hold from the one before.
TEST_F(AuthScreenTest, InvitationStartsTheSessionOrTellsWhyNot)
{
    AuthNotifier& session = auth();
    AppOverlay root;
    // The token contains a slash on purpose of the last check below, which expects it to arrive in
    // the body unchanged.
    auto* screen = new InviteAcceptScreen("conv/1");
    root.setContent(screen);
    root.show();
    // The card's wrapped line takes its height from the card's own width: no field is squeezed.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        root.resize(size);
        // Qt lays out widgets through posted events, so heights measured right after a resize
        // could still be the old ones.
        settleLayouts();
        for (const char* label : { "Nome", "Senha", "Confirmar senha" }) {
            const QWidget* shown = field(screen, label);
            EXPECT_GE(shown->height(), shown->sizeHint().height()) << label;
        }
        // Comparing with an empty list, rather than asking whether the list is empty, prints the
        // cut texts when the check fails.
        EXPECT_EQ(cutTextsUnder(screen), QStringList()) << size.width();
        grabToPng(&root, QStringLiteral("invite_accept_%1").arg(size.width()));
    }

    // Three inputs in one press: a name of spaces, a password of 7 characters and a confirmation
    // that differs. The blank name is accepted, while the other two each get their own message and
    // hold the request back.
    type(field(screen, "Nome"), "   ");
    type(field(screen, "Senha"), "1234567");
    type(field(screen, "Confirmar senha"), "outra");
    click(screen, "Aceitar convite");
    EXPECT_EQ(field(screen, "Nome")->errorText(), "");
    EXPECT_EQ(field(screen, "Senha")->errorText(), "Mínimo de 8 caracteres");
    EXPECT_EQ(field(screen, "Confirmar senha")->errorText(), "As senhas não coincidem");
    EXPECT_TRUE(service().requests().empty());

    // Typing adds to what the field holds, so "1234567" becomes "12345678", which now meets the
    // minimum. The confirmation holds "outra" and has to be replaced as a whole, hence setText.
    type(field(screen, "Senha"), "8");
    field(screen, "Confirmar senha")->setText("12345678");
    service().on("POST", "/v1/access/invite/accept", FakeAnswer::json(QJsonObject {}, 410));
    click(screen, "Aceitar convite");
    ASSERT_TRUE(waitUntil([&] { return shows(&root, "Convite inválido ou expirado."); }));
    // A refused invitation leaves the form as it was, so the next press needs no retyping.
    EXPECT_EQ(field(screen, "Senha")->text(), "12345678");

    QJsonObject invited = sampleUser(1, 10);
    // The tenant's onboarding date is null, and that is the case in which the page is expected to
    // lead to "/onboarding".
    invited.insert("tenant",
        QJsonObject { { "id", 1 }, { "name", "Clínica Sol" }, { "onboarding_completed_at", QJsonValue::Null } });
    service().replace(
        "POST", "/v1/access/invite/accept", FakeAnswer::json(QJsonObject { { "token", "TI" }, { "user", invited } }));
    answerTenants(1);
    QSignalSpy navigation(screen, &InviteAcceptScreen::navigationRequested);
    click(screen, "Aceitar convite");
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_EQ(navigation.value(0).value(0).toString(), "/onboarding");
    EXPECT_TRUE(session.isAuthenticated());
    // The last request is the accepted one, as the refused try went to the same route. The name
    // typed as three spaces arrives as an empty string.
    EXPECT_EQ(service().requestsTo("POST", "/v1/access/invite/accept").back().json().toObject(),
        (QJsonObject { { "token", "conv/1" }, { "name", "" }, { "password", "12345678" } }));
}

// The invitation was accepted but its answer was lost: pressing again resends the first try's key, so the
// service answers the session it started instead of refusing the invitation as used.
TEST_F(AuthScreenTest, AnInvitationWhoseAnswerWasLostIsAcceptedOnTheNextPress)
{
    AuthNotifier& session = auth();
    QJsonObject invited = sampleUser(1, 10);
    int uses = 0;
    service().on("POST", "/v1/access/invite/accept", [&](const RecordedRequest&) {
        // The count is raised before it is compared: the first run sees 1 and gives the session,
        // and any later run gets 410. The test can pass only if the second press is answered
        // without running the handler again.
        return ++uses == 1 ? FakeAnswer::json(QJsonObject { { "token", "TI" }, { "user", invited } })
                           : FakeAnswer::json(QJsonObject {}, 410);
    });
    service().injectFault("POST", "/v1/access/invite/accept", FakeFault { FakeFault::Kind::dropAfterWork });
    answerTenants(1);
    AppOverlay root;
    InviteAcceptScreen* screen = openFilledInvitation(root, "conv/3");
    QSignalSpy navigation(screen, &InviteAcceptScreen::navigationRequested);
    auto* submit = screen->findChild<BusyPushButton*>();
    ASSERT_NE(submit, nullptr);
    click(screen, "Aceitar convite");
    // The end of the busy state marks the end of the first try. No session may exist then, since
    // its token was in the lost answer.
    ASSERT_TRUE(waitUntil([&] { return !submit->isBusy(); }));
    EXPECT_FALSE(session.isAuthenticated());
    // Not "no connection": the invitation may well be accepted.
    ASSERT_TRUE(waitUntil([&] { return shows(&root, ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(shows(&root, ErrorTexts::connectionFailed));
    click(screen, "Aceitar convite");
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_TRUE(session.isAuthenticated());
    EXPECT_EQ(uses, 1);
    expectRetriedUnderOneKey(service().requestsTo("POST", "/v1/access/invite/accept"));
}

// The invitation was accepted but the session could not start (its token could not be kept): the page stays
// for another try, which resends the first key, so the service answers that session again instead of refusing
// the invitation as used.
TEST_F(AuthScreenTest, AnInvitationAcceptedWithoutASessionStartsItOnTheNextPress)
{
    AuthNotifier& session = auth();
    int uses = 0;
    service().on("POST", "/v1/access/invite/accept", [&](const RecordedRequest&) {
        return ++uses == 1 ? FakeAnswer::json(QJsonObject { { "token", "TI" }, { "user", sampleUser(1, 10) } })
                           : FakeAnswer::json(QJsonObject {}, 410);
    });
    answerTenants(1);
    AppOverlay root;
    InviteAcceptScreen* screen = openFilledInvitation(root, "conv/4");
    QSignalSpy navigation(screen, &InviteAcceptScreen::navigationRequested);
    // Set just before the press, so it is the new session's token that cannot be stored. Unlike
    // the lost answer above, the reply does arrive here and the failure lies on the client's side.
    secureStore().failWrites = true;
    click(screen, "Aceitar convite");
    ASSERT_TRUE(waitUntil([&] { return shows(&root, "Falha ao iniciar sessão."); }));
    EXPECT_FALSE(session.isAuthenticated());
    // Storage must work again before the second press, or the repeated answer would fail in the
    // same way.
    secureStore().failWrites = false;
    auto* submit = screen->findChild<BusyPushButton*>();
    ASSERT_TRUE(waitUntil([&] { return submit->isEnabled(); }));
    click(screen, "Aceitar convite");
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_TRUE(session.isAuthenticated());
    EXPECT_EQ(uses, 1);
    expectRetriedUnderOneKey(service().requestsTo("POST", "/v1/access/invite/accept"));
}

TEST_F(AuthScreenTest, WhileTheInvitationIsSentNeitherButtonReacts)
{
    // The answer does not come, which holds the page in its sending state for all the checks
    // below.
    service().on("POST", "/v1/access/invite/accept", FakeAnswer::hanging());
    InviteAcceptScreen screen("conv/2");
    showScreen(screen);
    type(field(&screen, "Nome"), "Ana");
    type(field(&screen, "Senha"), "12345678");
    type(field(&screen, "Confirmar senha"), "12345678");
    QSignalSpy navigation(&screen, &InviteAcceptScreen::navigationRequested);
    click(&screen, "Aceitar convite");
    // Waiting for the request to reach the service makes sure that the page is really in the
    // middle of sending when the buttons are examined.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/access/invite/accept").empty(); }));
    auto* submit = screen.findChild<BusyPushButton*>();
    ASSERT_NE(submit, nullptr);
    EXPECT_TRUE(submit->isBusy()) << "the spinner stands for the label";
    EXPECT_FALSE(submit->isEnabled());
    QAbstractButton* login = button(&screen, QString::fromUtf8("Já tenho conta — entrar"));
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->isEnabled());
    // The mouse events go straight to the two buttons, since being disabled must be enough to stop
    // them: no navigation starts and the count of requests stays at one.
    QTest::mouseClick(login, Qt::LeftButton);
    QTest::mouseClick(submit, Qt::LeftButton);
    EXPECT_EQ(navigation.count(), 0);
    EXPECT_EQ(service().requestsTo("POST", "/v1/access/invite/accept").size(), 1u);
}

TEST_F(AuthScreenTest, SupportLinkOpensTheSessionOrOffersARetry)
{
    // "STAFF" is the token of the session in use before the link is opened. It is looked for again
    // at the end, after the support session has taken its place.
    seedSession("STAFF", "1", QStringLiteral("10"));
    answerMe(sampleUser(1, 10, "Suporte"));
    answerTenants(1);
    AuthNotifier& session = auth();
    service().on("POST", "/v1/auth/impersonate", FakeAnswer::json(QJsonObject {}, 404));
    ImpersonateScreen screen("link-1");
    showScreen(screen);
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, "Link de impersonação inválido ou expirado."); }));
    // The filled error mark in the theme's error colour.
    const QLabel* mark = findNamed<QLabel>(&screen, "impersonationErrorMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->pixmap().toImage(), iconPixmap(u"error", appColors().danger, 48).toImage());
    // The outlined variant is ruled out too, which also shows that the two marks differ in their
    // pixels.
    EXPECT_NE(mark->pixmap().toImage(), iconPixmap(u"error_outline", appColors().danger, 48).toImage());

    // The support session belongs to another user and is flagged as active impersonation, the
    // state that isImpersonated is expected to report below.
    QJsonObject supported = sampleUser(5, 50, "Carla");
    supported.insert("impersonation", QJsonObject { { "active", true } });
    service().replace(
        "POST", "/v1/auth/impersonate", FakeAnswer::json(QJsonObject { { "token", "SUP" }, { "user", supported } }));
    QSignalSpy navigation(&screen, &ImpersonateScreen::navigationRequested);
    click(&screen, "Tentar novamente");
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_EQ(navigation.value(0).value(0).toString(), "/dashboard");
    EXPECT_TRUE(session.isImpersonated());
    // The staff token is set aside under its own key instead of being overwritten by "SUP".
    EXPECT_EQ(stored().value(SecureKeys::prevAuthToken), "STAFF");
    const auto redeemed = service().requestsTo("POST", "/v1/auth/impersonate");
    ASSERT_EQ(redeemed.size(), 2);
    // The retry redeems the same link token that was refused before; the page keeps it between
    // tries.
    EXPECT_EQ(redeemed.back().json().toObject(), (QJsonObject { { "token", "link-1" } }));
}

// A link redeemed by the service whose answer was lost: the page says the outcome is unknown, and "Tentar
// novamente" redeems under the same key, so the service answers the session it opened.
TEST_F(AuthScreenTest, ASupportLinkWhoseAnswerWasLostOpensTheSessionOnTheRetry)
{
    seedSession("STAFF", "1", QStringLiteral("10"));
    answerMe(sampleUser(1, 10, "Suporte"));
    answerTenants(1);
    AuthNotifier& session = auth();
    QJsonObject supported = sampleUser(5, 50, "Carla");
    supported.insert("impersonation", QJsonObject { { "active", true } });
    int uses = 0;
    service().on("POST", "/v1/auth/impersonate", [&](const RecordedRequest&) {
        // A second run would answer that the link is already used. The retry therefore succeeds
        // only if the service recognises the key and repeats its first answer.
        return ++uses == 1 ? FakeAnswer::json(QJsonObject { { "token", "SUP" }, { "user", supported } })
                           : FakeAnswer::json(QJsonObject { { "message", "Link já utilizado." } }, 410);
    });
    service().injectFault("POST", "/v1/auth/impersonate", FakeFault { FakeFault::Kind::dropAfterWork });
    ImpersonateScreen screen("link-2");
    showScreen(screen);
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, ErrorTexts::unconfirmedSave); }));
    // The message has only just appeared, so the layout must settle before its text is measured
    // for cuts.
    settleLayouts();
    EXPECT_EQ(cutTextsUnder(&screen), QStringList()) << "the long reason wraps whole";
    // The service has opened the session by now, but the client does not have its token and must
    // not act as if it were impersonating.
    EXPECT_FALSE(session.isImpersonated());

    QSignalSpy navigation(&screen, &ImpersonateScreen::navigationRequested);
    click(&screen, "Tentar novamente");
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_TRUE(session.isImpersonated());
    EXPECT_EQ(uses, 1);
    expectRetriedUnderOneKey(service().requestsTo("POST", "/v1/auth/impersonate"));
}
