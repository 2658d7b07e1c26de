// Password recovery and reset, as a user goes through them.

#include "core/api/error_texts.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_style_sheet.h"
#include "features/auth/auth_screen_fixture.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/reset_password_screen.h"
#include "features/auth/verify_email_screen.h"

#include "cut_texts.h"
#include "screenshot.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

// Walks the form from an empty press to the sent view, back to the form and on to the login. The
// service answers with success, so the only refusal here is the form's own.
TEST_F(AuthScreenTest, RecoverySendsTheLinkAndCanTryAnotherAddress)
{
    service().on("POST", "/v1/auth/password/forgot", FakeAnswer::json(QJsonObject { { "message", "ok" } }));
    ForgotPasswordScreen screen;
    showScreen(screen);
    click(&screen, "Enviar link");
    EXPECT_EQ(field(&screen, "E-mail")->errorText(), "Informe o e-mail");
    // No filter by path: the empty press must cause no request of any kind.
    EXPECT_TRUE(service().requests().empty());

    // The blanks around the address are dropped for the request and for the view that quotes it,
    // yet the field still holds them when the user comes back to the form.
    type(field(&screen, "E-mail"), " ana@clinica.dev ");
    click(&screen, "Enviar link");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, "Confira seu e-mail"); }));
    EXPECT_EQ(service().lastRequest()->json().toObject(), (QJsonObject { { "email", "ana@clinica.dev" } }));
    EXPECT_TRUE(shows(&screen, "ana@clinica.dev"));
    EXPECT_TRUE(shows(&screen, "for o e-mail cadastrado no seu acesso"));

    click(&screen, "Tentar com outro e-mail");
    EXPECT_EQ(field(&screen, "E-mail")->text(), " ana@clinica.dev ");
    QSignalSpy navigation(&screen, &ForgotPasswordScreen::navigationRequested);
    // The signal is read without a wait, so it must be emitted within the click. With no emission,
    // value(0) gives an empty list and the comparison fails instead of reading out of range.
    click(&screen, "Entrar");
    EXPECT_EQ(navigation.value(0).value(0).toString(), "/login");
}

TEST_F(AuthScreenTest, RecoveryFailureStaysOnTheFormUntilTheUserTypes)
{
    // Each row pairs an answer with the banner it must raise: a 422 with an empty body falls back
    // to the page's own text, while the 429 shows the service's message word for word.
    const struct
    {
        const char* name;
        FakeAnswer answer;
        QString banner;
    } cases[] = {
        { "refused without message", FakeAnswer::json(QJsonObject {}, 422),
            "Não foi possível enviar o e-mail. Tente novamente." },
        { "service message", FakeAnswer::json(QJsonObject { { "message", "Muitas solicitações." } }, 429),
            "Muitas solicitações." },
        // The request reached the service: the link may be on its way.
        { "connection closed without an answer", FakeAnswer::dropped(), ErrorTexts::unconfirmedSave },
    };
    // One screen serves all three rows, so each row must leave the form ready for the next: button
    // enabled and old banner gone.
    ForgotPasswordScreen screen;
    showScreen(screen);
    type(field(&screen, "E-mail"), "ana@clinica.dev");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("POST", "/v1/auth/password/forgot", c.answer);
        click(&screen, "Enviar link");
        ASSERT_TRUE(waitUntil([&] { return shows(&screen, c.banner); }));
        EXPECT_TRUE(button(&screen, "Enviar link")->isEnabled());
        type(field(&screen, "E-mail"), " ");
        // Without this, a banner left from one row could satisfy the wait of a later one.
        EXPECT_FALSE(shows(&screen, c.banner));
    }
}

