#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// A switch of a module beside its actions ("discount"); its full key is the module key, ".", and this key.
struct PermissionExtra
{
    QString key;
    QString label;
    // The extra carries a largest percentage ("max_percentage" in the metadata).
    bool maxPercentage = false;

    bool isPersonalData() const { return key.startsWith(u"pii."); }
};

// One area of the permission tree, with its own full dotted key and any depth of child areas.
struct PermissionModule
{
    QString key;
    QString label;
    QStringList actions;
    QList<PermissionExtra> extras;
    QList<PermissionModule> children;
    // Honoured only on the financial module: how far back its holder sees.
    bool historyWindow = false;
};

struct PermissionGroup
{
    QString label;
    QList<PermissionModule> modules;
};

// A key with the label shown for it, in the order the catalogue reader found it.
struct LabelledKey
{
    QString key;
    QString label;
};

// The flat form of the keys, for catalogues without a tree.
struct FlatPermissionGroup
{
    QString name;
    QList<LabelledKey> items;
};

// The permissions catalogue as the editors read it. Nothing in it is trusted beyond its JSON shape: what has
// another type than expected is treated as missing, and non-object entries of its lists are passed over. Its
// maps keep the order the service wrote them in when the catalogue carries it (getPermissionsCatalog notes
// it); otherwise their keys come in text order.
struct PermissionCatalog
{
    QList<PermissionGroup> tree;
    // Empty: no restriction.
    QSet<QString> grantable;
    QList<LabelledKey> dashboardCards;
    QHash<QString, QString> actionLabels;
    // None when the catalogue has no "permission_groups" object (the profile dialogs then stay closed).
    std::optional<QList<FlatPermissionGroup>> permissionGroups;
    QStringList staffDefaults;

    static PermissionCatalog fromJson(const std::optional<QJsonObject>& catalogue);

    // The chip label of an action: the catalogue's, else the action itself.
    QString actionLabel(const QString& action) const;
    QStringList dashboardCardIds() const;
};

// The chip words of the five usual actions, for a catalogue that names none.
const QHash<QString, QString>& defaultActionLabels();

inline const QString dashboardModuleKey = QStringLiteral("dashboard");
inline const QString dashboardReadKey = QStringLiteral("dashboard.read");
inline const QString dashboardCardPrefix = QStringLiteral("dashboard.cards.");
inline const QString principalGroupLabel = QStringLiteral("Principal");

} // namespace oravela
