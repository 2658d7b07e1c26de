#pragma once

#include "core/state/notifier.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class ProviderScope;

// Fetches the clinic's organisation settings (the "organization" object of the service's answer).
using OrganizationLoader = std::function<QCoro::Task<QJsonObject>()>;

// The loader over the scope's API client: GET /v1/settings/organization.
OrganizationLoader organizationLoaderFor(ProviderScope& scope);

// Base of the states read from the current clinic's organisation settings. They follow the session:
// another user or clinic resets the state and loads again, logout resets it, a refreshed user map of the
// same user and clinic changes nothing. A failed load leaves the state as it is and tells nobody; an
// answer that arrives after the session moved on (logout, another user or clinic) is dropped.
class OrganizationSettingsNotifier : public Notifier
{
    Q_OBJECT

public:
    // The session's user map changed (none: logged out).
    void setUser(std::optional<QJsonObject> user);

    // Keeps `notifier` in step with the scope's session from now on.
    static void followSession(OrganizationSettingsNotifier& notifier, ProviderScope& scope);

protected:
    explicit OrganizationSettingsNotifier(OrganizationLoader loader, QObject* parent = nullptr);

    // Back to the default state.
    virtual void reset() = 0;
    // Takes what it needs from a loaded organisation; unusable values leave the state as it is.
    virtual void apply(const QJsonObject& organization) = 0;
    // A value just saved is newer than any load still on its way: those answers are dropped.
    void setAsideLoadsInFlight() { ++m_generation; }

private:
    void load();

    OrganizationLoader m_loader;
    std::optional<QJsonObject> m_user;
    // Moves on with every session change; a load applies only while it still matches.
    quint64 m_generation = 0;
};

} // namespace oravela
