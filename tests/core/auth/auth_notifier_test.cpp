// The session notifier against the fake service: restore, login, clinic and unit switches and support
// sessions, checked on the stored keys, the notifications and the requests the service received.

#include "core/api/api_caller.h"
#include "core/api/api_test_helpers.h"
#include "core/api/error_texts.h"
#include "core/api/session_rejections.h"
#include "core/auth/auth_fixture.h"
#include "core/state/unsaved_work_registry.h"
#include "core/time/clinic_clock.h"

#include <QSignalSpy>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Both texts are spelled out in full, so a change of wording shown to the user makes the tests
// that compare them fail.
const QString connectionText = QStringLiteral(
    "Sem conexão com o servidor. Confira a internet e tente de novo; se continuar, tente por outra rede (os dados do "
    "celular, por exemplo).");
const QString serverText = QStringLiteral("Erro no servidor. Tente novamente em instantes.");

// A missing key gives nullopt, not an empty string, so the tests can tell a removed key from one
// stored empty.
std::optional<QString> value(const QHash<QString, QString>& store, const QString& key)
{
    const auto it = store.constFind(key);
    return it == store.constEnd() ? std::nullopt : std::optional<QString>(it.value());
}

// An end of the session as a listener saw it: how, and the clinic of the user map at that moment.
using SessionEndSeen = std::pair<SessionEnd, int>;

// The clinic is read inside the slot, which runs during the emission, so the list shows whether
// the user map was still in place when the end was told; 0 means there was no user or no clinic in
// it. `auth` is captured by reference and must be alive at every emission. The list is shared
// between the connection and the caller.
std::shared_ptr<QList<SessionEndSeen>> endsSeen(SessionEndNotifier& sessionEnd, const AuthNotifier& auth)
{
    auto seen = std::make_shared<QList<SessionEndSeen>>();
    QObject::connect(&sessionEnd, &SessionEndNotifier::ended, [seen, &auth](SessionEnd end) {
        seen->append({ end, auth.user() ? auth.user()->value("current_tenant_id").toInt() : 0 });
    });
    return seen;
}

} // namespace

TEST_F(AuthTest, RestoreWithoutTokenAsksNothingAndNotifiesOnce)
{
    AuthNotifier auth(api(), units(), storage());
    // The spy is attached after the constructor has returned, so a count of 1 also requires that
    // the restore notifies later and not from within the constructor.
    QSignalSpy changes(&auth, &AuthNotifier::changed);
    ASSERT_TRUE(waitUntil([&] { return !auth.isRestoring(); }));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(auth.isAuthenticated());
    EXPECT_TRUE(service().requests().empty());
}

// Only a refusal of the token ends the stored session; without a connection or with a failing service the
// token stays and the error is offered with a retry.
TEST_F(AuthTest, RestoreKeepsTheTokenUnlessTheServiceRefusesIt)
{
    // The rows separate two outcomes that look alike on screen: in the last three nobody is signed
    // in, but the 401 alone costs the token. A dropped connection and a 503 say nothing about the
    // token, so it stays for a later retry.
    const struct
    {
        const char* name;
        FakeAnswer me;
        bool signedIn;
        bool tokenKept;
        QString restoreError;
    } cases[] = {
        { "valid token", FakeAnswer::json(QJsonObject { { "user", sampleUser(3, 30) } }), true, true, {} },
        { "token refused", FakeAnswer::json(QJsonObject { { "message", "Unauthenticated." } }, 401), false, false, {} },
        { "no connection", FakeAnswer::dropped(), false, true, connectionText },
        { "service failing", FakeAnswer::json(QJsonObject {}, 503), false, true, serverText },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one store, and the first leaves clinic 3 and unit 30 in it.
        clearSession();
        // Clinic 1 and unit 10 differ from the 3 and 30 of the answered user, so the stored values
        // at the end show whether the user's were written over them.
        seedSession("T1", "1", QStringLiteral("10"));
        service().replace("GET", "/v1/auth/me", c.me);
        answerTenants(1);

        AuthNotifier auth(api(), units(), storage());
        QSignalSpy changes(&auth, &AuthNotifier::changed);
        ASSERT_TRUE(waitUntil([&] { return !auth.isRestoring(); }));
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(auth.isAuthenticated(), c.signedIn);
        EXPECT_EQ(value(stored(), SecureKeys::authToken).has_value(), c.tokenKept);
        EXPECT_EQ(auth.restoreError(), c.restoreError);
        // The clinics were asked with who-am-I; a session not entered keeps none of them.
        EXPECT_EQ(auth.tenants().size(), c.signedIn ? 1 : 0);
        // The clinic and unit come from the user when there is one, and stay otherwise.
        EXPECT_EQ(value(stored(), SecureKeys::tenantId), c.signedIn ? "3" : "1");
        EXPECT_EQ(value(stored(), SecureKeys::unitId), c.signedIn ? "30" : "10");
    }
}

