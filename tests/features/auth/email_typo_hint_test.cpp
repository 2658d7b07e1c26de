// The e-mail typo hint of the pages that ask for an e-mail: the suggestion under the field, and
// "Corrigir" fixing the address that the page then sends.

#include "features/auth/auth_screen_fixture.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/login_screen.h"

#include "screenshot.h"

#include <functional>
#include <memory>

using namespace oravela;
using namespace oravela::tests;

TEST_F(AuthScreenTest, EmailTypoHintFixesTheAddressThatIsSent)
{
    const struct
    {
        const char* name;
        // A factory, so that each page is built inside the loop, after its endpoint has been given
        // an answer.
        std::function<std::unique_ptr<QWidget>()> open;
        const char* submit;
        const char* endpoint;
        FakeAnswer answer;
    } pages[] = {
        { "login", [] { return std::make_unique<LoginScreen>(); }, "Entrar", "/v1/auth/login",
            FakeAnswer::json(QJsonObject {}, 401) },
        { "recovery", [] { return std::make_unique<ForgotPasswordScreen>(); }, "Enviar link",
            "/v1/auth/password/forgot", FakeAnswer::json(QJsonObject { { "message", "ok" } }) },
    };
    auth();
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        service().on("POST", page.endpoint, page.answer);
        // The check at the end reads request [0], which must come from this page and not from the
        // one before.
        service().clearRequests();
        const std::unique_ptr<QWidget> screen = page.open();
        showScreen(*screen);
        AuthTextField* email = field(screen.get(), "E-mail");
        const QString hint = QStringLiteral("Você quis dizer Ana.Souza@gmail.com?");
        EXPECT_FALSE(shows(screen.get(), "Você quis dizer"));
        EXPECT_EQ(button(screen.get(), "Corrigir"), nullptr);

        // The wrong domain is typed in capitals: the suggestion corrects and lowers it but keeps
        // the capitals of "Ana.Souza".
        type(email, "Ana.Souza@GMIAL.com");
        ASSERT_TRUE(shows(screen.get(), hint));
        QLabel* line = nullptr;
        // Looks for the label whose whole text is the hint, because its position is needed and
        // shows() gives no widget.
        for (QLabel* label : screen->findChildren<QLabel*>())
            line = label->text() == hint ? label : line;
        ASSERT_NE(line, nullptr);
        // Both points are mapped to the page, since the two widgets may have different parents:
        // the hint must start at or below the field's bottom edge.
        EXPECT_GE(
            line->mapTo(screen.get(), QPoint(0, 0)).y(), email->mapTo(screen.get(), QPoint(0, email->height())).y());
        grabToPng(screen.get(), QStringLiteral("email_typo_hint_%1").arg(QLatin1String(page.name)));

        click(screen.get(), "Corrigir");
        EXPECT_EQ(email->text(), "Ana.Souza@gmail.com");
        EXPECT_EQ(email->edit()->cursorPosition(), email->text().size());
        EXPECT_FALSE(shows(screen.get(), "Você quis dizer"));
        EXPECT_EQ(button(screen.get(), "Corrigir"), nullptr);

        // The std::string makes this compare characters rather than pointers. The recovery case
        // skips the step, as field() records a failure for a label it cannot find.
        if (page.name == std::string("login"))
            type(field(screen.get(), "Senha"), "s3nh@");
        click(screen.get(), page.submit);
        ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", page.endpoint).empty(); }));
        // The login case is answered with 401, which does not matter here: the address sent is
        // what is checked.
        EXPECT_EQ(
            service().requestsTo("POST", page.endpoint)[0].json().toObject().value("email"), "Ana.Souza@gmail.com");
    }
}
