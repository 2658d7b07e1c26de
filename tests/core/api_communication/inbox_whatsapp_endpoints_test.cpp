// The inbox calls that keep nothing, and the WhatsApp numbers, ready messages, routes and teams.

#include "core/api/inbox/inbox_api.h"
#include "core/api/whatsapp/whatsapp_api.h"

#include "endpoint_cases.h"
#include "wait_for.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using InboxWhatsAppEndpointsTest = ApiTest;

// One record serves as the answer for conversations, messages, reminders, tags, templates and
// numbers alike. The rows that use it compare what the call hands back with this same value, so
// its fields matter only in that they must come through unchanged. A change here alters both sides
// of the comparison.
const QJsonObject inboxRecord { { "id", "c1" }, { "status", "open" } };

// Builds a message within a single expression, so a table row can pass it straight to the call: it
// starts from a default message and lets change set fields through the reference. change is a
// plain function pointer, to which only a lambda without captures converts, so the values have to
// be written inside the lambda.
OutgoingInboxMessage inboxMessageWith(void (*change)(OutgoingInboxMessage&))
{
    OutgoingInboxMessage message;
    change(message);
    return message;
}

} // namespace

// The rows are positional: label, call, method, path, query, body, prepared answer, and last the
// check on the outcome. A row may stop early and leave the rest to the row type's defaults, but a
// field in the middle needs its {} or "" so that the later ones keep their places.
TEST_F(InboxWhatsAppEndpointsTest, ConversationsMessagesRemindersAndTags)
{
    // The id c/1 in the first row has to reach the path as c%2F1, a single segment; sent raw, it
    // would read as conversations/c/1, another address. Missing lists are not treated alike here:
    // attaching a tag accepts an answer without tags and gives an empty array, while the clinic's
    // own tag list fails when its list is absent.
    expectCases({
        { "one conversation", [](Api a) { return result(a.inbox().getAtendimentoConversation("c/1")); }, "GET",
            "/v1/atendimento/conversations/c%2F1", "", {},
            FakeAnswer::json(QJsonObject { { "conversation", inboxRecord } }), returns(inboxRecord) },
        { "new conversation",
            [](Api a) {
                // The fields go out as the body just as given, with no wrapper, although the
                // answer holds its record under "conversation" and the call takes it out of there.
                return result(a.inbox().createAtendimentoConversation({ { "channel", "whatsapp" } }));
            },
            "POST", "/v1/atendimento/conversations", "", QJsonObject { { "channel", "whatsapp" } },
            FakeAnswer::json(QJsonObject { { "conversation", inboxRecord } }), returns(inboxRecord) },
        { "conversation without its record fails",
            [](Api a) {
                // The answer carries no "conversation", and the call fails with a shape error
                // instead of handing back an empty record. The PUT has been sent and answered by
                // then, so this failure does not tell the caller that the status was left
                // unchanged.
                return result(a.inbox().updateAtendimentoConversation("c1", { { "status", "closed" } }));
            },
            "PUT", "/v1/atendimento/conversations/c1", "", QJsonObject { { "status", "closed" } }, {},
            failsWithShapeError() },
        { "kanban move",
            [](Api a) {
                // Stage and position travel together in one PATCH to the conversation's own kanban
                // address, apart from the PUT that changes its status. The position stays the JSON
                // number 3.
                return result(a.inbox().updateAtendimentoConversationKanban(
                    "c1", { { "stage_id", "s2" }, { "kanban_position", 3 } }));
            },
            "PATCH", "/v1/atendimento/conversations/c1/kanban", "",
            QJsonObject { { "stage_id", "s2" }, { "kanban_position", 3 } } },
        { "message with nothing but the direction",
            [](Api a) { return result(a.inbox().createAtendimentoMessage("c1", {})); }, "POST",
            "/v1/atendimento/conversations/c1/messages", "", QJsonObject { { "direction", "out" } } },
        { "message with everything",
            [](Api a) {
                // The row before this one passes a default message and expects the direction
                // alone, so unset fields are left out of the body, not sent as null or empty. Here
                // each field that is set appears under its service name, such as storedFileId as
                // stored_file_id. The call adds "direction": "out" itself in both rows.
                return result(a.inbox().createAtendimentoMessage("c1", inboxMessageWith([](OutgoingInboxMessage& m) {
                    m.body = "Olá";
                    m.bodyHtml = "<p>Olá</p>";
                    m.storedFileId = "f1";
                    m.senderInstanceId = "w1";
                    // The order counts: JSON arrays compare element by element, so f3 before f2
                    // would fail the row.
                    m.attachmentIds = { "f2", "f3" };
                    // An explicit false has to be sent. The default message produces no
                    // include_signature at all, so "not set" and "false" are two different
                    // requests, and a plain truth check on the field would lose the second.
                    m.includeSignature = false;
                })));
            },
            "POST", "/v1/atendimento/conversations/c1/messages", "",
            QJsonObject { { "direction", "out" }, { "body", "Olá" }, { "body_html", "<p>Olá</p>" },
                { "stored_file_id", "f1" }, { "sender_instance_id", "w1" },
                { "attachment_ids", QJsonArray { "f2", "f3" } }, { "include_signature", false } },
            FakeAnswer::json(QJsonObject { { "message", inboxRecord } }), returns(inboxRecord) },
        { "deleted message", [](Api a) { return result(a.inbox().deleteAtendimentoMessage("c1", "m9")); }, "DELETE",
            "/v1/atendimento/conversations/c1/messages/m9", "", {},
            FakeAnswer::json(QJsonObject { { "message", inboxRecord } }), returns(inboxRecord) },
        { "reminders", [](Api a) { return result(a.inbox().getConversationReminders("c1")); }, "GET",
            "/v1/atendimento/conversations/c1/reminders", "", {},
            FakeAnswer::json(QJsonObject { { "reminders", QJsonArray { inboxRecord } } }),
            returns(QJsonArray { inboxRecord }) },
        { "reminder due in UTC",
            [](Api a) {
                // The zone is a fixed offset of -10800 seconds, so the result depends neither on
                // the machine's own zone nor on daylight saving. 09:30 at three hours behind UTC
                // is 12:30 UTC on the same day, hence 2026-03-05T12:30:00Z in the body.
                return result(a.inbox().createConversationReminder(
                    "c1", "Ligar", QDateTime(QDate(2026, 3, 5), QTime(9, 30), QTimeZone(-3 * 3600))));
            },
            "POST", "/v1/atendimento/conversations/c1/reminders", "",
            QJsonObject { { "title", "Ligar" }, { "due_at", "2026-03-05T12:30:00Z" } } },
        { "reminder done", [](Api a) { return result(a.inbox().updateConversationReminder("c1", "r1", true)); },
            "PATCH", "/v1/atendimento/conversations/c1/reminders/r1", "", QJsonObject { { "completed", true } } },
        { "reminder removed", [](Api a) { return result(a.inbox().deleteConversationReminder("c1", "r1")); }, "DELETE",
            "/v1/atendimento/conversations/c1/reminders/r1", "", {}, FakeAnswer::empty(), succeeds() },
        { "tag attached, answer without tags",
            [](Api a) { return result(a.inbox().attachConversationTag("c1", "t1")); }, "POST",
            "/v1/atendimento/conversations/c1/tags", "", QJsonObject { { "tag_definition_id", "t1" } }, {},
            returns(QJsonArray()) },
        { "tag detached", [](Api a) { return result(a.inbox().detachConversationTag("c1", "t1")); }, "DELETE",
            "/v1/atendimento/conversations/c1/tags/t1", "", {},
            FakeAnswer::json(QJsonObject { { "tags", QJsonArray { inboxRecord } } }),
            returns(QJsonArray { inboxRecord }) },
        { "clinic tags need their list", [](Api a) { return result(a.inbox().getConversationTags()); }, "GET",
            "/v1/atendimento/conversation-tags", "", {}, {}, failsWithShapeError() },
        { "tag without colour", [](Api a) { return result(a.inbox().createConversationTag("VIP", std::nullopt)); },
            "POST", "/v1/atendimento/conversation-tags", "", QJsonObject { { "name", "VIP" } } },
        { "tag with colour", [](Api a) { return result(a.inbox().createConversationTag("VIP", "#f00")); }, "POST",
            "/v1/atendimento/conversation-tags", "", QJsonObject { { "name", "VIP" }, { "color", "#f00" } } },
        { "tag deleted", [](Api a) { return result(a.inbox().deleteConversationTag("t1")); }, "DELETE",
            "/v1/atendimento/conversation-tags/t1" },
    });
}

