/*
 * Turns the user map into the one path a session should open. The gates are tried in a fixed
 * order, legal terms, then onboarding, then the home page, and afterLogin lets the requested page
 * win only when no gate applies. Nothing is stored: each answer depends on the arguments alone.
 */
#include "core/auth/auth_routing.h"

namespace oravela {

namespace {

const QString dashboardRoute = QStringLiteral("/dashboard");

// A user map without a `modules` object hides nothing; once the object is there, a key that is
// absent or not true counts as hidden.
bool moduleVisible(const QJsonObject& user, const QString& key)
{
    const QJsonValue modules = user.value(u"modules");
    return !modules.isObject() || modules.toObject().value(key).toBool(false);
}

} // namespace

bool AuthRouting::isImpersonated(const std::optional<QJsonObject>& user)
{
    return user && user->value(u"impersonation").toObject().value(u"active").toBool(false);
}

bool AuthRouting::needsLegalAcceptance(const std::optional<QJsonObject>& user)
{
    if (!user || isImpersonated(user))
        return false;
    const QJsonValue count = user->value(u"legal").toObject().value(u"pending_mandatory_count");
    return count.isDouble() && count.toDouble() > 0;
}

bool AuthRouting::needsOnboarding(const std::optional<QJsonObject>& user)
{
    if (!user || isImpersonated(user))
        return false;
    const QJsonValue tenant = user->value(u"tenant");
    if (!tenant.isObject())
        return false;
    // Any value other than null counts as completed, even an empty string.
    const QJsonValue completedAt = tenant.toObject().value(u"onboarding_completed_at");
    return completedAt.isUndefined() || completedAt.isNull();
}

QString AuthRouting::homeFor(const std::optional<QJsonObject>& user, const QList<NavEntry>& primaryNav)
{
    const QJsonObject map = user.value_or(QJsonObject());
    if (moduleVisible(map, QStringLiteral("dashboard")))
        return dashboardRoute;
    const QJsonObject modules = map.value(u"modules").toObject();
    for (const NavEntry& entry : primaryNav) {
        if (entry.moduleKey.isEmpty() || entry.moduleKey == u"meu_perfil")
            continue;
        if (modules.value(entry.moduleKey).toBool(false))
            return entry.path;
    }
    // Reached when no entry can be opened, so the caller still gets a path although the dashboard
    // is hidden.
    return dashboardRoute;
}

QString AuthRouting::postAuthLocation(const std::optional<QJsonObject>& user, const QList<NavEntry>& primaryNav)
{
    if (needsLegalAcceptance(user))
        return QStringLiteral("/aceitar-termos");
    if (needsOnboarding(user))
        return QStringLiteral("/onboarding");
    return homeFor(user, primaryNav);
}

QString AuthRouting::afterLogin(
    const std::optional<QJsonObject>& user, const std::optional<QString>& from, const QList<NavEntry>& primaryNav)
{
    const QString target = postAuthLocation(user, primaryNav);
    // A target other than the home page means a gate applies, and `from` must not skip it.
    if (target != homeFor(user, primaryNav) || !from)
        return target;
    // "//host/x" also starts with a slash but names another host. The prefix test also turns away
    // "/login?x=1".
    if (from->startsWith(u'/') && !from->startsWith(u"//") && !from->startsWith(u"/login"))
        return *from;
    return target;
}

} // namespace oravela
