#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>

#include <optional>

namespace oravela {

// The last "access_restricted" answer of the service (its body: "reason", "message", ...), or nothing.
// Set by the transport; the logged-in shell shows it and clears it.
class AccessRestrictedNotifier : public Notifier
{
    Q_OBJECT

public:
    using Notifier::Notifier;

    const std::optional<QJsonObject>& value() const { return m_value; }
    // Tells the change only when the value differs.
    void set(std::optional<QJsonObject> value);
    void clear() { set(std::nullopt); }

private:
    std::optional<QJsonObject> m_value;
};

extern const Provider<AccessRestrictedNotifier> accessRestrictedProvider;

} // namespace oravela
