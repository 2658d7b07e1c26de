/*
 * Turns the permission catalogue into a tree of widgets over one editable state. Each build step
 * makes its widgets empty and appends a closure to m_syncs that later copies the state into them.
 * A user's gesture changes m_state first; emitChange then runs the closures and reports keys and
 * meta to the host, while edits to a limit report meta alone. Crossing the narrow width or
 * receiving another list from the host throws the widgets and closures away and builds them again
 * from m_state. The limit fields also register in m_limits, which validate walks.
 */
#include "features/access/widgets/permission_tree_editor.h"

#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/access/widgets/permission_chip.h"
#include "features/access/widgets/permission_section.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// A module has to offer all four of these before it gets the "Tudo" chip.
const QStringList treeCrudActions { QStringLiteral("read"), QStringLiteral("create"), QStringLiteral("update"),
    QStringLiteral("delete") };
const QString windowValueMessage = QStringLiteral("Informe um número inteiro maior que zero.");
const QString percentageMessage = QStringLiteral("Informe um limite entre 0,01% e 100%.");
// Compared with the editor's own width, not the window's, so a narrow dialog on a wide screen
// still gets the narrow layout.
constexpr int treeNarrowBelow = 480;

QString treeCountText(int enabled, int total)
{
    return QString::number(enabled) + QStringLiteral(" de ") + QString::number(total) + QStringLiteral(" permissões");
}

} // namespace

// The state and the host list are read out of m_inputs after the move, so m_inputs must stay the
// first of the three members declared.
PermissionTreeEditor::PermissionTreeEditor(PermissionTreeEditorInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_state(m_inputs.catalog.tree, m_inputs.catalog.dashboardCardIds(), m_inputs.catalog.grantable)
    , m_hostList(m_inputs.permissions)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("permissionTreeEditor"));
    m_column->setContentsMargins(0, 0, 0, 0);
    // The state is loaded before build because build reads the held keys to decide which groups
    // start open; m_wide is set before it because the card grid is placed from it.
    m_state.load(m_inputs.permissions, m_inputs.permissionsMeta);
    m_wide = AppBreakpoints::isWide(this);
    build();
}

PermissionTreeEditor::~PermissionTreeEditor() = default;

void PermissionTreeEditor::setPermissions(const QStringList& permissions, const QJsonObject& meta)
{
    // The comparison is with the last list the host gave, not with the edited one. A host
    // repeating its original list therefore leaves the user's edits alone, and so does a call in
    // which only the meta differs.
    if (samePermissionList(m_hostList, permissions))
        return;
    m_hostList = permissions;
    m_state.load(permissions, meta);
    build();
}

// Replaces the whole content. m_expanded is left out of the clearing on purpose of this order:
// folds chosen by the user carry over to the new sections.
void PermissionTreeEditor::build()
{
    // These point to children of m_content and would dangle once it is deleted; placeCards relies
    // on the null grid to know there is nothing to place.
    m_cardGrid = nullptr;
    m_cardBoxes.clear();
    m_chips.clear();
    delete m_content;
    // The closures hold raw pointers to the widgets just deleted, so no sync may run before both
    // lists are emptied.
    m_syncs.clear();
    m_limits.clear();
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(buildBanner(m_content));
    for (const PermissionGroup& group : m_state.tree())
        column->addWidget(buildGroup(group, m_content));
    m_column->addWidget(m_content);
    // Both calls need the finished tree: the first walks the chips collected while building, the
    // second gives the widgets their first real state.
    fitChipLabels();
    sync();
}

