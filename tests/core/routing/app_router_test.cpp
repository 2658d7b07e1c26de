// The router against a real session notifier, and pages loaded on first use.

#include "app/deferred_screen.h"
#include "core/api/shared_result.h"
#include "core/auth/auth_fixture.h"
#include "core/routing/app_router.h"
#include "core/routing/deferred_libraries.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <qcoro/qcorosignal.h>

#include <stdexcept>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Adds the router to the session fixture. Both are read from the same provider scope, so a change
// made through the notifier reaches the router under test.
class AppRouterTest : public AuthTest
{
protected:
    void SetUp() override
    {
        AuthTest::SetUp();
        // Prepared for all tests here, so that a logout gets its empty 204 answer from the fake
        // service.
        service().on("POST", "/v1/auth/logout", FakeAnswer::empty(204));
    }

    AuthNotifier& auth()
    {
        AuthNotifier& notifier = scope().read(authProvider);
        // Restoring a session runs asynchronously. Waiting for it here means that tests which go
        // through auth() start from a settled session.
        EXPECT_TRUE(waitUntil([&] { return !notifier.isRestoring(); }));
        return notifier;
    }
    AppRouter& router() { return scope().read(appRouterProvider); }
};

// Takes the user by value, so the caller's object is untouched. A count above zero stands for
// terms that still have to be accepted.
QJsonObject withLegalPending(QJsonObject user, int count)
{
    user.insert("legal", QJsonObject { { "pending_mandatory_count", count } });
    return user;
}

} // namespace

TEST_F(AppRouterTest, FollowsTheSessionThroughLoginLegalAcceptanceAndLogout)
{
    // Reading the router before auth() matters: auth() waits for the restore to finish, and the
    // location during the restore could no longer be seen.
    AppRouter& appRouter = router(); // built while the session restores
    EXPECT_EQ(appRouter.current().location(), u"/dashboard");
    AuthNotifier& session = auth();
    EXPECT_EQ(appRouter.current().location(), u"/login");

    appRouter.go("/tarefas?task=7");
    // The whole target, query included, is carried in one parameter, so its own separators are
    // encoded: / as %2F, ? as %3F and = as %3D.
    EXPECT_EQ(appRouter.current().location(), u"/login?from=%2Ftarefas%3Ftask%3D7");

    // With one document pending, a signed-in user is held at the acceptance page; an update with a
    // count of 0 releases them.
    session.updateUser(withLegalPending(sampleUser(1, 10), 1));
    EXPECT_EQ(appRouter.current().location(), u"/aceitar-termos");
    session.updateUser(withLegalPending(sampleUser(1, 10), 0));
    EXPECT_EQ(appRouter.current().location(), u"/dashboard");
    EXPECT_EQ(appRouter.title(), u"Dashboard · Oravela");

    appRouter.go("/agenda?date=2026-03-02");
    // No navigation call follows: the router has to move by itself when the session ends,
    // remembering the page that was open.
    waitForTask(session.logout());
    EXPECT_EQ(appRouter.current().location(), u"/login?from=%2Fagenda%3Fdate%3D2026-03-02");
    EXPECT_EQ(appRouter.title(), u"Oravela");
}

TEST_F(AppRouterTest, LoginLandsOnThePageAskedForBefore)
{
    AuthNotifier& session = auth();
    router().go("/tarefas?task=7");
    // Signing in takes the user back to the page asked for, with its query, and not to the
    // dashboard.
    session.updateUser(sampleUser(1, 10));
    EXPECT_EQ(router().current().location(), u"/tarefas?task=7");
}

TEST_F(AppRouterTest, PushAndPopStackPagesOverTheCurrentOne)
{
    auth().updateUser(sampleUser(1, 10));
    router().go("/agenda");
    // go() replaces the page, so there is nothing to return to; push() below puts a page on top,
    // and pop() uncovers the agenda again.
    EXPECT_FALSE(router().canPop());
    router().push("/painel-chamada");
    EXPECT_TRUE(router().canPop());
    EXPECT_EQ(router().current().route->screen, u"CallPanelScreen");
    router().pop();
    EXPECT_EQ(router().current().location(), u"/agenda");
}

