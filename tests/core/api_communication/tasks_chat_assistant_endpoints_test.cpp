// Task boards, the team chat, the Zurodivir assistant and the automations list.

#include "core/api/automation/automation_api.h"
#include "core/api/concierge/concierge_api.h"
#include "core/api/request_failure.h"
#include "core/api/task/task_api.h"
#include "core/api/team_chat/team_chat_api.h"

#include "endpoint_cases.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using TasksChatAssistantTest = ApiTest;

// Used both as the body of a new task and as the record in the answers for pipes, comments,
// attachments, chat messages and flows. The calls pass records through without looking inside, so
// one shape is enough.
const QJsonObject taskRecord { { "id", "t1" }, { "title", "Repor luvas" } };

// Turns the typed message page into a JSON object, so that the rows can compare its two parts,
// messages and unread count, in a single check.
EndpointTask teamChatPage(Api a, std::optional<QString> before)
{
    // before is handed on as it comes: without a value the query is limit=50 alone, and m40 makes
    // it limit=50&before=m40, the page of older messages.
    QCoro::Task<TeamChatMessagePage> loading = a.teamChat().getTeamChatConversationMessages("c1", before);
    // A failure of the call leaves the coroutine here and reaches the row's check. That is how the
    // unread count "3", sent as text, shows up as a shape error.
    const TeamChatMessagePage page = co_await std::move(loading);
    co_return QJsonObject { { "messages", resultJson(page.messages) }, { "unread_count", page.unreadCount } };
}

// Does the same for the assistant's suggestion. It takes nothing but the Api, so the rows name the
// function itself instead of wrapping it in a lambda.
EndpointTask conciergeSuggestion(Api a)
{
    // The question is fixed here, and the first suggestion row repeats it in the body it expects;
    // the two texts have to be changed together.
    QCoro::Task<ConciergeSuggestion> asking = a.concierge().suggestConciergeReply("Qual o horário?");
    const ConciergeSuggestion suggestion = co_await std::move(asking);
    // The id is copied as read, so a missing or null id appears as "" in the object that the rows
    // compare.
    co_return QJsonObject { { "id", suggestion.id }, { "reply", suggestion.reply } };
}

} // namespace

