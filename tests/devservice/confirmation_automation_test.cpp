// The agenda's confirmation message and the automations page read the same switch of the development service:
// one never says there is no confirmation automation while the other shows one on.

#include "core/api/appointment/appointment_api.h"
#include "core/api/automation/automation_api.h"

#include "api_areas.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

class ConfirmationAutomationTest : public DemoClinicTest
{
protected:
    // The confirmation flow's switch as the automations page shows it.
    bool automationShownOn()
    {
        AutomationApi& automations = scope().read(automationApiProvider);
        for (const QJsonValue& flow : waitForTask(automations.getAutomationsOverview()).value("flows").toArray()) {
            if (flow.toObject().value("flow").toString() == u"confirmacao")
                return flow.toObject().value("enabled").toBool();
        }
        ADD_FAILURE() << "no confirmation flow on the automations page";
        return false;
    }
    RefusableReply sendConfirmation() { return waitForTask(api().appointments().sendAppointmentConfirmation("1")); }
};

} // namespace

TEST_F(ConfirmationAutomationTest, TheAgendasConfirmationFollowsTheAutomationsPageSwitch)
{
    session();
    // As the demo starts: on, and the agenda's message goes.
    ASSERT_TRUE(automationShownOn());
    EXPECT_EQ(sendConfirmation().reply.value("status").toString(), u"sent");
    for (const bool on : { false, true }) {
        SCOPED_TRACE(on ? "switched on again" : "switched off");
        waitForTask(scope().read(automationApiProvider).toggleAutomationFlow("confirmacao", on));
        ASSERT_EQ(automationShownOn(), on);
        const RefusableReply sent = sendConfirmation();
        EXPECT_EQ(sent.refused(), !on);
        EXPECT_EQ(sent.reply.value("status").toString(), on ? u"sent" : u"no_automation");
    }
}