// The clinics do not wait for who-am-I's answer.
TEST_F(AuthTest, RestoreAsksTheClinicsWhileWhoAmIIsOnItsWay)
{
    seedSession("T1", "1", QStringLiteral("10"));
    // This answer never comes, so a restore that asked for the clinics after it would never send
    // the request awaited below.
    service().replace("GET", "/v1/auth/me", FakeAnswer::hanging());
    answerTenants(2);

    AuthNotifier auth(api(), units(), storage());
    EXPECT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/auth/tenants").empty(); }));
    // Nothing is shown early: until who-am-I is answered the restore counts as running, and the
    // list of clinics stays empty.
    EXPECT_TRUE(auth.isRestoring());
    EXPECT_FALSE(auth.isAuthenticated());
    EXPECT_TRUE(auth.tenants().isEmpty());
}

// A secure store that fails while the session is restored ends the restore with its reason for the login
// page, never in silence.
TEST_F(AuthTest, RestoreEndsWithATextWhenTheSecureStoreFails)
{
    // The rows fail at opposite ends of the restore. In the first the token cannot be read at all.
    // In the second it is read, the service answers 401, and the failure comes when the token is
    // to be removed.
    const struct
    {
        const char* name;
        bool failReads;
        bool failWrites;
    } cases[] = {
        { "token unreadable", true, false },
        { "refused token cannot be removed", false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight into the platform map, because a write through storage() would also
        // fill its cache, and the failing read might then never be reached.
        stored().insert(SecureKeys::authToken, "T1"); // in the platform store only, not yet read
        secureStore().failReads = c.failReads;
        secureStore().failWrites = c.failWrites;
        service().replace(
            "GET", "/v1/auth/me", FakeAnswer::json(QJsonObject { { "message", "Unauthenticated." } }, 401));

        AuthNotifier auth(api(), units(), storage());
        QSignalSpy changes(&auth, &AuthNotifier::changed);
        ASSERT_TRUE(waitUntil([&] { return !auth.isRestoring(); }));
        EXPECT_EQ(changes.count(), 1);
        EXPECT_FALSE(auth.isAuthenticated());
        EXPECT_FALSE(auth.isLoading());
        // The reason goes to error(), which the login page shows, and the loading flag must be
        // down by then, or the page would stay busy.
        EXPECT_EQ(auth.error(), "Não foi possível acessar a sessão salva neste computador. Entre novamente.");
    }
}

TEST_F(AuthTest, RetryAfterAnOfflineStartRestoresTheKeptSession)
{
    seedSession("T1", "1", QStringLiteral("10"));
    // The dropped connection leaves T1 in the store, which is what the retry works from; nobody
    // logs in again in this test.
    service().on("GET", "/v1/auth/me", FakeAnswer::dropped());
    auto auth = restoredNotifier();
    ASSERT_EQ(auth->restoreError(), connectionText);

    // The working answers are set after the first restore has ended, otherwise that restore could
    // succeed and there would be nothing to retry.
    answerMe(sampleUser(1, 10));
    answerTenants(2);
    waitForTask(auth->retryRestore());
    EXPECT_TRUE(auth->isAuthenticated());
    EXPECT_TRUE(auth->restoreError().isEmpty());
    EXPECT_FALSE(auth->isLoading());
    EXPECT_EQ(auth->tenants().size(), 2);
    EXPECT_FALSE(auth->askClinicOnLogin()); // a restored session does not ask for a clinic
}

TEST_F(AuthTest, LoginStoresTheSessionAndFollowsTheClinicClock)
{
    // Declared before the notifier, which gets a pointer to it through the hooks, so the clock is
    // destroyed after it.
    ClinicClock clock;
    service().on(
        "POST", "/v1/auth/login", FakeAnswer::json(QJsonObject { { "token", "T9" }, { "user", sampleUser(3, 30) } }));
    answerTenants(2);
    // The store holds no token here, so this restore ends signed out and the session checked below
    // comes from the login alone.
    auto auth = restoredNotifier({ .clinicClock = &clock });

    EXPECT_TRUE(waitForTask(auth->login("ana@clinica.dev", " senha com espaço ")));
    const auto login = service().requestsTo("POST", "/v1/auth/login");
    ASSERT_EQ(login.size(), 1u);
    // The spaces around the password are part of it: it must reach the service exactly as typed,
    // without trimming.
    EXPECT_EQ(login[0].json().toObject(),
        (QJsonObject { { "email", "ana@clinica.dev" }, { "password", " senha com espaço " } }));
    // The token comes from the answer itself, the clinic and unit from its user map (3 and 30), so
    // no further who-am-I is needed to know them.
    EXPECT_EQ(value(stored(), SecureKeys::authToken), "T9");
    EXPECT_EQ(value(stored(), SecureKeys::tenantId), "3");
    EXPECT_EQ(value(stored(), SecureKeys::unitId), "30");
    EXPECT_TRUE(auth->askClinicOnLogin());
    EXPECT_FALSE(auth->isLoading());
    // The clock follows the timezone_offset_minutes of the user's clinic, here -180, which is
    // three hours behind UTC.
    EXPECT_EQ(clock.offsetMinutes(), -180);
    EXPECT_EQ(auth->currentUnit()->value("name").toString(), "Unidade Centro");
    EXPECT_TRUE(auth->hasPermission("patients.view"));
    EXPECT_FALSE(auth->hasPermission("financial.view"));

    // A clinic without an offset falls back to local time.
    QJsonObject user = sampleUser(3, 30);
    // This replaces the whole tenant object, so the offset is gone and not merely zero. A clock
    // that kept -180 would show the times of the clinic before.
    user.insert("tenant", QJsonObject { { "id", 3 } });
    auth->updateUser(user);
    EXPECT_EQ(clock.offsetMinutes(), std::nullopt);
}

TEST_F(AuthTest, LoginFailuresShowTheirText)
{
    // This text blames the e-mail and password, so it belongs to answers that judged them: a bare
    // 401, and a 422 whose message is the generic English one. A specific message from the service
    // wins over it.
    const QString fallback = QStringLiteral("E-mail ou senha incorretos. Verifique os dados e tente novamente.");
    const struct
    {
        const char* name;
        FakeAnswer answer;
        QString error;
    } cases[] = {
        { "401 without message", FakeAnswer::json(QJsonObject {}, 401), fallback },
        { "422 with the service's message", FakeAnswer::json(QJsonObject { { "message", "Conta bloqueada." } }, 422),
            "Conta bloqueada." },
        { "422 with a generic message",
            FakeAnswer::json(QJsonObject { { "message", "The given data was invalid." } }, 422), fallback },
        { "server error", FakeAnswer::json(QJsonObject {}, 500), serverText },
        { "no connection", FakeAnswer::dropped(), connectionText },
        // Refusals that did not judge the e-mail and password never say they were wrong.
        { "404 without body", FakeAnswer::text("", 404), "Não foi possível entrar. Tente novamente." },
        { "409 without body", FakeAnswer::text("", 409), "Não foi possível entrar. Tente novamente." },
        { "429 without body", FakeAnswer::text("", 429), ErrorTexts::tooManyAttempts },
        { "429 in English", FakeAnswer::json(QJsonObject { { "message", "Too Many Attempts." } }, 429),
            ErrorTexts::tooManyAttempts },
        { "reply without token", FakeAnswer::json(QJsonObject { { "user", sampleUser(1, 10) } }),
            "Não foi possível entrar. Tente novamente." },
    };
    // One notifier serves all rows, so each failed login also has to replace the text the previous
    // one left in error().
    auto auth = restoredNotifier();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("POST", "/v1/auth/login", c.answer);
        // A failed login answers false and does not throw, even when the connection drops or a
        // successful reply lacks its token.
        EXPECT_FALSE(waitForTask(auth->login("ana@clinica.dev", "x")));
        EXPECT_EQ(auth->error(), c.error);
        EXPECT_FALSE(auth->isLoading());
        EXPECT_FALSE(auth->isAuthenticated());
        EXPECT_FALSE(value(stored(), SecureKeys::authToken).has_value());
    }
}

