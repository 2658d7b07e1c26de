/*
 * Answers each access question from the user map passed in and keeps no state beyond constant
 * tables. Two kinds of data are read: the "permissions" list, with the role as its substitute, and
 * the maps of switches. Most action checks come down to canTenantAction and, through it, to
 * hasTenantPermission. The defaults differ by source: an absent switch map allows, while absent
 * feature flags deny.
 */
#include "core/navigation/permissions.h"

#include <QJsonArray>

#include <utility>

namespace oravela {

namespace {

// Settings slug → permission base whose ".read" opens that tab without the settings module.
const std::pair<QString, QString> settingsTabGrants[] = {
    { QStringLiteral("procedimentos"), QStringLiteral("settings.procedures") },
    { QStringLiteral("categorias-procedimento"), QStringLiteral("settings.procedures") },
};

// Record kind → the permission module that lets a user create it.
std::optional<QString> recordKindPermission(const QString& kind)
{
    if (kind == u"prescricao")
        return QStringLiteral("medical_records.prescriptions");
    if (kind == u"exames")
        return QStringLiteral("medical_records.exams");
    if (kind == u"atestado")
        return QStringLiteral("medical_records.certificates");
    // An unknown kind has no permission of its own, so canCreateRecordKind refuses it at its last
    // step.
    return std::nullopt;
}

// No user, or a role that is not text, gives an empty string, which equals no role name.
QString roleOf(const UserMap& user) { return user ? user->value(u"role").toString() : QString(); }

// A switch map ("modules", "dashboard_cards"): absent or not a map lets everything through.
bool switchAllows(const UserMap& user, QStringView mapKey, const QString& key)
{
    // Without a user this is a null value, not an object, so it takes the same path as an absent
    // map.
    const QJsonValue map = user ? user->value(mapKey) : QJsonValue();
    if (!map.isObject())
        return true;
    // Once the map exists, a missing key or a value that is not a boolean counts as off.
    const QJsonValue value = map.toObject().value(key);
    return value.isBool() && value.toBool();
}

} // namespace

const QStringList& requestableModuleKeys()
{
    static const QStringList keys {
        QStringLiteral("dashboard"),
        QStringLiteral("crm"),
        QStringLiteral("pacientes"),
        QStringLiteral("agenda"),
        QStringLiteral("tarefas"),
        QStringLiteral("financeiro"),
        QStringLiteral("whatsapp"),
        QStringLiteral("estoque"),
        QStringLiteral("fiscal"),
        QStringLiteral("marketing"),
        QStringLiteral("configuracoes"),
        QStringLiteral("documentos"),
        QStringLiteral("planos"),
        QStringLiteral("assinaturas"),
        QStringLiteral("concierge"),
        QStringLiteral("atendimento"),
        QStringLiteral("gestao_acesso"),
        QStringLiteral("ponto"),
    };
    return keys;
}

bool hasTenantPermission(const UserMap& user, const QString& key)
{
    const QJsonValue permissions = user ? user->value(u"permissions") : QJsonValue();
    // A list, even an empty one, settles the matter, and the role is no longer consulted. Keys
    // must match in full: "financial.write" does not stand for "financial.create" here.
    if (permissions.isArray())
        return permissions.toArray().contains(QJsonValue(key));
    return isAdminRole(user);
}

bool isAdminRole(const UserMap& user)
{
    const QString role = roleOf(user);
    return role == u"owner" || role == u"admin";
}

bool isOwnerRole(const UserMap& user) { return roleOf(user) == u"owner"; }

bool canTenantAction(const UserMap& user, const QString& module, const QString& action)
{
    if (hasTenantPermission(user, module + u'.' + action))
        return true;
    // Other actions, such as "delete", are not covered by ".write" and need their exact key.
    if (action == u"create" || action == u"update")
        return hasTenantPermission(user, module + QStringLiteral(".write"));
    return false;
}

bool canViewModule(const UserMap& user, const QString& moduleKey) { return switchAllows(user, u"modules", moduleKey); }

bool canViewDashboardCard(const UserMap& user, const QString& cardKey)
{
    return switchAllows(user, u"dashboard_cards", cardKey);
}

QStringList grantedSettingsTabs(const UserMap& user)
{
    QStringList slugs;
    // Both slugs rest on the same base, so "settings.procedures.read" yields the two together.
    for (const auto& [slug, base] : settingsTabGrants) {
        if (hasTenantPermission(user, base + QStringLiteral(".read")))
            slugs.append(slug);
    }
    return slugs;
}

bool canOpenModule(const UserMap& user, const QString& moduleKey)
{
    if (canViewModule(user, moduleKey))
        return true;
    // The settings module also opens when a single tab is granted, even with "configuracoes"
    // switched off in the modules map.
    return moduleKey == u"configuracoes" && !grantedSettingsTabs(user).isEmpty();
}

bool hasFlag(const UserMap& user, const QString& flag)
{
    const QJsonValue flags = user ? user->value(u"feature_flags") : QJsonValue();
    // The reverse of switchAllows: without a map of flags, every flag is off.
    if (!flags.isObject())
        return false;
    const QJsonValue value = flags.toObject().value(flag);
    return value.isBool() && value.toBool();
}

bool canManagePatientFinancials(const UserMap& user)
{
    // Either level is enough, and each accepts ".create" or ".write":
    // "financial.receivables.write" alone passes.
    return canTenantAction(user, QStringLiteral("financial"), QStringLiteral("create"))
        || canTenantAction(user, QStringLiteral("financial.receivables"), QStringLiteral("create"));
}

bool canAddClinicalPhotos(const UserMap& user)
{
    return hasTenantPermission(user, QStringLiteral("medical_records.write"))
        || canTenantAction(user, QStringLiteral("medical_records.photos"), QStringLiteral("create"));
}

bool canEditClinicalPhotos(const UserMap& user)
{
    // Differs from adding only in the action: "medical_records.photos.write" allows both,
    // "medical_records.photos.create" allows adding alone.
    return hasTenantPermission(user, QStringLiteral("medical_records.write"))
        || canTenantAction(user, QStringLiteral("medical_records.photos"), QStringLiteral("update"));
}

bool canCreateRecordDocuments(const UserMap& user)
{
    return canTenantAction(user, QStringLiteral("documents"), QStringLiteral("create"));
}

bool canCreateRecordKind(const UserMap& user, const QString& kind)
{
    if (hasTenantPermission(user, QStringLiteral("medical_records.write")))
        return true;
    // The general right to create documents does not extend to prescriptions, which need their own
    // permission or "medical_records.write".
    if (kind != u"prescricao" && canCreateRecordDocuments(user))
        return true;
    const std::optional<QString> module = recordKindPermission(kind);
    return module && canTenantAction(user, *module, QStringLiteral("create"));
}

} // namespace oravela
