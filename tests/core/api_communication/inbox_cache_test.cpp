// The inbox keeps the last conversation list per query and the threads opened last, with the service's
// stamps: what is sent back, what an "unchanged" answer hands out, when an entry expires, and that nothing
// kept survives into another session, a logout or a clinic switch.

#include "core/api/cached_secure_storage.h"
#include "core/api/inbox/inbox_api.h"
#include "core/api/request_failure.h"
#include "core/auth/auth_notifier.h"

#include "endpoint_cases.h"
#include "manual_clock.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// The list is read here; a thread's messages lie below it, at this path plus "/<id>/messages".
const QString inboxListPath = QStringLiteral("/v1/atendimento/conversations");

// Builds a record wholly determined by its id, so comparing records also checks their content. The
// same shape serves as a conversation in the list answers.
QJsonObject inboxCacheMessage(const QString& id)
{
    return QJsonObject { { "id", id }, { "body", QString("texto " + id) } };
}

QJsonArray inboxCacheMessages(std::initializer_list<const char*> ids)
{
    QJsonArray messages;
    for (const char* id : ids)
        messages.append(inboxCacheMessage(QString::fromLatin1(id)));
    return messages;
}

// An answer for the conversation list. An empty stamp leaves the key out altogether, which is how
// the tests get an answer that carries no stamp.
QJsonObject inboxCacheList(std::initializer_list<const char*> ids, const QString& stamp)
{
    QJsonObject body { { "conversations", inboxCacheMessages(ids) } };
    if (!stamp.isEmpty())
        body.insert("stamp", stamp);
    return body;
}

// A page of a thread, messages from oldest to newest. hasMore says whether the service holds
// messages before the first one of this page.
QJsonObject inboxCachePage(const QJsonArray& messages, bool hasMore, const QString& stamp)
{
    QJsonObject body { { "messages", messages }, { "has_more", hasMore } };
    if (!stamp.isEmpty())
        body.insert("stamp", stamp);
    return body;
}

// Carries no records at all, so whatever a call returns after this answer must come from what the
// inbox kept; with nothing kept the call has to fail.
const QJsonObject inboxUnchanged { { "unchanged", true } };

// Runs the inbox against the fake service with a clock the test moves by hand, so expiry is
// checked to the second without waiting. The helpers set the next answer, make the call and return
// what a screen would get.
class InboxCacheTest : public ApiTest
{
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        // Put in place during set-up, before a test body first asks for the inbox.
        scope().overrideWithValue<AppClock>(appClockProvider, m_clock);
    }

    InboxApi& inbox() { return api().inbox(); }
    ManualClock& clock() { return m_clock; }

    // One list call answered with `body`; the stamp the call sent beside what it answered.
    std::pair<QString, JsonList> list(const QJsonObject& body, ConversationFilter filter = {})
    {
        service().replace("GET", inboxListPath, FakeAnswer::json(body));
        const JsonList conversations = waitForTask(inbox().getAtendimentoConversations(std::nullopt, filter));
        // The stamp is read after the call has finished, when its request is the last one
        // recorded. An empty text means that no kept stamp was sent.
        return { lastQuery("stamp"), conversations };
    }

    JsonList messages(const QString& conversationId, qint64 limit, const QJsonObject& body)
    {
        // Newest page and older pages share this path, so the answer has to be set anew before
        // each call.
        service().replace("GET", inboxListPath + "/" + conversationId + "/messages", FakeAnswer::json(body));
        return waitForTask(inbox().getAtendimentoMessages(conversationId, limit)).messages;
    }

    // Takes no page size: the inbox uses the one the thread was loaded with, and its oldest
    // message as the point to continue from.
    JsonList older(const QString& conversationId, const QJsonObject& body)
    {
        service().replace("GET", inboxListPath + "/" + conversationId + "/messages", FakeAnswer::json(body));
        return waitForTask(inbox().loadOlderAtendimentoMessages(conversationId));
    }

    QString lastQuery(const QString& key) const
    {
        // service() is not const, hence the cast; it is sound because the fixture object itself is
        // not const. At least one request must have been made before back() is used.
        return const_cast<InboxCacheTest*>(this)->service().requests().back().queryValue(key);
    }

    bool lastQueryHas(const QString& key) { return service().requests().back().query.hasQueryItem(key); }

private:
    ManualClock m_clock;
};

// Reduces records to their ids, in order, for checks about which messages a thread holds.
QStringList inboxIds(const JsonList& records)
{
    QStringList ids;
    for (const QJsonObject& record : records)
        ids.append(record.value("id").toString());
    return ids;
}

} // namespace

