/*
 * Builds one section of tick boxes per flat permission group and keeps the ticks in line with a
 * single editor state. A click changes m_state first, then sync() runs the steps in m_syncs, which
 * set the boxes, summaries and marks from that state. Each box and section adds its own step while
 * it is built, so the display is never read back as the source of the permissions. The principal
 * group differs from the others: its dashboard cards come from the catalogue's card list and it
 * has its own rule for switching everything on or off.
 */
#include "features/access/widgets/profile_group_lists.h"

#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/access/widgets/permission_section.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

QStringList groupListKeys(const FlatPermissionGroup& group)
{
    QStringList keys;
    for (const LabelledKey& item : group.items)
        keys.append(item.key);
    return keys;
}

} // namespace

// The saved permissions are loaded before the sections are built, and sync() comes last, once the
// steps are registered. Without that final call the boxes would stay unticked and the summaries
// empty until the first click. A catalogue with no groups gives an empty widget.
ProfileGroupLists::ProfileGroupLists(const PermissionCatalog& catalog, const QStringList& permissions, QWidget* parent)
    : QWidget(parent)
    , m_cards(catalog.dashboardCards)
    , m_state({}, catalog.dashboardCardIds(), {})
{
    setObjectName(QStringLiteral("profileGroupLists"));
    m_state.load(permissions, {});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const FlatPermissionGroup& group : catalog.permissionGroups.value_or(QList<FlatPermissionGroup>()))
        column->addWidget(buildSection(group, this));
    sync();
}

QCheckBox* ProfileGroupLists::keyBox(const QString& key, const QString& label, QWidget* parent)
{
    auto* box = new QCheckBox(label, parent);
    box->setObjectName(QStringLiteral("permissionBox"));
    box->setProperty("permissionKey", key);
    // clicked is emitted for the user's press but not for setChecked(), so the ticks that sync()
    // sets do not come back in here. With toggled instead, each refresh would call the handler
    // again.
    connect(box, &QCheckBox::clicked, this, [this, key](bool on) {
        if (key == dashboardReadKey && !on)
            m_state.setDashboardAccess(false);
        else if (on)
            m_state.addKeys({ key });
        else
            m_state.removeKeys({ key });
        sync();
    });
    // The box takes its tick from the state, not from the press, so it also follows changes made
    // through other boxes or the group toggles.
    m_syncs.append([this, box, key] { box->setChecked(m_state.holds(key)); });
    return box;
}

QCheckBox* ProfileGroupLists::cardBox(const LabelledKey& card, QWidget* parent)
{
    auto* box = new QCheckBox(card.label.isEmpty() ? card.key : card.label, parent);
    box->setObjectName(QStringLiteral("dashboardCard"));
    box->setProperty("cardId", card.key);
    const QString id = card.key;
    connect(box, &QCheckBox::clicked, this, [this, id](bool on) {
        m_state.setDashboardCardEnabled(id, on);
        sync();
    });
    m_syncs.append([this, box, id] { showDashboardCardBox(box, m_state, id); });
    return box;
}

QWidget* ProfileGroupLists::buildTiles(const QList<QWidget*>& tiles, QWidget* parent) const
{
    auto* holder = new QWidget(parent);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    // Paired tiles fill row by row: tile 3 lands in row 1, column 1, while unpaired it takes row
    // 3, column 0.
    const bool paired = AppBreakpoints::isWide(this);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        tiles.at(i)->setParent(holder);
        grid->addWidget(tiles.at(i), int(paired ? i / 2 : i), int(paired ? i % 2 : 0));
    }
    return holder;
}

QWidget* ProfileGroupLists::buildSection(const FlatPermissionGroup& group, QWidget* parent)
{
    const bool principal = group.name == principalGroupLabel;
    auto* section = new PermissionSection(group.name, principal, parent);
    QList<QWidget*> items;
    // Card keys listed in the principal group are left out here because cardBox() makes their
    // boxes from m_cards further down; otherwise a card would appear twice.
    for (const LabelledKey& item : group.items) {
        if (!principal || !item.key.startsWith(dashboardCardPrefix))
            items.append(keyBox(item.key, item.label, section));
    }
    // The principal total is the remaining items plus the cards: one item and six cards make 7.
    // With dashboardReadKey held and four cards enabled, the summary below reads "5 de 7
    // permissões".
    const int total = int(items.size()) + (principal ? int(m_cards.size()) : 0);
    QWidget* toggles = permissionGroupToggles(
        AppBreakpoints::isCompact(this), [this, group] { toggleGroup(group, true); },
        [this, group] { toggleGroup(group, false); }, section);
    toggles->setEnabled(total > 0);
    section->trailing()->addWidget(toggles);
    auto* mark = new QLabel(section);
    mark->setTextFormat(Qt::PlainText);
    section->trailing()->addWidget(mark);
    section->rows()->setContentsMargins(28, 4, 0, 0);
    section->rows()->addWidget(buildTiles(items, section));
    if (principal && !m_cards.isEmpty()) {
        auto* heading = new QLabel(QStringLiteral("Cards do dashboard"), section);
        heading->setProperty("textRole", QStringLiteral("subtitle"));
        section->rows()->addWidget(heading);
        auto* note = new QLabel(QStringLiteral("Escolha quais cards aparecem para quem usa este perfil."), section);
        note->setProperty("textRole", QStringLiteral("caption"));
        note->setWordWrap(true);
        section->rows()->addWidget(note);
        QList<QWidget*> cards;
        for (const LabelledKey& card : std::as_const(m_cards))
            cards.append(cardBox(card, section));
        section->rows()->addWidget(buildTiles(cards, section));
    }
    const QStringList keys = groupListKeys(group);
    // This step is added after those of the section's boxes and holds copies of the keys and
    // total, since the group reference need not outlive the constructor.
    m_syncs.append([this, principal, keys, total, section, mark] {
        const int granted = principal ? m_state.enabledCardCount() + (m_state.holds(dashboardReadKey) ? 1 : 0)
                                      : m_state.enabledCount(keys);
        section->summary()->setText(
            QString::number(granted) + QStringLiteral(" de ") + QString::number(total) + QStringLiteral(" permissões"));
        mark->setPixmap(permissionGroupMark(granted, total));
    });
    return section;
}

// An ordinary group simply adds or removes its listed keys. For the principal group, switching on
// grants the dashboard key, a key for each card the state knows and the group's other keys.
void ProfileGroupLists::toggleGroup(const FlatPermissionGroup& group, bool on)
{
    const QStringList keys = groupListKeys(group);
    if (group.name != principalGroupLabel) {
        if (on)
            m_state.addKeys(keys);
        else
            m_state.removeKeys(keys);
        sync();
        return;
    }
    if (on) {
        QStringList granted { dashboardReadKey };
        for (const QString& id : m_state.cardIds())
            granted.append(dashboardCardKey(id));
        for (const QString& key : keys) {
            if (!key.startsWith(dashboardCardPrefix))
                granted.append(key);
        }
        m_state.addKeys(granted);
    } else {
        // Granted keys with the card prefix are removed even when the group does not list them, so
        // no card stays granted once the whole group is off.
        QStringList removed = keys;
        for (const QString& key : m_state.granted()) {
            if (key.startsWith(dashboardCardPrefix))
                removed.append(key);
        }
        m_state.removeKeys(removed);
    }
    sync();
}

void ProfileGroupLists::sync()
{
    for (const std::function<void()>& step : std::as_const(m_syncs))
        step();
}

} // namespace oravela

#include "moc_profile_group_lists.cpp"