// A clinic switch changes the stored clinic and unit only together with a user fetched for the new clinic.
TEST_F(AuthTest, ClinicSwitchNeverLeavesAMixedSession)
{
    // Each row breaks the switch at a different step: the switch call itself, the fetch of the
    // user, or the content of that fetch. Whatever the step, the store and the user map must both
    // stay at clinic 1 and unit 10, or both move to 2 and 20.
    const struct
    {
        const char* name;
        FakeAnswer switchAnswer;
        FakeAnswer me;
        bool switched;
        QString error;
    } cases[] = {
        { "success", FakeAnswer::empty(204),
            FakeAnswer::json(QJsonObject { { "user", sampleUser(2, 20, "Ana (Sul)") } }), true, {} },
        { "switch refused", FakeAnswer::json(QJsonObject { { "message", "Sem acesso a esta clínica." } }, 403),
            FakeAnswer::json(QJsonObject { { "user", sampleUser(2, 20) } }), false, "Sem acesso a esta clínica." },
        { "user fetch fails", FakeAnswer::empty(204), FakeAnswer::json(QJsonObject {}, 500), false, serverText },
        // Not a failed request, and still no throw: a switch always ends in its answer and text.
        { "user fetch without user", FakeAnswer::empty(204), FakeAnswer::json(QJsonObject {}), false,
            ErrorTexts::generic },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The three keys are overwritten, which undoes the 2 and 20 that the successful row
        // stored.
        seedSession("T1", "1", QStringLiteral("10"));
        answerMe(sampleUser(1, 10));
        answerTenants(2);
        SessionEndNotifier sessionEnd;
        auto auth = restoredNotifier({ .sessionEnd = &sessionEnd });
        ASSERT_TRUE(auth->isAuthenticated());
        // Connected after the restore, so the list holds nothing but what the switch itself
        // announces.
        const auto ends = endsSeen(sessionEnd, *auth);
        service().replace("POST", "/v1/auth/tenants/{id}/switch", c.switchAnswer);
        // In the refused row this answer would succeed with a user of clinic 2. If the notifier
        // fetched and took that user in spite of the 403, the check of the user map below would
        // fail.
        service().replace("GET", "/v1/auth/me", c.me);
        // The start-up restore asked who-am-I for clinic 1; left in the record, that request would
        // fail the header check at the end of the row.
        service().clearRequests();
        bool busyMeanwhile = false;
        // The loading flag is up only while the switch runs, so it is sampled at each
        // notification; looking at it afterwards would show false in any case.
        QObject::connect(auth.get(), &AuthNotifier::changed, [&] { busyMeanwhile |= auth->isLoading(); });

        EXPECT_EQ(waitForTask(auth->switchTenant("2")), c.switched);
        EXPECT_EQ(auth->error(), c.error);
        EXPECT_TRUE(busyMeanwhile);
        EXPECT_FALSE(auth->isLoading());
        EXPECT_EQ(service().requestsTo("POST", "/v1/auth/tenants/2/switch").size(), 1u);
        // The expected values come in pairs: clinic 2 with unit 20 after a success, clinic 1 with
        // unit 10 after a failure. A mix such as 2 with 10 would point requests at a unit of
        // another clinic.
        EXPECT_EQ(value(stored(), SecureKeys::tenantId), c.switched ? "2" : "1");
        EXPECT_EQ(value(stored(), SecureKeys::unitId), c.switched ? "20" : "10");
        EXPECT_EQ(auth->user()->value("current_tenant_id").toInt(), c.switched ? 2 : 1);
        // Told while the user map is still the old clinic's, so nothing of it outlives the switch.
        const QList<SessionEndSeen> expectedEnds
            = c.switched ? QList<SessionEndSeen> { { SessionEnd::clinicSwitched, 1 } } : QList<SessionEndSeen> {};
        EXPECT_EQ(*ends, expectedEnds);
        // The new clinic has to be named in the request itself, since in the failing rows the
        // store ends with clinic 1.
        for (const auto& me : service().requestsTo("GET", "/v1/auth/me"))
            EXPECT_EQ(me.header("X-Tenant-ID"), "2"); // the user is fetched for the new clinic
    }
}

