/*
 * Holds a set of permission keys and their limits while an editor changes them, and derives what
 * is to be saved. load() fills the state and completes older or coarser key sets; the setters then
 * change it, most of them through applyChange, which keeps personal-data extras in step with
 * whether their module can be seen. m_keys answers lookups and m_order keeps the order of
 * insertion, so both must hold the same keys. normalizedPermissions and normalizedMeta compute the
 * saved form without altering the state, which may hold more than gets saved.
 */
#include "features/access/models/permission_editor_state.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace oravela {

namespace {

const QString permissionDiscountKey = QStringLiteral("financial.discount");
const QString permissionHistoryKey = QStringLiteral("financial.history");
const QString legacyWriteSuffix = QStringLiteral(".write");
const QStringList permissionCrudActions { QStringLiteral("read"), QStringLiteral("create"), QStringLiteral("update"),
    QStringLiteral("delete") };

bool isPermissionWindowUnit(const QString& code)
{
    const QList<WindowUnit>& units = windowUnits();
    return std::any_of(units.begin(), units.end(), [&code](const WindowUnit& unit) { return unit.code == code; });
}

// A metadata value as text: what the user typed, or the number the service stored.
QString permissionMetaText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // Fixed notation without an exponent, in the fewest digits that keep the value: 12.5 gives
    // "12.5" and 1000000 gives "1000000", which toLongLong can read back.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QJsonValue permissionWholeOrDecimal(double value)
{
    // Whole percentages are stored as integers, 50 and not 50.0; only a value such as 12.5 stays a
    // decimal.
    if (value == std::floor(value))
        return QJsonValue(qint64(value));
    return QJsonValue(value);
}

// Gathers the full "pii." keys under the module that owns them, so each child area is judged by
// its own visibility. Modules without such extras get no entry.
void collectPersonalData(const PermissionModule& module, QHash<QString, QStringList>& byModule)
{
    QStringList keys;
    for (const PermissionExtra& extra : module.extras) {
        if (extra.isPersonalData())
            keys.append(module.key + u'.' + extra.key);
    }
    if (!keys.isEmpty())
        byModule.insert(module.key, keys);
    for (const PermissionModule& child : module.children)
        collectPersonalData(child, byModule);
}

} // namespace

const QList<WindowUnit>& windowUnits()
{
    static const QList<WindowUnit> units {
        { QStringLiteral("hour"), QStringLiteral("horas") },
        { QStringLiteral("day"), QStringLiteral("dias") },
        { QStringLiteral("week"), QStringLiteral("semanas") },
        { QStringLiteral("month"), QStringLiteral("meses") },
        { QStringLiteral("year"), QStringLiteral("anos") },
    };
    return units;
}

PermissionTreeEditorState::PermissionTreeEditorState(
    QList<PermissionGroup> tree, QStringList cardIds, QSet<QString> grantable)
    : m_tree(std::move(tree))
    , m_cardIds(std::move(cardIds))
    , m_grantable(std::move(grantable))
{
}

void PermissionTreeEditorState::add(const QString& key)
{
    // A key already held keeps its first position, and m_order never holds it twice; remove()
    // relies on that when it takes out a single entry.
    if (m_keys.contains(key))
        return;
    m_keys.insert(key);
    m_order.append(key);
}

void PermissionTreeEditorState::remove(const QString& key)
{
    if (m_keys.remove(key))
        m_order.removeOne(key);
}

// Replaces the whole state. It adds keys directly and not through applyChange, so loading a set
// that can see a module does not hand out personal-data extras the set did not hold.
void PermissionTreeEditorState::load(const QStringList& keys, const QJsonObject& meta)
{
    m_keys.clear();
    m_order.clear();
    for (const QString& key : keys)
        add(key);
    m_limits.load(meta);
    // Must come before the children inherit: a parent's ".write" has to become create, update and
    // delete first, or the children would not receive those actions.
    expandLegacyWrite();
    for (const PermissionGroup& group : std::as_const(m_tree)) {
        for (const PermissionModule& module : group.modules)
            inheritChildren(module);
    }
}

