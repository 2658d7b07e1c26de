// The agenda hands its executions to the execute dialog: one appointment from its menu, several from a
// batch, each dialog executing on the service.

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/agenda/batch/batch_runner.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/appointment_detail/appointment_detail_dialog.h"
#include "features/execution/execute_appointment_dialog.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace oravela::tests {
namespace {

// Runs an agenda screen on a manual clock. The two lookups read different sides: listed() sees the
// screen's state and statusOnService() the service's store, so a test can tell whether an
// execution reached both.
class ExecuteFromAgendaTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Overridden before the screen exists, so whatever the screen reads from this provider is
        // already the manual clock.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
        session();
        screen = show(new AgendaScreen({}));
        // listed() reads the loaded state, so a test must not begin during a first load or a
        // refetch.
        EXPECT_TRUE(waitUntil([this] { return !screen->state().isFetching() && !screen->state().isLoading(); }));
    }

    QJsonObject listed(const QString& id) const
    {
        // Ids are compared as text, so a numeric 47 and "47" both match. An unknown id gives an
        // empty object.
        for (const QJsonObject& appointment : screen->state().appointments())
            if (appointment.value("id").toVariant().toString() == id)
                return appointment;
        return {};
    }

    // Waits for the next execute dialog of `id` and executes it from its last tab.
    bool executeNext(const QString& id)
    {
        ExecuteAppointmentDialog* dialog = nullptr;
        // The id is part of the condition because in a batch the previous dialog may still be
        // visible; without it the click could land on the wrong appointment.
        const bool opened = waitUntil([&dialog, &id] {
            dialog = visibleDialog<ExecuteAppointmentDialog>();
            return dialog && dialog->appointment().value("id").toVariant().toString() == id && dialog->isLoaded();
        });
        if (!opened)
            return false;
        dialog->goToTab(ExecuteAppointmentDialog::control);
        return click(dialog, "Executar serviço");
    }

    QString statusOnService(const QString& id)
    {
        return devService().store().find("appointments", id)->value("status").toString();
    }

    ManualClock clock;
    AgendaScreen* screen = nullptr;
};

TEST_F(ExecuteFromAgendaTest, TheDetailExecutesThroughTheDialogAndThePageShowsItDone)
{
    const QJsonObject appointment = listed("47");
    ASSERT_FALSE(appointment.isEmpty());
    emit screen->appointmentOpened(appointment);
    // A tapped appointment opens its detail, whose main action executes it.
    AppointmentDetailDialog* detail = nullptr;
    ASSERT_TRUE(waitUntil([&detail] { return (detail = visibleDialog<AppointmentDetailDialog>()) != nullptr; }));
    // Narrow, the bar keeps the full label in the tooltip.
    QPushButton* execute = nullptr;
    // The search is repeated until the button exists and is visible.
    ASSERT_TRUE(waitUntil([&detail, &execute] {
        for (QPushButton* button : detail->findChildren<QPushButton*>())
            if (button->isVisible()
                && (button->text() == u"Executar serviço" || button->toolTip() == u"Executar serviço"))
                execute = button;
        return execute != nullptr;
    }));
    execute->click();
    ASSERT_TRUE(executeNext("47"));
    // The page is awaited first; once it shows the new status, the service's store can be read
    // directly.
    ASSERT_TRUE(waitUntil([this] { return listed("47").value("status") == "completed"; }));
    EXPECT_EQ(statusOnService("47"), "completed");
    EXPECT_EQ(service().requestsTo("POST", "/v1/appointments/47/execute").size(), 1u);
}

TEST_F(ExecuteFromAgendaTest, ABatchExecutesEachAppointmentInItsOwnDialog)
{
    auto* runner = screen->findChild<BatchRunner*>();
    ASSERT_NE(runner, nullptr);
    bool finished = false;
    // What the coroutine needs comes in as parameters, which its frame keeps. `done` is a
    // reference, so the caller's flag must outlive the run.
    const auto walk = [](BatchRunner* batch, JsonList appointments, bool& done) -> QCoro::Task<> {
        co_await batch->run(std::move(appointments));
        done = true;
    };
    // Not awaited: control returns once the batch suspends, leaving the test free to drive the
    // dialogs the batch is waiting for.
    walk(runner, { listed("47"), listed("48") }, finished);
    ASSERT_TRUE(executeNext("47"));
    ASSERT_TRUE(executeNext("48"));
    ASSERT_TRUE(waitUntil([&finished] { return finished; }));
    EXPECT_EQ(statusOnService("47"), "completed");
    EXPECT_EQ(statusOnService("48"), "completed");
}

} // namespace
} // namespace oravela::tests
