// The agenda hands its executions to the execute dialog: one appointment from its menu, several from a
// batch, each dialog executing on the service.

#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/agenda/batch/batch_runner.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/execution/execute_appointment_dialog.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace oravela::tests {
namespace {

class ExecuteFromAgendaTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
        session();
        screen = show(new AgendaScreen({}));
        EXPECT_TRUE(waitUntil([this] { return !screen->state().isFetching() && !screen->state().isLoading(); }));
    }

    QJsonObject listed(const QString& id) const
    {
        for (const QJsonObject& appointment : screen->state().appointments())
            if (appointment.value("id").toVariant().toString() == id)
                return appointment;
        return {};
    }

    // Waits for the next execute dialog of `id` and executes it from its last tab.
    bool executeNext(const QString& id)
    {
        ExecuteAppointmentDialog* dialog = nullptr;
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

TEST_F(ExecuteFromAgendaTest, TheMenuExecutesThroughTheDialogAndThePageShowsItDone)
{
    const QJsonObject appointment = listed("47");
    ASSERT_FALSE(appointment.isEmpty());
    emit screen->appointmentOpened(appointment);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<QMenu*>(top); candidate && candidate->isVisible())
                menu = candidate;
        return menu != nullptr;
    }));
    QAction* execute = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Executar atendimento")
            execute = action;
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->text());
    ASSERT_NE(execute, nullptr) << texts.join(", ").toStdString();
    execute->trigger();
    menu->close();
    ASSERT_TRUE(executeNext("47"));
    ASSERT_TRUE(waitUntil([this] { return listed("47").value("status") == "completed"; }));
    EXPECT_EQ(statusOnService("47"), "completed");
    EXPECT_EQ(service().requestsTo("POST", "/v1/appointments/47/execute").size(), 1u);
}

TEST_F(ExecuteFromAgendaTest, ABatchExecutesEachAppointmentInItsOwnDialog)
{
    auto* runner = screen->findChild<BatchRunner*>();
    ASSERT_NE(runner, nullptr);
    bool finished = false;
    const auto walk = [](BatchRunner* batch, JsonList appointments, bool& done) -> QCoro::Task<> {
        co_await batch->run(std::move(appointments));
        done = true;
    };
    walk(runner, { listed("47"), listed("48") }, finished);
    ASSERT_TRUE(executeNext("47"));
    ASSERT_TRUE(executeNext("48"));
    ASSERT_TRUE(waitUntil([&finished] { return finished; }));
    EXPECT_EQ(statusOnService("47"), "completed");
    EXPECT_EQ(statusOnService("48"), "completed");
}

} // namespace
} // namespace oravela::tests
