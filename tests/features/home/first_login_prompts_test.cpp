// A first login as a user meets it, with the development service behind the whole program: the prompts that
// open by themselves come one at a time, the clinic question first and before the home page.

#include "app/oravela_app.h"
#include "app/router_view.h"
#include "core/auth/auth_notifier.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/auth/auth_screen_fixture.h"
#include "features/dashboard/screens/dashboard_screen.h"
#include "features/home/home_shell.h"

#include "dev_context.h"
#include "manual_clock.h"
#include "routes/routes.h"
#include "screenshot.h"
#include "widget_driver.h"

#include <QApplication>
#include <QDialog>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

class FirstLoginPromptsTest : public AuthScreenTest
{
protected:
    void SetUp() override
    {
        AuthScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        // The development service answers every call, the fixture's auth answers included.
        service().clearRoutes();
        dev::registerAllRoutes(m_dev);
        scope().read(appThemeProvider);
    }

    // Signs in on the login page of the whole program, as a person would.
    RouterView* signIn(OravelaApp& app, const QString& email)
    {
        app.resize(1366, 768);
        app.show();
        EXPECT_TRUE(waitUntil([&] { return app.isShowingRoutedContent(); }));
        auto* view = qobject_cast<RouterView*>(app.routedContent());
        type(field(&app, "E-mail"), email);
        type(field(&app, "Senha"), "demo1234");
        click(&app, "Entrar");
        EXPECT_TRUE(waitUntil([&] { return view->shell() != nullptr && view->shell()->isVisible(); }));
        return view;
    }

    static QList<QDialog*> shownDialogs()
    {
        QList<QDialog*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                shown.append(dialog);
        }
        return shown;
    }

    // Lets the program run for `span` of its clock, noting each dialog that showed and failing when two showed at
    // once.
    void runFor(std::chrono::milliseconds span, QStringList& seen)
    {
        for (std::chrono::milliseconds run { 0 }; run < span; run += 250ms) {
            waitUntil([] { return false; }, 20ms);
            const QList<QDialog*> shown = shownDialogs();
            EXPECT_LE(shown.size(), 1) << seen.join(u' ').toStdString();
            for (QDialog* dialog : shown) {
                if (seen.isEmpty() || seen.last() != dialog->objectName())
                    seen.append(dialog->objectName());
            }
            clock.advance(250ms);
        }
    }

    // The service's hour decides whether a shift boundary is near: it is held at one, whatever the machine's hour.
    void holdServiceAt(const QDateTime& instant)
    {
        wallClock().setNow(instant);
        m_dev.clock().setSource([this] { return wallClock().now(); });
    }

    ManualClock clock;

private:
    dev::DevContext m_dev { service() };
};

// The one dialog on screen now, once it has come.
QDialog* waitForDialog(const QString& name)
{
    QDialog* found = nullptr;
    waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget);
                dialog && dialog->isVisible() && dialog->objectName() == name)
                found = dialog;
        }
        return found != nullptr;
    });
    return found;
}

} // namespace

TEST_F(FirstLoginPromptsTest, TheClinicIsChosenBeforeTheHomePageAndTheNewsWaitForIt)
{
    OravelaApp app;
    RouterView* view = signIn(app, "demo@oravela.dev");
    QDialog* chooser = waitForDialog("chooseClinicDialog");
    ASSERT_TRUE(chooser);
    QStringList seen;
    runFor(3s, seen);
    // Nothing of the home page is built or asked for while the question is open, and nothing lies over it.
    EXPECT_EQ(seen, QStringList { "chooseClinicDialog" });
    EXPECT_FALSE(view->findChild<DashboardScreen*>());
    EXPECT_TRUE(service().requestsTo("GET", "/v1/dashboard/overview").empty());
    settleLayouts();
    grabToPng(&app, "first_login_clinic_question_1366");
    grabDialogToPng(chooser, "first_login_clinic_question_dialog");
    app.resize(1024, 700);
    settleLayouts();
    grabToPng(&app, "first_login_clinic_question_1024");

    ASSERT_TRUE(click(chooser, QStringLiteral("Clínica Jardim Sul")));
    DashboardScreen* home = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (home = view->findChild<DashboardScreen*>()) != nullptr; }));
    EXPECT_EQ(auth().user()->value("current_tenant_id").toInteger(), 2);
    // The home page's news come once the question is answered, alone.
    QDialog* news = waitForDialog("dashboardWhatsNewDialog");
    ASSERT_TRUE(news);
    runFor(1s, seen);
    EXPECT_EQ(seen.last(), "dashboardWhatsNewDialog");
}

TEST_F(FirstLoginPromptsTest, ThePromptsOfAFirstLoginComeOneAtATime)
{
    // A Wednesday, 08:00 at the clinic: the start of the member's morning shift.
    holdServiceAt(QDateTime(QDate(2026, 12, 16), QTime(11, 0), Qt::UTC));
    OravelaApp app;
    signIn(app, "ponto@oravela.dev");
    QStringList seen;
    // Each prompt is closed a while after it shows, as a person reads and closes it.
    for (int round = 0; round < 6; ++round) {
        runFor(3s, seen);
        for (QDialog* dialog : shownDialogs())
            dialog->reject();
    }
    runFor(3s, seen);
    // The punch reminder, the home page's news and the program's changelog, each on its own.
    for (const char* prompt : { "timeClockPunchDialog", "dashboardWhatsNewDialog", "whatsNewDialog" })
        EXPECT_EQ(seen.count(QString::fromLatin1(prompt)), 1) << prompt << ": " << seen.join(u' ').toStdString();
}
