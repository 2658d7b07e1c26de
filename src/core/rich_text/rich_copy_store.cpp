/*
 * Gives back the kept copy only while the pasted text equals its plain text exactly; any
 * difference counts as a foreign paste.
 */
#include "core/rich_text/rich_copy_store.h"

#include "core/state/provider_scope.h"

namespace oravela {

// The listener captures `this`, so the store must stay at one address.
RichCopyStore::RichCopyStore(SessionEndNotifier& sessionEnd)
    : m_sessionEnd(sessionEnd.listen([this](SessionEnd) { clear(); }))
{
}

std::optional<Delta> RichCopyStore::deltaFor(const QString& pastedText) const
{
    if (!m_last || m_last->plainText != pastedText || m_last->delta.isEmpty())
        return std::nullopt;
    return m_last->delta;
}

const Provider<RichCopyStore> richCopyStoreProvider { "richCopyStoreProvider",
    [](ProviderScope& scope) { return std::make_unique<RichCopyStore>(scope.read(sessionEndProvider)); } };

} // namespace oravela