// Each answer is unwrapped by its own rule: stages come out of "stages" and a single Instagram
// account out of "account", but the metrics have no wrapper, so { open: 4 } is returned whole.
TEST_F(InboxWhatsAppEndpointsTest, StagesMetricsInstagramAndEmail)
{
    // An empty stages array is a valid answer and comes back as an empty list, not as a failure.
    expectCases({
        { "stages", [](Api a) { return result(a.inbox().getAtendimentoStages()); }, "GET", "/v1/atendimento/stages", "",
            {}, FakeAnswer::json(QJsonObject { { "stages", QJsonArray() } }), returns(QJsonArray()) },
        { "new stage", [](Api a) { return result(a.inbox().createAtendimentoStage("Novo", "#0a0")); }, "POST",
            "/v1/atendimento/stages", "", QJsonObject { { "name", "Novo" }, { "color", "#0a0" } } },
        { "stage reordered",
            [](Api a) {
                // Reordering is an ordinary partial update: the position goes alone, and the call
                // adds neither the name nor the colour that creating a stage takes.
                return result(a.inbox().updateAtendimentoStage("s1", { { "position", 2 } }));
            },
            "PATCH", "/v1/atendimento/stages/s1", "", QJsonObject { { "position", 2 } } },
        { "stage deleted", [](Api a) { return result(a.inbox().deleteAtendimentoStage("s1")); }, "DELETE",
            "/v1/atendimento/stages/s1" },
        { "metrics", [](Api a) { return result(a.inbox().getAtendimentoMetrics()); }, "GET", "/v1/atendimento/metrics",
            "", {}, FakeAnswer::json(QJsonObject { { "open", 4 } }), returns(QJsonObject { { "open", 4 } }) },
        { "instagram accounts", [](Api a) { return result(a.inbox().getInstagramAccounts()); }, "GET",
            "/v1/atendimento/instagram" },
        { "instagram account", [](Api a) { return result(a.inbox().getInstagramAccount("ig1")); }, "GET",
            "/v1/atendimento/instagram/ig1", "", {}, FakeAnswer::json(QJsonObject { { "account", inboxRecord } }),
            returns(inboxRecord) },
        { "instagram login", [](Api a) { return result(a.inbox().connectInstagram("clinica", "s3nh@")); }, "POST",
            "/v1/atendimento/instagram", "", QJsonObject { { "username", "clinica" }, { "password", "s3nh@" } } },
        { "instagram code", [](Api a) { return result(a.inbox().sendInstagramCode("ig1", "123456")); }, "POST",
            "/v1/atendimento/instagram/ig1/code", "", QJsonObject { { "code", "123456" } } },
        { "instagram removed", [](Api a) { return result(a.inbox().removeInstagramAccount("ig1")); }, "DELETE",
            "/v1/atendimento/instagram/ig1" },
        { "inbound e-mail", [](Api a) { return result(a.inbox().getComunicacaoInboundEmail()); }, "GET",
            "/v1/atendimento/comunicacao-social/inbound-email" },
    });
}

