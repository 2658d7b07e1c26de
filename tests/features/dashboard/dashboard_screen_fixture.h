#pragma once

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/dashboard/screens/dashboard_screen.h"
#include "features/dashboard/services/dashboard_layout_notifier.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QTest>

namespace oravela::tests {

// The dashboard of the demo clinic, signed in as its owner, on a clock the test moves.
class DashboardScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
    }

    void TearDown() override
    {
        closeTopLevelsBut(&window());
        ScreenTest::TearDown();
    }

    // The what's-new dialog the first load opens is closed at once (not acknowledged) unless the test wants to
    // see it.
    DashboardScreen* open(bool keepWhatsNew = false)
    {
        session();
        if (!keepWhatsNew)
            answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
        auto* screen = show(new DashboardScreen(nullptr));
        EXPECT_TRUE(waitUntil([screen] { return screen->state().hasValue() && !screen->state().isLoading(); }));
        EXPECT_TRUE(waitUntil([screen] { return screen->findChild<QWidget*>(QStringLiteral("dashboardCardGrid")); }));
        settle();
        return screen;
    }

    // Lets queued redraws run.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    DashboardLayoutNotifier& layout() { return readProvider(dashboardLayoutProvider); }

    ManualClock clock;
};

} // namespace oravela::tests
