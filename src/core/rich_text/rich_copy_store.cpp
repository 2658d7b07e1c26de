#include "core/rich_text/rich_copy_store.h"

namespace oravela {

std::optional<Delta> RichCopyStore::deltaFor(const QString& pastedText) const
{
    if (!m_last || m_last->plainText != pastedText || m_last->delta.isEmpty())
        return std::nullopt;
    return m_last->delta;
}

const Provider<RichCopyStore> richCopyStoreProvider { "richCopyStoreProvider",
    [](ProviderScope&) { return std::make_unique<RichCopyStore>(); } };

} // namespace oravela
