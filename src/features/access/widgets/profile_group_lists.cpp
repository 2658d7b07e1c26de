#include "features/access/widgets/profile_group_lists.h"

#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QPixmap groupListMark(int granted, int total)
{
    const QColor primary = appColors().sage600;
    if (total > 0 && granted == total)
        return iconPixmap(u"check_circle", primary, 20);
    if (granted > 0)
        return iconPixmap(u"remove", primary, 20);
    return iconPixmap(u"circle", appColors().inkMuted, 20);
}

QStringList groupListKeys(const FlatPermissionGroup& group)
{
    QStringList keys;
    for (const LabelledKey& item : group.items)
        keys.append(item.key);
    return keys;
}

} // namespace

ProfileGroupLists::ProfileGroupLists(
    const PermissionCatalog& catalog, const QStringList& permissions, QWidget* parent)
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
    connect(box, &QCheckBox::clicked, this, [this, key](bool on) {
        if (key == dashboardReadKey && !on)
            m_state.setDashboardAccess(false);
        else if (on)
            m_state.addKeys({ key });
        else
            m_state.removeKeys({ key });
        sync();
    });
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
    m_syncs.append([this, box, id] {
        const bool enabled = m_state.dashboardCardEnabled(id);
        const bool last = enabled && m_state.enabledCardCount() == 1;
        box->setChecked(enabled);
        box->setEnabled(m_state.holds(dashboardReadKey) && !last);
        box->setToolTip(last ? QStringLiteral("Ao menos um card fica marcado; para tirar o dashboard, desmarque Ver.")
                             : QString());
    });
    return box;
}

QWidget* ProfileGroupLists::buildTiles(const QList<QWidget*>& tiles, QWidget* parent) const
{
    auto* holder = new QWidget(parent);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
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
    auto* section = new QFrame(parent);
    section->setObjectName(QStringLiteral("permissionGroup"));
    section->setProperty("groupLabel", group.name);
    section->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(12, 8, 12, 8);
    auto* header = new QHBoxLayout;
    auto* expand = new QToolButton(section);
    expand->setObjectName(QStringLiteral("groupExpand"));
    expand->setAutoRaise(true);
    header->addWidget(expand, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(group.name, section);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    auto* count = new QLabel(section);
    count->setObjectName(QStringLiteral("groupCount"));
    count->setProperty("textRole", QStringLiteral("caption"));
    titles->addWidget(title);
    titles->addWidget(count);
    header->addLayout(titles, 1);

    QList<QWidget*> items;
    for (const LabelledKey& item : group.items) {
        if (!principal || !item.key.startsWith(dashboardCardPrefix))
            items.append(keyBox(item.key, item.label, section));
    }
    const int total = int(items.size()) + (principal ? int(m_cards.size()) : 0);
    header->addWidget(buildToggles(group, total, section));
    auto* mark = new QLabel(section);
    header->addWidget(mark);
    column->addLayout(header);

    auto* body = new QWidget(section);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(28, 4, 0, 0);
    rows->addWidget(buildTiles(items, body));
    if (principal && !m_cards.isEmpty()) {
        auto* heading = new QLabel(QStringLiteral("Cards do dashboard"), body);
        heading->setProperty("textRole", QStringLiteral("subtitle"));
        rows->addWidget(heading);
        auto* note = new QLabel(QStringLiteral("Escolha quais cards aparecem para quem usa este perfil."), body);
        note->setProperty("textRole", QStringLiteral("caption"));
        note->setWordWrap(true);
        rows->addWidget(note);
        QList<QWidget*> cards;
        for (const LabelledKey& card : std::as_const(m_cards))
            cards.append(cardBox(card, body));
        rows->addWidget(buildTiles(cards, body));
    }
    column->addWidget(body);
    body->setVisible(principal);
    const auto showExpanded = [body, expand] {
        expand->setIcon(themedIcon(body->isVisibleTo(body->parentWidget()) ? u"expand_less" : u"expand_more",
            appColors().inkSoft));
    };
    connect(expand, &QToolButton::clicked, this, [body, showExpanded] {
        body->setVisible(!body->isVisibleTo(body->parentWidget()));
        showExpanded();
    });
    showExpanded();

    const QStringList keys = groupListKeys(group);
    m_syncs.append([this, principal, keys, total, count, mark] {
        const int granted = principal ? m_state.enabledCardCount() + (m_state.holds(dashboardReadKey) ? 1 : 0)
                                      : m_state.enabledCount(keys);
        count->setText(QString::number(granted) + QStringLiteral(" de ") + QString::number(total)
            + QStringLiteral(" permissões"));
        mark->setPixmap(groupListMark(granted, total));
    });
    return section;
}

QWidget* ProfileGroupLists::buildToggles(const FlatPermissionGroup& group, int total, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    if (!AppBreakpoints::isCompact(this)) {
        QPushButton* all = makeTextButton(QStringLiteral("Todas"), holder);
        QPushButton* none = makeTextButton(QStringLiteral("Nenhuma"), holder);
        connect(all, &QPushButton::clicked, this, [this, group] { toggleGroup(group, true); });
        connect(none, &QPushButton::clicked, this, [this, group] { toggleGroup(group, false); });
        row->addWidget(all);
        row->addWidget(none);
    } else {
        QPushButton* opener = makeTextButton(QString(), holder);
        opener->setIcon(themedIcon(u"checklist", appColors().inkSoft));
        opener->setToolTip(QStringLiteral("Marcar ou desmarcar todas"));
        auto* menu = new QMenu(opener);
        connect(menu->addAction(QStringLiteral("Marcar todas")), &QAction::triggered, this,
            [this, group] { toggleGroup(group, true); });
        connect(menu->addAction(QStringLiteral("Desmarcar todas")), &QAction::triggered, this,
            [this, group] { toggleGroup(group, false); });
        connect(opener, &QPushButton::clicked, opener,
            [opener, menu] { menu->popup(opener->mapToGlobal(opener->rect().bottomLeft())); });
        row->addWidget(opener);
    }
    holder->setEnabled(total > 0);
    return holder;
}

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
            granted.append(PermissionTreeEditorState::dashboardCardKey(id));
        for (const QString& key : keys) {
            if (!key.startsWith(dashboardCardPrefix))
                granted.append(key);
        }
        m_state.addKeys(granted);
    } else {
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