// Archiving and purging a task share the method and the path and differ only in the query:
// deleteTask sends none, purgeTask sends force=1. Losing that parameter would turn a purge into an
// archive, and adding it would do the reverse, which is why both rows state the query.
TEST_F(TasksChatAssistantTest, TaskBoardAndTasks)
{
    // The shape a board has even when the answer names none of its parts: four empty arrays and a
    // null pipe_id. The keys are present in each case, so readers of the board need not test for
    // them.
    const QJsonObject emptyBoard { { "columns", QJsonArray() }, { "pipes", QJsonArray() },
        { "pipe_id", QJsonValue::Null }, { "pipe_templates", QJsonArray() }, { "archived_pipes", QJsonArray() } };
    // A board keeps only its five known keys: from { pipe_id: "p1", extra: 1 } the extra is
    // dropped and the missing arrays are filled in. A pipe_id of 3 is refused, not converted.
    // Absent lists of archived tasks, comments and attachments read as empty. Position 0 is sent
    // like any other number, and an empty note is left out of a forward.
    expectCases({
        { "board of the service's choice", [](Api a) { return result(a.tasks().getTaskBoard()); }, "GET",
            "/v1/tasks/board", "", {}, {}, returns(emptyBoard) },
        { "board of a pipe", [](Api a) { return result(a.tasks().getTaskBoard("p1")); }, "GET", "/v1/tasks/board",
            "pipe_id=p1", {}, FakeAnswer::json(QJsonObject { { "pipe_id", "p1" }, { "extra", 1 } }),
            returns(QJsonObject { { "columns", QJsonArray() }, { "pipes", QJsonArray() }, { "pipe_id", "p1" },
                { "pipe_templates", QJsonArray() }, { "archived_pipes", QJsonArray() } }) },
        { "numeric pipe id fails", [](Api a) { return result(a.tasks().getTaskBoard()); }, "GET", "/v1/tasks/board", "",
            {}, FakeAnswer::json(QJsonObject { { "pipe_id", 3 } }), failsWithShapeError() },
        { "new task", [](Api a) { return result(a.tasks().createTask(taskRecord)); }, "POST", "/v1/tasks", "",
            taskRecord },
        { "task edited",
            [](Api a) {
                // Just the priority is sent; the task's title is not repeated.
                return result(a.tasks().updateTask("t1", { { "priority", "high" } }));
            },
            "PUT", "/v1/tasks/t1", "", QJsonObject { { "priority", "high" } } },
        { "task moved", [](Api a) { return result(a.tasks().moveTask("t1", "k2", 0)); }, "PATCH", "/v1/tasks/t1/move",
            "", QJsonObject { { "column_id", "k2" }, { "position", 0 } } },
        { "forwarded without a note", [](Api a) { return result(a.tasks().forwardTask("t1", 7, QString())); }, "POST",
            "/v1/tasks/t1/forward", "", QJsonObject { { "assigned_user_id", 7 } } },
        { "forwarded with a note", [](Api a) { return result(a.tasks().forwardTask("t1", 7, "Urgente")); }, "POST",
            "/v1/tasks/t1/forward", "", QJsonObject { { "assigned_user_id", 7 }, { "note", "Urgente" } } },
        { "archived", [](Api a) { return result(a.tasks().deleteTask("t1")); }, "DELETE", "/v1/tasks/t1", "" },
        { "purged", [](Api a) { return result(a.tasks().purgeTask("t1")); }, "DELETE", "/v1/tasks/t1", "force=1" },
        { "archived list", [](Api a) { return result(a.tasks().getArchivedTasks()); }, "GET", "/v1/tasks/archived", "",
            {}, {}, returns(QJsonArray()) },
        { "restored", [](Api a) { return result(a.tasks().unarchiveTask("t1")); }, "POST", "/v1/tasks/t1/unarchive", "",
            ExpectedBody() },
        { "team summary", [](Api a) { return result(a.tasks().getTaskTeamSummary()); }, "GET", "/v1/tasks/team-summary",
            "", {}, FakeAnswer::json(QJsonObject { { "summary", QJsonArray { taskRecord } } }),
            returns(QJsonArray { taskRecord }) },
        { "comments", [](Api a) { return result(a.tasks().getTaskComments("t1")); }, "GET", "/v1/tasks/t1/comments", "",
            {}, {}, returns(QJsonArray()) },
        { "comment",
            [](Api a) {
                // The comment travels in two forms, the HTML under body and the editor's
                // operations under body_delta. Neither is derived from the other here, so the
                // caller has to keep them in step. The line break at the end of the inserted text
                // must be kept.
                return result(
                    a.tasks().addTaskComment("t1", "<p>Ok</p>", QJsonArray { QJsonObject { { "insert", "Ok\n" } } }));
            },
            "POST", "/v1/tasks/t1/comments", "",
            QJsonObject {
                { "body", "<p>Ok</p>" }, { "body_delta", QJsonArray { QJsonObject { { "insert", "Ok\n" } } } } },
            FakeAnswer::json(QJsonObject { { "comment", taskRecord } }), returns(taskRecord) },
        { "attachments", [](Api a) { return result(a.tasks().getTaskAttachments("t1")); }, "GET",
            "/v1/tasks/t1/attachments", "", {}, {}, returns(QJsonArray()) },
        { "attachment",
            [](Api a) {
                // Attaching only links a file by its stored id; no file content is sent with this
                // call. The record comes back from under "attachment".
                return result(a.tasks().createTaskAttachment("t1", { { "stored_file_id", "f1" } }));
            },
            "POST", "/v1/tasks/t1/attachments", "", QJsonObject { { "stored_file_id", "f1" } },
            FakeAnswer::json(QJsonObject { { "attachment", taskRecord } }), returns(taskRecord) },
        { "attachment removed", [](Api a) { return result(a.tasks().deleteTaskAttachment("t1", "a1")); }, "DELETE",
            "/v1/tasks/t1/attachments/a1" },
    });
}