// The cache key is the query's own text, so two filters share an entry exactly when they ask for
// the same thing. The channel is a separate argument and lands between status and archived. The
// stamp is added to the request later and is no part of the key; otherwise a new stamp would make
// a new entry.
TEST_F(InboxCacheTest, FiltersMakeTheQueryAndTheKey)
{
    ConversationFilter all;
    all.q = "ana";
    all.limit = 20;
    all.patientId = "p1";
    all.contact = "5511";
    all.status = "open";
    // False is a choice of its own and is sent as archived=0; unset sends nothing.
    all.archived = false;
    all.instanceId = "w1";
    all.assignedTo = "7";
    all.unassigned = true;
    all.tag = "vip";
    all.unanswered = true;
    all.unread = true;
    EXPECT_EQ(conversationCacheKey(conversationFilterQuery("whatsapp", all)),
        "q=ana&limit=20&patient_id=p1&contact=5511&status=open&channel=whatsapp&archived=0&instance_id=w1&"
        "assigned_to=7&unassigned=1&tag=vip&unanswered=1&unread=1");
    // No channel and no filter give an empty key, which is the plain list's key.
    EXPECT_EQ(conversationCacheKey(conversationFilterQuery(std::nullopt, {})), "");
    ConversationFilter unarchived;
    unarchived.archived = false;
    // If false were treated as unset, the unarchived list and the unfiltered one would overwrite
    // each other's entry.
    EXPECT_NE(conversationCacheKey(conversationFilterQuery(std::nullopt, unarchived)), "");
    ConversationFilter spaced;
    // Separators inside a value must be escaped. Left raw, this search would read as q=a plus a
    // parameter b=c and could collide with another query's key.
    spaced.q = "a&b=c";
    EXPECT_EQ(conversationCacheKey(conversationFilterQuery(std::nullopt, spaced)), "q=a%26b%3Dc");

    service().replace("GET", inboxListPath, FakeAnswer::json(inboxCacheList({}, {})));
    waitForTask(inbox().getAtendimentoConversations("whatsapp", all));
    EXPECT_EQ(queryText(service().requests().back()),
        "q=ana&limit=20&patient_id=p1&contact=5511&status=open&channel=whatsapp&archived=0&instance_id=w1&"
        "assigned_to=7&unassigned=1&tag=vip&unanswered=1&unread=1&stamp=");
    // With an empty query the stamp stands alone, without a leading "&".
    list(inboxCacheList({}, {}));
    EXPECT_EQ(queryText(service().requests().back()), "stamp=");
}

// Follows one entry through its minute: stored at 0 s, still used at 59 s, gone at exactly 60 s.
// The age counts from the last full list, so polling that keeps getting "unchanged" can't prolong
// it.
TEST_F(InboxCacheTest, ListStampIsSentForAMinuteAndUnchangedHandsBackTheKeptList)
{
    EXPECT_EQ(list(inboxCacheList({ "c1" }, "s1")), std::make_pair(QString(), JsonList { inboxCacheMessage("c1") }));
    clock().advance(59s);
    EXPECT_EQ(list(inboxUnchanged), std::make_pair(QString("s1"), JsonList { inboxCacheMessage("c1") }));

    // The unchanged answer did not renew the entry: a minute after the full list it has expired.
    clock().advance(1s);
    service().replace("GET", inboxListPath, FakeAnswer::json(inboxUnchanged));
    // Nothing is left to hand out, so "unchanged" is an unusable answer and becomes an error
    // rather than an empty list.
    EXPECT_THROW(waitForTask(inbox().getAtendimentoConversations(std::nullopt)), ResponseTypeError);
    EXPECT_EQ(lastQuery("stamp"), "");
    EXPECT_EQ(list(inboxCacheList({ "c2" }, "s2")).second, JsonList { inboxCacheMessage("c2") });
    EXPECT_EQ(list(inboxUnchanged), std::make_pair(QString("s2"), JsonList { inboxCacheMessage("c2") }));

    // Another query has its own entry.
    ConversationFilter archived;
    archived.archived = true;
    EXPECT_EQ(list(inboxCacheList({ "c9" }, "s9"), archived).first, "");
    // Loading the archived list left the plain list's entry and its stamp in place.
    EXPECT_EQ(list(inboxUnchanged).first, "s2");
}

// An answer that can't be kept leaves the earlier entry alone. The caller still receives c2 from
// the list without a stamp, yet the last call sends s1 and gets c1 back.
TEST_F(InboxCacheTest, ListWithoutStampOrFailedIsNotKept)
{
    list(inboxCacheList({ "c1" }, "s1"));
    EXPECT_EQ(list(inboxCacheList({ "c2" }, {})).second, JsonList { inboxCacheMessage("c2") });
    service().replace("GET", inboxListPath, FakeAnswer::json(QJsonObject {}, 500));
    EXPECT_THROW(waitForTask(inbox().getAtendimentoConversations(std::nullopt)), RequestFailure);
    // The stamp is present but the list is a number. The shape has to be checked before anything
    // is stored, or "x" would be sent next.
    service().replace("GET", inboxListPath, FakeAnswer::json(QJsonObject { { "conversations", 3 }, { "stamp", "x" } }));
    EXPECT_THROW(waitForTask(inbox().getAtendimentoConversations(std::nullopt)), ResponseTypeError);
    EXPECT_EQ(list(inboxUnchanged), std::make_pair(QString("s1"), JsonList { inboxCacheMessage("c1") }));
}