TEST_F(AppRouterTest, DeferredLibraryLoadsOnceAndStaysLoaded)
{
    int loads = 0;
    // The override replaces the real loader with a counting one and has to be in place before the
    // first screen asks for its library.
    scope().overrideWith(deferredLibrariesProvider, [&loads](ProviderScope&) {
        return std::make_unique<DeferredLibraries>([&loads](QString) -> QCoro::Task<void> {
            ++loads;
            co_return;
        });
    });
    int built = 0;
    const auto builder = [&built](QWidget* parent) {
        ++built;
        return new QLabel("Estoque", parent);
    };
    {
        // The inner block destroys the first screen before the second is made, so what stays
        // loaded belongs to the shared libraries and not to a screen.
        DeferredScreen first("stock_lib", builder);
        ASSERT_TRUE(waitUntil([&] { return first.isReady(); }));
    }
    DeferredScreen second("stock_lib", builder);
    EXPECT_TRUE(second.isReady()); // at once, no loading state
    EXPECT_EQ(second.page()->parentWidget(), &second) << "built in place, never moved";
    EXPECT_EQ(loads, 1);
    // Loading happens once per library, but building happens once per screen: one load, two pages.
    EXPECT_EQ(built, 2);
}

TEST_F(AppRouterTest, ALibraryThatLoadsAfterItsPageClosedStaysLoaded)
{
    SharedResultSignal gate; // the library becomes available when the test says so
    int loads = 0;
    scope().overrideWith(deferredLibrariesProvider, [&gate, &loads](ProviderScope&) {
        return std::make_unique<DeferredLibraries>([&gate, &loads](QString) -> QCoro::Task<void> {
            ++loads;
            // The load stays suspended here until the test emits done(), which leaves time to
            // close the screen in the middle of it.
            co_await qCoro(&gate, &SharedResultSignal::done);
        });
    });
    const auto builder = [](QWidget* parent) { return new QLabel("Estoque", parent); };
    {
        // Destroyed at the end of this block while its load is still waiting. The load has to
        // finish without the screen that started it.
        DeferredScreen closing("stock_lib", builder);
        EXPECT_FALSE(closing.isReady());
    }
    Q_EMIT gate.done();
    // The result is read from the libraries, as there is no screen left to ask.
    ASSERT_TRUE(waitUntil([this] { return scope().read(deferredLibrariesProvider).isLoaded("stock_lib"); }));
    DeferredScreen next("stock_lib", builder);
    EXPECT_TRUE(next.isReady());
    EXPECT_EQ(loads, 1);
}

TEST_F(AppRouterTest, FailedLoadShowsTheErrorAndRetries)
{
    // Captured by reference, so switching it later changes the outcome of the next load without
    // another override.
    bool fail = true;
    scope().overrideWith(deferredLibrariesProvider, [&fail](ProviderScope&) {
        return std::make_unique<DeferredLibraries>([&fail](QString) -> QCoro::Task<void> {
            if (fail)
                throw std::runtime_error("offline");
            co_return;
        });
    });
    DeferredScreen screen("fiscal_lib", [](QWidget* parent) { return new QLabel("Fiscal", parent); });
    screen.resize(600, 400);
    // isVisible() is false for children of a window that is not shown, so the label and button
    // searches below depend on this.
    screen.show();
    ASSERT_TRUE(waitUntil([&] { return screen.hasFailed(); }));
    bool messageShown = false;
    for (QLabel* label : screen.findChildren<QLabel*>())
        messageShown = messageShown
            || (label->isVisible()
                && label->text() == u"Não foi possível abrir esta tela. Confira a internet e tente de novo.");
    EXPECT_TRUE(messageShown);
    // A failed load is not remembered as loaded; otherwise the retry would have nothing to fetch.
    EXPECT_FALSE(scope().read(deferredLibrariesProvider).isLoaded("fiscal_lib"));

    fail = false;
    QAbstractButton* retry = nullptr;
    for (QAbstractButton* button : screen.findChildren<QAbstractButton*>())
        retry = button->isVisible() && button->text() == u"Tentar novamente" ? button : retry;
    // Stops here if no visible button has the text, before the click would receive a null pointer.
    ASSERT_TRUE(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen.isReady(); }));
    EXPECT_EQ(qobject_cast<QLabel*>(screen.page())->text(), u"Fiscal");
}
