// Callbacks of outside authorizations: their parameters, the state check, and the addresses opened.

#include "core/api/signature/signature_api.h"
#include "core/auth/oauth_callbacks.h"
#include "core/config/build_config.h"
#include "features/auth/cloud_authorization.h"
#include "features/auth/oauth_callback_screen.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLabel>
#include <QUrl>
#include <QUrlQuery>

using namespace oravela;
using namespace oravela::tests;

// The path has no say in the result; only the query is read. A plus sign is a space and %2B a real
// plus, so "a+b%2B" becomes "a b+". A parameter without a name is dropped, and one without a value
// is kept as empty.
TEST(OAuthCallbackParams, OnlyTheQueryCountsAndEachNameOnce)
{
    using Params = QHash<QString, QString>;
    // No value means that the whole address is refused, which is not the same as an address
    // without a query: that one gives an empty set. A name given twice refuses it whichever name
    // it is, and so does a control character, which is looked for after decoding: %C2%85 is the
    // single character U+0085.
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
        // A value is cut at its "?", and what follows is read as parameters of their own.
        { "/oauth/vidaas/callback?state=S?code=EVIL", Params { { "state", "S" }, { "code", "EVIL" } } },
        { "/oauth/vidaas/callback?code=abc?state=s1", Params { { "code", "abc" }, { "state", "s1" } } },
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

// Decoding comes before the cut: "abc%3Fstate%3DS%26x%3D1" is first "abc?state=S&x=1" and then
// splits into code, state and x, just as the raw spelling does.
TEST(OAuthCallbackParams, ParametersNestedBehindAQuestionMarkAreReadForEveryCallback)
{
    using Params = QHash<QString, QString>;
    // Two rules meet here. A name given by the address itself hides the same name nested in a
    // value, so code=top stays and the inner code is ignored. Two values that nest the same name
    // have no such order, so "a=x?code=1&b=y?code=2" is refused. Nested values are also checked
    // for control characters.
    const struct
    {
        const char* address;
        std::optional<Params> params;
    } cases[] = {
        { "/callback?code=abc?state=S", Params { { "code", "abc" }, { "state", "S" } } },
        { "/callback?state=S&redirect=x?code=abc",
            Params { { "state", "S" }, { "redirect", "x" }, { "code", "abc" } } },
        // A state and one more parameter behind the code, written raw or encoded.
        { "/callback?code=abc?state=S&x=1", Params { { "code", "abc" }, { "state", "S" }, { "x", "1" } } },
        { "/callback?code=abc%3Fstate%3DS%26x%3D1", Params { { "code", "abc" }, { "state", "S" }, { "x", "1" } } },
        // What the address gives itself wins over what a value nests.
        { "/callback?state=T&code=abc?state=S", Params { { "state", "T" }, { "code", "abc" } } },
        { "/callback?code=top&state=S&r=x?code=inner", Params { { "code", "top" }, { "state", "S" }, { "r", "x" } } },
        { "/callback?code=abc?", Params { { "code", "abc" } } },
        { "/callback?a=x?code=1&b=y?code=2", std::nullopt },
        { "/callback?state=S&r=x?code=a%0Ab", std::nullopt },
        { "/callback?code=plain", Params { { "code", "plain" } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(oauthCallbackParams(QUrl(QString::fromUtf8(c.address))), c.params) << c.address;
}

// The key "code" has to be there with null as its value: a reader of the JSON can then tell a
// failed answer from one with a field left out.
TEST(OAuthCallbackParams, AFailedResultSerialisesWithANullCode)
{
    OAuthCallbackResult result { OAuthProvider::postiz, false, std::nullopt, QStringLiteral("negado"),
        QStringLiteral("s") };
    EXPECT_EQ(result.toJson(),
        (QJsonObject { { "type", "POSTIZ_CALLBACK" }, { "success", false }, { "code", QJsonValue() },
            { "error", "negado" }, { "state", "s" } }));
}

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own.
class OAuthCallbackTest : public ScreenTest
{
};

} // namespace

TEST_F(OAuthCallbackTest, OnlyTheStateIssuedHereIsAccepted)
{
    OAuthCallbacks& callbacks = scope().read(oauthCallbacksProvider);
    // Issued once for the whole table, so the order of the cases matters: all the refusals before
    // "issued state" must leave it unused, or that case would fail, and the one after it finds it
    // spent.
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
        { "a code glued on a forged state", "state=forjado?code=EVIL", false },
        { "the issued state glued on another one", "state=forjado?state=" + issued + "&code=c1", false },
        { "a code holding a line break", "state=" + issued + "&code=c1%0D%0A", false },
        { "issued state", "code=c1&state=" + issued, true },
        // Each issued state answers once.
        { "issued state again", "code=c2&state=" + issued, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen judges the address while it is being set up, so its result can be read
        // straight away. A new screen for each case keeps one answer from showing in the next.
        auto* screen = show(new OAuthCallbackScreen(OAuthProvider::birdId, QUrl("/oauth/birdid/callback?" + c.query)));
        EXPECT_EQ(screen->result().success, c.success);
        // Every refusal gives the same text, also when the cause is a repeated parameter or a line
        // break and not a wrong state.
        EXPECT_EQ(shows(screen, OAuthCallbacks::stateMismatch), !c.success);
        EXPECT_TRUE(shows(
            screen, c.success ? "Autorização concluída. Você pode fechar esta janela." : "Erro na autorização BirdID"));
        // A refused answer leaves the accepted one in place.
        ASSERT_TRUE(callbacks.lastResult(OAuthProvider::birdId) || !c.success);
        // Before the accepted case there is nothing to compare. After it the code must still be
        // "c1", although the last case comes with "c2".
        if (callbacks.lastResult(OAuthProvider::birdId)) {
            EXPECT_EQ(callbacks.lastResult(OAuthProvider::birdId)->code, "c1");
        }
    }
}

TEST_F(OAuthCallbackTest, TheAnswerOfTheIssuedStateShowsItsOutcome)
{
    OAuthCallbacks& callbacks = scope().read(oauthCallbacksProvider);
    // A null error marks the cases that succeed. The description is preferred to the bare error
    // name, an error wins over a code that came with it, and an empty code counts as none. For
    // length, 2048 letters pass for the scheduler and 4096 are refused for BirdID.
    const struct
    {
        OAuthProvider provider;
        QString query;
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
        // No provider's code: far too long, or carrying an invisible bidi override.
        { OAuthProvider::birdId, "code=" + QString(4096, u'a'), "Erro na autorização BirdID",
            "Código de autorização não recebido" },
        { OAuthProvider::vidaas, "code=abc%E2%80%AEcba", "Erro na autorização VIDaaS",
            "Código de autorização não recebido" },
        { OAuthProvider::postiz, "code=ab%E2%80%8Bc", "Erro na conexão com o Postiz",
            "Código de autorização não recebido" },
        { OAuthProvider::postiz, "code=" + QString(2048, u'a'), "Conexão autorizada. Você pode fechar esta janela.",
            nullptr },
        // A code behind a second "?" counts for the certificate pages only: the scheduler's page reads its own
        // query as it is.
        { OAuthProvider::birdId, "next=/inicio?code=abc", "Autorização concluída. Você pode fechar esta janela.",
            nullptr },
        { OAuthProvider::postiz, "next=/inicio?code=abc", "Erro na conexão com o Postiz",
            "Código de autorização não recebido" },
    };
    for (const auto& c : cases) {
        // Shortened because one of the queries is over four thousand letters long and would flood
        // the trace.
        SCOPED_TRACE(c.query.left(80).toStdString());
        // A state answers once, so each case gets a fresh one. With the state always right, the
        // outcome depends on the rest of the query alone.
        const QString state = callbacks.issueState(c.provider);
        // An empty query takes no "&" in front: "" becomes "state=…", and "code=abc" becomes
        // "code=abc&state=…".
        const QString query = c.query + (c.query.isEmpty() ? "state=" : "&state=") + state;
        auto* screen = show(new OAuthCallbackScreen(c.provider, QUrl("/oauth/callback?" + query)));
        EXPECT_TRUE(shows(screen, QString::fromUtf8(c.title)));
        EXPECT_EQ(screen->result().success, c.error == nullptr);
        // The outcome wears its mark over the text: a ticked circle, or the error sign.
        const auto* mark = screen->findChild<QLabel*>(QStringLiteral("oauthOutcomeMark"));
        // Has to stop the test, because the pixmap is read through this pointer next.
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->pixmap().toImage(), OAuthCallbackScreen::outcomeMark(c.error == nullptr).toImage());
        // The opposite mark is compared as well: if both outcomes drew the same picture, the check
        // above would pass without telling them apart.
        EXPECT_NE(mark->pixmap().toImage(), OAuthCallbackScreen::outcomeMark(c.error != nullptr).toImage());
        // One picture for each outcome is enough. The comparison is with the whole query, so the
        // case with a description takes none.
        if (c.query == u"code=abc" || c.query == u"error=access_denied")
            grabToPng(&window(), c.error ? "oauth_callback_error" : "oauth_callback_success");
        if (c.error) {
            EXPECT_EQ(screen->result().error, QString::fromUtf8(c.error));
            EXPECT_TRUE(shows(screen, QString::fromUtf8(c.error)));
        }
    }
}

TEST_F(OAuthCallbackTest, OnlyHttpsAddressesOnTheExpectedHostAreOpened)
{
    // Stands in for the browser: the replaced opener only notes the address and reports success.
    // It is put in before the first launch, so no address leaves the test.
    QList<QUrl> opened;
    scope().overrideWith(oauthUrlOpenerProvider, [&opened](ProviderScope&) {
        return std::make_unique<OAuthUrlOpener>([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
    });
    // The host must match as a whole, not just at its start: "agenda.social.dev.outro.dev" begins
    // with the expected name and is still another host. A user name in front of the right host is
    // refused too, as are plain http and an empty address.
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
    // The return value alone would not show an address that was opened and then reported as
    // refused. Of the seven, only the first may have reached the opener.
    EXPECT_EQ(opened.size(), 1);
}

// The scheduler's authorization goes out with a state, its own or one issued here, and its callback passes
// with that state only; the certificates' callbacks pass with the state issued for them.
TEST_F(OAuthCallbackTest, ACallbackPassesWithTheStateItsAuthorizationWentOutWith)
{
    QList<QUrl> opened;
    scope().overrideWith(oauthUrlOpenerProvider, [&opened](ProviderScope&) {
        return std::make_unique<OAuthUrlOpener>([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
    });
    OAuthCallbacks& callbacks = scope().read(oauthCallbacksProvider);
    const auto stateOf = [](const QUrl& address) { return QUrlQuery(address).queryItemValue(QStringLiteral("state")); };
    // This address has no state, so one is issued and added to it. The next one brings its own,
    // which is kept and becomes the state the scheduler's callback must carry.
    ASSERT_TRUE(launchPostizOAuthUrl("https://agenda.social.dev/oauth/authorize?clinic=demo", "agenda.social.dev"));
    ASSERT_TRUE(
        launchPostizOAuthUrl("https://agenda.social.dev/oauth/authorize?state=do-servico", "agenda.social.dev"));
    // Stops the test here if a launch was missed, because both entries are read by index below.
    ASSERT_EQ(opened.size(), 2);
    const QString issued = stateOf(opened[0]);
    // A lower limit on the length, so that an issued state stays too long to be guessed by trying.
    EXPECT_GE(issued.size(), 32);
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("clinic")), "demo");
    // The whole address is compared: when it already has a state, nothing in it may be changed or
    // added.
    EXPECT_EQ(opened[1], QUrl("https://agenda.social.dev/oauth/authorize?state=do-servico"));
    // Both states wait at the same time. Issuing one for VIDaaS does not replace the one for
    // BirdID, while a second launch for the same provider does replace the first.
    const QString birdId = callbacks.issueState(OAuthProvider::birdId);
    const QString vidaas = callbacks.issueState(OAuthProvider::vidaas);
    // The states are also crossed: BirdID is tried with the state of VIDaaS and the other way
    // round. Such a refusal must not use the state up, since the VIDaaS one is offered to BirdID
    // first and still has to pass in the last case.
    const struct
    {
        const char* name;
        OAuthProvider provider;
        QString query;
        bool success;
    } cases[] = {
        { "the first launch's state, replaced by the second", OAuthProvider::postiz, "code=p1&state=" + issued, false },
        { "a forged one", OAuthProvider::postiz, "code=p1&state=forjado", false },
        { "the state the service put in", OAuthProvider::postiz, "code=p1&state=do-servico", true },
        { "BirdID, forged", OAuthProvider::birdId, "code=b1&state=" + vidaas, false },
        { "BirdID, its state behind the code", OAuthProvider::birdId, "code=b1?state=" + birdId, true },
        { "VIDaaS, forged", OAuthProvider::vidaas, "code=v1&state=" + birdId, false },
        { "VIDaaS, its state", OAuthProvider::vidaas, "code=v1&state=" + vidaas, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = show(new OAuthCallbackScreen(c.provider, QUrl("/oauth/callback?" + c.query)));
        EXPECT_EQ(screen->result().success, c.success);
        EXPECT_EQ(shows(screen, OAuthCallbacks::stateMismatch), !c.success);
    }
    // Results are kept for each provider separately: the VIDaaS answer accepted after it has not
    // replaced this one. For "b1?state=…" the code is what stands before the question mark.
    EXPECT_EQ(callbacks.lastResult(OAuthProvider::birdId)->code, "b1");
}

TEST_F(OAuthCallbackTest, CloudSigningHereOnlyWithAnOpenVidaasSession)
{
    session();
    // The content does not matter; the authorization only needs a window on which it can show its
    // notice.
    show(new QWidget());
    // An active session counts for VIDaaS only: BirdID reports one as well and is still turned
    // away. A failing service is treated like a session that is not open.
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
        // Only the route of the provider under test is answered, so the case depends on its own
        // configuration.
        service().replace("GET", c.birdId ? "/v1/birdid/config" : "/v1/vidaas/config", c.config);
        const auto authorization = waitForTask(acquireCloudAuthorization(&window(), c.birdId));
        EXPECT_EQ(authorization.has_value(), c.authorized);
        if (authorization) {
            // With an open session no code is fetched from the provider; this fixed word takes its
            // place.
            EXPECT_EQ(authorization->code, "session");
        }
        // The notice is shown before the answer comes back.
        const QString notice = QStringLiteral("A assinatura com ") + (c.birdId ? "BirdID" : "VIDaaS")
            + QStringLiteral(" está disponível na versão web (") + QUrl(BuildConfig::webOrigin()).host() + ").";
        // Checked both ways, so an authorized case must not show the notice. It is the first in
        // the table, before a refusal has put up the same VIDaaS text.
        EXPECT_EQ(notices().contains(notice), !c.authorized);
    }
}
