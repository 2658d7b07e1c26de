/*
 * Covers how the Google login settings are read from a server answer, and where a missing client
 * id is reported. Small coroutines stand in for the request, one answering with a map and one
 * throwing, and are handed to GoogleAuthConfig::load. The bridge test runs two bridges over one
 * notifier and one service, so the order of its steps matters: the error left by the first is
 * cleared before the second is tried.
 */
#include "core/auth/google_auth_bridge.h"
#include "core/auth/google_auth_config.h"
#include "core/auth/google_sign_in_service.h"

#include "auth_fixture.h"
#include "wait_for.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <stdexcept>

namespace oravela::tests {

namespace {

QCoro::Task<QJsonObject> answering(QJsonObject map) { co_return map; }

// The co_return is never reached, but it makes the function a coroutine. The exception is
// therefore stored in the task and comes out where it is awaited, not at the call.
QCoro::Task<QJsonObject> failing()
{
    throw std::runtime_error("sem rede");
    co_return QJsonObject {};
}

const QString missingClientId = QStringLiteral("Login com Google não configurado. Defina GOOGLE_CLIENT_ID na API.");

} // namespace

TEST(GoogleAuthConfigTest, EnabledOnlyWithAClientIdAndNeverAfterAFailure)
{
    struct Case
    {
        const char* name;
        QJsonObject map;
        bool enabled;
    };
    // Both parts are needed: the JSON boolean true and a non-empty id. The text "true" is not a
    // boolean and counts as off.
    const Case cases[] = {
        { "enabled with an id", { { "enabled", true }, { "client_id", "cliente.apps" } }, true },
        { "enabled with an empty id", { { "enabled", true }, { "client_id", "" } }, false },
        { "enabled without an id", { { "enabled", true } }, false },
        { "disabled with an id", { { "enabled", false }, { "client_id", "cliente.apps" } }, false },
        { "enabled as text", { { "enabled", "true" }, { "client_id", "cliente.apps" } }, false },
    };
    for (const Case& c : cases) {
        const QJsonObject map = c.map;
        const GoogleAuthConfig config = waitForTask(GoogleAuthConfig::load([map] { return answering(map); }));
        EXPECT_EQ(config.enabled, c.enabled) << c.name;
        // A disabled config must not carry the id, even when the answer held one.
        EXPECT_EQ(config.clientId, c.enabled ? QStringLiteral("cliente.apps") : QString()) << c.name;
    }
    // The failed request must not escape load; it becomes a disabled config.
    const GoogleAuthConfig afterFailure = waitForTask(GoogleAuthConfig::load([] { return failing(); }));
    EXPECT_FALSE(afterFailure.enabled);
}

TEST_F(AuthTest, GoogleBridgeReportsAMissingClientIdToThePageOrTheSession)
{
    auto notifier = restoredNotifier();
    GoogleSignInService service;

    // With no callback given, the message goes to the session's error.
    GoogleAuthBridge withoutCallback(*notifier, service);
    withoutCallback.signInInteractive();
    EXPECT_EQ(notifier->error(), missingClientId);

    // Clears the first bridge's message, so the empty error checked below shows that the callback
    // replaced the session as the receiver.
    notifier->setLoginError({});
    QStringList reported;
    GoogleAuthBridge withCallback(*notifier, service, [&](const QString& text) { reported.append(text); });
    withCallback.initialize({});
    withCallback.signInInteractive();
    EXPECT_EQ(reported, QStringList { missingClientId });
    EXPECT_TRUE(notifier->error().isEmpty());

    // With a client id there is no in-window sign-in here: nothing is reported anywhere.
    withCallback.initialize(QStringLiteral("cliente.apps"));
    // The id set through the bridge is visible in the service it was given.
    EXPECT_TRUE(service.isInitializedFor(QStringLiteral("cliente.apps")));
    withCallback.signInInteractive();
    // Still the one report from before the id was set.
    EXPECT_EQ(reported.size(), 1);
    EXPECT_TRUE(notifier->error().isEmpty());
}

} // namespace oravela::tests