QWidget* PermissionTreeEditor::buildBanner(QWidget* parent)
{
    auto* banner = new QFrame(parent);
    banner->setObjectName(QStringLiteral("ungrantableBanner"));
    // The selector names this one frame because QLabel is a QFrame too; a bare QFrame rule would
    // also style the icon and the text.
    banner->setStyleSheet(QStringLiteral("QFrame#ungrantableBanner { background: #FDECEA; border-radius: 8px; }"));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 8, 8, 8);
    auto* icon = new QLabel(banner);
    icon->setPixmap(iconPixmap(u"block", appColors().danger, 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* text = makeWrappedLabel(QString(), banner);
    text->setObjectName(QStringLiteral("ungrantableText"));
    row->addWidget(text, 1);
    QPushButton* clear = makeTextButton(QStringLiteral("Desmarcar essas"), banner);
    QFont bold = clear->font();
    bold.setBold(true);
    clear->setFont(bold);
    // Nothing hides the banner here: emitChange runs its sync step, which finds the count at zero.
    connect(clear, &QPushButton::clicked, this, [this] {
        m_state.removeUngrantable();
        emitChange();
    });
    row->addWidget(clear, 0, Qt::AlignVCenter);
    m_syncs.append([this, banner, text] {
        const qsizetype count = m_state.ungrantable().size();
        banner->setVisible(count > 0);
        text->setText(count == 1
                ? QStringLiteral("Este perfil traz 1 permissão que o seu acesso não tem (em vermelho). Sem desmarcar, "
                                 "não dá para salvar.")
                : QStringLiteral("Este perfil traz ") + QString::number(count)
                    + QStringLiteral(" permissões que o seu acesso não tem (em vermelho). Sem desmarcar, não dá "
                                     "para salvar."));
    });
    return banner;
}

// Lists the keys behind a group's total. The principal group adds one key for each dashboard card,
// so modules with 10 keys and 4 cards make a total of 14.
QStringList PermissionTreeEditor::groupKeys(const PermissionGroup& group) const
{
    QStringList keys;
    for (const PermissionModule& module : group.modules)
        keys.append(PermissionTreeEditorState::keysForModule(module));
    if (group.label == principalGroupLabel) {
        for (const QString& id : m_state.cardIds())
            keys.append(dashboardCardKey(id));
    }
    return keys;
}

// Counts the held keys of a group. In the principal group the cards and the dashboard's read key
// are counted through the state, not from the list: 2 other keys held, 3 cards enabled and the
// dashboard granted give 2 + 3 + 1 = 6.
int PermissionTreeEditor::groupEnabledCount(const PermissionGroup& group, const QStringList& keys) const
{
    if (group.label != principalGroupLabel)
        return m_state.enabledCount(keys);
    int enabled = 0;
    for (const QString& key : keys) {
        // Card keys and the dashboard's read key are skipped because the return line adds them;
        // counting them here as well would count them twice.
        if (key != dashboardReadKey && !key.startsWith(dashboardCardPrefix) && m_state.holds(key))
            ++enabled;
    }
    return enabled + m_state.enabledCardCount() + (m_state.holds(dashboardReadKey) ? 1 : 0);
}

QWidget* PermissionTreeEditor::buildGroup(const PermissionGroup& group, QWidget* parent)
{
    const QStringList keys = groupKeys(group);
    // Decided once per label: the principal group starts open, another one only if at least one of
    // its keys is held. Later builds find the label and keep what the user left.
    if (!m_expanded.contains(group.label))
        m_expanded.insert(group.label, group.label == principalGroupLabel || groupEnabledCount(group, keys) >= 1);
    auto* section = new PermissionSection(group.label, m_expanded.value(group.label), parent);
    const QString label = group.label;
    connect(section, &PermissionSection::expandedChanged, this,
        [this, label](bool expanded) { m_expanded.insert(label, expanded); });
    // The handlers carry the label and not the group, so toggleGroup looks the group up in the
    // tree as it is at the click.
    QWidget* toggles = permissionGroupToggles(
        m_inputs.compact || AppBreakpoints::isCompact(this), [this, label] { toggleGroup(label, true); },
        [this, label] { toggleGroup(label, false); }, section);
    toggles->setEnabled(!keys.isEmpty());
    section->trailing()->addWidget(toggles);
    auto* mark = new QLabel(section);
    mark->setObjectName(QStringLiteral("groupMark"));
    section->trailing()->addWidget(mark);
    for (const PermissionModule& module : group.modules) {
        section->rows()->addWidget(buildModule(module, 0, section));
        if (module.key == dashboardModuleKey && !m_state.cardIds().isEmpty())
            section->rows()->addWidget(buildCards(section));
    }
    // The group and its keys are captured by copy because the closure outlives this call. The
    // total comes from that copy, so only the enabled count moves between syncs.
    m_syncs.append([this, group, keys, section, mark] {
        const int enabled = groupEnabledCount(group, keys);
        section->summary()->setText(treeCountText(enabled, int(keys.size())));
        mark->setPixmap(permissionGroupMark(enabled, int(keys.size())));
    });
    return section;
}

// Switches a whole group on or off; a label no longer in the tree does nothing.
void PermissionTreeEditor::toggleGroup(const QString& label, bool on)
{
    const auto group = std::find_if(m_state.tree().cbegin(), m_state.tree().cend(),
        [&label](const PermissionGroup& candidate) { return candidate.label == label; });
    if (group == m_state.tree().cend())
        return;
    // Each module is a change of its own, and the host hears each.
    const QList<PermissionModule> modules = group->modules;
    // The loop runs over its own copy of the list, since emitChange calls host code between
    // modules. Three modules mean three reports, the first two with the group half changed.
    for (const PermissionModule& module : modules) {
        m_state.toggleModule(module, on);
        emitChange();
    }
}

// Builds a module's row, its limit rows and, by recursion, its children. Each child block sits
// inside its parent's with a margin of 16, so the indents add up: depth 2 stands 32 in.
QWidget* PermissionTreeEditor::buildModule(const PermissionModule& module, int depth, QWidget* parent)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("permissionModule"));
    block->setProperty("moduleKey", module.key);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(depth > 0 ? 16 : 0, 0, 0, 0);
    column->setSpacing(4);
    auto* box = new QCheckBox(block);
    box->setObjectName(QStringLiteral("moduleBox"));
    box->setTristate(true);
    box->setAccessibleName(module.label);
    auto* label = new QLabel(module.label, block);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("textRole", depth == 0 ? QStringLiteral("subtitle") : QStringLiteral("body"));
    QWidget* chips = buildChips(module, block);
    if (m_narrow) {
        auto* line = new QHBoxLayout;
        line->addWidget(box);
        line->addWidget(label, 1);
        column->addLayout(line);
        auto* indented = new QHBoxLayout;
        indented->setContentsMargins(28, 0, 0, 0);
        indented->addWidget(chips);
        column->addLayout(indented);
    } else {
        auto* line = new QHBoxLayout;
        line->addWidget(box, 0, Qt::AlignTop);
        line->addWidget(label, 3, Qt::AlignTop);
        line->addWidget(chips, 5);
        column->addLayout(line);
    }
    const QStringList ownKeys = PermissionTreeEditorState::keysForModule(module, false);
    // The state the box gave itself on the click is ignored. No own key held means switch on, any
    // held means switch off, so a box at 2 of 4 clears; the sync then sets the box from the state.
    connect(box, &QCheckBox::clicked, this, [this, module, ownKeys] {
        m_state.toggleModule(module, m_state.enabledCount(ownKeys) == 0);
        emitChange();
    });
    // Zero is tested before the full count, so a module without keys of its own shows unticked and
    // not complete.
    m_syncs.append([this, box, ownKeys] {
        const int enabled = m_state.enabledCount(ownKeys);
        box->setCheckState(enabled == 0     ? Qt::Unchecked
                : enabled == ownKeys.size() ? Qt::Checked
                                            : Qt::PartiallyChecked);
    });

    const QString key = module.key;
    if (m_inputs.showOwnWindow && module.actions.contains(QStringLiteral("create"))) {
        QWidget* own = buildWindowRow(QStringLiteral("Pode ver o que inseriu?"), key, 7, QStringLiteral("day"), block);
        // The question makes sense only for someone who inserts without seeing, so the row goes
        // away as soon as read is held or implied.
        m_syncs.append([this, own, key] {
            own->setVisible(m_state.holds(key + QStringLiteral(".create"))
                && !m_state.holds(key + QStringLiteral(".read")) && !m_state.readImplied(key));
        });
        column->addWidget(own);
    }
    // This window has a meta key of its own, because the module's plain key already names the row
    // for what the user inserted; sharing it would make the two limits overwrite each other.
    if (module.historyWindow && key == u"financial") {
        QWidget* history = buildWindowRow(QStringLiteral("Limitar o histórico que ele vê?"),
            QStringLiteral("financial.history"), 6, QStringLiteral("month"), block);
        m_syncs.append([this, history] { history->setVisible(m_state.canSeeResource(QStringLiteral("financial"))); });
        column->addWidget(history);
    }
    for (const PermissionExtra& extra : module.extras) {
        if (extra.maxPercentage)
            column->addWidget(buildPercentageRow(key + u'.' + extra.key, block));
    }
    // Children come last, below the parent's limit rows, and follow the same narrow or wide form.
    for (const PermissionModule& child : module.children)
        column->addWidget(buildModule(child, depth + 1, block));
    return block;
}

