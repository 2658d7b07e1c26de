// Callbacks of outside authorizations: their parameters, the state check, and the addresses opened.

#include "core/api/signature/signature_api.h"
#include "core/auth/oauth_callbacks.h"
#include "core/config/build_config.h"
#include "features/auth/cloud_authorization.h"
#include "features/auth/oauth_callback_screen.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QUrl>

using namespace oravela;
using namespace oravela::tests;

TEST(OAuthCallbackParams, OnlyTheQueryCountsAndEachNameOnce)
{
    using Params = QHash<QString, QString>;
    const struct
    {
        const char* address;
        std::optional<Params> params;
    } cases[] = {
        { "/oauth/vidaas/callback?code=abc&state=s1&extra=a+b%2B",
            Params { { "code", "abc" }, { "state", "s1" }, { "extra", "a b+" } } },
        { "/oauth/vidaas/callback?code=plain", Params { { "code", "plain" } } },
        { "/oauth/vidaas/callback?=x&flag&&", Params { { "flag", "" } } },
        { "/oauth/vidaas/callback", Params {} },
        // A "?" inside a value is part of it: no second query is read out of it.
        { "/oauth/vidaas/callback?state=S?code=EVIL", Params { { "state", "S?code=EVIL" } } },
        { "/oauth/vidaas/callback?code=abc?state=s1", Params { { "code", "abc?state=s1" } } },
        { "/oauth/vidaas/callback?state=X&state=S&code=abc", std::nullopt },
        { "/oauth/vidaas/callback?state=S&code=abc&code=evil", std::nullopt },
        { "/oauth/vidaas/callback?state=S&extra=1&extra=2", std::nullopt },
        { "/oauth/vidaas/callback?state=S&code=ab%0D%0ASet-Cookie:x", std::nullopt },
        { "/oauth/vidaas/callback?state=S%0A&code=abc", std::nullopt },
        { "/oauth/vidaas/callback?state=S&code=a%00b", std::nullopt },
        { "/oauth/vidaas/callback?state=S&code=a%C2%85b", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(oauthCallbackParams(QUrl(QString::fromUtf8(c.address))), c.params) << c.address;
}

TEST(OAuthCallbackParams, NestedParametersCountForTheCertificatesOnly)
{
    using Params = QHash<QString, QString>;
    const struct
    {
        const char* address;
        std::optional<Params> birdId;
        std::optional<Params> postiz;
    } cases[] = {
        { "/callback?state=S&redirect=x?code=abc",
            Params { { "state", "S" }, { "redirect", "x?code=abc" }, { "code", "abc" } },
            Params { { "state", "S" }, { "redirect", "x?code=abc" } } },
        // The top level wins over what a value nests.
        { "/callback?code=top&state=S&r=x?code=inner",
            Params { { "code", "top" }, { "state", "S" }, { "r", "x?code=inner" } },
            Params { { "code", "top" }, { "state", "S" }, { "r", "x?code=inner" } } },
        { "/callback?a=x?code=1&b=y?code=2", std::nullopt, Params { { "a", "x?code=1" }, { "b", "y?code=2" } } },
        { "/callback?state=S&r=x?code=a%0Ab", std::nullopt, std::nullopt },
        { "/callback?code=plain", Params { { "code", "plain" } }, Params { { "code", "plain" } } },
    };
    for (const auto& c : cases) {
        const QUrl address(QString::fromUtf8(c.address));
        EXPECT_EQ(oauthCallbackParams(address, OAuthProvider::birdId), c.birdId) << c.address;
        EXPECT_EQ(oauthCallbackParams(address, OAuthProvider::vidaas), c.birdId) << c.address;
        EXPECT_EQ(oauthCallbackParams(address, OAuthProvider::postiz), c.postiz) << c.address;
    }
}

TEST(OAuthCallbackParams, AFailedResultSerialisesWithANullCode)
{
    OAuthCallbackResult result { OAuthProvider::postiz, false, std::nullopt, QStringLiteral("negado"),
        QStringLiteral("s") };
    EXPECT_EQ(result.toJson(),
        (QJsonObject { { "type", "POSTIZ_CALLBACK" }, { "success", false }, { "code", QJsonValue() },
            { "error", "negado" }, { "state", "s" } }));
}

namespace {

class OAuthCallbackTest : public ScreenTest
{
};

} // namespace

TEST_F(OAuthCallbackTest, OnlyTheStateIssuedHereIsAccepted)
{
    OAuthCallbacks& callbacks = scope().read(oauthCallbacksProvider);
    const QString issued = callbacks.issueState(OAuthProvider::birdId);
    const struct
    {
        const char* name;
        QString query;
        bool success;
    } cases[] = {
        { "missing state", "code=c1", false },
        { "other state", "code=c1&state=forjado", false },
        // Refused before the state is even compared: the issued one keeps waiting for the real answer.
        { "issued state repeated after another", "state=forjado&state=" + issued + "&code=c1", false },
        { "issued state twice", "state=" + issued + "&state=" + issued + "&code=c1", false },
        { "a code glued on the state", "state=" + issued + "?code=EVIL", false },
        { "a code holding a line break", "state=" + issued + "&code=c1%0D%0A", false },
        { "issued state", "code=c1&state=" + issued, true },
        // Each issued state answers once.
        { "issued state again", "code=c2&state=" + issued, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = show(new OAuthCallbackScreen(OAuthProvider::birdId, QUrl("/oauth/birdid/callback?" + c.query)));
        EXPECT_EQ(screen->result().success, c.success);
        EXPECT_EQ(shows(screen, OAuthCallbacks::stateMismatch), !c.success);
        EXPECT_TRUE(shows(
            screen, c.success ? "Autorização concluída. Você pode fechar esta janela." : "Erro na autorização BirdID"));
        // A refused answer leaves the accepted one in place.
        ASSERT_TRUE(callbacks.lastResult(OAuthProvider::birdId) || !c.success);
        if (callbacks.lastResult(OAuthProvider::birdId)) {
            EXPECT_EQ(callbacks.lastResult(OAuthProvider::birdId)->code, "c1");
        }
    }
}

TEST_F(OAuthCallbackTest, TheAnswerOfTheIssuedStateShowsItsOutcome)
{
    OAuthCallbacks& callbacks = scope().read(oauthCallbacksProvider);
    const struct
    {
        OAuthProvider provider;
        const char* query;
        const char* title;
        const char* error;
    } cases[] = {
        { OAuthProvider::birdId, "code=abc", "Autorização concluída. Você pode fechar esta janela.", nullptr },
        { OAuthProvider::vidaas, "error=access_denied&error_description=Acesso%20negado", "Erro na autorização VIDaaS",
            "Acesso negado" },
        { OAuthProvider::vidaas, "error=access_denied", "Erro na autorização VIDaaS", "access_denied" },
        { OAuthProvider::birdId, "error=access_denied&code=abc", "Erro na autorização BirdID", "access_denied" },
        { OAuthProvider::birdId, "code=", "Erro na autorização BirdID", "Código de autorização não recebido" },
        { OAuthProvider::vidaas, "", "Erro na autorização VIDaaS", "Código de autorização não recebido" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const QString state = callbacks.issueState(c.provider);
        const QString query = QString::fromLatin1(c.query) + (*c.query ? "&state=" : "state=") + state;
        auto* screen = show(new OAuthCallbackScreen(c.provider, QUrl("/oauth/callback?" + query)));
        EXPECT_TRUE(shows(screen, QString::fromUtf8(c.title)));
        EXPECT_EQ(screen->result().success, c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(screen->result().error, QString::fromUtf8(c.error));
            EXPECT_TRUE(shows(screen, QString::fromUtf8(c.error)));
        }
    }
}

TEST_F(OAuthCallbackTest, OnlyHttpsAddressesOnTheExpectedHostAreOpened)
{
    QList<QUrl> opened;
    scope().overrideWith(oauthUrlOpenerProvider, [&opened](ProviderScope&) {
        return std::make_unique<OAuthUrlOpener>([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
    });
    const struct
    {
        const char* address;
        bool opens;
    } cases[] = {
        { "https://agenda.social.dev/oauth?x=1", true },
        { "http://agenda.social.dev/oauth", false },
        { "https://outro.dev/oauth", false },
        { "https://agenda.social.dev.outro.dev/oauth", false },
        { "https://user:pw@agenda.social.dev/oauth", false },
        { "javascript:alert(1)", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(launchPostizOAuthUrl(QString::fromUtf8(c.address), "agenda.social.dev"), c.opens) << c.address;
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(OAuthCallbackTest, CloudSigningHereOnlyWithAnOpenVidaasSession)
{
    session();
    show(new QWidget());
    const struct
    {
        const char* name;
        bool birdId;
        FakeAnswer config;
        bool authorized;
    } cases[] = {
        { "vidaas session", false, FakeAnswer::json(QJsonObject { { "session_active", true } }), true },
        { "vidaas without session", false, FakeAnswer::json(QJsonObject { { "session_active", false } }), false },
        { "vidaas failing", false, FakeAnswer::json(QJsonObject {}, 500), false },
        { "birdid", true, FakeAnswer::json(QJsonObject { { "session_active", true } }), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("GET", c.birdId ? "/v1/birdid/config" : "/v1/vidaas/config", c.config);
        const auto authorization = waitForTask(acquireCloudAuthorization(&window(), c.birdId));
        EXPECT_EQ(authorization.has_value(), c.authorized);
        if (authorization) {
            EXPECT_EQ(authorization->code, "session");
        }
        // The notice is shown before the answer comes back.
        const QString notice = QStringLiteral("A assinatura com ") + (c.birdId ? "BirdID" : "VIDaaS")
            + QStringLiteral(" está disponível na versão web (") + QUrl(BuildConfig::webOrigin()).host() + ").";
        EXPECT_EQ(notices().contains(notice), !c.authorized);
    }
}