TEST_F(AuthScreenTest, ResetChecksThePasswordRulesBeforeSending)
{
    // An empty expected error means that field must show none. The first two rows repeat the
    // password exactly, so only its own rule can fail. The third has the eight characters
    // required, but the confirmation has nine: passwords are compared with their blanks, unlike
    // the address of the recovery form.
    const struct
    {
        const char* name;
        QString password;
        QString confirmation;
        QString passwordError;
        QString confirmationError;
    } cases[] = {
        { "empty", "", "", "Informe a senha", "" },
        { "seven characters", "1234567", "1234567", "Mínimo de 8 caracteres", "" },
        { "trailing space differs", "12345678", "12345678 ", "", "As senhas não coincidem" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each row, because type() adds to the text already in a field.
        ResetPasswordScreen screen("tk", "ana@clinica.dev");
        showScreen(screen);
        type(field(&screen, "Nova senha"), c.password);
        type(field(&screen, "Confirmar senha"), c.confirmation);
        click(&screen, "Redefinir senha");
        EXPECT_EQ(field(&screen, "Nova senha")->errorText(), c.passwordError);
        EXPECT_EQ(field(&screen, "Confirmar senha")->errorText(), c.confirmationError);
    }
    // Checked once after the loop, so it covers the three rows together.
    EXPECT_TRUE(service().requests().empty());
}

// Takes one screen through showing and hiding the password, a refusal by the service and then a
// success, without typing the passwords again between the two sends.
TEST_F(AuthScreenTest, ResetSendsTheLinkValuesAndShowsTheDoneView)
{
    service().on(
        "POST", "/v1/auth/password/reset", FakeAnswer::json(QJsonObject { { "message", "Link expirado." } }, 422));
    ResetPasswordScreen screen("", "ana@clinica.dev");
    showScreen(screen);
    EXPECT_TRUE(shows(&screen, "Defina uma nova senha para ana@clinica.dev"));

    // The two eye buttons show their own field only.
    AuthTextField* password = field(&screen, "Nova senha");
    AuthTextField* confirmation = field(&screen, "Confirmar senha");
    auto* eye = password->findChild<QAbstractButton*>(QStringLiteral("passwordVisibilityToggle"));
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->toolTip(), "Mostrar ou ocultar senha");
    // The mouse shows the text and the keyboard hides it further down, so the toggle is tried in
    // both directions and by both means.
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_FALSE(password->isObscured());
    EXPECT_TRUE(confirmation->isObscured());
    // From the keyboard: Tab leaves the field for its eye, and Space hides the text again.
    password->edit()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(password->edit(), Qt::Key_Tab);
    // Stops the test if focus went elsewhere, since the Space that follows is meant for the eye
    // button.
    ASSERT_EQ(QApplication::focusWidget(), eye);
    QTest::keyClick(eye, Qt::Key_Space);
    EXPECT_TRUE(password->isObscured());
    // The order under Tab is field, its eye, then the next field, so the toggle lies between the
    // two inputs.
    QTest::keyClick(eye, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), confirmation->edit());

    type(password, "12345678");
    type(confirmation, "12345678");
    click(&screen, "Redefinir senha");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, "Link expirado."); }));
    // The whole object is compared, so an extra or missing key fails as well. Address and token
    // come from the constructor, not from anything typed.
    EXPECT_EQ(service().lastRequest()->json().toObject(),
        (QJsonObject { { "email", "ana@clinica.dev" }, { "token", "" }, { "password", "12345678" },
            { "password_confirmation", "12345678" } }));

    // The form survived the refusal with its text, so a second press is all it takes to reach the
    // done view.
    service().replace("POST", "/v1/auth/password/reset", FakeAnswer::json(QJsonObject { { "message", "ok" } }));
    click(&screen, "Redefinir senha");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, "Senha redefinida"); }));
    EXPECT_TRUE(shows(&screen, "Sua senha foi atualizada. Faça login com a nova senha."));
    QSignalSpy navigation(&screen, &ResetPasswordScreen::navigationRequested);
    click(&screen, "Ir para login");
    EXPECT_EQ(navigation.value(0).value(0).toString(), "/login");
}

