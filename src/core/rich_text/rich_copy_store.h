#pragma once

#include "core/rich_text/delta.h"
#include "core/state/provider.h"
#include "core/state/session_end_notifier.h"

#include <QString>

#include <optional>

namespace oravela {

// The last copy made inside an editor, with its pictures and tables. Only its plain text reaches the
// system clipboard; a later paste of that same text gets the full content back from here. Emptied when a
// session ends, so one user's copy never pastes into the next user's session.
class RichCopyStore
{
public:
    RichCopyStore() = default;
    // Empties itself at every end of a session.
    explicit RichCopyStore(SessionEndNotifier& sessionEnd);
    Q_DISABLE_COPY_MOVE(RichCopyStore)

    struct Copy
    {
        Delta delta;
        // Embeds as U+FFFC.
        QString plainText;
    };

    void remember(Copy copy) { m_last = std::move(copy); }
    const std::optional<Copy>& last() const { return m_last; }
    // The kept content when the pasted text is the copied text; none otherwise.
    std::optional<Delta> deltaFor(const QString& pastedText) const;
    void clear() { m_last.reset(); }

private:
    std::optional<Copy> m_last;
    ScopedConnection m_sessionEnd;
};

extern const Provider<RichCopyStore> richCopyStoreProvider;

} // namespace oravela
