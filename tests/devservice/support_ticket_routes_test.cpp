// The development service's support tickets through the client: the demo's tickets in every status, newest
// first, a new ticket answered with its number, replies that hand a ticket back, and the refusal switches.

#include "core/api/academy/academy_api.h"
#include "core/api/request_failure.h"
#include "core/json/json_read.h"

#include "dev_context.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the demo service's ticket routes by way of the client and checks both the answers and the
// state they leave. Each test reads first, then writes, then turns on a switch in the service's
// store to see the client throw. The switches come last because a test's later calls of the same
// kind would fail too.
class SupportTicketRoutesTest : public DemoClinicTest
{
protected:
    void demoSwitch(const char* key, bool on)
    {
        devService().store().update(
            QStringLiteral("support_ticket_demo_settings"), QStringLiteral("1"), { { QString::fromLatin1(key), on } });
    }
};

} // namespace

TEST_F(SupportTicketRoutesTest, TheDemoHasEveryStatusAndANewTicketComesFirstWithItsNumber)
{
    const JsonList tickets = waitForTask(api().academy().getSupportTickets());
    // A set folds repeated statuses together, so the demo may hold several tickets per status, yet
    // a missing or an extra status fails the comparison.
    QSet<QString> statuses;
    for (const QJsonObject& ticket : tickets) {
        statuses.insert(readText(ticket, u"status"));
        // The list leaves the thread out; comments come with a single ticket's own read.
        EXPECT_FALSE(ticket.contains(u"comments"));
    }
    EXPECT_EQ(statuses,
        (QSet<QString> {
            "open", "in_progress", "waiting_customer", "waiting_third_party", "resolved", "closed", "reopened" }));

    const QJsonObject draft { { "subject", "A agenda travou" }, { "description", "Depois do almoço." } };
    const QJsonObject created = waitForTask(api().academy().createSupportTicket(draft));
    EXPECT_FALSE(readText(created, u"number").isEmpty());
    EXPECT_EQ(readText(created, u"status"), "open");
    // The list is read afresh, so this proves the ticket was stored and sorted first, not merely
    // echoed.
    EXPECT_EQ(readText(waitForTask(api().academy().getSupportTickets()).first(), u"id"), readText(created, u"id"));

    demoSwitch("failing_create", true);
    EXPECT_THROW(waitForTask(api().academy().createSupportTicket(draft)), RequestFailure);
}

TEST_F(SupportTicketRoutesTest, AReplyJoinsTheThreadAndHandsTheTicketBackToSupport)
{
    const QJsonObject before = waitForTask(api().academy().getSupportTicket("tk-1"));
    EXPECT_EQ(readText(before, u"status"), "waiting_customer");
    // Counted before the reply, so the test does not depend on how many comments the demo starts
    // with.
    const qsizetype replies = readList(before, u"comments").size();
    const QJsonObject after = waitForTask(api().academy().createSupportTicketComment("tk-1", "Unidade Centro"));
    EXPECT_EQ(readText(after, u"status"), "in_progress");
    const JsonList comments = readList(after, u"comments");
    // Stops here on a wrong count, before last() is called on a list that might be empty.
    ASSERT_EQ(comments.size(), replies + 1);
    EXPECT_TRUE(readBool(comments.last(), u"from_clinic"));
    EXPECT_EQ(readText(comments.last(), u"body"), "Unidade Centro");
    // The status a reply leads to depends on the ticket: tk-1 went to in_progress, while tk-5 is
    // reopened.
    EXPECT_EQ(
        readText(waitForTask(api().academy().createSupportTicketComment("tk-5", "Voltou")), u"status"), "reopened");

    demoSwitch("failing_reply", true);
    EXPECT_THROW(waitForTask(api().academy().createSupportTicketComment("tk-1", "De novo")), RequestFailure);
    EXPECT_THROW(waitForTask(api().academy().getSupportTicket("tk-inexistente")), RequestFailure);
}