// Lays out the actions, then "Tudo" where it applies, then the extras. Only the read chip is added
// as one that may be implied.
QWidget* PermissionTreeEditor::buildChips(const PermissionModule& module, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* chips = new FlowLayout(holder, 6, 6);
    chips->setContentsMargins(0, 0, 0, 0);
    for (const QString& action : module.actions) {
        addChip(
            module.key + u'.' + action, m_inputs.catalog.actionLabel(action), action == u"read", false, holder, chips);
    }
    const bool crud = std::all_of(treeCrudActions.begin(), treeCrudActions.end(),
        [&module](const QString& action) { return module.actions.contains(action); });
    if (crud) {
        auto* all = new PermissionChip(QStringLiteral("Tudo"), false, holder);
        // The starred key just labels the chip; a tap goes through setAllActions and the star is
        // never handed to the state.
        all->setProperty("permissionKey", QString(module.key + QStringLiteral(".*")));
        chips->addWidget(all);
        QStringList crudKeys;
        for (const QString& action : treeCrudActions)
            crudKeys.append(module.key + u'.' + action);
        // Asked anew at each sync, and limited to what the viewer may hand out, so "Tudo" can be
        // complete without the remaining keys: if only read and create are grantable, holding both
        // selects it.
        const auto grantableKeys = [this, crudKeys] {
            QStringList keys;
            for (const QString& key : crudKeys) {
                if (m_state.canGrant(key))
                    keys.append(key);
            }
            return keys;
        };
        m_syncs.append([this, all, grantableKeys] {
            const QStringList keys = grantableKeys();
            // The empty check matters because 0 held of 0 grantable would otherwise count as
            // selected.
            const bool selected = !keys.isEmpty() && m_state.enabledCount(keys) == keys.size();
            all->setState(selected, keys.isEmpty() ? PermissionChipLook::notGrantable : PermissionChipLook::plain);
        });
        // The chip still shows the last synced state when the tap arrives, so its negation is what
        // the user asked for.
        connect(all, &PermissionChip::tapped, this, [this, all, module] {
            m_state.setAllActions(module, !all->isSelected());
            emitChange();
        });
    }
    for (const PermissionExtra& extra : module.extras)
        addChip(module.key + u'.' + extra.key, extra.label, false, extra.maxPercentage, holder, chips);
    return holder;
}

