/*
 * Sets up the demo clinic over the fake service and, for screens, a window with an overlay. The
 * constructor prepares the development service, SetUp registers its routes and overrides the
 * preferences, and sign-in waits for the first call that needs a session. Screens go into the
 * overlay, which is also where notices are read back.
 */
#include "screen_fixture.h"

#include "core/auth/auth_notifier.h"
#include "core/storage/preferences.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/notices/app_notice_host.h"
#include "core/widgets/notices/app_overlay.h"

#include "demo_file_cache.h"
#include "routes/routes.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QHBoxLayout>
#include <QPointer>

namespace oravela::tests {

namespace {

// Every test of a program loads the same demo files: they are parsed once per program.
dev::DemoFileCache& demoFiles()
{
    static dev::DemoFileCache cache;
    return cache;
}

} // namespace

DemoClinicTest::DemoClinicTest()
    : m_dev(service())
{
    m_dev.setFileCache(&demoFiles());
    // The source is a callback, so the service follows later moves of the test's wall clock.
    m_dev.clock().setSource([this] { return wallClock().now(); });
}

void DemoClinicTest::SetUp()
{
    ServiceTest::SetUp();
    dev::registerAllRoutes(m_dev);
    // The path is worked out here and captured by value, so the provider's factory does not refer
    // back to the fixture.
    const QString preferences = preferencesFilePath(m_folder.path());
    scope().overrideWith(
        preferencesProvider, [preferences](ProviderScope&) { return std::make_unique<Preferences>(preferences); });
}

AuthNotifier& DemoClinicTest::session()
{
    AuthNotifier& auth = scope().read(authProvider);
    // A session still being restored is not yet known to be signed in or out; deciding earlier
    // could log in over it.
    waitUntil([&] { return !auth.isRestoring(); });
    if (!auth.isAuthenticated()) {
        EXPECT_TRUE(waitForTask(auth.login(QStringLiteral("demo@oravela.dev"), QStringLiteral("demo1234"))));
        // The login's clinic question, which a shell would ask before its page, is taken as answered: the demo
        // owner stays in her first clinic. A test of the question signs in through the login page.
        auth.clearAskClinicOnLogin();
    }
    return auth;
}

ApiAreas DemoClinicTest::api()
{
    session();
    return ApiAreas(scope());
}

void DemoClinicTest::changeUser(const QJsonObject& changes)
{
    AuthNotifier& auth = session();
    QJsonObject user = auth.user().value_or(QJsonObject());
    // Only top-level keys are merged: {a: 1, b: 2} changed by {b: 3} gives {a: 1, b: 3}, while a
    // nested object is replaced whole.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        user.insert(it.key(), it.value());
    auth.updateUser(user);
}

void DemoClinicTest::noticeTheSameSession()
{
    waitForTask(session().refreshUser());
    session().setLoginError(QStringLiteral("Falhou."));
    session().clearError();
    changeUser({});
}

bool DemoClinicTest::keepsTheKeyboardThroughTheSameSession(QWidget* widget)
{
    // A notice may make the screen rebuild and delete the widget; the guarded pointer then turns
    // null and the answer is false instead of a read of freed memory.
    const QPointer<QWidget> control(widget);
    if (!control)
        return false;
    control->setFocus();
    if (!waitUntil([&control] { return control && control->hasFocus(); }))
        return false;
    noticeTheSameSession();
    settleLayouts();
    return control && control->hasFocus();
}

// Runs before the members and base classes are destroyed, so leftover top-level widgets close
// while the scope and service still exist. The window is spared because it is a member, not a heap
// object.
ScreenTest::~ScreenTest() { closeTopLevelsBut(&m_window); }

void ScreenTest::TearDown()
{
    // Checked here, while the window and its labels are still alive; the destructor would be too
    // late to look at them.
    for (const QString& text : labelsDrawingOutsideMarkup())
        ADD_FAILURE() << "a label draws markup it was not given as the program's own: " << text.toStdString();
    DemoClinicTest::TearDown();
}

void ScreenTest::SetUp()
{
    DemoClinicTest::SetUp();
    // The result is dropped: the read is made for its effect, before the overlay or a screen
    // exists.
    scope().read(appThemeProvider);
    m_overlay = new AppOverlay(&m_window);
    resizeWindow(1280, 860);
}

void ScreenTest::resizeWindow(int width, int height)
{
    // The overlay is sized by hand along with the window, as no layout ties the two together here.
    // It must already exist when this is called.
    m_window.resize(width, height);
    m_overlay->resize(width, height);
}

QWidget* ScreenTest::screenParent() const { return m_overlay; }

void ScreenTest::place(QWidget* screen)
{
    m_overlay->setContent(screen);
    m_window.show();
}

void ScreenTest::placeBeside(QWidget* screen, int panelWidth)
{
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch gives the page whatever the fixed panel leaves: in a window 1024 wide with a
    // panel of 604, the page gets 420.
    row->addWidget(screen, 1);
    auto* panel = new QWidget(host);
    panel->setObjectName(QStringLiteral("testSidePanel"));
    panel->setFixedWidth(panelWidth);
    row->addWidget(panel);
    place(host);
}

QStringList ScreenTest::notices() const { return noticesOn(*m_overlay); }

int ScreenTest::newestNotice(const QString& text) const { return newestNoticeIdOn(*m_overlay, text); }

int ScreenTest::newestNotice() const { return newestNoticeIdOn(*m_overlay); }

QStringList ScreenTest::noticesSince(int since) const { return noticesSinceOn(*m_overlay, since); }

bool ScreenTest::clickTells(QWidget* root, const QString& label, const QString& notice)
{
    // Taken before the click, so an equal notice already on screen does not count. With none there
    // it is -1, and a first notice with id 0 or more passes.
    const int before = newestNotice(notice);
    return click(root, label) && waitUntil([&] { return newestNotice(notice) > before; });
}

ModalAnswers& ScreenTest::answers() { return scope().read(modalAnswersProvider); }

} // namespace oravela::tests