// A pipe created without a template sends no "template" key at all. Archiving and restoring are
// POSTs without a body to addresses of their own, while deleting is a DELETE on the pipe itself,
// so a pipe can be put away without being removed.
TEST_F(TasksChatAssistantTest, PipesAndColumns)
{
    expectCases({
        { "pipe without template", [](Api a) { return result(a.tasks().createTaskPipe("Compras", std::nullopt)); },
            "POST", "/v1/tasks/pipes", "", QJsonObject { { "name", "Compras" } },
            FakeAnswer::json(QJsonObject { { "pipe", taskRecord } }), returns(taskRecord) },
        { "pipe from a template", [](Api a) { return result(a.tasks().createTaskPipe("Compras", "kanban")); }, "POST",
            "/v1/tasks/pipes", "", QJsonObject { { "name", "Compras" }, { "template", "kanban" } } },
        { "pipe renamed", [](Api a) { return result(a.tasks().updateTaskPipe("p1", "X")); }, "PUT",
            "/v1/tasks/pipes/p1", "", QJsonObject { { "name", "X" } } },
        { "pipe archived", [](Api a) { return result(a.tasks().archiveTaskPipe("p1")); }, "POST",
            "/v1/tasks/pipes/p1/archive", "", ExpectedBody() },
        { "pipe restored", [](Api a) { return result(a.tasks().unarchiveTaskPipe("p1")); }, "POST",
            "/v1/tasks/pipes/p1/unarchive", "", ExpectedBody() },
        { "pipe deleted", [](Api a) { return result(a.tasks().deleteTaskPipe("p1")); }, "DELETE",
            "/v1/tasks/pipes/p1" },
        { "column",
            [](Api a) {
                // The column is tied to its pipe by the pipe_id in the body, since the path does
                // not name the pipe.
                return result(a.tasks().createTaskColumn({ { "pipe_id", "p1" } }));
            },
            "POST", "/v1/tasks/columns", "", QJsonObject { { "pipe_id", "p1" } } },
        { "column moved",
            [](Api a) {
                // Unlike tasks, which have a separate move address, columns are moved by an
                // ordinary update of their position.
                return result(a.tasks().updateTaskColumn("k1", { { "position", 2 } }));
            },
            "PUT", "/v1/tasks/columns/k1", "", QJsonObject { { "position", 2 } } },
        { "column deleted", [](Api a) { return result(a.tasks().deleteTaskColumn("k1")); }, "DELETE",
            "/v1/tasks/columns/k1" },
    });
}

