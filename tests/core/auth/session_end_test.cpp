// What a session leaves behind goes when it ends: the rich copy at every end, the editor drafts kept on
// this computer at a sign-out only (they are keyed by user and clinic).

#include "core/auth/auth_fixture.h"
#include "core/rich_text/rich_copy_store.h"
#include "core/storage/editor_draft.h"
#include "core/storage/editor_draft_sweeper.h"
#include "core/storage/preferences.h"

using namespace oravela;
using namespace oravela::tests;

namespace {

class SessionEndTest : public AuthTest
{
protected:
    // Something of the session in each place that keeps it.
    void keepSomething()
    {
        scope().read(richCopyStoreProvider).remember({ Delta().insert("Dente 36\n"), "Dente 36" });
        EditorDraft::save(scope().read(preferencesProvider), draftKey, { QJsonObject { { "text", "nota" } }, 1 });
    }
    bool copyKept() { return scope().read(richCopyStoreProvider).last().has_value(); }
    bool draftKept() { return EditorDraft::load(scope().read(preferencesProvider), draftKey).has_value(); }

    const QString draftKey = EditorDraft::storageKey("7:1", "note:1");
};

} // namespace

TEST_F(SessionEndTest, TheCopyGoesAtEveryEndAndTheDraftsAtASignOut)
{
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(sampleUser(1, 10));
    answerTenants(2);
    AuthNotifier& auth = scope().read(authProvider);
    ASSERT_TRUE(waitUntil([&] { return !auth.isRestoring(); }));
    // As the program does at start.
    scope().read(editorDraftSweeperProvider);

    keepSomething();
    service().replace("POST", "/v1/auth/tenants/{id}/switch", FakeAnswer::empty(204));
    answerMe(sampleUser(2, 20));
    ASSERT_TRUE(waitForTask(auth.switchTenant("2")));
    EXPECT_FALSE(copyKept());
    EXPECT_TRUE(draftKept());

    keepSomething();
    service().on("POST", "/v1/auth/logout", FakeAnswer::empty(204));
    waitForTask(auth.logout());
    EXPECT_FALSE(copyKept());
    EXPECT_FALSE(draftKept());
}
