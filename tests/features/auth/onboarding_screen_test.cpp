// Onboarding: confirming the clinic's name, or leaving.

#include "core/api/error_texts.h"
#include "features/auth/auth_screen_fixture.h"
#include "features/auth/onboarding_screen.h"
#include "features/auth/widgets/gold_gradient_button.h"

#include "cut_texts.h"
#include "lost_answers.h"
#include "screenshot.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Gives a signed-in user whose tenant has a null onboarding_completed_at, the state in which the
// name still has to be confirmed. The tests turn it into a finished user by inserting a tenant
// with a date.
QJsonObject pendingUser(const QString& clinicName)
{
    QJsonObject user = sampleUser(1, 10, "Ana");
    // insert() puts a whole new value under "tenant" and merges nothing into an older one, so id
    // and name must be given here together with the null date.
    user.insert(
        "tenant", QJsonObject { { "id", 1 }, { "name", clinicName }, { "onboarding_completed_at", QJsonValue::Null } });
    return user;
}

} // namespace

TEST_F(AuthScreenTest, OnboardingConfirmsTheTrimmedClinicName)
{
    // The stored session and the answer about the current user are in place before auth() and the
    // screen, which greets the user by the name from that answer.
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(pendingUser(""));
    AuthNotifier& session = auth();
    OnboardingScreen screen;
    showScreen(screen);
    EXPECT_TRUE(shows(&screen, "Bem-vindo, Ana!"));
    EXPECT_TRUE(shows(&screen, "Fuso horário padrão: Horário de Brasília (UTC-03:00)"));

    // Three spaces count as no name. The error is read straight after the click with no wait, so
    // this check must answer inside the press, before a request is made.
    type(field(&screen, "Nome da clínica"), "   ");
    click(&screen, "Começar a usar");
    EXPECT_EQ(field(&screen, "Nome da clínica")->errorText(), "Informe o nome da clínica");
    EXPECT_TRUE(service().requestsTo("POST", "/v1/onboarding/complete").empty());

    // The 500 carries an empty body, so the text expected below is the app's own wording for a
    // server error.
    service().on("POST", "/v1/onboarding/complete", FakeAnswer::json(QJsonObject {}, 500));
    // type() adds to what the field holds: "   " followed by "Clínica Sol " gives "   Clínica Sol
    // ", the text checked after the failure.
    type(field(&screen, "Nome da clínica"), "Clínica Sol ");
    click(&screen, "Começar a usar");
    // Read before any wait, while the completion is still on its way: leaving is held until the
    // answer comes, and the 500 releases it again.
    EXPECT_FALSE(button(&screen, "Sair")->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, "Erro no servidor. Tente novamente em instantes."); }));
    EXPECT_EQ(field(&screen, "Nome da clínica")->text(), "   Clínica Sol ");
    EXPECT_TRUE(button(&screen, "Sair")->isEnabled());

    QJsonObject done = pendingUser("Clínica Sol");
    done.insert(
        "tenant", QJsonObject { { "id", 1 }, { "name", "Clínica Sol" }, { "onboarding_completed_at", "2026-03-01" } });
    service().replace("POST", "/v1/onboarding/complete", FakeAnswer::json(QJsonObject { { "user", done } }));
    // The spy is connected before the press so the signal cannot be missed. The route is the first
    // argument of the first emission.
    QSignalSpy navigation(&screen, &OnboardingScreen::navigationRequested);
    click(&screen, "Começar a usar");
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_EQ(navigation.value(0).value(0).toString(), "/dashboard");
    // Only the request is trimmed: the field held "   Clínica Sol " and the body carries "Clínica
    // Sol" as its single key.
    EXPECT_EQ(service().lastRequest()->json().toObject(), (QJsonObject { { "clinic_name", "Clínica Sol" } }));
    // The session must take over the user from the answer; its null date has become "2026-03-01".
    EXPECT_FALSE(session.user()->value("tenant").toObject().value("onboarding_completed_at").isNull());
}

