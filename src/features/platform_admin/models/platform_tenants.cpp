#include "features/platform_admin/models/platform_tenants.h"

#include "core/time/relative_time_text.h"
#include "core/time/service_instant.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

namespace {

QStringView platformColumnKey(PlatformTenantColumn column)
{
    switch (column) {
    case PlatformTenantColumn::name:
        return u"name";
    case PlatformTenantColumn::owner:
        return u"owner_name";
    case PlatformTenantColumn::lastSeen:
        return u"last_seen_at";
    case PlatformTenantColumn::online:
        return u"online_now";
    case PlatformTenantColumn::users:
        return u"users_count";
    }
    return u"name";
}

// Negative, zero or positive as `a` sorts before, with or after `b`; both present.
int platformCompareValues(const QJsonValue& a, const QJsonValue& b)
{
    bool aNumber = false;
    bool bNumber = false;
    const double na = a.toVariant().toString().toDouble(&aNumber);
    const double nb = b.toVariant().toString().toDouble(&bNumber);
    if (aNumber && bNumber)
        return na < nb ? -1 : (na > nb ? 1 : 0);
    const std::optional<QDateTime> ta = parseServiceInstant(a);
    const std::optional<QDateTime> tb = parseServiceInstant(b);
    if (ta && tb)
        return *ta < *tb ? -1 : (*ta > *tb ? 1 : 0);
    return a.toVariant().toString().compare(b.toVariant().toString(), Qt::CaseInsensitive);
}

bool platformPresent(const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); }

} // namespace

JsonList filterPlatformTenants(const JsonList& tenants, const QString& search)
{
    const QString query = search.trimmed().toLower();
    if (query.isEmpty())
        return tenants;
    JsonList matches;
    for (const QJsonObject& tenant : tenants) {
        if (readText(tenant, u"name").toLower().contains(query) || readText(tenant, u"slug").toLower().contains(query))
            matches.append(tenant);
    }
    return matches;
}

JsonList sortPlatformTenants(JsonList tenants, PlatformTenantColumn column, bool ascending)
{
    const QStringView key = platformColumnKey(column);
    std::stable_sort(tenants.begin(), tenants.end(), [key, ascending](const QJsonObject& a, const QJsonObject& b) {
        const QJsonValue va = a.value(key);
        const QJsonValue vb = b.value(key);
        const bool pa = platformPresent(va);
        const bool pb = platformPresent(vb);
        if (!pa || !pb) {
            const bool aFirst = pa && !pb;
            const bool bFirst = pb && !pa;
            return ascending ? aFirst : bFirst;
        }
        const int order = platformCompareValues(va, vb);
        return ascending ? order < 0 : order > 0;
    });
    return tenants;
}

bool platformUserOnline(const QJsonObject& user) { return user.value(u"is_online") == QJsonValue(true); }

QString platformUserId(const QJsonObject& user) { return jsonIdAsString(user.value(u"id")).value_or(QString()); }

JsonList platformPresenceUsers(const QJsonObject& tenant)
{
    JsonList users;
    for (const QJsonValue& value : tenant.value(u"recent_users").toArray())
        users.append(value.toObject());
    std::stable_sort(users.begin(), users.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return platformUserOnline(a) && !platformUserOnline(b); });
    return users;
}

QString platformPresenceLine(const QJsonObject& user, const ClinicClock& clock)
{
    const QJsonValue seen = user.value(u"last_seen_at");
    if (platformUserOnline(user)) {
        const QString label = readText(user, u"current_label").trimmed();
        QString line = label.isEmpty() ? QStringLiteral("online") : QStringLiteral("em ") + label;
        if (platformPresent(seen))
            line += QStringLiteral(" · ") + relativeOrDateText(seen, clock);
        return line;
    }
    if (!platformPresent(seen))
        return QStringLiteral("nunca acessou");
    return QStringLiteral("visto ") + relativeOrDateText(seen, clock);
}

QString platformTenantLastSeen(const QJsonObject& tenant, const ClinicClock& clock)
{
    const QJsonValue seen = tenant.value(u"last_seen_at");
    return platformPresent(seen) ? relativeOrDateText(seen, clock) : QStringLiteral("nunca acessou");
}

PlatformRoleBadge platformRoleBadge(const QJsonObject& user)
{
    const QString role = readText(user, u"role");
    if (role == u"owner")
        return { QStringLiteral("Proprietário"), BadgeTone::sage };
    if (role == u"admin")
        return { QStringLiteral("Administrador"), BadgeTone::sage };
    return { QStringLiteral("Equipe"), BadgeTone::neutral };
}

} // namespace oravela
