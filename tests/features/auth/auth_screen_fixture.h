/*
 * Runs auth pages offscreen against a fake service, with the browser login, window service and
 * preferences swapped for ones a test can watch. SetUp puts these overrides in the scope, and the
 * override lambdas write to or read from members of the fixture. A test calls auth() to wait for
 * the session restore, shows a page with showScreen(), then reaches its inputs by label through
 * field() and type().
 */
#pragma once

#include "core/auth/auth_fixture.h"
#include "core/auth/desktop_browser_login.h"
#include "core/desktop/desktop_service.h"
#include "core/storage/preferences.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_text_field.h"

#include "widget_driver.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace oravela::tests {

// A desktop service that only counts how often the window was brought to the front.
class CountingDesktopService : public DesktopService
{
public:
    void focusWindow() override { ++focusCount; }
    int focusCount = 0;
};

// Auth screens offscreen, with the fake service behind them and no real browser or window service.
class AuthScreenTest : public AuthTest
{
protected:
    void SetUp() override
    {
        AuthTest::SetUp();
        scope().overrideWith(desktopBrowserLoginProvider, [this](ProviderScope&) {
            return std::make_unique<DesktopBrowserLogin>(
                DesktopBrowserLogin::Options { QUrl("https://painel.oravela.dev"), [this](const QUrl& url) {
                                                  // No browser starts: the address is kept for the
                                                  // test, and the lambda answers true each time.
                                                  openedInBrowser = url;
                                                  return true;
                                              } });
        });
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        scope().overrideWith(preferencesProvider, [this](ProviderScope&) {
            return std::make_unique<Preferences>(preferencesFolder.filePath("preferencias.json"));
        });
        service().on("GET", "/v1/auth/google/config", FakeAnswer::json(QJsonObject { { "enabled", false } }));
        service().on("POST", "/v1/auth/logout", FakeAnswer::empty(204));
    }

    // The session of the scope, restored.
    AuthNotifier& auth()
    {
        AuthNotifier& notifier = scope().read(authProvider);
        // An ASSERT is not possible in a function that returns a value, so a timeout is recorded
        // and the notifier is still returned.
        EXPECT_TRUE(waitUntil([&] { return !notifier.isRestoring(); }));
        return notifier;
    }

    template <typename Screen> static void showScreen(Screen& screen)
    {
        screen.resize(1280, 860);
        screen.show();
        screen.activateWindow();
        // A widget has keyboard focus only while its window is the active one.
        QApplication::setActiveWindow(&screen);
    }

    QUrl openedInBrowser;
    CountingDesktopService desktop;
    QTemporaryDir preferencesFolder;
};

// Matches the accessible name of the inner line edit. Hidden fields are skipped, so the page must
// be shown first; with no match a failure is recorded and null returned.
inline AuthTextField* field(QWidget* root, const QString& label)
{
    for (AuthTextField* candidate : root->findChildren<AuthTextField*>()) {
        if (candidate->edit()->accessibleName() == label && candidate->isVisible())
            return candidate;
    }
    ADD_FAILURE() << "no field " << label.toStdString();
    return nullptr;
}

// Types into the field's line edit as a user would.
inline void type(AuthTextField* into, const QString& text)
{
    // On null this leaves the helper, not the test that called it.
    ASSERT_NE(into, nullptr);
    type(into->edit(), text);
}

} // namespace oravela::tests