void PermissionTreeEditorState::expandLegacyWrite()
{
    // Collected first and added afterwards, because add() appends to m_order while the loop is
    // still walking it.
    QStringList expanded;
    for (const QString& key : std::as_const(m_order)) {
        if (!key.endsWith(legacyWriteSuffix))
            continue;
        const QString module = key.chopped(legacyWriteSuffix.size());
        // "stock.write" adds stock.create, stock.update and stock.delete, but no stock.read. The
        // old key stays in the set and is left out by normalizedPermissions.
        for (const char* action : { ".create", ".update", ".delete" })
            expanded.append(module + QLatin1String(action));
    }
    for (const QString& key : std::as_const(expanded))
        add(key);
}

// Looks at the module's actions, its extras and everything below it, so even a lone extra on a
// grandchild counts as a deliberate choice.
bool PermissionTreeEditorState::moduleHasExplicitKey(const PermissionModule& module) const
{
    for (const QString& action : module.actions) {
        if (holds(module.key + u'.' + action))
            return true;
    }
    for (const PermissionExtra& extra : module.extras) {
        if (holds(module.key + u'.' + extra.key))
            return true;
    }
    return std::any_of(module.children.begin(), module.children.end(),
        [this](const PermissionModule& child) { return moduleHasExplicitKey(child); });
}

// Fills in child areas for sets that name only the parent. A child receives just the actions it
// lists itself: with "financial.read" held, a child offering read and create gets only read.
// Extras are not inherited.
void PermissionTreeEditorState::inheritChildren(const PermissionModule& module)
{
    if (module.children.isEmpty())
        return;
    // One key of its own anywhere under any child keeps every child as it is.
    const bool untouched = std::none_of(module.children.begin(), module.children.end(),
        [this](const PermissionModule& child) { return moduleHasExplicitKey(child); });
    if (untouched) {
        for (const PermissionModule& child : module.children) {
            for (const QString& action : child.actions) {
                if (holds(module.key + u'.' + action))
                    add(child.key + u'.' + action);
            }
        }
    }
    // Goes deeper only after the children have their keys, so a grandchild can inherit what its
    // parent has just received.
    for (const PermissionModule& child : module.children)
        inheritChildren(child);
}

// Lists a module's keys with those of all its descendants, parents before children. Extras are
// left out at every level when includeExtras is false.
QStringList PermissionTreeEditorState::keysForModule(const PermissionModule& module, bool includeExtras)
{
    QStringList keys;
    for (const QString& action : module.actions)
        keys.append(module.key + u'.' + action);
    if (includeExtras) {
        for (const PermissionExtra& extra : module.extras)
            keys.append(module.key + u'.' + extra.key);
    }
    for (const PermissionModule& child : module.children)
        keys.append(keysForModule(child, includeExtras));
    return keys;
}

int PermissionTreeEditorState::enabledCount(const QStringList& keys) const
{
    return int(std::count_if(keys.begin(), keys.end(), [this](const QString& key) { return holds(key); }));
}

// Changing or deleting implies seeing; creating alone does not.
bool PermissionTreeEditorState::readImplied(const QString& moduleKey) const
{
    return holds(moduleKey + QStringLiteral(".update")) || holds(moduleKey + QStringLiteral(".delete"));
}

bool PermissionTreeEditorState::canSeeResource(const QString& moduleKey) const
{
    return holds(moduleKey + QStringLiteral(".read")) || readImplied(moduleKey);
}

// toggleModule and setAllActions ask this before adding a key, while setKey and addKeys add what
// they are given. ungrantable() lists the keys that do not pass.
bool PermissionTreeEditorState::canGrant(const QString& key) const
{
    return m_grantable.isEmpty() || m_grantable.contains(key);
}

bool PermissionTreeEditorState::hasGranularDashboardCards() const
{
    // Any key with the card prefix counts, including one for a card that m_cardIds does not list.
    return std::any_of(
        m_order.begin(), m_order.end(), [](const QString& key) { return key.startsWith(dashboardCardPrefix); });
}