// A user, unit, onboarding or consent answer asked for before the session changed lands nowhere: after a logout
// the program stays signed out with no unit stored, after a clinic switch it stays in the new clinic.
TEST_F(AuthTest, AnswersAskedForBeforeTheSessionChangedLandNowhere)
{
    using namespace std::chrono_literals;
    // The two changes differ in what a late answer could spoil: after a logout it could sign the
    // user back in or store a unit, after a switch it could put the old clinic's user over the new
    // one.
    enum class Change { logout, clinicSwitch };
    const struct
    {
        const char* name;
        Change change;
    } cases[] = { { "logout", Change::logout }, { "clinic switch", Change::clinicSwitch } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The logout and the switch leave different keys behind, so each row starts from an empty
        // store.
        clearSession();
        seedSession("T1", "1", QStringLiteral("10"));
        answerMe(sampleUser(1, 10));
        answerTenants(2);
        auto auth = restoredNotifier();
        ASSERT_TRUE(auth->isAuthenticated());
        // The first clinic's answers are held; the second clinic's come at once.
        service().replace("GET", "/v1/auth/me", [](const RecordedRequest& request) {
            // The clinic in the header decides the answer, so the late refresh and the fetch made
            // by the switch can share one route. The late user has unit 11 where the session has
            // 10, which marks it as the held one.
            if (request.header("X-Tenant-ID") == "2")
                return FakeAnswer::json(QJsonObject { { "user", sampleUser(2, 20) } });
            // The delay has to outlast the logout or the clinic switch made meanwhile. If it were
            // too short, the answers would land in the session they were asked for and the test
            // would lose its point.
            return FakeAnswer::json(QJsonObject { { "user", sampleUser(1, 11) } }).after(3500ms);
        });
        // The held unit answer carries the scope "all"; taken over late, it would show as
        // isAllUnitsScope() or as a stored unit "all".
        service().replace("POST", "/v1/units/switch",
            FakeAnswer::json(QJsonObject { { "user", withKey(sampleUser(1, 10), "unit_scope", "all") } })
                .after(3500ms));
        // The changed name marks the onboarding and consent answers: after the clinic switch the
        // name must read "Ana", not "Ana (antes)".
        const QJsonObject lateUser { { "user", withKey(sampleUser(1, 10), "name", "Ana (antes)") } };
        service().replace("POST", "/v1/onboarding/complete", FakeAnswer::json(lateUser).after(3500ms));
        service().replace("PATCH", "/v1/legal/marketing-consent", FakeAnswer::json(lateUser).after(3500ms));
        service().replace("POST", "/v1/auth/tenants/{id}/switch", FakeAnswer::empty(204));
        service().replace("POST", "/v1/auth/logout", FakeAnswer::json(QJsonObject {}));
        // QCoro tasks start running when they are called, so these four are under way before the
        // session changes. They are kept in variables in order to be awaited after the change.
        QCoro::Task<void> refreshing = auth->refreshUser();
        QCoro::Task<bool> switchingUnit = auth->switchUnit("all");
        QCoro::Task<bool> completing = auth->completeOnboarding("Clínica Sol");
        QCoro::Task<bool> consenting = auth->updateMarketingConsent(true, "marketing-1");
        if (c.change == Change::logout)
            waitForTask(auth->logout());
        else
            EXPECT_TRUE(waitForTask(auth->switchTenant("2")));
        // Waiting for all four comes before the final checks, because a late answer can do its
        // damage only once it has arrived.
        waitForTask(std::move(refreshing));
        // The service answered these calls with success, yet they report false, since nothing of
        // the answer was applied to the session that is now open.
        EXPECT_FALSE(waitForTask(std::move(switchingUnit)));
        EXPECT_FALSE(waitForTask(std::move(completing)));
        EXPECT_FALSE(waitForTask(std::move(consenting)));
        EXPECT_FALSE(auth->isLoading());
        if (c.change == Change::logout) {
            EXPECT_FALSE(auth->isAuthenticated());
            // The unit is the key at risk here: the late unit switch would write it after the
            // logout had removed it.
            EXPECT_FALSE(value(stored(), SecureKeys::unitId).has_value());
        } else {
            ASSERT_TRUE(auth->isAuthenticated());
            EXPECT_EQ(auth->user()->value("current_tenant_id").toInt(), 2);
            EXPECT_EQ(auth->user()->value("name").toString(), "Ana");
            // The second clinic's user has the scope "single", so true here could only come from
            // the first clinic's late answer.
            EXPECT_FALSE(auth->isAllUnitsScope());
            EXPECT_EQ(value(stored(), SecureKeys::tenantId), "2");
            EXPECT_EQ(value(stored(), SecureKeys::unitId), "20");
        }
    }
}

