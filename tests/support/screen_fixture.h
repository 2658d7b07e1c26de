#pragma once

#include "api_areas.h"
#include "dev_context.h"
#include "service_fixture.h"

#include <QApplication>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

namespace oravela {
class AppOverlay;
class AuthNotifier;
class ModalAnswers;
} // namespace oravela

namespace oravela::tests {

// The development service's routes and demo data behind the fake service, preferences in a folder of the
// test's own, and the demo owner ("demo@oravela.dev") signed in through the session notifier on the first
// `session()` or `api()`, in her first clinic (the login's clinic question taken as answered). The service's clock is
// the test's wall clock. No window: for tests of endpoints and routes.
class DemoClinicTest : public ServiceTest
{
protected:
    DemoClinicTest();
    void SetUp() override;

    dev::DevContext& devService() { return m_dev; }
    // The session, signed in as the demo owner.
    AuthNotifier& session();
    // Every service area, called as the demo owner.
    ApiAreas api();
    // Changes the signed-in user's map (permissions, unit scope) as a refresh from the service would.
    void changeUser(const QJsonObject& changes);
    // Session notices that change nothing a screen shows: the same user read again, an operation failing and
    // its error cleared, the same map handed back.
    void noticeTheSameSession();
    // Gives `widget` the keyboard, sends those notices and answers whether it is still there and holds it.
    bool keepsTheKeyboardThroughTheSameSession(QWidget* widget);

private:
    dev::DevContext m_dev;
    QTemporaryDir m_folder;
};

// What the shell leaves a page beside it: its sidebar (224 px, or the 60 px rail) and a side panel open (the
// notifications', 380 px). Narrow pages are grabbed at these widths.
struct SidePanelWidth
{
    int window;
    int besidePage;
};
inline constexpr SidePanelWidth sidePanelWidths[] = { { 1024, 224 + 380 }, { 1024, 60 + 380 }, { 1366, 224 + 380 } };

// A screen as a user meets it: the demo clinic behind it, the program's theme, and a window with the root
// overlay (so notices show) to put the screen in. At the end of each test, a label on screen that draws
// markup it was not given through showOwnMarkup fails the test: text from the service stays plain.
class ScreenTest : public DemoClinicTest
{
protected:
    ~ScreenTest() override;
    void SetUp() override;
    void TearDown() override;

    // Puts `screen` in the window (ownership taken) and shows it.
    template <typename T> T* show(T* screen)
    {
        place(screen);
        return screen;
    }
    // The same beside a side panel `panelWidth` wide (the sidebar and a panel open next to the page): the page is
    // that much narrower than the window.
    template <typename T> T* showBeside(T* screen, int panelWidth)
    {
        placeBeside(screen, panelWidth);
        return screen;
    }
    void resizeWindow(int width, int height);
    QWidget& window() { return m_window; }
    // Where show() puts a screen: one built there is not moved (and so not styled again) when shown.
    QWidget* screenParent() const;

    // The texts of the notices on screen now, oldest first.
    QStringList notices() const;
    // The id of the newest notice reading `text`, -1 when none is on screen; see newestNoticeIdOn.
    int newestNotice(const QString& text) const;
    // The id of the newest notice, -1 when none is on screen, and the texts of those newer than the one of `since`.
    int newestNotice() const;
    QStringList noticesSince(int since) const;
    // Clicks the button of `root` labelled `label` and waits for one more notice reading `notice`.
    bool clickTells(QWidget* root, const QString& label, const QString& notice);
    ModalAnswers& answers();

private:
    void place(QWidget* screen);
    void placeBeside(QWidget* screen, int panelWidth);

    QWidget m_window;
    AppOverlay* m_overlay = nullptr;
};

} // namespace oravela::tests