bool PermissionTreeEditorState::dashboardCardEnabled(const QString& cardId) const
{
    // "dashboard.read" alone stands for every card, until the first card key makes the choice
    // explicit. With cards A and B, holding only the read key shows both; adding A's key turns B
    // off.
    return holds(dashboardCardKey(cardId)) || (holds(dashboardReadKey) && !hasGranularDashboardCards());
}

int PermissionTreeEditorState::enabledCardCount() const
{
    return int(std::count_if(
        m_cardIds.begin(), m_cardIds.end(), [this](const QString& id) { return dashboardCardEnabled(id); }));
}

// Drops ".write" keys, whose replacements were added on load, and rebuilds the card keys from what
// is actually enabled. Without "dashboard.read" no card key is saved.
QStringList PermissionTreeEditorState::normalizedPermissions() const
{
    QStringList saved;
    for (const QString& key : m_order) {
        if (!key.endsWith(legacyWriteSuffix) && !key.startsWith(dashboardCardPrefix))
            saved.append(key);
    }
    if (!holds(dashboardReadKey))
        return saved;
    QStringList cards;
    for (const QString& id : m_cardIds) {
        if (dashboardCardEnabled(id))
            cards.append(dashboardCardKey(id));
    }
    // All cards on is saved as "dashboard.read" alone, the form dashboardCardEnabled reads back as
    // every card. With two of three on, their two keys follow the rest. An empty card list also
    // ends here.
    if (cards.size() == m_cardIds.size())
        return saved;
    return saved + cards;
}

// Decides whether one limit is worth saving, and builds it anew so that only the known fields
// remain. Nothing is returned when the value is unusable or the permission it limits is not held.
std::optional<QJsonObject> PermissionTreeEditorState::keptMetaEntry(const QString& key, const QJsonObject& entry) const
{
    if (key == permissionDiscountKey) {
        const std::optional<double> percentage = readPercentageText(permissionMetaText(entry.value(u"max_percentage")));
        // The percentage must be above 0 and at most 100: 0 is dropped and 100 is kept.
        if (!holds(permissionDiscountKey) || !percentage || *percentage <= 0 || *percentage > 100)
            return std::nullopt;
        return QJsonObject { { "max_percentage", permissionWholeOrDecimal(*percentage) } };
    }
    bool whole = false;
    // Accepts a number or digits as text; a fraction such as 2.5 or an empty value fails to read
    // as whole and drops the window.
    const qint64 value = permissionMetaText(entry.value(u"value")).toLongLong(&whole);
    const QString unit = permissionMetaText(entry.value(u"unit"));
    if (!whole || value < 1 || !isPermissionWindowUnit(unit))
        return std::nullopt;
    // The history window matters to whoever can see the financial module, by read, update or
    // delete. Any other window is tied to the ".create" of the module its key names.
    const bool applies = key == permissionHistoryKey ? holds(QStringLiteral("financial.read"))
            || holds(QStringLiteral("financial.update")) || holds(QStringLiteral("financial.delete"))
                                                     : holds(key + QStringLiteral(".create"));
    if (!applies)
        return std::nullopt;
    return QJsonObject { { "value", value }, { "unit", unit } };
}

// The entries in m_limits stay untouched, so a window left out because its permission is off is
// saved again if the permission comes back during the same edit.
QJsonObject PermissionTreeEditorState::normalizedMeta() const
{
    QJsonObject saved;
    const QJsonObject& entries = m_limits.entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (const std::optional<QJsonObject> entry = keptMetaEntry(it.key(), it.value().toObject()))
            saved.insert(it.key(), *entry);
    }
    return saved;
}

QStringList PermissionTreeEditorState::ungrantable() const
{
    if (m_grantable.isEmpty())
        return {};
    QStringList refused;
    // Checks the keys that would be saved, so a leftover ".write" or a redundant card key is not
    // reported.
    for (const QString& key : normalizedPermissions()) {
        if (!canGrant(key))
            refused.append(key);
    }
    return refused;
}