// User ids are numbers in this chat, in bodies and in paths, while conversation and message ids
// are text. A page without an unread count reads as 0, but a count sent as text is a shape error,
// so a wrong type is not mistaken for "nothing unread".
TEST_F(TasksChatAssistantTest, TeamChat)
{
    // Sending a file without text still sends body as "", and sending text without a file leaves
    // stored_file_id out. The sent message is answered under "chat_message", not "message", and a
    // direct conversation under "conversation"; the calls take the record out of each.
    expectCases({
        { "conversations", [](Api a) { return result(a.teamChat().getTeamChatConversations()); }, "GET",
            "/v1/team-chat/conversations" },
        { "members", [](Api a) { return result(a.teamChat().getTeamChatMembers()); }, "GET", "/v1/team-chat/members",
            "", {}, {}, returns(QJsonArray()) },
        { "direct", [](Api a) { return result(a.teamChat().getOrCreateTeamChatDirect(9)); }, "POST",
            "/v1/team-chat/conversations/direct", "", QJsonObject { { "other_user_id", 9 } },
            FakeAnswer::json(QJsonObject { { "conversation", taskRecord } }), returns(taskRecord) },
        { "group without avatar",
            [](Api a) {
                // Without an avatar no avatar keys are sent. The members go as JSON numbers in the
                // order given, [1, 2].
                return result(a.teamChat().createTeamChatGroup("Recepção", { 1, 2 }, std::nullopt));
            },
            "POST", "/v1/team-chat/conversations/groups", "",
            QJsonObject { { "name", "Recepção" }, { "member_ids", QJsonArray { 1, 2 } } } },
        { "group renamed with an icon avatar",
            [](Api a) {
                // The avatar's keys are merged into the top level of the body beside the name, not
                // nested in an object. The null stored_file_id must stay, as it is part of the
                // change being sent: an avatar with an icon and no stored file.
                return result(a.teamChat().updateTeamChatGroup("c1",
                    QJsonObject {
                        { "avatar_icon", "star" }, { "avatar_color", "#f00" }, { "stored_file_id", QJsonValue::Null } },
                    "Equipe"));
            },
            "PATCH", "/v1/team-chat/conversations/c1", "",
            QJsonObject { { "name", "Equipe" }, { "avatar_icon", "star" }, { "avatar_color", "#f00" },
                { "stored_file_id", QJsonValue::Null } } },
        { "members added", [](Api a) { return result(a.teamChat().addTeamChatMembers("c1", { 3 })); }, "POST",
            "/v1/team-chat/conversations/c1/members", "", QJsonObject { { "member_ids", QJsonArray { 3 } } } },
        { "member removed", [](Api a) { return result(a.teamChat().removeTeamChatMember("c1", 12)); }, "DELETE",
            "/v1/team-chat/conversations/c1/members/12" },
        { "left", [](Api a) { return result(a.teamChat().leaveTeamChatConversation("c1")); }, "POST",
            "/v1/team-chat/conversations/c1/leave", "", ExpectedBody() },
        { "newest page", [](Api a) { return teamChatPage(a, std::nullopt); }, "GET",
            "/v1/team-chat/conversations/c1/messages", "limit=50", {}, {},
            returns(QJsonObject { { "messages", QJsonArray() }, { "unread_count", 0 } }) },
        { "older page", [](Api a) { return teamChatPage(a, "m40"); }, "GET", "/v1/team-chat/conversations/c1/messages",
            "limit=50&before=m40", {},
            FakeAnswer::json(QJsonObject { { "messages", QJsonArray { taskRecord } }, { "unread_count", 3 } }),
            returns(QJsonObject { { "messages", QJsonArray { taskRecord } }, { "unread_count", 3 } }) },
        { "unread count as text fails", [](Api a) { return teamChatPage(a, std::nullopt); }, "GET",
            "/v1/team-chat/conversations/c1/messages", "limit=50", {},
            FakeAnswer::json(QJsonObject { { "unread_count", "3" } }), failsWithShapeError() },
        { "text only",
            [](Api a) { return result(a.teamChat().sendTeamChatConversationMessage("c1", "Oi", std::nullopt)); },
            "POST", "/v1/team-chat/conversations/c1/messages", "", QJsonObject { { "body", "Oi" } },
            FakeAnswer::json(QJsonObject { { "chat_message", taskRecord } }), returns(taskRecord) },
        { "with a file", [](Api a) { return result(a.teamChat().sendTeamChatConversationMessage("c1", "", "f1")); },
            "POST", "/v1/team-chat/conversations/c1/messages", "",
            QJsonObject { { "body", "" }, { "stored_file_id", "f1" } } },
        { "read", [](Api a) { return result(a.teamChat().markTeamChatConversationRead("c1")); }, "POST",
            "/v1/team-chat/conversations/c1/read", "", ExpectedBody() },
        { "nudge", [](Api a) { return result(a.teamChat().nudgeTeamChatConversation("c1")); }, "POST",
            "/v1/team-chat/conversations/c1/nudge", "", ExpectedBody() },
    });
}