// The link was sent but the answer was lost: the page says it cannot tell, and pressing again with the same
// address resends the first key, so only one link goes out. Another address is another request.
TEST_F(AuthScreenTest, ARecoveryWhoseAnswerWasLostSendsOneLink)
{
    // Counts runs of the handler, not requests. It stays at 1 after two presses because a repeated
    // key is answered without running the handler again.
    int links = 0;
    service().on("POST", "/v1/auth/password/forgot", [&](const RecordedRequest&) {
        ++links;
        return FakeAnswer::json(QJsonObject { { "message", "ok" } });
    });
    service().injectFault("POST", "/v1/auth/password/forgot", FakeFault { FakeFault::Kind::dropAfterWork });
    ForgotPasswordScreen screen;
    showScreen(screen);
    type(field(&screen, "E-mail"), "ana@clinica.dev");
    click(&screen, "Enviar link");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, ErrorTexts::unconfirmedSave); }));
    // A lost answer must not be passed off as a sent link.
    EXPECT_FALSE(shows(&screen, "Confira seu e-mail"));
    click(&screen, "Enviar link");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, "Confira seu e-mail"); }));
    EXPECT_EQ(links, 1);

    click(&screen, "Tentar com outro e-mail");
    // A fault is used up by one request, so it is set again for the third send.
    service().injectFault("POST", "/v1/auth/password/forgot", FakeFault { FakeFault::Kind::dropAfterWork });
    click(&screen, "Enviar link");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, ErrorTexts::unconfirmedSave); }));
    // The address now differs from the one in the unanswered send, which is what must bring a new
    // key.
    type(field(&screen, "E-mail"), "bia@clinica.dev");
    click(&screen, "Enviar link");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, "Confira seu e-mail"); }));
    const auto sends = service().requestsTo("POST", "/v1/auth/password/forgot");
    // Requests whose answer was dropped are listed too. With keys A, B and C the four sends read
    // A, A, B, C: the second repeats the first, the third follows a definite answer, the fourth
    // follows a changed address. The size is asserted first because the list is indexed below.
    ASSERT_EQ(sends.size(), 4u);
    EXPECT_FALSE(sends[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sends[0].header("Idempotency-Key"), sends[1].header("Idempotency-Key"));
    EXPECT_NE(sends[1].header("Idempotency-Key"), sends[2].header("Idempotency-Key"))
        << "a definite answer ends the action";
    EXPECT_NE(sends[2].header("Idempotency-Key"), sends[3].header("Idempotency-Key"));
}

// The password was replaced but the answer was lost: the page says it cannot tell, and pressing again
// resends the first key, so the used link answers its first result instead of a refusal. A changed
// password is another reset.
TEST_F(AuthScreenTest, AResetWhoseAnswerWasLostIsDoneOnTheNextPress)
{
    // The handler acts like a link that works once: its first run succeeds and later runs are
    // refused. A second press under a new key would reach it again and show "Link já utilizado."
    // instead of the done view.
    int uses = 0;
    service().on("POST", "/v1/auth/password/reset", [&](const RecordedRequest&) {
        return ++uses == 1 ? FakeAnswer::json(QJsonObject { { "message", "ok" } })
                           : FakeAnswer::json(QJsonObject { { "message", "Link já utilizado." } }, 422);
    });
    service().injectFault("POST", "/v1/auth/password/reset", FakeFault { FakeFault::Kind::dropAfterWork });
    ResetPasswordScreen screen("tok", "ana@clinica.dev");
    showScreen(screen);
    type(field(&screen, "Nova senha"), "12345678");
    type(field(&screen, "Confirmar senha"), "12345678");
    click(&screen, "Redefinir senha");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, ErrorTexts::unconfirmedSave); }));
    // Until an answer arrives the page must not claim the password was replaced.
    EXPECT_FALSE(shows(&screen, "Senha redefinida"));
    click(&screen, "Redefinir senha");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, "Senha redefinida"); }));
    // Two presses, one run of the handler: the second press received the first result.
    EXPECT_EQ(uses, 1);
    const auto sends = service().requestsTo("POST", "/v1/auth/password/reset");
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_FALSE(sends[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sends[0].header("Idempotency-Key"), sends[1].header("Idempotency-Key"));

    // The count goes on from the first screen. The first press here is run 2, a refusal whose
    // answer is lost, so the page reports an unknown outcome whatever the service decided.
    ResetPasswordScreen other("tok2", "ana@clinica.dev");
    showScreen(other);
    service().injectFault("POST", "/v1/auth/password/reset", FakeFault { FakeFault::Kind::dropAfterWork });
    type(field(&other, "Nova senha"), "12345678");
    type(field(&other, "Confirmar senha"), "12345678");
    click(&other, "Redefinir senha");
    ASSERT_TRUE(waitUntil([&] { return shows(&other, ErrorTexts::unconfirmedSave); }));
    // The "9" is added to each field, giving "123456789" twice. The passwords still match and are
    // long enough, so the form sends them, and the changed password is run 3, whose refusal is
    // shown.
    type(field(&other, "Nova senha"), "9");
    type(field(&other, "Confirmar senha"), "9");
    click(&other, "Redefinir senha");
    ASSERT_TRUE(waitUntil([&] { return shows(&other, "Link já utilizado."); }));
    // The list covers the whole test: entries 0 and 1 belong to the first screen, 2 and 3 to this
    // one.
    const auto otherSends = service().requestsTo("POST", "/v1/auth/password/reset");
    ASSERT_EQ(otherSends.size(), 4u);
    EXPECT_NE(otherSends[2].header("Idempotency-Key"), otherSends[3].header("Idempotency-Key"));
}