TEST_F(AuthTest, SwitchingToTheCurrentClinicAsksNothing)
{
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(sampleUser(1, 10));
    answerTenants(2);
    auto auth = restoredNotifier();
    // A restored session does not ask for a clinic, so a login is needed to raise the flag that
    // the switch below must lower.
    service().on(
        "POST", "/v1/auth/login", FakeAnswer::json(QJsonObject { { "token", "T2" }, { "user", sampleUser(1, 10) } }));
    ASSERT_TRUE(waitForTask(auth->login("ana@clinica.dev", "x")));
    ASSERT_TRUE(auth->askClinicOnLogin());
    service().clearRequests();
    QSignalSpy changes(auth.get(), &AuthNotifier::changed);

    EXPECT_TRUE(waitForTask(auth->switchTenant("1")));
    // Choosing the clinic already open succeeds without a request or a notification, but it still
    // counts as the choice and lowers the flag. A caller that waits for changed() hears nothing
    // here.
    EXPECT_TRUE(service().requests().empty());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(auth->askClinicOnLogin());
}

TEST_F(AuthTest, UnitSwitchStoresTheScopeOfTheAnsweredUser)
{
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(sampleUser(1, 10));
    auto auth = restoredNotifier();

    // The answered user still has current_unit_id 10 but the scope "all". The store must end with
    // "all", so the scope decides over the unit id.
    service().on("POST", "/v1/units/switch",
        FakeAnswer::json(QJsonObject { { "user", withKey(sampleUser(1, 10), "unit_scope", "all") } }));
    EXPECT_TRUE(waitForTask(auth->switchUnit("all")));
    EXPECT_EQ(service().lastRequest()->json().toObject(), (QJsonObject { { "unit_id", "all" } }));
    EXPECT_EQ(value(stored(), SecureKeys::unitId), "all");
    EXPECT_TRUE(auth->isAllUnitsScope());

    // After a refusal nothing moves: unit 11 was asked for, but the store and the user keep the
    // "all" of the successful switch before.
    service().replace("POST", "/v1/units/switch", FakeAnswer::json(QJsonObject {}, 422));
    EXPECT_FALSE(waitForTask(auth->switchUnit("11")));
    EXPECT_EQ(auth->error(), "Não foi possível trocar de unidade.");
    EXPECT_EQ(value(stored(), SecureKeys::unitId), "all");
    EXPECT_TRUE(auth->isAllUnitsScope());
}