// Sending feedback on a suggestion succeeds even when the service answers 500, so callers learn
// nothing of a failure; the report download, by contrast, passes its 404 on. An automation key is
// split at its first colon only: run:42 becomes run/42, and rule:a:b/c?d becomes rule followed by
// a%3Ab%2Fc%3Fd, where the encoding keeps the rest in one path segment.
TEST_F(TasksChatAssistantTest, AssistantAndAutomations)
{
    // The suggestion's id may be missing or null and then reads as empty text, leaving the reply
    // usable. A numeric id is refused instead of being turned into text. The rows without method
    // and path look at the answer alone, because the first row has already checked the request.
    expectCases({
        { "suggestion", conciergeSuggestion, "POST", "/v1/concierge/suggest-reply", "",
            QJsonObject { { "message", "Qual o horário?" } },
            FakeAnswer::json(QJsonObject { { "id", "s1" }, { "reply", "Das 8h às 18h." } }),
            returns(QJsonObject { { "id", "s1" }, { "reply", "Das 8h às 18h." } }) },
        { "suggestion without id", conciergeSuggestion, nullptr, nullptr, "", {},
            FakeAnswer::json(QJsonObject { { "reply", "Oi" } }),
            returns(QJsonObject { { "id", "" }, { "reply", "Oi" } }) },
        { "null id reads as empty", conciergeSuggestion, nullptr, nullptr, "", {},
            FakeAnswer::json(QJsonObject { { "id", QJsonValue() }, { "reply", "Oi" } }),
            returns(QJsonObject { { "id", "" }, { "reply", "Oi" } }) },
        { "numeric id fails", conciergeSuggestion, nullptr, nullptr, "", {},
            FakeAnswer::json(QJsonObject { { "id", 5 } }), failsWithShapeError() },
        { "feedback never fails",
            [](Api a) { return result(a.concierge().sendConciergeSuggestionFeedback("s1", true)); }, "POST",
            "/v1/concierge/suggest-reply/s1/feedback", "", QJsonObject { { "accepted", true } },
            FakeAnswer::json(QJsonObject {}, 500), succeeds() },
        { "flows", [](Api a) { return result(a.concierge().getConciergeFlows()); }, "GET", "/v1/concierge/flows", "",
            {}, FakeAnswer::json(QJsonObject { { "flows", QJsonArray() } }), returns(QJsonArray()) },
        { "flow switched",
            [](Api a) {
                // The flow is named in the path, so the body holds only the switch.
                return result(a.concierge().updateConciergeFlow("avaliacao", { { "enabled", true } }));
            },
            "PUT", "/v1/concierge/flows/avaliacao", "", QJsonObject { { "enabled", true } },
            FakeAnswer::json(QJsonObject { { "flow", taskRecord } }), returns(taskRecord) },
        { "operations", [](Api a) { return result(a.concierge().getConciergeCopilotOperations()); }, "GET",
            "/v1/concierge/copilot/operations", "" },
        { "chat without history", [](Api a) { return result(a.concierge().chatConciergeCopilot({}, {}, "Oi")); },
            "POST", "/v1/concierge/copilot/chat", "", QJsonObject { { "message", "Oi" } } },
        { "chat with history",
            [](Api a) {
                // The first argument is the attachments, the second the earlier turns. With no
                // attachments the chat goes as JSON, and an empty history is left out, as the row
                // before this one shows.
                return result(a.concierge().chatConciergeCopilot(
                    {}, QJsonArray { QJsonObject { { "role", "user" }, { "content", "a" } } }, "Oi"));
            },
            "POST", "/v1/concierge/copilot/chat", "",
            QJsonObject { { "message", "Oi" },
                { "history", QJsonArray { QJsonObject { { "role", "user" }, { "content", "a" } } } } } },
        { "report", [](Api a) { return result(a.concierge().downloadConciergeCopilotReport("r1", "pdf")); }, "GET",
            "/v1/concierge/copilot/reports/r1", "format=pdf", {}, FakeAnswer::text("%PDF", 200, "application/pdf"),
            returns("%PDF") },
        { "report failure passes through",
            [](Api a) { return result(a.concierge().downloadConciergeCopilotReport("r1", "xlsx")); }, "GET",
            "/v1/concierge/copilot/reports/r1", "format=xlsx", {}, FakeAnswer::json(QJsonObject {}, 404),
            failsWithStatus(404) },
        { "automations, page 3 without search",
            [](Api a) { return result(a.automations().getAutomations({ "clinic" }, 3)); }, "GET", "/v1/automations",
            "scope=clinic&page=3&per_page=50" },
        { "automations filtered",
            [](Api a) {
                // The filter's six fields are positional: scope, module, flow, status, patient and
                // search text, the last sent as q. With no page given the query says page=1, and
                // per_page stays 50 in both automation rows.
                return result(
                    a.automations().getAutomations({ "patient", "agenda", "lembrete", "running", "p1", "ana" }));
            },
            "GET", "/v1/automations",
            "scope=patient&module=agenda&flow=lembrete&status=running&patient_id=p1&q=ana&page=1&per_page=50" },
        { "overview", [](Api a) { return result(a.automations().getAutomationsOverview()); }, "GET",
            "/v1/automations/overview" },
        { "flow toggled", [](Api a) { return result(a.automations().toggleAutomationFlow("f1", false)); }, "POST",
            "/v1/automations/flows/f1", "", QJsonObject { { "enabled", false } } },
        { "run paused", [](Api a) { return result(a.automations().runAutomationAction("run:42", "pause")); }, "POST",
            "/v1/automations/run/42/pause", "", ExpectedBody() },
        { "split at the first colon, the rest one segment",
            [](Api a) { return result(a.automations().runAutomationAction("rule:a:b/c?d", "stop")); }, "POST",
            "/v1/automations/rule/a%3Ab%2Fc%3Fd/stop" },
    });
}