// A completion whose answer was lost may be stored: it says so, and the next press goes under the first key.
TEST_F(AuthScreenTest, OnboardingPressedAgainAfterALostAnswerKeepsItsKey)
{
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(pendingUser("Clínica Sol"));
    // Called for its effect alone, as this test never reads the session.
    auth();
    OnboardingScreen screen;
    showScreen(screen);
    QJsonObject done = pendingUser("Clínica Sol");
    done.insert(
        "tenant", QJsonObject { { "id", 1 }, { "name", "Clínica Sol" }, { "onboarding_completed_at", "2026-03-01" } });
    service().on("POST", "/v1/onboarding/complete", FakeAnswer::json(QJsonObject { { "user", done } }));
    // The service does its work and then drops the answer. The fault covers the first press; the
    // second is answered and leads to the navigation.
    service().injectFault("POST", "/v1/onboarding/complete", FakeFault { FakeFault::Kind::dropAfterWork });
    QSignalSpy navigation(&screen, &OnboardingScreen::navigationRequested);
    click(&screen, "Começar a usar");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, ErrorTexts::unconfirmedSave); }));
    click(&screen, "Começar a usar");
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/onboarding/complete"));
    ASSERT_EQ(keys.size(), 2);
    // Two missing keys would also compare equal, so the first must hold something before the
    // comparison means anything.
    EXPECT_FALSE(keys.first().isEmpty());
    EXPECT_EQ(keys.first(), keys.last()) << "the retry goes under the first key";
}

TEST_F(AuthScreenTest, OnboardingStartsWithTheClinicNameAndCanLogOut)
{
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(pendingUser("Clínica Sol"));
    AuthNotifier& session = auth();
    OnboardingScreen screen;
    showScreen(screen);
    EXPECT_EQ(field(&screen, "Nome da clínica")->text(), "Clínica Sol");
    // Layouts are settled after each resize, before texts are measured. The pictures become
    // onboarding_1366 and onboarding_1024.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        screen.resize(size);
        settleLayouts();
        EXPECT_EQ(cutTextsUnder(&screen), QStringList()) << size.width();
        grabToPng(&screen, QStringLiteral("onboarding_%1").arg(size.width()));
    }

    QSignalSpy navigation(&screen, &OnboardingScreen::navigationRequested);
    click(&screen, "Sair");
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_EQ(navigation.value(0).value(0).toString(), "/login");
    EXPECT_FALSE(session.isAuthenticated());
    // Leaving must also remove the token from the secure store, beyond changing the session in
    // memory.
    EXPECT_FALSE(stored().contains(SecureKeys::authToken));
}

// "Sair" pressed again, or Enter in the field, while the logout is on its way: one logout, no onboarding sent,
// and "Começar a usar" held without the spinner of a submit.
TEST_F(AuthScreenTest, OnboardingSairPressedTwiceLogsOutOnce)
{
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(pendingUser("Clínica Sol"));
    // The slow answer keeps the logout pending while the further presses below are made, and the
    // wait for the navigation has to outlast it.
    service().replace("POST", "/v1/auth/logout", FakeAnswer::json(QJsonObject {}).after(3000ms));
    AuthNotifier& session = auth();
    OnboardingScreen screen;
    showScreen(screen);
    QSignalSpy navigation(&screen, &OnboardingScreen::navigationRequested);
    QAbstractButton* sair = button(&screen, "Sair");
    sair->click();
    auto* start = qobject_cast<GoldGradientButton*>(button(&screen, "Começar a usar"));
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(sair->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(start->isBusy());
    // Three more tries during the wait: Space and a click on the held button, then Return in the
    // field, which could otherwise submit the form.
    QTest::keyClick(sair, Qt::Key_Space);
    sair->click();
    QTest::keyClick(field(&screen, "Nome da clínica")->findChild<QLineEdit*>(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_EQ(navigation.value(0).value(0).toString(), "/login");
    // Counted after the navigation, when a second logout or a completion from those tries would
    // have been recorded.
    EXPECT_EQ(service().requestsTo("POST", "/v1/auth/logout").size(), 1u);
    EXPECT_TRUE(service().requestsTo("POST", "/v1/onboarding/complete").empty());
    EXPECT_FALSE(session.isAuthenticated());
}
