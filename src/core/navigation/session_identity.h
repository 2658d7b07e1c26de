#pragma once

#include "core/auth/auth_notifier.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Whether two user maps of the session belong to the same user in the same clinic (no map: nobody).
bool sameUserAndClinic(const std::optional<QJsonObject>& previous, const std::optional<QJsonObject>& next);

// Takes `user` as the one a session-bound notifier serves, in `held`; answers whether that starts another
// session (the first one, another user or another clinic), in which case `session` moves on.
bool takeSessionUser(std::optional<QJsonObject>& held, std::optional<QJsonObject> user, quint64& session);

// Gives `notifier` the signed-in user now and again on every change of the session (its `setUser`).
template <typename Follower> void followSessionUser(Follower* notifier, AuthNotifier& auth)
{
    notifier->setUser(auth.user());
    QObject::connect(&auth, &Notifier::changed, notifier, [&auth, notifier] { notifier->setUser(auth.user()); });
}

// "user id|clinic id" of a session user map, empty for nobody: what session-bound state is kept under.
QString userAndClinicKey(const std::optional<QJsonObject>& user);

} // namespace oravela
