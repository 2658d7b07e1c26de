// The development service's communication areas, read through the client: every demo list has the shape
// its call expects, and what hangs on one conversation stays with it.

#include "core/api/automation/automation_api.h"
#include "core/api/concierge/concierge_api.h"
#include "core/api/crm/crm_api.h"
#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/inbox/inbox_api.h"
#include "core/api/marketing/marketing_api.h"
#include "core/api/social_marketing/social_marketing_api.h"
#include "core/api/task/task_api.h"
#include "core/api/team_chat/team_chat_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/json/json_read.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using CommunicationRoutesTest = DemoClinicTest;

} // namespace

// The exact counts and ids are tied to the demo data, so adding or removing a demo entry means
// adjusting them here. Where the number does not matter, the check just asks for a list that is
// not empty.
TEST_F(CommunicationRoutesTest, DemoListsHaveTheirShapes)
{
    // Without a channel the list is open-ended; with "email" it is exact, which shows that the
    // filter is applied.
    EXPECT_GE(waitForTask(api().inbox().getAtendimentoConversations(std::nullopt)).size(), 3);
    EXPECT_EQ(waitForTask(api().inbox().getAtendimentoConversations("email")).size(), 3);
    EXPECT_FALSE(waitForTask(api().inbox().getConversationTags()).isEmpty());
    EXPECT_FALSE(waitForTask(api().inbox().getAtendimentoStages()).isEmpty());
    EXPECT_FALSE(waitForTask(api().whatsApp().getWhatsAppInstances()).isEmpty());
    EXPECT_FALSE(waitForTask(api().whatsApp().getWhatsAppTemplates()).isEmpty());
    EXPECT_TRUE(waitForTask(api().whatsApp().getWhatsAppTeams()).contains("auto_assign"));
    EXPECT_EQ(waitForTask(api().crm().getCrmLeads("fernanda")).size(), 1);
    EXPECT_FALSE(waitForTask(api().crm().getCrmTags()).isEmpty());
    EXPECT_EQ(waitForTask(api().crmFunnels().getCrmStages()).size(), 5) << "one of them without a colour";
    EXPECT_EQ(waitForTask(api().crmFunnels().getCrmFunnels("lead")).size(), 2) << "the grid's extra funnels stay out";
    EXPECT_FALSE(waitForTask(api().crmFunnels().getPatientFunnelBoard()).isEmpty());
    EXPECT_FALSE(waitForTask(api().marketing().getLandingPages()).isEmpty());
    EXPECT_FALSE(waitForTask(api().marketing().getLandingPageTemplates()).isEmpty());
    EXPECT_FALSE(waitForTask(api().marketing().getMarketingForms()).isEmpty());
    EXPECT_FALSE(waitForTask(api().marketing().getNpsSurveys()).isEmpty());
    EXPECT_EQ(waitForTask(api().socialMarketing().getSocialPosts("scheduled")).size(), 1);
    EXPECT_FALSE(waitForTask(api().socialMarketing().getMetaPageMappings()).isEmpty());
    const QJsonObject board = waitForTask(api().tasks().getTaskBoard());
    // Without a pipe the service answers the signed-in member's own board.
    EXPECT_EQ(board.value("pipe_id").toString(), "tp-ana");
    EXPECT_EQ(board.value("columns").toArray().size(), 3);
    EXPECT_FALSE(waitForTask(api().tasks().getArchivedTasks()).isEmpty());
    EXPECT_FALSE(waitForTask(api().teamChat().getTeamChatMembers()).isEmpty());
    EXPECT_EQ(waitForTask(api().teamChat().getTeamChatConversations()).value("total_unread").toInt(), 2);
    EXPECT_FALSE(waitForTask(api().concierge().getConciergeFlows()).isEmpty());
    const QJsonObject running = waitForTask(api().automations().getAutomations({ "running" }));
    // A full first page together with last_page 2 means the running items number more than one
    // page and at most two. Raising AutomationApi::pageSize may therefore call for more demo
    // items.
    EXPECT_EQ(running.value("data").toArray().size(), AutomationApi::pageSize) << "more than a page is running";
    EXPECT_EQ(running.value("current_page").toInt(), 1);
    EXPECT_EQ(running.value("last_page").toInt(), 2);
    const QJsonObject history = waitForTask(api().automations().getAutomations({ "history" }));
    // The total counts all matches and the data one page, so they agree only while the history
    // fits on a single page.
    EXPECT_EQ(history.value("total").toInt(), history.value("data").toArray().size());
    EXPECT_EQ(waitForTask(api().automations().getAutomationsOverview()).value("flows").toArray().size(), 5);
}

