#pragma once

#include "core/auth/auth_fixture.h"
#include "core/auth/desktop_browser_login.h"
#include "core/desktop/desktop_service.h"
#include "core/storage/preferences.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_text_field.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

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
        EXPECT_TRUE(waitUntil([&] { return !notifier.isRestoring(); }));
        return notifier;
    }

    template <typename Screen> static void showScreen(Screen& screen)
    {
        screen.resize(1280, 860);
        screen.show();
        screen.activateWindow();
        QApplication::setActiveWindow(&screen);
    }

    QUrl openedInBrowser;
    CountingDesktopService desktop;
    QTemporaryDir preferencesFolder;
};

inline AuthTextField* field(QWidget* root, const QString& label)
{
    for (AuthTextField* candidate : root->findChildren<AuthTextField*>()) {
        if (candidate->edit()->accessibleName() == label && candidate->isVisible())
            return candidate;
    }
    ADD_FAILURE() << "no field " << label.toStdString();
    return nullptr;
}

// The visible button with this text.
inline QAbstractButton* button(QWidget* root, const QString& text)
{
    for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>()) {
        if (candidate->text() == text && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

inline void click(QWidget* root, const QString& text)
{
    QAbstractButton* target = button(root, text);
    ASSERT_NE(target, nullptr) << "no button " << text.toStdString();
    QTest::mouseClick(target, Qt::LeftButton);
}

// Types like a user: the field gets each character and tells it was edited.
inline void type(AuthTextField* into, const QString& text)
{
    ASSERT_NE(into, nullptr);
    into->edit()->setFocus();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, into->edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Everything the user can read on the screen: labels and banners that are shown.
inline QStringList shownTexts(QWidget* root)
{
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

inline bool shows(QWidget* root, const QString& text)
{
    for (const QString& shown : shownTexts(root)) {
        if (shown.contains(text))
            return true;
    }
    return false;
}

} // namespace oravela::tests