void PermissionTreeEditor::addChip(
    const QString& key, const QString& label, bool implied, bool percentage, QWidget* parent, QLayout* chips)
{
    auto* chip = new PermissionChip(label, percentage, parent);
    chip->setProperty("permissionKey", key);
    m_chips.append(chip);
    chips->addWidget(chip);
    // Cut at the last dot, so a module key with dots of its own stays whole: "a.b.read" gives
    // "a.b".
    const QString moduleKey = key.left(key.lastIndexOf(u'.'));
    m_syncs.append([this, chip, key, implied, moduleKey] {
        // Implied read wins over the other looks: the chip shows as granted even when its own key
        // is not held, and the return keeps the lines below from overwriting that.
        if (implied && m_state.readImplied(moduleKey)) {
            chip->setState(true, PermissionChipLook::implied);
            return;
        }
        const bool held = m_state.holds(key);
        PermissionChipLook look = PermissionChipLook::plain;
        if (!m_state.canGrant(key))
            look = held ? PermissionChipLook::heldNotGrantable : PermissionChipLook::notGrantable;
        chip->setState(held, look);
    });
    // The held state is read at the tap, not captured at build time. The dashboard's read key has
    // its own path through setDashboardAccess instead of setKey.
    connect(chip, &PermissionChip::tapped, this, [this, key, percentage] {
        if (key == dashboardReadKey)
            m_state.setDashboardAccess(!m_state.holds(key));
        else
            m_state.setKey(key, !m_state.holds(key), percentage);
        emitChange();
    });
}