// Covers two points where absent and false differ. Connecting sends no body unless a new QR code
// is asked for, and then sends refresh as true. The evolution setting reads as false when the
// field is missing or null, but the text "true" is a shape error: a value of the wrong type is not
// converted.
TEST_F(InboxWhatsAppEndpointsTest, WhatsAppNumbersAndConnection)
{
    // The second field, unit, tells the two readers below apart: one must keep it and the other
    // must drop it.
    const QJsonObject instances { { "instances", QJsonArray { inboxRecord } }, { "unit", "u1" } };
    // One registered answer serves both reads that follow, since they ask for the same address.
    service().on("GET", "/v1/whatsapp/instances", FakeAnswer::json(instances));
    // The context call returns the whole object, unit included.
    EXPECT_EQ(waitForTask(api().whatsApp().getWhatsAppInstancesContext()), instances);
    // The plain call returns only the records: from { instances: [c1], unit: u1 } it gives [c1].
    EXPECT_EQ(waitForTask(api().whatsApp().getWhatsAppInstances()), JsonList { inboxRecord });
    // The first row reads the same address again, yet expects an answer without instances. It
    // therefore relies on its own answer taking the place of the one registered above.
    expectCases({
        { "numbers need their list", [](Api a) { return result(a.whatsApp().getWhatsAppInstances()); }, "GET",
            "/v1/whatsapp/instances", "", {}, {}, failsWithShapeError() },
        { "new number",
            [](Api a) {
                return result(a.whatsApp().createWhatsAppInstance({ { "name", "Recepção" } }));
            },
            "POST", "/v1/whatsapp/instances", "", QJsonObject { { "name", "Recepção" } } },
        { "labels synced",
            [](Api a) {
                // The caller's object is the entire body even though this is a PUT; the call does
                // not fill in the number's other settings.
                return result(a.whatsApp().updateWhatsAppInstance("w1", { { "sync_business_labels", true } }));
            },
            "PUT", "/v1/whatsapp/instances/w1", "", QJsonObject { { "sync_business_labels", true } } },
        { "number deleted", [](Api a) { return result(a.whatsApp().deleteWhatsAppInstance("w1")); }, "DELETE",
            "/v1/whatsapp/instances/w1" },
        { "connect sends no body", [](Api a) { return result(a.whatsApp().connectWhatsAppInstance("w1")); }, "POST",
            "/v1/whatsapp/instances/w1/connect", "", ExpectedBody() },
        { "new QR code", [](Api a) { return result(a.whatsApp().connectWhatsAppInstance("w1", true)); }, "POST",
            "/v1/whatsapp/instances/w1/connect", "", QJsonObject { { "refresh", true } } },
        { "connection state", [](Api a) { return result(a.whatsApp().getWhatsAppConnectionStatus("w1")); }, "GET",
            "/v1/whatsapp/instances/w1/connection-status" },
        { "disconnect", [](Api a) { return result(a.whatsApp().disconnectWhatsAppInstance("w1")); }, "DELETE",
            "/v1/whatsapp/instances/w1/connection" },
        { "evolution unknown is false", [](Api a) { return result(a.whatsApp().getWhatsAppEvolutionConfigured()); },
            "GET", "/v1/whatsapp/evolution/config", "", {}, {}, returns(false) },
        { "evolution configured", [](Api a) { return result(a.whatsApp().getWhatsAppEvolutionConfigured()); }, "GET",
            "/v1/whatsapp/evolution/config", "", {}, FakeAnswer::json(QJsonObject { { "configured", true } }),
            returns(true) },
        { "evolution null is false", [](Api a) { return result(a.whatsApp().getWhatsAppEvolutionConfigured()); }, "GET",
            "/v1/whatsapp/evolution/config", "", {},
            FakeAnswer::json(QJsonObject { { "configured", QJsonValue::Null } }), returns(false) },
        { "evolution as a text fails", [](Api a) { return result(a.whatsApp().getWhatsAppEvolutionConfigured()); },
            "GET", "/v1/whatsapp/evolution/config", "", {}, FakeAnswer::json(QJsonObject { { "configured", "true" } }),
            failsWithShapeError() },
    });
}

