#include "core/api/file/file_api.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/session_identity.h"
#include "core/service_files/draft_autosaver.h"
#include "core/storage/preferences.h"
#include "core/time/app_clock.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

using namespace std::chrono_literals;

class DraftAutosaverTest : public DemoClinicTest
{
protected:
    void SetUp() override
    {
        scope().overrideWithValue(appClockProvider, static_cast<AppClock&>(clock));
        DemoClinicTest::SetUp();
        session(); // signed in
        key = EditorDraft::storageKey(userAndClinicKey(session().user()), "note:7");
    }
    std::unique_ptr<DraftAutosaver> autosaver(bool withRemote = true)
    {
        std::optional<ApiDraftRemote> remote;
        if (withRemote)
            remote.emplace(scope().read(fileApiProvider), "medical_record", "7");
        auto saver = std::make_unique<DraftAutosaver>(key, std::move(remote));
        saver->setWallClock([this] { return wallTime; });
        return saver;
    }
    Preferences& preferences() { return scope().read(preferencesProvider); }
    std::optional<StoredDraft> local() { return EditorDraft::load(preferences(), key); }
    std::vector<RecordedRequest> draftCalls() { return service().requestsTo("PUT", "/v1/editor-drafts"); }
    std::optional<QJsonObject> remotePayload()
    {
        const auto record = waitForTask(scope().read(fileApiProvider).fetchEditorDraft("medical_record", "7"));
        return record ? std::optional(record->value("payload").toObject()) : std::nullopt;
    }
    // A round trip to the service after whatever was sent before it.
    void settle() { remotePayload(); }

    ManualClock clock;
    qint64 wallTime = 1'000'000;
    QString key;
};

QJsonObject draftText(const QString& text) { return QJsonObject { { "text", text } }; }

} // namespace

TEST_F(DraftAutosaverTest, KeyedByUserAndClinicAndGoneAtLogout)
{
    EXPECT_TRUE(key.startsWith("editor_draft_"));
    EXPECT_TRUE(key.contains(userAndClinicKey(session().user())));
    auto saver = autosaver(false);
    saver->write(draftText("Anamnese"));
    ASSERT_TRUE(local());
    waitForTask(session().logout());
    EXPECT_FALSE(local());
}

TEST_F(DraftAutosaverTest, ChangesWriteOnce800MsAfterTheLast)
{
    auto saver = autosaver();
    for (int change = 0; change < 10; ++change) {
        saver->schedule([change] { return draftText(QString::number(change)); });
        clock.advance(700ms);
    }
    EXPECT_FALSE(local());
    clock.advance(100ms);
    ASSERT_TRUE(local());
    EXPECT_EQ(local()->payload, draftText("9"));
    EXPECT_EQ(local()->savedAt, wallTime);
    ASSERT_TRUE(waitUntil([&] { return draftCalls().size() == 1; }));

    saver->write(draftText("9"));
    settle();
    EXPECT_EQ(draftCalls().size(), 1U);
    saver->write(draftText("9"), true);
    ASSERT_TRUE(waitUntil([&] { return draftCalls().size() == 2; }));
}

TEST_F(DraftAutosaverTest, ServiceCopyIsThrottledButTheNewestFollows)
{
    auto saver = autosaver();
    saver->write(draftText("primeiro"));
    clock.advance(5s);
    saver->write(draftText("segundo"));
    clock.advance(1s);
    saver->write(draftText("terceiro"));
    EXPECT_EQ(local()->payload, draftText("terceiro"));
    // The first save may still be on its way: the round trip alone does not wait for it.
    ASSERT_TRUE(waitUntil([&] { return draftCalls().size() == 1; }));
    settle();
    EXPECT_EQ(draftCalls().size(), 1U);
    clock.advance(9s); // 15 s after the first
    ASSERT_TRUE(waitUntil([&] { return draftCalls().size() == 2; }));
    EXPECT_EQ(remotePayload()->value("text"), "terceiro");
}

TEST_F(DraftAutosaverTest, FailedServiceSaveRetriesOnTheNextChange)
{
    service().replace("PUT", "/v1/editor-drafts", FakeAnswer::json(QJsonObject {}, 500));
    auto saver = autosaver();
    saver->write(draftText("a"));
    ASSERT_TRUE(waitUntil([&] { return draftCalls().size() == 1; }));
    settle();
    saver->write(draftText("b"));
    ASSERT_TRUE(waitUntil([&] { return draftCalls().size() == 2; }));
}

TEST_F(DraftAutosaverTest, SavesAndClearsReachTheServiceInOrder)
{
    auto saver = autosaver();
    saver->write(draftText("velho"), true);
    saver->write(draftText("novo"), true); // while the first is in flight
    ASSERT_TRUE(waitUntil([&] { return draftCalls().size() == 2; }));
    EXPECT_EQ(remotePayload()->value("text"), "novo");

    saver->write(draftText("de novo"), true);
    saver->discard();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("DELETE", "/v1/editor-drafts").size() == 1; }));
    settle();
    EXPECT_EQ(remotePayload(), std::nullopt);
    EXPECT_FALSE(local());
}

TEST_F(DraftAutosaverTest, EmptySnapshotClearsTheServiceOnlyWhenItMayHoldOne)
{
    auto saver = autosaver();
    saver->write(draftText("x"), true);
    saver->write(QJsonObject {});
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("DELETE", "/v1/editor-drafts").size() == 1; }));
    EXPECT_FALSE(local());

    auto fresh = autosaver();
    fresh->write(QJsonObject {});
    settle();
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/editor-drafts").size(), 1U);
}

TEST_F(DraftAutosaverTest, RestoreOffersTheNewerCopy)
{
    auto saver = autosaver();
    EXPECT_EQ(waitForTask(saver->restore()), std::nullopt);

    EditorDraft::save(preferences(), key, StoredDraft { draftText("local antigo"), 100 });
    waitForTask(
        scope()
            .read(fileApiProvider)
            .saveEditorDraft("medical_record", QJsonObject { { "text", "remoto novo" }, { "_saved_at", 200 } }, "7"));
    EXPECT_EQ(waitForTask(saver->restore()), draftText("remoto novo"));
    EXPECT_EQ(local()->payload, draftText("remoto novo")); // kept here from now on

    EditorDraft::save(preferences(), key, StoredDraft { draftText("local novo"), 300 });
    EXPECT_EQ(waitForTask(saver->restore()), draftText("local novo"));

    service().replace("GET", "/v1/editor-drafts", FakeAnswer::json(QJsonObject {}, 503));
    EXPECT_EQ(waitForTask(saver->restore()), draftText("local novo"));

    ASSERT_TRUE(preferences().setValue(key, QStringLiteral("{quebrado")));
    service().replace("GET", "/v1/editor-drafts",
        FakeAnswer::json(QJsonObject { { "draft", QJsonObject { { "payload", draftText("só remoto") } } } }));
    EXPECT_EQ(waitForTask(saver->restore()), draftText("só remoto"));
}

} // namespace oravela::tests