QWidget* PermissionTreeEditor::buildCards(QWidget* parent)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("dashboardCards"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(28, 4, 0, 4);
    auto* heading = new QLabel(QStringLiteral("Cards do dashboard"), block);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(heading);
    column->addWidget(
        makeWrappedLabel(QStringLiteral("Escolha quais cards aparecem para quem usa este perfil."), block, "caption"));
    m_cardGrid = new QGridLayout;
    m_cardGrid->setHorizontalSpacing(16);
    m_cardBoxes.clear();
    const QList<LabelledKey>& cards = m_inputs.catalog.dashboardCards;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const QString id = cards.at(i).key;
        auto* box = new QCheckBox(cards.at(i).label.isEmpty() ? id : cards.at(i).label, block);
        box->setObjectName(QStringLiteral("dashboardCard"));
        box->setProperty("cardId", id);
        m_cardBoxes.append(box);
        // The box has already flipped itself when this runs. If the state refuses the change, a
        // plain sync puts the tick back and the host hears nothing. The setChecked calls of a sync
        // do not return here, because clicked is not emitted for them.
        connect(box, &QCheckBox::clicked, this, [this, id](bool on) {
            if (m_state.setDashboardCardEnabled(id, on))
                emitChange();
            else
                sync();
        });
        m_syncs.append([this, box, id] { showDashboardCardBox(box, m_state, id); });
    }
    column->addLayout(m_cardGrid);
    placeCards();
    return block;
}

// Puts the card boxes into one or two columns. In pairs, box 3 goes to row 1, column 1; otherwise
// to row 3, column 0. It can run again at any time, as removing a box from the layout does not
// delete it.
void PermissionTreeEditor::placeCards()
{
    if (!m_cardGrid)
        return;
    const bool paired = !m_inputs.compact && m_wide;
    for (QCheckBox* box : std::as_const(m_cardBoxes))
        m_cardGrid->removeWidget(box);
    for (qsizetype i = 0; i < m_cardBoxes.size(); ++i)
        m_cardGrid->addWidget(m_cardBoxes.at(i), int(paired ? i / 2 : i), int(paired ? i % 2 : 0));
}

