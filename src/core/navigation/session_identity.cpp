/*
 * Boils a session's user map down to `id` and `current_tenant_id`, then compares or joins them, so
 * a refreshed map that differs only in other fields does not count as a new session.
 */
#include "core/navigation/session_identity.h"

#include "core/json/json_read.h"

namespace oravela {

namespace {

std::optional<QString> sessionIdentityField(const std::optional<QJsonObject>& user, QStringView key)
{
    return user ? jsonIdAsString(user->value(key)) : std::nullopt;
}

} // namespace

bool takeSessionUser(std::optional<QJsonObject>& held, std::optional<QJsonObject> user, quint64& session)
{
    const bool same = sameUserAndClinic(held, user);
    held = std::move(user);
    // A counter at 0 means nothing was taken yet: the first call answers true even for nobody, 0
    // becoming 1. A repeat answers false, though `held` has the newer map.
    if (same && session > 0)
        return false;
    ++session;
    return true;
}

bool sameUserAndClinic(const std::optional<QJsonObject>& previous, const std::optional<QJsonObject>& next)
{
    return sessionIdentityField(previous, u"id") == sessionIdentityField(next, u"id")
        && sessionIdentityField(previous, u"current_tenant_id") == sessionIdentityField(next, u"current_tenant_id");
}

QString userAndClinicKey(const std::optional<QJsonObject>& user)
{
    if (!user)
        return {};
    return sessionIdentityField(user, u"id").value_or(QString()) + u'|'
        + sessionIdentityField(user, u"current_tenant_id").value_or(QString());
}

} // namespace oravela
