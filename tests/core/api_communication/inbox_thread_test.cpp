// The open conversation of the inbox pages (the conversation kit's InboxThread) against the fake service:
// an answer counts only for the opening it was asked under, a read asked before a change the service
// answered keeps its messages but not its copy of the conversation, and a sent message is shown once.

#include "core/api/inbox/inbox_api.h"
#include "core/conversation/inbox_thread.h"

#include "endpoint_cases.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

QJsonObject inboxThreadPage(const QString& id, const QString& status, QStringList messageIds)
{
    QJsonArray messages;
    for (const QString& message : messageIds)
        messages.append(QJsonObject { { "id", message }, { "body", QString(QStringLiteral("texto ") + message) } });
    return QJsonObject { { "conversation", QJsonObject { { "id", id }, { "status", status } } },
        { "messages", messages } };
}

class InboxThreadTest : public ApiTest
{
protected:
    void answer(const QString& id, const QJsonObject& page, std::chrono::milliseconds after = {})
    {
        service().replace(
            "GET", "/v1/atendimento/conversations/" + id + "/messages", FakeAnswer::json(page).after(after));
    }

    static QStringList ids(const JsonList& records)
    {
        QStringList found;
        for (const QJsonObject& record : records)
            found.append(record.value(u"id").toString());
        return found;
    }
};

} // namespace

TEST_F(InboxThreadTest, AnAnswerCountsOnlyForTheOpeningItWasAskedUnder)
{
    InboxThread thread({});
    answer("c1", inboxThreadPage("c1", "open", { "a1" }), 300ms);
    answer("c2", inboxThreadPage("c2", "open", { "b1" }));
    QCoro::Task<bool> first = thread.open(QJsonObject { { "id", "c1" } });
    const bool secondTaken = waitForTask(thread.open(QJsonObject { { "id", "c2" } }));
    EXPECT_TRUE(secondTaken);
    EXPECT_FALSE(waitForTask(std::move(first))) << "c1's late answer lands nowhere";
    EXPECT_EQ(thread.selectedId(), u"c2");
    EXPECT_EQ(ids(thread.messages()), QStringList { "b1" });
    EXPECT_FALSE(thread.isLoading());
}

TEST_F(InboxThreadTest, AReadAskedBeforeAnAnsweredChangeKeepsItsMessagesButNotItsConversation)
{
    InboxThread thread({});
    answer("c1", inboxThreadPage("c1", "open", { "a1" }));
    ASSERT_TRUE(waitForTask(thread.open(QJsonObject { { "id", "c1" } })));
    QSignalSpy read(&thread, &InboxThread::conversationRead);

    answer("c1", inboxThreadPage("c1", "open", { "a1", "a2" }), 300ms);
    QCoro::Task<> polling = thread.refresh();
    // The service answers a status change while the poll's read is on its way.
    thread.takeChange("c1", QJsonObject { { "status", "closed" } });
    waitForTask(std::move(polling));
    EXPECT_EQ(ids(thread.messages()), (QStringList { "a1", "a2" }));
    EXPECT_EQ(thread.selected()->value(u"status").toString(), u"closed") << "the older copy is not taken";
    EXPECT_EQ(read.count(), 0) << "nor handed to the page's list";

    // A read asked after the change brings the conversation as the service holds it.
    answer("c1", inboxThreadPage("c1", "closed", { "a1", "a2" }));
    waitForTask(thread.refresh());
    EXPECT_EQ(read.count(), 1);
}

TEST_F(InboxThreadTest, ASentMessageIsShownOnceAndOnlyInItsConversation)
{
    InboxThread thread({});
    answer("c1", inboxThreadPage("c1", "open", { "a1" }));
    ASSERT_TRUE(waitForTask(thread.open(QJsonObject { { "id", "c1" } })));
    thread.append("c1", QJsonObject { { "id", "a2" } });
    thread.append("c1", QJsonObject { { "id", "a2" } });
    thread.append("c9", QJsonObject { { "id", "z1" } });
    EXPECT_EQ(ids(thread.messages()), (QStringList { "a1", "a2" }));
}