// Builds the switch, number and unit of a time limit stored under metaKey. The defaults fill the
// field while nothing is stored and are used again whenever the switch is clicked.
QWidget* PermissionTreeEditor::buildWindowRow(
    const QString& label, const QString& metaKey, int defaultValue, const QString& defaultUnit, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("window_row_") + metaKey);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(28, 0, 0, 0);
    auto* toggle = new AppSwitch(row);
    toggle->setObjectName(QStringLiteral("window_switch_") + metaKey);
    toggle->setAccessibleName(label);
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    auto* text = new QLabel(label, row);
    text->setTextFormat(Qt::PlainText);
    text->setProperty("textRole", QStringLiteral("caption"));
    line->addWidget(text);
    auto* fields = new QWidget(row);
    auto* fieldLine = new QHBoxLayout(fields);
    fieldLine->setContentsMargins(8, 0, 0, 0);
    auto* value = new QLineEdit(fields);
    value->setObjectName(QStringLiteral("window_value_") + metaKey);
    value->setFixedWidth(64);
    value->setText(QString::number(m_state.limits().windowValue(metaKey, defaultValue)));
    auto* frame = new AppFieldFrame(QStringLiteral("Prazo"), value, fields);
    fieldLine->addWidget(frame);
    auto* unit = new QComboBox(fields);
    unit->setObjectName(QStringLiteral("window_unit_") + metaKey);
    for (const WindowUnit& entry : windowUnits())
        unit->addItem(entry.label, entry.code);
    fieldLine->addWidget(unit, 0, Qt::AlignBottom);
    line->addWidget(fields);
    line->addStretch(1);
    // The number is reset here by hand because the sync step leaves the text alone, so as not to
    // overwrite what is being typed. Only meta is reported, since no key changes.
    connect(toggle, &AppSwitch::clicked, this, [=, this](bool on) {
        m_state.limits().setWindowEnabled(metaKey, on, defaultValue, defaultUnit);
        value->setText(QString::number(defaultValue));
        frame->setErrorText({});
        sync();
        emitMeta();
    });
    watchLimit(value, frame, windowValueMessage,
        [this, metaKey](const QString& typed) { return m_state.limits().setWindowValue(metaKey, typed); });
    // The activated signal comes from the user's choice alone, so the setCurrentIndex in the sync
    // step does not loop back into the state.
    connect(unit, &QComboBox::activated, this, [this, metaKey, unit](int index) {
        m_state.limits().setWindowUnit(metaKey, unit->itemData(index).toString());
        sync();
        emitMeta();
    });
    m_syncs.append([this, toggle, fields, unit, metaKey, defaultValue, defaultUnit] {
        // Has to come first: the switch and the unit below are read from the limits after this
        // call.
        m_state.limits().keepWindowAsShown(metaKey, defaultValue, defaultUnit);
        const bool on = m_state.limits().has(metaKey);
        toggle->setChecked(on);
        fields->setVisible(on);
        unit->setCurrentIndex(unit->findData(m_state.limits().windowUnit(metaKey, defaultUnit)));
    });
    // isHidden tells whether the row itself was hidden, while isVisible would also be false inside
    // a folded group. A bad limit in a folded group is therefore still checked.
    m_limits.append({ frame, [this, row, metaKey] { return !row->isHidden() && m_state.limits().has(metaKey); },
        [value]() -> std::optional<QString> {
            // Reads the text on screen and not the stored number, which after a refused entry is
            // still the previous one.
            if (readWindowValueText(value->text()))
                return std::nullopt;
            return windowValueMessage;
        } });
    return row;
}

QWidget* PermissionTreeEditor::buildPercentageRow(const QString& key, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("percentage_row_") + key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(28, 0, 0, 0);
    auto* edit = new QLineEdit(row);
    edit->setObjectName(QStringLiteral("max_percentage_") + key);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* frame = new AppFieldFrame(QStringLiteral("Limite de desconto (%)"), edit, row);
    frame->setHelperText(QStringLiteral("Aceita de 0,01% até 100%"));
    frame->setFixedWidth(220);
    line->addWidget(frame);
    line->addStretch(1);
    watchLimit(edit, frame, percentageMessage,
        [this, key](const QString& typed) { return m_state.limits().setPercentageText(key, typed); });
    // Remembers between syncs whether the row was showing. It lives on the heap so that copies of
    // the closure share one flag, and it starts false after each build, which fills the new field
    // from the state.
    auto shown = std::make_shared<bool>(false);
    m_syncs.append([this, row, edit, frame, key, shown] {
        const bool visible = m_state.holds(key);
        row->setVisible(visible);
        // The text is filled only when the row comes into view. Doing it at each sync would
        // replace a half typed or refused value whenever another chip is tapped.
        if (visible && !*shown) {
            m_state.limits().ensurePercentage(key);
            edit->setText(m_state.limits().percentageText(key));
            frame->setErrorText({});
        }
        *shown = visible;
    });
    m_limits.append({ frame, [this, key] { return m_state.holds(key); },
        [edit]() -> std::optional<QString> {
            if (isValidPercentageText(edit->text()))
                return std::nullopt;
            return percentageMessage;
        } });
    return row;
}