QHash<QString, QStringList> PermissionTreeEditorState::piiExtrasByResource() const
{
    QHash<QString, QStringList> byModule;
    for (const PermissionGroup& group : m_tree) {
        for (const PermissionModule& module : group.modules)
            collectPersonalData(module, byModule);
    }
    return byModule;
}

// Runs a change and then aligns personal-data extras with it. Only modules whose visibility
// flipped are touched: gaining the first of read, update or delete adds their "pii." keys, and
// losing the last one removes them. Removing read while update is still held flips nothing, so a
// hand-picked selection survives.
void PermissionTreeEditorState::applyChange(const std::function<void()>& change)
{
    const QHash<QString, QStringList> personal = piiExtrasByResource();
    QHash<QString, bool> visibleBefore;
    // Has to be noted before change() runs, since afterwards the old visibility cannot be
    // recovered.
    for (auto it = personal.begin(); it != personal.end(); ++it)
        visibleBefore.insert(it.key(), canSeeResource(it.key()));
    change();
    for (auto it = personal.begin(); it != personal.end(); ++it) {
        const bool visible = canSeeResource(it.key());
        if (visible == visibleBefore.value(it.key()))
            continue;
        // Personal data the viewer may not hand out is not added behind the viewer's back.
        for (const QString& key : it.value()) {
            if (!visible)
                remove(key);
            else if (canGrant(key))
                add(key);
        }
    }
}

// The same key names the permission and its limit. Turning a percentage extra on makes sure a
// limit exists, and turning it off discards the limit, so switching it on again begins at 100.
void PermissionTreeEditorState::setKey(const QString& key, bool on, bool percentageExtra)
{
    applyChange([&] {
        if (on) {
            add(key);
            if (percentageExtra)
                m_limits.ensurePercentage(key);
        } else {
            remove(key);
            if (percentageExtra)
                m_limits.remove(key);
        }
    });
}

// Works from the four fixed actions rather than module.actions, so "export", child areas and
// extras stay as they are, apart from personal data that applyChange moves with visibility.
void PermissionTreeEditorState::setAllActions(const PermissionModule& module, bool on)
{
    applyChange([&] {
        for (const QString& action : permissionCrudActions) {
            const QString key = module.key + u'.' + action;
            if (!on)
                remove(key);
            else if (canGrant(key))
                add(key);
        }
    });
}

void PermissionTreeEditorState::toggleModule(const PermissionModule& module, bool on)
{
    // Extras are included only when switching off. Switching on gives the actions of the module
    // and its children but leaves extras such as a discount to be chosen separately; switching off
    // must leave none behind.
    const QStringList keys = keysForModule(module, !on);
    applyChange([&] {
        for (const QString& key : keys) {
            if (!on)
                remove(key);
            else if (canGrant(key))
                add(key);
        }
        // Leaves only the lambda; applyChange still goes on to compare visibility.
        if (module.key != dashboardModuleKey)
            return;
        for (const QString& id : std::as_const(m_cardIds)) {
            if (!on)
                remove(dashboardCardKey(id));
            else if (canGrant(dashboardCardKey(id)))
                add(dashboardCardKey(id));
        }
    });
}

// The whole batch is one change, so visibility is compared once between its start and its end, not
// after each key.
void PermissionTreeEditorState::addKeys(const QStringList& keys)
{
    applyChange([&] {
        for (const QString& key : keys)
            add(key);
    });
}

void PermissionTreeEditorState::removeKeys(const QStringList& keys)
{
    applyChange([&] {
        for (const QString& key : keys)
            remove(key);
    });
}

void PermissionTreeEditorState::removeUngrantable()
{
    if (m_grantable.isEmpty())
        return;
    // Gathered before removal, because removeKeys changes m_order. This goes through every held
    // key, including ones normalizedPermissions would leave out, and personal data goes too if its
    // module can no longer be seen.
    QStringList refused;
    for (const QString& key : std::as_const(m_order)) {
        if (!canGrant(key))
            refused.append(key);
    }
    removeKeys(refused);
}