// A support session keeps the session that was open, key for key; its end brings back that token alone,
// and the clinic and unit are those the service gives the staff member then.
TEST_F(AuthTest, SupportSessionKeepsThePreviousKeysAndItsEndTakesTheClinicFromTheService)
{
    // The row without a unit checks that absence is saved too: the previous unit must end up
    // missing, neither empty nor the stale 99 written below.
    const struct
    {
        const char* name;
        std::optional<QString> unit;
    } cases[] = { { "with a unit", QStringLiteral("10") }, { "without a unit", std::nullopt } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearSession();
        // A stale key from long ago must not survive as part of the saved session.
        waitForTask(storage().write(SecureKeys::prevUnitId, "99"));
        seedSession("STAFF", "1", c.unit);
        const QJsonObject staff = sampleUser(1, c.unit ? QJsonValue(10) : QJsonValue(QJsonValue::Null), "Suporte");
        answerMe(staff);
        answerTenants(2);
        auto auth = restoredNotifier();
        ASSERT_TRUE(auth->isAuthenticated());

        // The supported user belongs to clinic 5 and unit 50, far from the staff member's 1 and
        // 10, so a key that was mixed up between the sessions shows by its value.
        QJsonObject supported = sampleUser(5, 50, "Carla");
        supported.insert("impersonation", QJsonObject { { "active", true } });
        // The answer is handed over directly, so the test needs no request for the support link
        // itself. The open session's keys must be copied aside before the new ones overwrite them.
        EXPECT_TRUE(waitForTask(
            auth->completeSessionFromAuthResponse(QJsonObject { { "token", "SUPPORT" }, { "user", supported } })));
        EXPECT_TRUE(auth->isImpersonated());
        EXPECT_FALSE(auth->askClinicOnLogin());
        EXPECT_EQ(value(stored(), SecureKeys::prevAuthToken), "STAFF");
        EXPECT_EQ(value(stored(), SecureKeys::prevTenantId), "1");
        // This equals the unit seeded for the row: "10", or nothing at all in the second row.
        EXPECT_EQ(value(stored(), SecureKeys::prevUnitId), c.unit);
        EXPECT_EQ(value(stored(), SecureKeys::authToken), "SUPPORT");
        EXPECT_EQ(value(stored(), SecureKeys::tenantId), "5");

        service().replace("POST", "/v1/auth/logout", FakeAnswer::empty(204));
        // By now the service has the staff member in clinic 2, while the saved key says 1. The 2
        // expected after the logout can therefore come only from this answer and not from the
        // saved key.
        answerMe(sampleUser(2, c.unit ? QJsonValue(20) : QJsonValue(QJsonValue::Null), "Suporte"));
        service().clearRequests();
        waitForTask(auth->logout());
        // A single logout request closes the support session; the staff session is resumed, so its
        // own token must not be logged out as well.
        EXPECT_EQ(service().requestsTo("POST", "/v1/auth/logout").size(), 1u);
        EXPECT_EQ(value(stored(), SecureKeys::authToken), "STAFF");
        EXPECT_EQ(value(stored(), SecureKeys::tenantId), "2");
        EXPECT_EQ(value(stored(), SecureKeys::unitId), c.unit ? std::optional<QString>("20") : std::nullopt);
        // The saved keys are gone once the staff session is back; left in place, they could make a
        // later logout return to a session that has already been resumed.
        for (const QString& key : { SecureKeys::prevAuthToken, SecureKeys::prevTenantId, SecureKeys::prevUnitId })
            EXPECT_FALSE(value(stored(), key).has_value()) << key.toStdString();
        ASSERT_TRUE(auth->isAuthenticated());
        EXPECT_EQ(auth->user()->value("name").toString(), "Suporte");
        const auto me = service().requestsTo("GET", "/v1/auth/me");
        ASSERT_EQ(me.size(), 1u);
        EXPECT_EQ(me[0].header("Authorization"), "Bearer STAFF");
        // The request carries the staff token but neither clinic nor unit. Sending the support
        // session's 5 and 50, or the saved 1, would tell the service where the staff member is
        // instead of asking it.
        EXPECT_TRUE(me[0].header("X-Tenant-ID").isEmpty());
        EXPECT_TRUE(me[0].header("X-Unit-ID").isEmpty());
    }
}