// Changes the returned records and then asks again with "unchanged": the kept ones must be
// independent of what a screen does with its list, for conversations and for messages.
TEST_F(InboxCacheTest, AScreensEditNeverComesBackAsTheServicesAnswer)
{
    JsonList mine = list(inboxCacheList({ "c1" }, "s1")).second;
    mine.first().insert("body", "editado na tela");
    EXPECT_EQ(list(inboxUnchanged).second, JsonList { inboxCacheMessage("c1") });

    JsonList thread = messages("c1", 30, inboxCachePage(inboxCacheMessages({ "m1" }), false, "t1"));
    thread.first().insert("body", "editado na tela");
    EXPECT_EQ(messages("c1", 30, inboxUnchanged), JsonList { inboxCacheMessage("m1") });
}

// Follows one thread through older pages, a newer page that overlaps, one that does not, and a
// change of page size. Overlap is what allows joining: m1 to m4 and a page m3 to m5 give m1 to m5,
// without duplicates.
TEST_F(InboxCacheTest, NewestPageKeepsTheOlderPagesInFront)
{
    EXPECT_FALSE(inbox().atendimentoHasOlder("c1"));
    messages("c1", 2, inboxCachePage(inboxCacheMessages({ "m3", "m4" }), true, "t1"));
    EXPECT_EQ(queryText(service().requests().back()), "limit=2&stamp=");
    EXPECT_TRUE(inbox().atendimentoHasOlder("c1"));

    EXPECT_EQ(inboxIds(older("c1", inboxCachePage(inboxCacheMessages({ "m1", "m2" }), false, {}))),
        QStringList({ "m1", "m2", "m3", "m4" }));
    // The older request continues before m3, the oldest message kept. Its answer has no stamp, and
    // that does not cost the thread its own: t1 is sent next.
    EXPECT_EQ(queryText(service().requests().back()), "limit=2&before=m3");
    EXPECT_FALSE(inbox().atendimentoHasOlder("c1"));

    // The page starts inside the thread: the older messages stay and so does hasOlder.
    service().replace("GET", inboxListPath + "/c1/messages",
        FakeAnswer::json(inboxCachePage(inboxCacheMessages({ "m3", "m4", "m5" }), true, "t2")));
    const InboxThreadPage page = waitForTask(inbox().getAtendimentoMessages("c1", 2, true));
    EXPECT_EQ(queryText(service().requests().back()), "mark_read=1&limit=2&stamp=t1");
    EXPECT_EQ(inboxIds(page.messages), QStringList({ "m1", "m2", "m3", "m4", "m5" }));
    EXPECT_FALSE(page.conversation.has_value());
    // The new page says has_more, but that refers to what precedes m3, which is already loaded.
    // The start of the thread was reached with m1, so the answer stays false.
    EXPECT_FALSE(inbox().atendimentoHasOlder("c1"));

    EXPECT_EQ(inboxIds(messages("c1", 2, inboxUnchanged)), QStringList({ "m1", "m2", "m3", "m4", "m5" }));
    EXPECT_EQ(lastQuery("stamp"), "t2");

    // A page sharing nothing with the thread replaces it.
    EXPECT_EQ(inboxIds(messages("c1", 2, inboxCachePage(inboxCacheMessages({ "m8", "m9" }), true, "t3"))),
        QStringList({ "m8", "m9" }));
    EXPECT_TRUE(inbox().atendimentoHasOlder("c1"));

    // Another page size does not use the thread.
    messages("c1", 30, inboxCachePage(inboxCacheMessages({ "m9" }), false, "t4"));
    EXPECT_EQ(lastQuery("stamp"), "");
    service().replace("GET", inboxListPath + "/c1/messages", FakeAnswer::json(inboxUnchanged));
    // The load with 30 took the place of the thread kept for 2, so going back to the smaller size
    // finds nothing to reuse.
    EXPECT_THROW(waitForTask(inbox().getAtendimentoMessages("c1", 2)), ResponseTypeError);
}