void PermissionTreeEditorState::setDashboardAccess(bool on)
{
    if (on) {
        // With no card key held, this one key turns every card on.
        add(dashboardReadKey);
        return;
    }
    remove(dashboardReadKey);
    // A copy, since remove() edits m_order during the loop. The card keys must go as well, because
    // dashboardCardEnabled accepts a card's own key even without "dashboard.read".
    const QStringList keys = m_order;
    for (const QString& key : keys) {
        if (key.startsWith(dashboardCardPrefix))
            remove(key);
    }
}

// Returns whether anything changed; false means the card already was as asked, or is the last one
// on.
bool PermissionTreeEditorState::setDashboardCardEnabled(const QString& cardId, bool on)
{
    if (on) {
        if (dashboardCardEnabled(cardId))
            return false;
        // Card keys are saved only together with "dashboard.read", so both are added. On a
        // dashboard that was off, this turns on just the one card.
        add(dashboardReadKey);
        add(dashboardCardKey(cardId));
        return true;
    }
    // The last card cannot be turned off: "dashboard.read" left without card keys would mean every
    // card again.
    if (!dashboardCardEnabled(cardId) || enabledCardCount() <= 1)
        return false;
    // While "dashboard.read" stood for every card, the others were on too: they stay so by keys of their own.
    if (!hasGranularDashboardCards()) {
        // With cards A, B and C on by "dashboard.read" alone, turning B off writes keys for A and
        // C.
        for (const QString& id : std::as_const(m_cardIds)) {
            if (id != cardId)
                add(dashboardCardKey(id));
        }
    }
    remove(dashboardCardKey(cardId));
    return true;
}

// Acts on the first group with this label and returns how many top-level modules it has, whether
// or not their keys changed; 0 when no group matches.
int PermissionTreeEditorState::toggleGroup(const QString& label, bool on)
{
    const auto group = std::find_if(m_tree.cbegin(), m_tree.cend(),
        [&label](const PermissionGroup& candidate) { return candidate.label == label; });
    if (group == m_tree.cend())
        return 0;
    const QList<PermissionModule> modules = group->modules;
    for (const PermissionModule& module : modules)
        toggleModule(module, on);
    return int(modules.size());
}

void PermissionLimits::load(const QJsonObject& meta)
{
    m_entries = {};
    for (auto it = meta.begin(); it != meta.end(); ++it) {
        // Entries that are not objects are dropped here, so the other methods can treat each
        // stored entry as an object.
        if (it.value().isObject())
            m_entries.insert(it.key(), it.value().toObject());
    }
}

void PermissionLimits::setWindowEnabled(const QString& metaKey, bool on, int defaultValue, const QString& defaultUnit)
{
    // Switching on overwrites any window already stored with the defaults; switching off removes
    // it entirely.
    if (on)
        m_entries.insert(metaKey, QJsonObject { { "value", defaultValue }, { "unit", defaultUnit } });
    else
        m_entries.remove(metaKey);
}

bool PermissionLimits::setWindowValue(const QString& metaKey, const QString& text)
{
    const std::optional<int> value = readWindowValueText(text);
    // False either for text that is no valid value or for a window that is off; typing a value
    // does not switch a window on.
    if (!value || !m_entries.contains(metaKey))
        return false;
    // toObject() gives a copy, so the edited entry has to be inserted again. This keeps its unit.
    QJsonObject entry = m_entries.value(metaKey).toObject();
    entry.insert("value", *value);
    m_entries.insert(metaKey, entry);
    return true;
}

void PermissionLimits::setWindowUnit(const QString& metaKey, const QString& unit)
{
    if (!m_entries.contains(metaKey) || !isPermissionWindowUnit(unit))
        return;
    QJsonObject entry = m_entries.value(metaKey).toObject();
    entry.insert("unit", unit);
    m_entries.insert(metaKey, entry);
}