// The steps build on one another: each action is awaited before the next query, which has to see
// its effect, and the refused pause needs the earlier stop.
TEST_F(CommunicationRoutesTest, AutomationItemsFollowTheirActionsAndFlowsTheirSwitch)
{
    waitForTask(api().automations().runAutomationAction("run:43", "resume"));
    // The status and the text narrow the running scope to one item, so finding run:43 there shows
    // that resuming it made it scheduled.
    AutomationFilter scheduled { .scope = "running", .status = QStringLiteral("scheduled"), .q = "Ana" };
    const JsonList resumed = readList(waitForTask(api().automations().getAutomations(scheduled)), u"data");
    // Needed before first(), which must not be called on an empty list.
    ASSERT_EQ(resumed.size(), 1);
    EXPECT_EQ(resumed.first().value("id").toString(), "run:43");

    // The id splits into "lead" and "9:a". Cutting at the last colon, or at each one, would look
    // for another item and leave the history without this entry.
    waitForTask(api().automations().runAutomationAction("lead:9:a", "stop"));
    AutomationFilter stopped { .scope = "history", .flow = QStringLiteral("reaquecimento") };
    EXPECT_EQ(waitForTask(api().automations().getAutomations(stopped)).value("total").toInt(), 1)
        << "the id's part after the first colon keeps its own colon";
    // The same item accepted "stop" a moment ago, so the refusal comes from its state and not from
    // its id. The type of the exception is left open.
    EXPECT_ANY_THROW(waitForTask(api().automations().runAutomationAction("lead:9:a", "pause")))
        << "a stopped item allows no action";

    waitForTask(api().automations().toggleAutomationFlow("reaquecimento", true));
    // Kept in a variable because the iterators below point into this array and must not outlive
    // it.
    const QJsonArray flows = waitForTask(api().automations().getAutomationsOverview()).value("flows").toArray();
    const auto flow = std::find_if(flows.begin(), flows.end(),
        [](const QJsonValue& f) { return f.toObject().value("flow").toString() == "reaquecimento"; });
    // The iterator is dereferenced next, which is invalid at end().
    ASSERT_NE(flow, flows.end());
    EXPECT_TRUE(flow->toObject().value("enabled").toBool());
    // Switching the flow on has to remove the key altogether; a null value would still count as
    // contained.
    EXPECT_FALSE(flow->toObject().contains("paused_by_reconnect_at"));
}

// Writes go to c1, while c2 and c3 are read to show that nothing spills over to other
// conversations.
TEST_F(CommunicationRoutesTest, AConversationKeepsItsOwnMessagesAndReminders)
{
    const InboxThreadPage thread = waitForTask(api().inbox().getAtendimentoMessages("c1", 50));
    // The conversation is optional in the page, so it is checked before being dereferenced.
    ASSERT_TRUE(thread.conversation.has_value());
    EXPECT_EQ(thread.conversation->value("id").toString(), "c1");
    EXPECT_EQ(thread.messages.size(), 3);
    OutgoingInboxMessage reply;
    reply.body = "Claro, sexta às 10h.";
    waitForTask(api().inbox().createAtendimentoMessage("c1", reply));
    // Reading the new text from last() also fixes the order: messages run from oldest to newest.
    // The limit of 50 leaves room for the three demo messages and this one.
    EXPECT_EQ(waitForTask(api().inbox().getAtendimentoMessages("c1", 50)).messages.last().value("body").toString(),
        reply.body);
    EXPECT_EQ(waitForTask(api().inbox().getAtendimentoMessages("c2", 50)).messages.size(), 1);

    waitForTask(api().inbox().createConversationReminder("c1", "Ligar", wallClock().now()));
    // Two after adding one: the demo conversation already has a reminder, and the new one joins it
    // instead of replacing it.
    EXPECT_EQ(waitForTask(api().inbox().getConversationReminders("c1")).size(), 2);
    EXPECT_EQ(waitForTask(api().inbox().getConversationReminders("c3")).size(), 0);
}
