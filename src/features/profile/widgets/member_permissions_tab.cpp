/*
 * Edits a member's access key, allowed clinics and permission marks, writing those choices
 * straight into the MemberDraft that the section owns. The constructor builds the fixed widgets
 * once, then refresh() fills them from the draft, the member and the loaded profiles and
 * catalogue. Handlers change the draft first and call refresh() after, because refresh() reads the
 * draft and pushes its values back into the controls. The restriction card and the permission tree
 * are replaced only when what they were built for changes, so an ordinary refresh leaves them in
 * place.
 */
#include "features/profile/widgets/member_permissions_tab.h"

#include "core/api/access_profile/access_profile_api.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router_waits.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/access/member_access_cards.h"
#include "features/profile/widgets/member_access_section.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The tab's headings are in the small title style, under the page's section titles.
QLabel* permissionsHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textRole", QStringLiteral("titleSmall"));
    return heading;
}

} // namespace

MemberPermissionsTab::MemberPermissionsTab(MemberAccessSection& section, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
{
    setObjectName(QStringLiteral("memberPermissionsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 16, 24);
    column->setSpacing(12);
    buildAccessSelect(column);
    buildUnits(column);
    m_unitRolesNote = makeWrappedLabel(QString(), this, "caption");
    // The note carries clinic and profile names taken from data, so plain text keeps any markup in
    // them from being rendered.
    m_unitRolesNote->setTextFormat(Qt::PlainText);
    column->addWidget(m_unitRolesNote);
    // An empty layout holds the card's place in the column, so a card rebuilt later lands in the
    // same position instead of at the end.
    m_restrictionSlot = new QVBoxLayout;
    column->addLayout(m_restrictionSlot);
    column->addWidget(new MemberProceduresCard(section.draft().memberId, this));
    m_treeBox = new QWidget(this);
    auto* tree = new QVBoxLayout(m_treeBox);
    tree->setContentsMargins(0, 0, 0, 0);
    tree->addWidget(permissionsHeading(QStringLiteral("Permissões"), m_treeBox));
    m_treeNote = makeWrappedLabel(QString(), m_treeBox, "caption");
    tree->addWidget(m_treeNote);
    m_treeSlot = new QVBoxLayout;
    tree->addLayout(m_treeSlot);
    column->addWidget(m_treeBox);
    column->addWidget(section.makeSaveButton(QStringLiteral("Salvar"), this), 0, Qt::AlignLeft);
    column->addStretch(1);
    // Must come last: refresh() uses the select, the notes, the unit widgets and both slots
    // without checking for null.
    refresh();
}

void MemberPermissionsTab::buildAccessSelect(QVBoxLayout* column)
{
    m_problemBox = new QWidget(this);
    auto* problem = new QVBoxLayout(m_problemBox);
    problem->setContentsMargins(0, 0, 0, 0);
    m_problem = makeWrappedLabel(QString(), m_problemBox, "error");
    m_problem->setObjectName(QStringLiteral("memberCatalogueProblem"));
    problem->addWidget(m_problem);
    auto* retry = makeOutlinedButton(QStringLiteral("Tentar novamente"), m_problemBox);
    connect(retry, &QPushButton::clicked, this, &MemberPermissionsTab::retryRequested);
    problem->addWidget(retry, 0, Qt::AlignLeft);
    column->addWidget(m_problemBox);
    m_access = new AppSelectField(QStringLiteral("Perfil"), this);
    m_access->setObjectName(QStringLiteral("memberAccessSelect"));
    // The permission is that of the signed-in user, not of the member being edited.
    const bool mayManage
        = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("access.profiles.write"));
    m_access->setManage(
        AppSelectManage { [this] { manageProfiles(); }, mayManage, QStringLiteral("Gerenciar perfis de acesso") });
    // A null value reaches choose() as an empty key.
    connect(m_access, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { choose(value.isNull() ? QString() : value.toString()); });
    column->addWidget(m_access);
}

void MemberPermissionsTab::buildUnits(QVBoxLayout* column)
{
    m_fullNote = makeWrappedLabel(
        QStringLiteral("Proprietários e administradores têm acesso a todas as clínicas."), this, "caption");
    column->addWidget(m_fullNote);
    m_unitsBox = new QWidget(this);
    auto* units = new QVBoxLayout(m_unitsBox);
    units->setContentsMargins(0, 0, 0, 0);
    m_allUnits = new AppSwitch(m_unitsBox);
    units->addWidget(makeSwitchWithTexts(m_allUnits, QStringLiteral("Acesso a todas as clínicas"),
        QStringLiteral("Desative para restringir a clínicas específicas."), m_unitsBox));
    connect(m_allUnits, &AppSwitch::toggled, this, [this](bool on) {
        MemberDraft& draft = m_section.draft();
        // refresh() sets this switch from the draft. If that emits toggled, the values already
        // match and the handler stops here instead of calling refresh() again.
        if (draft.allUnits == on)
            return;
        draft.allUnits = on;
        // Turning full access on drops the individual choices, so turning it off again starts with
        // no clinic ticked.
        if (on)
            draft.selectedUnitIds.clear();
        refresh();
    });
    m_unitList = new QWidget(m_unitsBox);
    m_unitColumn = new QVBoxLayout(m_unitList);
    m_unitColumn->setContentsMargins(0, 0, 0, 0);
    units->addWidget(m_unitList);
    column->addWidget(m_unitsBox);
}

// Rebuilds the clinic list from scratch. Ticks survive because they live in the draft's
// selectedUnitIds, not in the check boxes.
void MemberPermissionsTab::fillUnits()
{
    // takeAt() only detaches the item from the layout, so the widget and the layout item each have
    // to be deleted here.
    while (QLayoutItem* item = m_unitColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These pointers refer to the boxes just deleted, so the list is emptied before new ones are
    // appended.
    m_unitBoxes.clear();
    m_unitColumn->addWidget(permissionsHeading(QStringLiteral("Clínicas permitidas"), m_unitList));
    const JsonList& units = m_section.units();
    if (units.isEmpty()) {
        m_unitColumn->addWidget(makeWrappedLabel(QStringLiteral("Nenhuma clínica cadastrada."), m_unitList, "caption"));
        return;
    }
    for (const QJsonObject& unit : units) {
        const QString id = jsonIdAsString(unit.value(u"id")).value_or(QString());
        const QString name = readText(unit, u"name");
        // Qt reads an ampersand in a check box label as a shortcut mark, so a raw name like "A &
        // B" would not show as written.
        auto* box = new QCheckBox(name.isEmpty() ? QStringLiteral("Clínica") : plainButtonText(name), m_unitList);
        // The tick is restored before the signal is connected, so filling the list does not write
        // back to the draft.
        box->setChecked(m_section.draft().selectedUnitIds.contains(id));
        // The id is captured by value because the loop's variable is gone by the time the box is
        // toggled.
        connect(box, &QCheckBox::toggled, this, [this, id](bool checked) {
            if (checked)
                m_section.draft().selectedUnitIds.insert(id);
            else
                m_section.draft().selectedUnitIds.remove(id);
        });
        m_unitBoxes.append(box);
        m_unitColumn->addWidget(box);
    }
}

void MemberPermissionsTab::refresh()
{
    const MemberDraft& draft = m_section.draft();
    const QJsonObject& member = m_section.member();
    const bool ownerMember = readText(member, u"role") == u"owner";
    QList<std::pair<QVariant, QString>> entries;
    // Only an owner gets the owner entry. It gives the current role a label in a select that is
    // disabled for owners further down.
    if (ownerMember)
        entries.append({ QStringLiteral("owner"), QStringLiteral("Proprietário") });
    for (const auto& [value, label] : memberEditorAccessOptions(m_section.accessProfiles()))
        entries.append({ value, label });
    m_access->setOptions(labeledValueOptions(entries));
    // Setting the value may come back through valueChanged; choose() ignores a key equal to the
    // draft's, so this cannot loop.
    m_access->setValue(draft.accessKey);
    const bool catalogueFailed = m_section.inputs().catalogueFailed;
    const bool profilesFailed = m_section.inputs().profilesFailed;
    m_problemBox->setVisible(catalogueFailed || profilesFailed);
    // When both loads failed, the catalogue message is the one shown.
    m_problem->setText(catalogueFailed ? QStringLiteral("Não foi possível carregar o catálogo de permissões.")
                                       : QStringLiteral("Não foi possível carregar os perfis de acesso."));
    // Without the catalogue or the profiles a new choice would start from empty marks.
    m_access->setEnabled(!ownerMember && !catalogueFailed && !profilesFailed);
    const bool full = draft.fullUnitAccess();
    m_fullNote->setVisible(full);
    m_unitsBox->setVisible(!full);
    m_allUnits->setChecked(draft.allUnits);
    m_unitList->setVisible(!draft.allUnits);
    // The boxes are built only when the list is on show. A hidden list may hold old boxes, which
    // are replaced from the draft before it appears again.
    if (!full && !draft.allUnits)
        fillUnits();
    const QStringList notes = memberUnitRoleNotes(member, m_section.units(), m_section.accessProfiles());
    m_unitRolesNote->setVisible(!notes.isEmpty());
    m_unitRolesNote->setText(QStringLiteral("Em outra clínica o perfil é diferente: ")
        + notes.join(QStringLiteral("; "))
        + QStringLiteral(". O perfil acima vale nas demais. Para mudar, abra a clínica em Configurações > Unidades / "
                         "filiais, aba Equipe."));
    rebuildRestriction();
    rebuildTree();
}

// Keeps the existing card unless the exemption flips, for example when the chosen access moves
// from limited to full clinic access. Deleting the old card also takes it out of the slot's
// layout.
void MemberPermissionsTab::rebuildRestriction()
{
    const bool exempt = m_section.draft().fullUnitAccess();
    if (m_restriction && m_restrictionExempt == exempt)
        return;
    delete m_restriction;
    m_restrictionExempt = exempt;
    m_restriction = new MemberAccessRestrictionCard(m_section.draft().memberId, exempt, this);
    m_restrictionSlot->addWidget(m_restriction);
}

// The tree has no place for a member with full clinic access, and nothing to draw when the
// catalogue is absent or its permission_tree is missing or empty.
bool MemberPermissionsTab::showsTree() const
{
    if (m_section.draft().fullUnitAccess() || !m_section.catalogue())
        return false;
    return m_section.catalogue()->value(u"permission_tree").toArray().size() > 0;
}

void MemberPermissionsTab::rebuildTree()
{
    const bool shown = showsTree();
    m_treeBox->setVisible(shown);
    m_treeNote->setText(m_section.draft().accessKey.startsWith(memberProfileKeyPrefix)
            ? QStringLiteral("Começa pelo perfil escolhido. Ajustes valem só para este membro.")
            : QStringLiteral("O que este membro pode ver, inserir, editar ou excluir."));
    // m_treeKey counts access choices and m_builtTreeKey records the count the tree was built for.
    // With both at 3, choose() makes the first 4, so the next visible rebuild replaces the tree
    // and both stand at 4. If the tree is hidden at that moment, the difference remains and the
    // rebuild happens once it is shown.
    if (!shown || (m_tree && m_builtTreeKey == m_treeKey))
        return;
    delete m_tree;
    m_builtTreeKey = m_treeKey;
    const MemberDraft& draft = m_section.draft();
    // The editor receives the draft's marks here, at construction. A later change to the draft
    // from outside the editor shows only after m_treeKey moves on. showsTree() has already
    // established that the catalogue is present.
    PermissionTreeEditorInputs inputs { .catalog = PermissionCatalog::fromJson(m_section.catalogue()),
        .permissions = draft.permissions,
        .permissionsMeta = draft.permissionsMeta,
        .onChanged =
            [this](const QStringList& keys) {
                m_section.draft().permissions = keys;
                m_section.markPending();
            },
        .onMetaChanged =
            [this](const QJsonObject& meta) {
                m_section.draft().permissionsMeta = meta;
                m_section.markPending();
            } };
    m_tree = new PermissionTreeEditor(std::move(inputs), m_treeBox);
    m_tree->setObjectName(QStringLiteral("memberPermissionTree"));
    m_treeSlot->addWidget(m_tree);
}

// A tree that was never built, or is hidden under the current access, cannot block the save.
bool MemberPermissionsTab::validateTree() { return !m_tree || !showsTree() || m_tree->validate(); }

// An empty result means no tree has been built yet. Unlike validateTree(), this does not ask
// whether the tree is on show.
std::optional<QJsonObject> MemberPermissionsTab::treeMeta() const
{
    if (!m_tree)
        return std::nullopt;
    return m_tree->normalizedMeta();
}

void MemberPermissionsTab::choose(const QString& key)
{
    // Choosing the current key again must not reach chooseAccess(), and it leaves the built tree
    // with its adjustments alone.
    if (key == m_section.draft().accessKey)
        return;
    m_section.draft().chooseAccess(key, m_section.accessProfiles(), m_section.catalogue());
    // Raised after the draft has taken the new access and before refresh(), so that rebuildTree()
    // sees a new key and builds from the new marks.
    ++m_treeKey;
    m_section.refreshPendingBar();
    refresh();
}

QCoro::Task<> MemberPermissionsTab::manageProfiles()
{
    // The tab can be destroyed while this coroutine is suspended, so self is checked after each
    // co_await before any member is touched.
    const QPointer<MemberPermissionsTab> self(this);
    auto visit = pushAndWaitUntilBack(QStringLiteral("/gestao-acesso?tab=perfis"));
    co_await std::move(visit);
    if (!self)
        co_return;
    try {
        auto asked = readProvider(accessProfileApiProvider).getAccessProfiles();
        JsonList profiles = co_await std::move(asked);
        if (!self)
            co_return;
        // The profiles are stored first because refresh() rebuilds the select's options from them.
        // The draft's key is not changed here, so the permission tree is not rebuilt for a new
        // choice.
        m_section.setRefreshedProfiles(std::move(profiles));
        refresh();
    } catch (...) {
        // The profiles on offer stay as they were.
    }
}

} // namespace oravela

#include "moc_member_permissions_tab.cpp"
