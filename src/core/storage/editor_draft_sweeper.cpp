#include "core/storage/editor_draft_sweeper.h"

#include "core/state/provider_scope.h"
#include "core/state/session_end_notifier.h"
#include "core/storage/editor_draft.h"
#include "core/storage/preferences.h"

namespace oravela {

const Provider<EditorDraftSweeper> editorDraftSweeperProvider { "editorDraftSweeperProvider",
    [](ProviderScope& scope) {
        return std::make_unique<EditorDraftSweeper>(scope.read(preferencesProvider), scope.read(sessionEndProvider));
    } };

EditorDraftSweeper::EditorDraftSweeper(Preferences& preferences, SessionEndNotifier& sessionEnd)
    : m_sessionEnd(sessionEnd.listen([&preferences](SessionEnd end) {
        // A clinic switch keeps them: the drafts are keyed by user and clinic. So does an expired session: the
        // user signs in again to find them.
        if (end == SessionEnd::signedOut)
            EditorDraft::clearAll(preferences);
    }))
{
}

} // namespace oravela