// The dispatch routes get two kinds of check. The table looks at what is sent and at which answers
// are refused, and the reads after it compare the returned map itself, which the "route cleared"
// row leaves at "succeeds".
TEST_F(InboxWhatsAppEndpointsTest, WhatsAppTemplatesRoutesAndTeams)
{
    // Switching the automatic assignment sends both true and false explicitly. In the last row a
    // 500 comes out of the awaited call as that status, so whoever flips the setting has to handle
    // a failure.
    expectCases({
        { "templates", [](Api a) { return result(a.whatsApp().getWhatsAppTemplates()); }, "GET",
            "/v1/whatsapp/templates", "", {}, FakeAnswer::json(QJsonObject { { "templates", QJsonArray() } }),
            returns(QJsonArray()) },
        { "new template",
            [](Api a) {
                return result(a.whatsApp().createWhatsAppTemplate({ { "name", "Oi" } }));
            },
            "POST", "/v1/whatsapp/templates", "", QJsonObject { { "name", "Oi" } },
            FakeAnswer::json(QJsonObject { { "template", inboxRecord } }), returns(inboxRecord) },
        { "template edited",
            [](Api a) {
                // As with the numbers, a PUT carries just the fields given, here the body alone.
                return result(a.whatsApp().updateWhatsAppTemplate("t1", { { "body", "Olá" } }));
            },
            "PUT", "/v1/whatsapp/templates/t1", "", QJsonObject { { "body", "Olá" } } },
        { "template deleted", [](Api a) { return result(a.whatsApp().deleteWhatsAppTemplate("t1")); }, "DELETE",
            "/v1/whatsapp/templates/t1" },
        { "routes", [](Api a) { return result(a.whatsApp().getWhatsAppDispatchRoutes()); }, "GET",
            "/v1/whatsapp/dispatch-routes" },
        { "route cleared with null",
            [](Api a) {
                // The null must survive into the request, because it is what clears the route;
                // dropped as an empty value, the body would no longer mention juridico. The caller
                // passes the bare map and the call wraps it under "routes".
                return result(a.whatsApp().updateWhatsAppDispatchRoutes({ { "juridico", QJsonValue::Null } }));
            },
            "PUT", "/v1/whatsapp/dispatch-routes", "",
            QJsonObject { { "routes", QJsonObject { { "juridico", QJsonValue::Null } } } },
            FakeAnswer::json(QJsonObject { { "routes", QJsonObject { { "agenda", "w1" } } } }), succeeds() },
        { "routes answered with a number id fail",
            [](Api a) {
                // The 7 in the answer is not turned into the text "7". One route of the wrong type
                // fails the whole call, even though the request itself was well formed.
                return result(a.whatsApp().updateWhatsAppDispatchRoutes({ { "agenda", "w1" } }));
            },
            "PUT", "/v1/whatsapp/dispatch-routes", "", QJsonObject { { "routes", QJsonObject { { "agenda", "w1" } } } },
            FakeAnswer::json(QJsonObject { { "routes", QJsonObject { { "agenda", 7 } } } }), failsWithShapeError() },
        { "routes missing fail", [](Api a) { return result(a.whatsApp().updateWhatsAppDispatchRoutes({})); }, "PUT",
            "/v1/whatsapp/dispatch-routes", "", QJsonObject { { "routes", QJsonObject {} } }, {},
            failsWithShapeError() },
        { "teams", [](Api a) { return result(a.whatsApp().getWhatsAppTeams()); }, "GET", "/v1/whatsapp/teams" },
        { "team created without id",
            [](Api a) {
                // Without an id the team is created by a POST to the collection. The answer is not
                // JSON and the call still succeeds, so it does not depend on the answer's content.
                return result(a.whatsApp().saveWhatsAppTeam(std::nullopt, { { "name", "Recepção" } }));
            },
            "POST", "/v1/whatsapp/teams", "", QJsonObject { { "name", "Recepção" } }, FakeAnswer::text("not json"),
            succeeds() },
        { "team updated with id",
            [](Api a) {
                // With an id the same call becomes a PUT. The id goes into the path and is not
                // repeated in the body.
                return result(a.whatsApp().saveWhatsAppTeam("tm1", { { "is_default", true } }));
            },
            "PUT", "/v1/whatsapp/teams/tm1", "", QJsonObject { { "is_default", true } } },
        { "team deleted", [](Api a) { return result(a.whatsApp().deleteWhatsAppTeam("tm1")); }, "DELETE",
            "/v1/whatsapp/teams/tm1" },
        { "auto assignment answers the request", [](Api a) { return result(a.whatsApp().setWhatsAppAutoAssign(true)); },
            "PUT", "/v1/whatsapp/teams-settings", "", QJsonObject { { "auto_assign", true } } },
        { "auto assignment failure reaches whoever awaits",
            [](Api a) { return result(a.whatsApp().setWhatsAppAutoAssign(false)); }, "PUT",
            "/v1/whatsapp/teams-settings", "", QJsonObject { { "auto_assign", false } },
            FakeAnswer::json(QJsonObject {}, 500), failsWithStatus(500) },
    });
    // Both answers below have to reduce to this map of one entry.
    const QHash<QString, QString> expected { { "agenda", "w1" } };
    // The table used this same PUT address with other answers; clearing first leaves the next one
    // as the only answer in force.
    service().clearRoutes();
    service().on("PUT", "/v1/whatsapp/dispatch-routes",
        FakeAnswer::json(QJsonObject { { "routes", QJsonObject { { "agenda", "w1" } } } }));
    // The map sent is empty and the result still holds agenda, so the result is read from the
    // service's answer and not echoed from the request.
    EXPECT_EQ(waitForTask(api().whatsApp().updateWhatsAppDispatchRoutes({})), expected);
    service().clearRoutes();
    // Same answer as before plus a route that is null, the one difference between the two reads.
    service().on("PUT", "/v1/whatsapp/dispatch-routes",
        FakeAnswer::json(
            QJsonObject { { "routes", QJsonObject { { "agenda", "w1" }, { "juridico", QJsonValue::Null } } } }));
    // The null route is left out of the map instead of being kept with an empty number: an empty
    // entry would make two entries against the expected one. So null is skipped, while a number as
    // value or a missing "routes" fails, as the table shows.
    EXPECT_EQ(waitForTask(api().whatsApp().updateWhatsAppDispatchRoutes({})), expected)
        << "a route answered without a number follows the default";
}