TEST_F(AuthTest, LogoutWithoutSupportSessionSignsOutEvenWhenTheServiceFails)
{
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(sampleUser(1, 10));
    SessionEndNotifier sessionEnd;
    auto auth = restoredNotifier({ .sessionEnd = &sessionEnd });
    const auto ends = endsSeen(sessionEnd, *auth);
    // The 500 must not stop the local sign-out: the user asked to leave, and the keys have to go
    // from this computer whatever the service answers.
    service().on("POST", "/v1/auth/logout", FakeAnswer::json(QJsonObject {}, 500));
    waitForTask(auth->logout());
    EXPECT_FALSE(auth->isAuthenticated());
    // Clinic 1 next to signedOut shows that listeners are told while the user map is still there,
    // so they can still tell whose data they are closing.
    EXPECT_EQ(*ends, (QList<SessionEndSeen> { { SessionEnd::signedOut, 1 } }));
    for (const QString& key : { SecureKeys::authToken, SecureKeys::tenantId, SecureKeys::unitId })
        EXPECT_FALSE(value(stored(), key).has_value()) << key.toStdString();
}

TEST_F(AuthTest, MarketingConsentKeepsTheRestOfTheUser)
{
    seedSession("T1", "1", QStringLiteral("10"));
    QJsonObject user = sampleUser(1, 10);
    // "version" is a key that the consent answer lacks, so it survives only if the answer is
    // merged and not put in place of the old object.
    user.insert("legal",
        QJsonObject { { "pending_mandatory_count", 0 }, { "marketing_opted_in", false }, { "version", "v3" } });
    answerMe(user);
    auto auth = restoredNotifier();
    // The answered user holds a single key inside legal. The merge has to work on both levels:
    // replacing the user would lose the name, replacing legal would lose the version.
    service().on("PATCH", "/v1/legal/marketing-consent",
        FakeAnswer::json(
            QJsonObject { { "user", QJsonObject { { "legal", QJsonObject { { "marketing_opted_in", true } } } } } }));

    EXPECT_TRUE(waitForTask(auth->updateMarketingConsent(true, "m1")));
    EXPECT_EQ(
        service().lastRequest()->json().toObject(), (QJsonObject { { "version_id", "m1" }, { "opted_in", true } }));
    const QJsonObject legal = auth->user()->value("legal").toObject();
    EXPECT_TRUE(legal.value("marketing_opted_in").toBool());
    EXPECT_EQ(legal.value("version").toString(), "v3");
    EXPECT_EQ(auth->user()->value("name").toString(), "Ana");
}

// An operation still waiting for the service when the notifier goes away ends without touching it.
TEST_F(AuthTest, OperationsOutlivingTheNotifierEndQuietly)
{
    auto auth = restoredNotifier();
    // The delay keeps the login waiting while the notifier is destroyed below; an immediate answer
    // might finish first.
    service().on("POST", "/v1/auth/login",
        FakeAnswer::json(QJsonObject { { "token", "T" }, { "user", sampleUser(1, 10) } })
            .after(std::chrono::milliseconds(150)));
    bool ended = false;
    // The task and the flag are passed as parameters because those live in the coroutine frame.
    // Captures would live in the lambda object, which is gone at the end of this statement while
    // the coroutine is still suspended.
    [](QCoro::Task<bool> login, bool* done) -> QCoro::Task<> {
        // The login may end with a result or with an exception; both count as an end, and what is
        // checked is that it ends at all and stores nothing.
        try {
            co_await std::move(login);
        } catch (...) {
        }
        *done = true;
    }(auth->login("ana@clinica.dev", "x"), &ended);
    // From here the login's coroutine has no notifier to go back to. When its answer arrives, the
    // token "T" must not be stored, as nobody is left to own that session.
    auth.reset();
    EXPECT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(value(stored(), SecureKeys::authToken).has_value());
}