int PermissionLimits::windowValue(const QString& metaKey, int defaultValue) const
{
    // Read as the save reads it: a stored window the row cannot show would be saved unseen.
    bool whole = false;
    const qint64 value = permissionMetaText(m_entries.value(metaKey).toObject().value(u"value")).toLongLong(&whole);
    // A stored value that is not whole, is below 1 or does not fit an int shows as the default.
    return whole && value >= 1 && value <= std::numeric_limits<int>::max() ? int(value) : defaultValue;
}

QString PermissionLimits::windowUnit(const QString& metaKey, const QString& defaultUnit) const
{
    const QString unit = permissionMetaText(m_entries.value(metaKey).toObject().value(u"unit"));
    return isPermissionWindowUnit(unit) ? unit : defaultUnit;
}

// Writes into the entry the defaults that windowValue and windowUnit would show in place of
// unusable parts, so that what is saved matches the row. A value of 0 with unit "day" gets the
// default value and keeps its unit. A window that is off stays off.
void PermissionLimits::keepWindowAsShown(const QString& metaKey, int defaultValue, const QString& defaultUnit)
{
    if (!m_entries.contains(metaKey))
        return;
    QJsonObject entry = m_entries.value(metaKey).toObject();
    const QJsonObject stored = entry;
    bool whole = false;
    const qint64 value = permissionMetaText(entry.value(u"value")).toLongLong(&whole);
    if (!whole || value < 1 || value > std::numeric_limits<int>::max())
        entry.insert("value", defaultValue);
    if (!isPermissionWindowUnit(permissionMetaText(entry.value(u"unit"))))
        entry.insert("unit", defaultUnit);
    if (entry != stored)
        m_entries.insert(metaKey, entry);
}

void PermissionLimits::ensurePercentage(const QString& key)
{
    // A limit already stored is kept; only a missing one becomes 100.
    if (!m_entries.contains(key))
        m_entries.insert(key, QJsonObject { { "max_percentage", 100 } });
}

// Creates the entry if there is none, unlike the window setters. It checks only that the text is a
// number; the range is tested by isValidPercentageText and again by keptMetaEntry.
bool PermissionLimits::setPercentageText(const QString& key, const QString& text)
{
    const std::optional<double> value = readPercentageText(text);
    if (!value)
        return false;
    QJsonObject entry = m_entries.value(key).toObject();
    entry.insert("max_percentage", permissionWholeOrDecimal(*value));
    m_entries.insert(key, entry);
    return true;
}

QString PermissionLimits::percentageText(const QString& key) const
{
    const QJsonValue value = m_entries.value(key).toObject().value(u"max_percentage");
    const QString text = permissionMetaText(value);
    // A missing limit reads as "100", and a decimal point is shown as a comma: 12.5 gives "12,5".
    return text.isEmpty() ? QStringLiteral("100") : QString(text).replace(u'.', u',');
}

std::optional<double> readPercentageText(const QString& text)
{
    // Digits with at most one decimal part, so a sign, an exponent, "5." and "1.000,5" are all
    // refused, while "12,5" reads as 12.5.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+([.][0-9]+)?$"));
    const QString normal = text.trimmed().replace(u',', u'.');
    if (!decimal.match(normal).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = normal.toDouble(&ok);
    // The pattern sets no length limit, so a very long run of digits can exceed what a double
    // holds; that gives nothing.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

bool isValidPercentageText(const QString& text)
{
    const std::optional<double> value = readPercentageText(text);
    return value && *value > 0 && *value <= 100;
}

std::optional<int> readWindowValueText(const QString& text)
{
    // Six digits at most, so toInt cannot overflow: the range is 1 to 999999, "007" reads as 7 and
    // "0" is refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    const int value = trimmed.toInt();
    return value > 0 ? std::optional<int>(value) : std::nullopt;
}

// Order does not matter. With no key repeated in either list, equal sizes and every key of
// `before` found in `after` mean the sets are equal.
bool samePermissionList(const QStringList& before, const QStringList& after)
{
    if (before.size() != after.size())
        return false;
    const QSet<QString> keys(after.begin(), after.end());
    return std::all_of(before.begin(), before.end(), [&keys](const QString& key) { return keys.contains(key); });
}

} // namespace oravela