// Shared by both kinds of limit field. It listens to textEdited, which setText does not emit, so
// filling a field from the state is never taken for typing.
void PermissionTreeEditor::watchLimit(
    QLineEdit* edit, AppFieldFrame* frame, const QString& refusal, std::function<bool(const QString&)> store)
{
    // What cannot be stored says so at once; the value stored before stays.
    connect(edit, &QLineEdit::textEdited, this, [this, frame, refusal, store](const QString& typed) {
        if (!store(typed)) {
            frame->setErrorText(refusal);
            return;
        }
        frame->setErrorText({});
        // Reports without a sync, so the field keeps its text and cursor while the user types.
        emitMeta();
    });
}

void PermissionTreeEditor::fitChipLabels()
{
    // The floor of 200 keeps the result positive before the editor has a real width: 108 in the
    // narrow form, 125 - 64 = 61 in the wide one. At 600 wide the labels get 375 - 64 = 311.
    const int available = std::max(200, width());
    const int labelWidth = m_narrow ? available - 28 - 64 : available * 5 / 8 - 64;
    for (PermissionChip* chip : std::as_const(m_chips))
        chip->setMaximumLabelWidth(labelWidth);
}

void PermissionTreeEditor::sync()
{
    // Steps run in the order they were added. None may build or append steps, as that would change
    // the list being walked.
    for (const std::function<void()>& step : std::as_const(m_syncs))
        step();
}

void PermissionTreeEditor::emitChange()
{
    // The sync goes first because the window steps call into the limits, and the meta reported
    // below is taken from those.
    sync();
    if (m_inputs.onChanged)
        m_inputs.onChanged(m_state.normalizedPermissions());
    if (m_inputs.onMetaChanged)
        m_inputs.onMetaChanged(m_state.normalizedMeta());
}

void PermissionTreeEditor::emitMeta()
{
    if (m_inputs.onMetaChanged)
        m_inputs.onMetaChanged(m_state.normalizedMeta());
}

// Walks all the fields without stopping at the first bad one, so each shows its own message; the
// view then scrolls to the first.
bool PermissionTreeEditor::validate()
{
    AppFieldFrame* first = nullptr;
    for (const LimitField& field : std::as_const(m_limits)) {
        // A field that does not apply loses any old message and cannot block saving.
        if (!field.visible()) {
            field.frame->setErrorText({});
            continue;
        }
        const std::optional<QString> message = field.check();
        field.frame->setErrorText(message.value_or(QString()));
        if (message && !first)
            first = field.frame;
    }
    if (first)
        scrollFieldIntoView(first);
    return first == nullptr;
}

void PermissionTreeEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = AppBreakpoints::isWide(this);
    // Crossing the wide breakpoint only moves the card boxes between one and two columns; no
    // widget is rebuilt.
    if (wide != m_wide) {
        m_wide = wide;
        placeCards();
    }
    // Only a move across the narrow width lays the rows out anew; the chips' labels follow every width.
    const bool narrow = width() < treeNarrowBelow;
    if (narrow == m_narrow) {
        fitChipLabels();
        return;
    }
    // Set before build, which reads it for the row form and the label widths. Going from 500 to
    // 470 wide rebuilds; from 470 to 450 only refits the labels.
    m_narrow = narrow;
    build();
}

} // namespace oravela

#include "moc_permission_tree_editor.cpp"
