/*
 * Reads the service's permissions catalogue into the PermissionCatalog that the editors use.
 * fromJson begins with the default action labels and fills in each part whose JSON has the
 * expected shape, leaving the others empty. Since QJsonObject sorts its keys, the order for cards
 * and flat groups comes from a separate record inside the catalogue, which catalogKeyOrder looks
 * up and catalogLabelledKeys applies.
 */
#include "features/access/models/permission_catalog.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/json/json_read.h"

#include <QJsonArray>

namespace oravela {

namespace {

// A JSON value as text: texts as they are, numbers and booleans in their written form.
QString catalogText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // An id-like number takes the form jsonIdAsString gives it; other numbers fall back to Qt's
    // usual notation.
    if (value.isDouble())
        return jsonIdAsString(value).value_or(QString::number(value.toDouble()));
    return {};
}

QStringList catalogTexts(const QJsonValue& value)
{
    QStringList texts;
    if (!value.isArray())
        return texts;
    // An entry that is null, an array or an object becomes an empty text rather than being
    // skipped, so the list keeps its length.
    for (const QJsonValue& entry : value.toArray())
        texts.append(catalogText(entry));
    return texts;
}

// The keys of the catalogue's map at `path` in the order the service wrote them, as the reader noted them.
QStringList catalogKeyOrder(const QJsonObject& catalogue, const QStringList& path)
{
    // Each step of the path goes down through "members", and the list wanted is the "keys" of the
    // last one: for { "permission_groups", "X" } that is members.permission_groups.members.X.keys.
    // A missing step gives an empty object and in the end an empty order.
    QJsonObject order = catalogue.value(permissionsCatalogKeyOrder).toObject();
    for (const QString& key : path)
        order = order.value(u"members").toObject().value(key).toObject();
    return catalogTexts(order.value(u"keys"));
}

// A map's entries in `order`, then any the order does not name in text order.
QList<LabelledKey> catalogLabelledKeys(const QJsonValue& value, const QStringList& order)
{
    QList<LabelledKey> keys;
    const QJsonObject map = value.toObject();
    for (const QString& key : order) {
        // A key the order names but the map lacks is passed over, so the order can never add an
        // entry.
        if (map.contains(key))
            keys.append({ key, catalogText(map.value(key)) });
    }
    // Picks up what the order left out. With an empty order this loop adds the whole map, in text
    // order.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!order.contains(it.key()))
            keys.append({ it.key(), catalogText(it.value()) });
    }
    return keys;
}

PermissionModule readPermissionModule(const QJsonObject& record)
{
    PermissionModule module;
    module.key = catalogText(record.value(u"key"));
    module.label = catalogText(record.value(u"label"));
    module.actions = catalogTexts(record.value(u"actions"));
    for (const QJsonObject& extra : readList(record, u"extras")) {
        const QString key = catalogText(extra.value(u"key"));
        const QString label = catalogText(extra.value(u"label"));
        // An extra without a label shows its key. Modules have no such fallback and may keep an
        // empty label.
        module.extras.append({ key, label.isEmpty() ? key : label, extra.value(u"max_percentage").toBool() });
    }
    // Children have the same form as their parent, so the reader calls itself for each level of
    // the tree.
    for (const QJsonObject& child : readList(record, u"children"))
        module.children.append(readPermissionModule(child));
    module.historyWindow = record.value(u"history_window").toBool();
    return module;
}

} // namespace

const QHash<QString, QString>& defaultActionLabels()
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("read"), QStringLiteral("Ver") },
        { QStringLiteral("create"), QStringLiteral("Inserir") },
        { QStringLiteral("update"), QStringLiteral("Editar") },
        { QStringLiteral("delete"), QStringLiteral("Excluir") },
        { QStringLiteral("export"), QStringLiteral("Exportar") },
    };
    return labels;
}

PermissionCatalog PermissionCatalog::fromJson(const std::optional<QJsonObject>& catalogue)
{
    PermissionCatalog catalog;
    // Set before the early return, so that actions still have labels when there is no catalogue.
    catalog.actionLabels = defaultActionLabels();
    if (!catalogue)
        return catalog;
    for (const QJsonObject& group : readList(*catalogue, u"permission_tree")) {
        PermissionGroup read { catalogText(group.value(u"group")), {} };
        for (const QJsonObject& module : readList(group, u"modules"))
            read.modules.append(readPermissionModule(module));
        catalog.tree.append(read);
    }
    const QStringList grantable = catalogTexts(catalogue->value(u"grantable_permissions"));
    // A missing or empty list gives an empty set, which the editor reads as no restriction.
    catalog.grantable = QSet<QString>(grantable.begin(), grantable.end());
    if (catalogue->value(u"dashboard_cards").isObject())
        catalog.dashboardCards = catalogLabelledKeys(
            catalogue->value(u"dashboard_cards"), catalogKeyOrder(*catalogue, { QStringLiteral("dashboard_cards") }));
    if (catalogue->value(u"action_labels").isObject()) {
        // The catalogue's labels replace the defaults instead of adding to them. If it names only
        // "read", "create" then shows as "create" through actionLabel, not as "Inserir".
        catalog.actionLabels.clear();
        // No order is looked up, because the labels go into a hash that keeps none.
        for (const LabelledKey& entry : catalogLabelledKeys(catalogue->value(u"action_labels"), {}))
            catalog.actionLabels.insert(entry.key, entry.label);
    }
    if (catalogue->value(u"permission_groups").isObject()) {
        const QString groupsKey = QStringLiteral("permission_groups");
        QList<FlatPermissionGroup> groups;
        for (const LabelledKey& group :
            catalogLabelledKeys(catalogue->value(groupsKey), catalogKeyOrder(*catalogue, { groupsKey }))) {
            const QJsonValue items = catalogue->value(groupsKey).toObject().value(group.key);
            // A group whose value is not an object stays in the list with no items, so its name
            // still appears.
            groups.append({ group.key,
                items.isObject() ? catalogLabelledKeys(items, catalogKeyOrder(*catalogue, { groupsKey, group.key }))
                                 : QList<LabelledKey>() });
        }
        // Assigned even when the list is empty: an empty object means a catalogue with no groups,
        // not one without the section.
        catalog.permissionGroups = groups;
    }
    // If "role_defaults" or "staff" is missing or of another type, the chain ends in an empty
    // list.
    catalog.staffDefaults = catalogTexts(catalogue->value(u"role_defaults").toObject().value(u"staff"));
    return catalog;
}

QString PermissionCatalog::actionLabel(const QString& action) const { return actionLabels.value(action, action); }

QStringList PermissionCatalog::dashboardCardIds() const
{
    QStringList ids;
    for (const LabelledKey& card : dashboardCards)
        ids.append(card.key);
    return ids;
}

} // namespace oravela
