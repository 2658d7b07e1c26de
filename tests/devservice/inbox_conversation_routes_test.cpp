// The development service's conversations through the client: the WhatsApp list's filters and its limit,
// the stamp that answers "unchanged", a long thread paged backwards, marking read and unread, archiving, and
// a conversation created for a number.

#include "core/api/inbox/inbox_api.h"
#include "core/api/request_failure.h"

#include "dev_context.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using InboxConversationRoutesTest = DemoClinicTest;

// Reads the WhatsApp list with a given filter and waits for the answer; the tests use it both to
// check filters and to see what a change did to the list. They go through the client's InboxApi,
// and look behind it in two places: at the requests the service recorded, to see that a stamp was
// sent, and into its store, to turn a demo setting on. The steps inside a test build on each
// other: a message sent early is counted in the thread read later, and a setting changed midway
// governs the calls after it.
JsonList whatsAppList(InboxApi& inbox, ConversationFilter filter)
{
    return waitForTask(inbox.getAtendimentoConversations(QStringLiteral("whatsapp"), filter));
}

} // namespace

TEST_F(InboxConversationRoutesTest, TheListFiltersLikeTheService)
{
    InboxApi& inbox = api().inbox();
    EXPECT_EQ(whatsAppList(inbox, { .limit = 100 }).size(), 100);
    EXPECT_GT(whatsAppList(inbox, {}).size(), 120) << "enough for the page to ask for more";
    // Each case pairs a filter with a condition that every returned conversation has to meet. The
    // conditions tell a missing field from a null one, since value() gives undefined for an absent
    // key: an unassigned conversation has no assigned_to at all, while one without a patient
    // carries an explicit null.
    const struct
    {
        const char* name;
        ConversationFilter filter;
        std::function<bool(const QJsonObject&)> holds;
    } cases[] = {
        { "not archived", { .archived = false },
            [](const QJsonObject& c) {
                // Both fields have to agree, and archived_at must be present as null: isNull() is
                // false for a missing key.
                return !c.value(u"is_archived").toBool() && c.value(u"archived_at").isNull();
            } },
        { "archived", { .archived = true }, [](const QJsonObject& c) { return c.value(u"is_archived").toBool(); } },
        { "unread", { .unread = true }, [](const QJsonObject& c) { return c.value(u"unread_count").toInt() > 0; } },
        { "leads", { .contact = QStringLiteral("leads") },
            [](const QJsonObject& c) { return c.value(u"lead").isObject(); } },
        { "unlinked", { .contact = QStringLiteral("unlinked") },
            [](const QJsonObject& c) { return c.value(u"patient").isNull() && !c.value(u"lead").isObject(); } },
        { "patients", { .contact = QStringLiteral("patients") },
            [](const QJsonObject& c) { return c.value(u"patient").isObject(); } },
        { "mine", { .assignedTo = QStringLiteral("1") },
            [](const QJsonObject& c) { return c.value(u"assignee").toObject().value(u"name") == "Ana Souza"; } },
        { "nobody's", { .unassigned = true },
            [](const QJsonObject& c) { return c.value(u"assigned_to").isUndefined(); } },
        { "one number", { .instanceId = QStringLiteral("w3") },
            [](const QJsonObject& c) { return c.value(u"whatsapp_instance_id") == "w3"; } },
        { "closed", { .status = QStringLiteral("closed") },
            [](const QJsonObject& c) { return c.value(u"status") == "closed"; } },
        { "a name", { .q = QStringLiteral("beatriz souza") },
            [](const QJsonObject& c) {
                return c.value(u"patient").toObject().value(u"full_name") == "Ana Beatriz Souza";
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonList found = whatsAppList(inbox, c.filter);
        // all_of holds for an empty list, so without this check a filter that finds nothing would
        // pass.
        EXPECT_FALSE(found.isEmpty());
        EXPECT_TRUE(std::all_of(found.cbegin(), found.cend(), c.holds));
    }
}

TEST_F(InboxConversationRoutesTest, AnUnchangedListAndThreadAnswerWithTheirStamp)
{
    InboxApi& inbox = api().inbox();
    const JsonList first = whatsAppList(inbox, { .limit = 100 });
    const JsonList again = whatsAppList(inbox, { .limit = 100 });
    EXPECT_EQ(first, again);
    // Equal lists alone would not show that the stamp was used, so the last recorded request is
    // checked for carrying one.
    const auto lists = service().requestsTo("GET", "/v1/atendimento/conversations");
    EXPECT_FALSE(lists.back().queryValue("stamp").isEmpty());
    OutgoingInboxMessage reply;
    reply.body = QStringLiteral("Até sexta!");
    // Besides changing the list, this message becomes the newest of wa001's thread and is part of
    // the 251 counted below.
    waitForTask(inbox.createAtendimentoMessage(QStringLiteral("wa001"), reply));
    const JsonList changed = whatsAppList(inbox, { .limit = 100 });
    EXPECT_EQ(changed.first().value(u"last_message_preview"), "Até sexta!") << "a new message changes the stamp";

    const InboxThreadPage page = waitForTask(inbox.getAtendimentoMessages(QStringLiteral("wa001"), 200, true));
    // The page stops at the 200 asked for while the thread has 251 messages, which leaves 51 older
    // ones to load.
    EXPECT_EQ(page.messages.size(), 200);
    EXPECT_EQ(page.conversation->value(u"unread_count").toInt(), 0) << "marked read";
    EXPECT_TRUE(inbox.atendimentoHasOlder(QStringLiteral("wa001")));
    // The answer is the whole thread held so far, not just the older part: 200 + 51 = 251, oldest
    // first, so the reply sent above is still last.
    const JsonList whole = waitForTask(inbox.loadOlderAtendimentoMessages(QStringLiteral("wa001")));
    EXPECT_EQ(whole.size(), 251);
    EXPECT_EQ(whole.last().value(u"body"), "Até sexta!");
    EXPECT_FALSE(inbox.atendimentoHasOlder(QStringLiteral("wa001")));
    // The same request as before, again for 200, now gives 251 because the older messages already
    // loaded stay joined to the newest page.
    const InboxThreadPage same = waitForTask(inbox.getAtendimentoMessages(QStringLiteral("wa001"), 200, true));
    EXPECT_EQ(same.messages.size(), 251) << "an unchanged newest page keeps the older ones held";
}

TEST_F(InboxConversationRoutesTest, ChangesAndNewConversations)
{
    InboxApi& inbox = api().inbox();
    const QJsonObject archived
        = waitForTask(inbox.updateAtendimentoConversation(QStringLiteral("wa001"), { { "archived", true } }));
    EXPECT_TRUE(archived.value(u"is_archived").toBool());
    EXPECT_FALSE(archived.value(u"archived_at").toString().isEmpty());
    const QJsonObject unread
        = waitForTask(inbox.updateAtendimentoConversation(QStringLiteral("wa002"), { { "read", false } }));
    EXPECT_GE(unread.value(u"unread_count").toInt(), 1);
    // Written straight into the store, and only after wa001 was archived: from here on a request
    // to archive leaves the conversation as it was.
    devService().store().update(
        QStringLiteral("whatsapp_demo_settings"), QStringLiteral("1"), { { "archive_unsupported", true } });
    const QJsonObject kept
        = waitForTask(inbox.updateAtendimentoConversation(QStringLiteral("wa002"), { { "archived", true } }));
    EXPECT_FALSE(kept.value(u"is_archived").toBool()) << "the switch answers the record unchanged";

    const QJsonObject created = waitForTask(inbox.createAtendimentoConversation(
        { { "channel", "whatsapp" }, { "phone", "1199998888" }, { "whatsapp_instance_id", "w3" } }));
    // The request gave only the id w3; the answer carries the number's own record with its name.
    EXPECT_EQ(created.value(u"whatsapp_instance").toObject().value(u"name"), "Comercial");
    EXPECT_TRUE(created.value(u"patient").isNull());
    // A refused request surfaces as an exception thrown out of waitForTask.
    EXPECT_THROW(waitForTask(inbox.createAtendimentoConversation({ { "channel", "whatsapp" }, { "phone", "1199" } })),
        RequestFailure);
}