// The list the page reads comes apart as records under "data", its paging left in the object; the query is
// the same as the whole answer's.
TEST_F(TasksChatAssistantTest, AutomationsReadAsRecordsKeepThePagingBeside)
{
    // Two records in a known order, so the check below would notice a list that was reversed or
    // cut short.
    const QJsonArray items { QJsonObject { { "id", "run:1" } }, QJsonObject { { "id", "rule:2" } } };
    service().on("GET", "/v1/automations",
        FakeAnswer::json(QJsonObject { { "data", items }, { "total", 2 }, { "last_page", 1 } }));
    // The empty module and status leave no trace in the query, and the two filter fields not given
    // here, patient and search, are absent as well.
    const ObjectWithRecords read = waitForTask(
        api().automations().getAutomationsWithRecords({ "clinic", std::nullopt, "lembrete", std::nullopt }, 2));
    // The records are optional, so their presence is checked before the next line reads through
    // them.
    ASSERT_TRUE(read.records);
    EXPECT_EQ(*read.records, toJsonList(items));
    // "data" is gone from the object and only the paging is left, so the records are not held
    // twice. The braces sit inside parentheses because the macro would otherwise split its
    // arguments at their commas.
    EXPECT_EQ(read.object, QJsonObject({ { "total", 2 }, { "last_page", 1 } }));
    // Records and paging come from one request. The check also guards front() on the next line,
    // which needs a request to be there.
    ASSERT_EQ(service().requests().size(), 1U);
    // Checks the whole query text, so a parameter too many fails as surely as one missing.
    EXPECT_EQ(service().requests().front().query.toString(), "scope=clinic&flow=lembrete&page=2&per_page=50");
}

// Attachments change the format of the copilot chat from JSON to a form, which has no nested
// values, so the history has to be flattened into named fields. The second half checks that an
// action with an unusable key is refused before anything is sent.
TEST_F(TasksChatAssistantTest, CopilotAttachmentsMakeAFormAndBadKeysSendNothing)
{
    const RecordedRequest request = sent([](Api a) {
        return result(a.concierge().chatConciergeCopilot({ { "a.pdf", "A" }, { "b.png", "B" } },
            QJsonArray { QJsonObject { { "role", "user" }, { "content", "antes" } } }, "Resuma"));
    });
    // Each entry is a part's name, file name and content, in the order expected: message, history,
    // then files. The nested history turns into names with brackets, such as history[0][role], and
    // the files are numbered from zero. Text fields have an empty file name.
    const QList<QStringList> expected { { "message", "", "Resuma" }, { "history[0][role]", "", "user" },
        { "history[0][content]", "", "antes" }, { "anexos[0]", "a.pdf", "A" }, { "anexos[1]", "b.png", "B" } };
    // Has to hold before the loop, which reads both lists by the same index.
    ASSERT_EQ(request.parts.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(request.parts.at(i).name, expected.at(i).at(0));
        // In Qt a null string equals an empty one, so a text part passes whether its file name is
        // unset or blank.
        EXPECT_EQ(request.parts.at(i).fileName, expected.at(i).at(1));
        // Part contents are bytes, so the expected text is encoded as UTF-8 before comparing.
        EXPECT_EQ(request.parts.at(i).body, expected.at(i).at(2).toUtf8());
        // No part states a content type, not even the PDF and the PNG.
        EXPECT_TRUE(request.parts.at(i).contentType.isEmpty());
    }

    // Removes the chat request recorded above; otherwise the final check would find it and fail.
    service().clearRequests();
    // The key has no colon, so it cannot be split into the two path segments that the action's
    // address needs.
    EXPECT_THROW(waitForTask(api().automations().runAutomationAction("sem-separador", "stop")), PlainFailure);
    // The refusal comes before any request, so a malformed key cannot reach the service as some
    // other address.
    EXPECT_TRUE(service().requests().empty());
}