// The pages a user reaches from an e-mail, each in its longest state, in the common small windows: nothing
// cut, and the last control in view once Tab reaches it.
TEST_F(AuthScreenTest, LinkPagesInTheirLongestStateFitSmallWindows)
{
    // The style belongs to the whole application, and fonts and paddings decide whether a text
    // fits, so the pages are measured under the real sheet.
    qApp->setStyleSheet(appStyleSheet(AppColorsExt::light(), AccentPalette::light()));
    // A failed ASSERT returns from the test at once. The guard clears the style on that path too,
    // so it does not reach the tests that follow.
    const auto plainAgain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    service().on("POST", "/v1/auth/password/forgot", FakeAnswer::json(QJsonObject { { "message", "ok" } }));
    // The refused verification is what brings up the resend button on that page.
    service().on("POST", "/v1/auth/email/verify", FakeAnswer::json(QJsonObject {}, 422));
    service().on("POST", "/v1/auth/email/resend", FakeAnswer::json(QJsonObject { { "message", "ok" } }));
    // A long address stretches the texts that quote it.
    const QString address = QStringLiteral("recepcao.unidade-centro@clinica-exemplo.dev");

    ForgotPasswordScreen sent;
    ResetPasswordScreen reset("tk", address);
    VerifyEmailScreen verify("tk", address);
    // The rows point at the three screens above, which live until the test ends. "last" is the
    // label of the control that Tab has to reach.
    const struct
    {
        const char* name;
        QWidget* screen;
        const char* last;
    } cases[] = { { "forgot_sent", &sent, "Tentar com outro e-mail" }, { "reset_errors", &reset, "Entrar" },
        { "verify_resent", &verify, "Entrar" } };
    for (const auto& c : cases)
        showScreen(*c.screen);
    type(field(&sent, "E-mail"), address);
    click(&sent, "Enviar link");
    // Seven characters are one short of the minimum, so the press adds error text to the form and
    // sends nothing; that is why no answer is set up for the reset.
    type(field(&reset, "Nova senha"), "1234567");
    click(&reset, "Redefinir senha");
    // Nothing was pressed on this page yet: it sends its verification by itself, and the button
    // appears once the refusal arrives.
    ASSERT_TRUE(waitUntil([&] { return button(&verify, "Reenviar e-mail de verificação") != nullptr; }));
    click(&verify, "Reenviar e-mail de verificação");
    // Both answers must be on screen before the first measurement, or a shorter state would be
    // measured.
    ASSERT_TRUE(waitUntil([&] { return shows(&sent, "Confira seu e-mail"); }));
    ASSERT_TRUE(waitUntil([&] { return shows(&verify, "Confira sua caixa de entrada"); }));
    for (const auto& c : cases) {
        for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.width()));
            c.screen->resize(size);
            settleLayouts();
            EXPECT_EQ(cutTextsUnder(c.screen), QStringList());
            QAbstractButton* last = button(c.screen, QString::fromUtf8(c.last));
            ASSERT_NE(last, nullptr);
            // Three screens are open, and focusWidget() speaks for the active window only, so each
            // one is activated before its walk.
            c.screen->activateWindow();
            QApplication::setActiveWindow(c.screen);
            // Starts the walk from the screen itself. At the second size the last control would
            // otherwise still hold focus from the first, and the loop would end without a press.
            c.screen->setFocus();
            // Twelve presses bound the walk in case the control cannot be reached; the ASSERT
            // after the loop reports that. While nothing has focus, the key goes to the screen.
            for (int presses = 0; presses < 12 && QApplication::focusWidget() != last; ++presses)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : c.screen, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), last);
            // Reaching the control may have moved the content, so positions are read after another
            // settling.
            settleLayouts();
            // The button's corner is mapped into the screen's coordinates, and its whole rectangle
            // must lie inside: one that is partly beyond the edge fails.
            EXPECT_TRUE(c.screen->rect().contains(QRect(last->mapTo(c.screen, QPoint()), last->size())));
            grabToPng(c.screen, QStringLiteral("%1_%2").arg(QLatin1String(c.name)).arg(size.width()));
        }
    }
}