// Differs from the conversation list: a page without a stamp removes the thread that was kept.
// Loading older messages then returns an empty list without asking the service, which the
// unchanged request count proves.
TEST_F(InboxCacheTest, PageWithoutStampDropsTheThread)
{
    messages("c1", 2, inboxCachePage(inboxCacheMessages({ "m3" }), true, "t1"));
    messages("c1", 2, inboxCachePage(inboxCacheMessages({ "m3" }), true, {}));
    EXPECT_FALSE(inbox().atendimentoHasOlder("c1"));
    const std::size_t sent = service().requests().size();
    EXPECT_TRUE(waitForTask(inbox().loadOlderAtendimentoMessages("c1")).isEmpty());
    EXPECT_EQ(service().requests().size(), sent);
}

// Four threads are kept. After c1 to c4 and the "unchanged" for c1, the order from oldest is c2,
// c3, c4, c1, so c5 pushes out c2. The pages here report has_more, which makes hasOlder a test for
// whether a thread is still held.
TEST_F(InboxCacheTest, AFifthThreadDropsTheOneLoadedLongestAgo)
{
    for (const char* id : { "c1", "c2", "c3", "c4" })
        messages(id, 10, inboxCachePage(inboxCacheMessages({ "m1" }), true, QStringLiteral("t-") + id));
    messages("c1", 10, QJsonObject { { "unchanged", true }, { "stamp", "t-c1" } }); // c1 is now the newest
    messages("c5", 10, inboxCachePage(inboxCacheMessages({ "m1" }), true, "t-c5"));
    EXPECT_FALSE(inbox().atendimentoHasOlder("c2"));
    for (const char* id : { "c1", "c3", "c4", "c5" })
        EXPECT_TRUE(inbox().atendimentoHasOlder(id)) << id;
}

TEST_F(InboxCacheTest, AnotherSessionNeverSeesWhatWasKept)
{
    waitForTask(storage().write(SecureKeys::authToken, "T1"));
    waitForTask(storage().write(SecureKeys::tenantId, "1"));
    list(inboxCacheList({ "c1" }, "s1"));
    messages("c1", 10, inboxCachePage(inboxCacheMessages({ "m1" }), true, "t1"));

    for (const auto& [key, value] :
        { std::pair { SecureKeys::tenantId, QString("2") }, std::pair { SecureKeys::authToken, QString("T2") } }) {
        SCOPED_TRACE(key.toStdString());
        // Written straight to the storage, with no login or logout call, so the inbox must notice
        // by itself that token or clinic differ.
        waitForTask(storage().write(key, value));
        service().replace("GET", inboxListPath, FakeAnswer::json(inboxUnchanged));
        EXPECT_THROW(waitForTask(inbox().getAtendimentoConversations(std::nullopt)), ResponseTypeError);
        EXPECT_EQ(lastQuery("stamp"), "");
        EXPECT_FALSE(inbox().atendimentoHasOlder("c1"));
    }
    // Back in the first session nothing of it is left either.
    waitForTask(storage().write(SecureKeys::authToken, "T1"));
    waitForTask(storage().write(SecureKeys::tenantId, "1"));
    // An empty stamp shows that the entries were dropped at the change, not set aside per session
    // for a later return.
    EXPECT_EQ(list(inboxCacheList({}, {})).first, "");
}

TEST_F(InboxCacheTest, LogoutAndClinicSwitchEmptyTheCaches)
{
    AuthNotifier& auth = scope().read(authProvider);
    // The notifier restores a stored session when it starts; waiting for that to end keeps it from
    // overlapping with the steps below.
    ASSERT_TRUE(waitUntil([&] { return !auth.isRestoring(); }));
    const auto keepSomething = [this] {
        list(inboxCacheList({ "c1" }, "s1"));
        messages("c1", 10, inboxCachePage(inboxCacheMessages({ "m1" }), true, "t1"));
        // Makes sure a thread is held; without this the false expected after the switch or logout
        // would prove nothing.
        ASSERT_TRUE(inbox().atendimentoHasOlder("c1"));
    };

    keepSomething();
    service().replace("POST", "/v1/auth/tenants/{id}/switch", FakeAnswer::empty(204));
    service().replace("GET", "/v1/auth/me",
        FakeAnswer::json(QJsonObject {
            { "user", QJsonObject { { "id", 7 }, { "current_tenant_id", 2 }, { "current_unit_id", 20 } } } }));
    ASSERT_TRUE(waitForTask(auth.switchTenant("2")));
    EXPECT_FALSE(inbox().atendimentoHasOlder("c1"));

    // The switch has emptied the caches, so they are filled again before logout is tested on its
    // own.
    keepSomething();
    service().replace("POST", "/v1/auth/logout", FakeAnswer::empty(204));
    waitForTask(auth.logout());
    EXPECT_FALSE(inbox().atendimentoHasOlder("c1"));
    // The same (empty) session afterwards: the list is asked for in full.
    EXPECT_EQ(list(inboxCacheList({}, {})).first, "");
}
