#pragma once

#include "core/state/provider.h"
#include "core/state/scoped_connection.h"

namespace oravela {

class Preferences;
class SessionEndNotifier;

// Removes every editor draft kept on this computer when a user signs out, so the next person is never
// offered them. The program builds it at start-up: the drafts on disk may come from an earlier run.
class EditorDraftSweeper
{
public:
    EditorDraftSweeper(Preferences& preferences, SessionEndNotifier& sessionEnd);
    Q_DISABLE_COPY_MOVE(EditorDraftSweeper)

private:
    ScopedConnection m_sessionEnd;
};

extern const Provider<EditorDraftSweeper> editorDraftSweeperProvider;

} // namespace oravela