// A call refused with 401 in the middle of a session ends it: back to the login with the expiry notice, the
// session keys gone, work left open kept where it can be and named where it cannot.
TEST_F(AuthTest, ARefusedSessionEndsAtTheLoginSayingWhatWasKept)
{
    // Both sentences begin with a space because they are appended to the expiry notice, in the
    // order kept, then lost.
    const QString kept
        = QStringLiteral(" O que estava sem salvar ficou guardado neste computador e volta quando você entrar.");
    const QString lost = QStringLiteral(" Alterações que não estavam salvas não puderam ser guardadas.");
    struct Case
    {
        const char* name;
        bool keepable;
        bool unkeepable;
        QString notice;
    };
    const Case cases[] = {
        { "nothing open", false, false, ErrorTexts::sessionExpired },
        { "a text that can be kept", true, false, ErrorTexts::sessionExpired + kept },
        { "a text that cannot", false, true, ErrorTexts::sessionExpired + lost },
        { "one of each", true, true, ErrorTexts::sessionExpired + kept + lost },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearSession();
        seedSession("T1", "1", QStringLiteral("10"));
        answerMe(sampleUser(1, 10));
        SessionEndNotifier sessionEnd;
        UnsavedWorkRegistry unsaved;
        // The owners, the registry and the session end notifier are declared before the notifier
        // that uses them, so they are destroyed after it.
        QObject keepableOwner;
        QObject unkeepableOwner;
        int keptCount = 0;
        int discarded = 0;
        // The callbacks say, in this order, whether there is unsaved work, how to discard it and
        // how to keep it; the last returns whether the keeping succeeded.
        unsaved.add(
            &keepableOwner, [&] { return c.keepable; }, [&] { ++discarded; },
            [&] {
                ++keptCount;
                return true;
            });
        // Registered without a way to keep its work, so when it has some, the notice must say that
        // it was lost.
        unsaved.add(
            &unkeepableOwner, [&] { return c.unkeepable; }, [&] { ++discarded; });
        // The rejections object comes from the same scope as the HTTP client used below; a
        // separate one would never hear of the 401 that client receives.
        auto auth = restoredNotifier({ .sessionEnd = &sessionEnd,
            .rejections = &scope().read(sessionRejectionsProvider),
            .unsavedWork = &unsaved });
        ASSERT_TRUE(auth->isAuthenticated());
        const auto ends = endsSeen(sessionEnd, *auth);

        // An ordinary endpoint refuses the token, not an authentication one, so the end of the
        // session has to come from the report of the refusal and not from a call of the notifier.
        service().replace(
            "GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "message", "Unauthenticated." } }, 401));
        const std::exception_ptr error = errorOf(
            ApiCaller(scope().read(httpClientProvider)).fetchObject(ApiRequest::get(apiPath({ u"patients" }))));
        EXPECT_EQ(messageFromError(error), ErrorTexts::sessionExpired);
        // The caller gets its error on its own path, and the notifier may still be busy keeping
        // work and removing keys, hence the wait.
        ASSERT_TRUE(waitUntil([&] { return !auth->isAuthenticated(); }));
        EXPECT_EQ(auth->error(), c.notice);
        EXPECT_EQ(*ends, (QList<SessionEndSeen> { { SessionEnd::expired, 1 } }));
        // Work is kept only where the owner says it has some: in the first and third rows the keep
        // callback must not run.
        EXPECT_EQ(keptCount, c.keepable ? 1 : 0);
        // Both owners are told to discard in every row, even when nothing was open or the work was
        // kept first, so a discard callback must cope with having nothing to drop.
        EXPECT_EQ(discarded, 2);
        for (const QString& key : { SecureKeys::authToken, SecureKeys::tenantId, SecureKeys::unitId })
            EXPECT_FALSE(value(stored(), key).has_value()) << key.toStdString();
    }
}

// Only a refusal of the token in use ends the session: one of a token already replaced, or one met by the
// logout's own calls, does not announce an expiry.
TEST_F(AuthTest, ARefusalOfAnotherTokenOrDuringLogoutIsNoExpiry)
{
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(sampleUser(1, 10));
    SessionEndNotifier sessionEnd;
    SessionRejections& rejections = scope().read(sessionRejectionsProvider);
    auto auth = restoredNotifier({ .sessionEnd = &sessionEnd, .rejections = &rejections });
    const auto ends = endsSeen(sessionEnd, *auth);

    // The report carries the whole Authorization value. T0 is not the stored T1, as when a slow
    // request sent before a new login is refused afterwards.
    rejections.report("Bearer T0");
    // The notifier compares with the stored token: a read queued after its own lets it finish.
    waitForTask(storage().read(SecureKeys::authToken));
    EXPECT_TRUE(auth->isAuthenticated());
    EXPECT_TRUE(ends->isEmpty());

    // This refusal does concern the token in use, but it answers the logout's own request, so the
    // session has to end as signed out and not as expired.
    service().on("POST", "/v1/auth/logout", FakeAnswer::json(QJsonObject { { "message", "Unauthenticated." } }, 401));
    waitForTask(auth->logout());
    EXPECT_FALSE(auth->isAuthenticated());
    // Exactly one end is expected; an expiry announced as well would appear as a second entry, and
    // its notice would appear in error().
    EXPECT_EQ(*ends, (QList<SessionEndSeen> { { SessionEnd::signedOut, 1 } }));
    EXPECT_TRUE(auth->error().isEmpty());
}
