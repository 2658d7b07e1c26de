#pragma once

#include "features/access/models/permission_catalog.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

namespace oravela {

// The units of a time window, in the order they are offered, with the words shown for them.
struct WindowUnit
{
    QString code;
    QString label;
};
const QList<WindowUnit>& windowUnits();

// A decimal number written with digits and at most one "." or ",": "1e2", "inf" and "0x10" do not read.
std::optional<double> readPercentageText(const QString& text);
// The percentage field's check: a number above 0 and at most 100.
bool isValidPercentageText(const QString& text);
// A whole number above 0 written with digits alone.
std::optional<int> readWindowValueText(const QString& text);
// Same keys whatever their order (the host update does not reload then).
bool samePermissionList(const QStringList& before, const QStringList& after);
inline QString dashboardCardKey(const QString& cardId) { return dashboardCardPrefix + cardId; }

// The limits attached to some keys, as they are being edited: a window entry holds {value, unit}, a
// percentage entry {max_percentage}. Values that do not read are never stored.
class PermissionLimits
{
public:
    void load(const QJsonObject& meta);
    const QJsonObject& entries() const { return m_entries; }
    bool has(const QString& key) const { return m_entries.contains(key); }
    void remove(const QString& key) { m_entries.remove(key); }

    void setWindowEnabled(const QString& key, bool on, int defaultValue, const QString& defaultUnit);
    // Stores the value only when the text is a whole number above 0; answers whether it did.
    bool setWindowValue(const QString& key, const QString& text);
    void setWindowUnit(const QString& key, const QString& unit);
    int windowValue(const QString& key, int defaultValue) const;
    QString windowUnit(const QString& key, const QString& defaultUnit) const;
    // A stored window whose value or unit its row cannot show takes the defaults the row shows, so that it
    // is saved as seen instead of dropped unseen.
    void keepWindowAsShown(const QString& key, int defaultValue, const QString& defaultUnit);
    void ensurePercentage(const QString& key);
    // Stores the number (even out of range, which saving drops) only when the text reads as one.
    bool setPercentageText(const QString& key, const QString& text);
    // The stored percentage as the field shows it ("12,5"); "100" when there is none.
    QString percentageText(const QString& key) const;

private:
    QJsonObject m_entries;
};

// What a permission editor holds while it is open: the granted keys (in the order they were granted) and
// the limits attached to some of them, with the rules that turn a stored pair into what is shown and back
// into what is saved. Both the permission tree editor and the access profile form's flat group lists work
// on it; with an empty tree the copy to children and the personal-data rule have nothing to act on.
class PermissionTreeEditorState
{
public:
    PermissionTreeEditorState(QList<PermissionGroup> tree, QStringList cardIds, QSet<QString> grantable);

    // Starts again from a stored pair: the keys as given, ".write" expanded, the granted actions copied to
    // children that hold nothing of their own, and the metadata entries that are objects.
    void load(const QStringList& keys, const QJsonObject& meta);

    const QList<PermissionGroup>& tree() const { return m_tree; }
    const QStringList& cardIds() const { return m_cardIds; }
    const QStringList& granted() const { return m_order; }
    bool holds(const QString& key) const { return m_keys.contains(key); }
    const PermissionLimits& limits() const { return m_limits; }
    PermissionLimits& limits() { return m_limits; }

    // What is saved: the keys without ".write" and card keys, followed by the enabled cards' keys unless
    // every card is enabled (then "dashboard.read" stands for them all).
    QStringList normalizedPermissions() const;
    // The limits that still apply to what is granted, each in its saved form.
    QJsonObject normalizedMeta() const;
    // The keys to be saved that the viewer cannot hand out (none without a grantable set).
    QStringList ungrantable() const;

    bool canGrant(const QString& key) const;
    static QStringList keysForModule(const PermissionModule& module, bool includeExtras = true);
    int enabledCount(const QStringList& keys) const;
    // An "update" or "delete" key grants the module's "read" without being written as a key.
    bool readImplied(const QString& moduleKey) const;
    bool canSeeResource(const QString& moduleKey) const;
    bool hasGranularDashboardCards() const;
    bool dashboardCardEnabled(const QString& cardId) const;
    int enabledCardCount() const;

    // Changes made through the user's actions. Those that touch keys keep the personal-data keys of a module
    // in step with whether the module can be seen.
    void setKey(const QString& key, bool on, bool percentageExtra = false);
    void setAllActions(const PermissionModule& module, bool on);
    void toggleModule(const PermissionModule& module, bool on);
    void addKeys(const QStringList& keys);
    void removeKeys(const QStringList& keys);
    void removeUngrantable();
    void setDashboardAccess(bool on);
    // False when nothing changed: the last enabled card cannot be turned off (the dashboard itself is).
    // Turning one card off while "dashboard.read" stands for every card keeps the others on by their own keys.
    bool setDashboardCardEnabled(const QString& cardId, bool on);
    // The first group whose label matches, each of its modules turned on or off; the grantability filter
    // of the module toggle applies. Answers the number of modules changed.
    int toggleGroup(const QString& label, bool on);

private:
    void add(const QString& key);
    void remove(const QString& key);
    void expandLegacyWrite();
    void inheritChildren(const PermissionModule& module);
    bool moduleHasExplicitKey(const PermissionModule& module) const;
    QHash<QString, QStringList> piiExtrasByResource() const;
    void applyChange(const std::function<void()>& change);
    std::optional<QJsonObject> keptMetaEntry(const QString& key, const QJsonObject& entry) const;

    QList<PermissionGroup> m_tree;
    QStringList m_cardIds;
    QSet<QString> m_grantable;
    QStringList m_order;
    QSet<QString> m_keys;
    PermissionLimits m_limits;
};

} // namespace oravela
