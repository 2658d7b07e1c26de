/*
 * Holds one optional restriction answer and tells its listeners when it changes.
 */
#include "core/api/access_restricted_notifier.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<AccessRestrictedNotifier> accessRestrictedProvider { "accessRestrictedProvider",
    [](ProviderScope&) { return std::make_unique<AccessRestrictedNotifier>(); } };

void AccessRestrictedNotifier::set(std::optional<QJsonObject> value)
{
    if (m_value == value)
        return;
    m_value = std::move(value);
    // Comes after the assignment, so a listener that reads value() gets the new state.
    notifyChanged();
}

} // namespace oravela

#include "moc_access_restricted_notifier.cpp"
