/*
 * Builds a tab that loads the team and its access profiles, draws one card per member, and sends
 * each switch or profile change as its own request. The loaded team is the reference: render()
 * rebuilds the whole content from it, a saved change reloads it, and a refused change puts the
 * controls back on it. The control map, keyed by member id, links the current cards to the locking
 * code, while the set of busy members and the copying flag decide what is locked and what
 * isSaving() answers. The copy of working hours runs beside this with its own button and its own
 * write record.
 */
#include "features/auth/widgets/unit_team_tab.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/access_profile/access_profile_api.h"
#include "core/api/error_texts.h"
#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_time.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/auth/widgets/busy_push_button.h"
#include "features/auth/widgets/unit_setup_row.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>

namespace oravela {

namespace {

// Gives 0 when the id is missing or can't be read as an integer. The result keys the control map,
// the busy set and the object names, so all of them must use this same reading.
qint64 teamTabMemberId(const QJsonObject& member) { return jsonIdAsInt(member.value(u"id")).value_or(0); }

QLabel* teamTabMutedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textRole", QStringLiteral("muted"));
    label->setWordWrap(true);
    return label;
}

// The current key must be among the options for the field to show it. The custom entry is
// therefore offered only to a member who already has it, and a profile key missing from the list
// is added at the end, named from the member's own record. With profiles 3 and 4 loaded and a
// member on 7, the options are the administrator, 3, 4 and then 7.
QList<AppSelectOption> teamTabProfileOptions(const QJsonObject& member, const QString& key, const JsonList& profiles)
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Administrador"), UnitAccessKey::admin) };
    if (key == UnitAccessKey::custom)
        options.append(
            labeledValueOption(QStringLiteral("Permissões próprias (ajustadas na ficha)"), UnitAccessKey::custom));
    for (const QJsonObject& profile : profiles) {
        if (profile.value(u"id").isString())
            options.append(labeledValueOption(readText(profile, u"name", QStringLiteral("Perfil")),
                QString(UnitAccessKey::profilePrefix + profile.value(u"id").toString())));
    }
    // Compared after the loaded profiles are in, so a profile that was found is not added twice.
    const bool listed = std::any_of(
        options.cbegin(), options.cend(), [&key](const AppSelectOption& option) { return option.value == key; });
    if (key.startsWith(UnitAccessKey::profilePrefix) && !listed)
        options.append(
            labeledValueOption(readText(readMap(member, u"access_profile"), u"name", QStringLiteral("Perfil")), key));
    return options;
}

// A request sent while the guard lives belongs to the tab: closing the dialog stops it.
template <typename Call> auto teamTabOwnedRequest(QObject* owner, Call call)
{
    // The guard covers only the call that creates the request. It is gone before the coroutine
    // waits for the answer, which is why each request goes through this helper separately.
    const RequestOwnerGuard guard(owner);
    return call();
}

// Members first, then the profiles.
QCoro::Task<UnitTeam> loadUnitTeam(QPointer<QObject> owner)
{
    auto members = teamTabOwnedRequest(owner, [] { return readProvider(accessMemberApiProvider).getMembers(); });
    // Awaited into a variable of its own: GCC 12 destroys the temporaries of a braced list around a wait twice.
    UnitTeam team;
    // A failure here leaves the coroutine before the profiles are requested, so the tab gets both
    // lists or neither.
    auto awaitedMembers = co_await std::move(members);
    team.members = std::move(awaitedMembers);
    auto profiles
        = teamTabOwnedRequest(owner, [] { return readProvider(accessProfileApiProvider).getAccessProfiles(); });
    auto awaitedProfiles = co_await std::move(profiles);
    team.profiles = std::move(awaitedProfiles);
    co_return team;
}

} // namespace

// The layout has to exist before loadTeam(), because that call renders at once and adds the
// content to it.
UnitTeamTab::UnitTeamTab(const UnitSetupSettings& settings, const QString& sourceUnitId, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_sourceUnitId(sourceUnitId)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("unitTeamTab"));
    m_column->setContentsMargins(0, 12, 0, 0);
    loadTeam();
}

// An answer of an older load is dropped.
void UnitTeamTab::loadTeam()
{
    // The callback serves both endings: the error is null on success. After a failed reload with a
    // team still held, render() keeps the cards and the notice is what tells the user; without a
    // team the error state is drawn as well.
    loadInto(this, m_team, loadUnitTeam(this), [this](std::exception_ptr error) {
        render();
        if (error)
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar a equipe"), error));
    });
    // Draws the waiting state straight away instead of leaving the tab blank until the answer
    // comes.
    render();
}

// Returns a reference, so the empty case needs a list that outlives the call. A reference into the
// loaded team must not be kept across a reload, which replaces that team.
const JsonList& UnitTeamTab::members() const
{
    static const JsonList none;
    return m_team.hasValue() ? m_team.value()->members : none;
}

// Throws the old content away and builds a new one for the current load state. It can run at any
// moment, also while another member's save is under way, so everything a control shows must come
// from the fields and not from the old widgets.
void UnitTeamTab::render()
{
    if (m_content) {
        // The old controls go once control returns; their names go now, so a look-up finds only the new ones.
        for (QObject* child : m_content->findChildren<QObject*>())
            child->setObjectName(QString());
        // A hidden widget takes no room in the layout, so the old content doesn't stand above the
        // new one until it is deleted.
        m_content->hide();
        m_content->deleteLater();
    }
    // The old widgets are still alive here, so their guarded pointers are not null yet. Without
    // this reset, locking or restoring a member could reach a control that is about to go.
    m_controls.clear();
    m_sourceField = nullptr;
    m_copyButton = nullptr;
    m_content = new QWidget(this);
    m_column->addWidget(m_content);
    auto* list = new QVBoxLayout(m_content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    // The spinner is only for a load with no members to show. A reload after a save keeps the
    // cards on screen.
    if (m_team.isLoading() && members().isEmpty()) {
        list->addWidget(new BusySpinner(28, currentAccent().primary, m_content), 0, Qt::AlignHCenter);
    } else if (m_team.status() == LoadStatus::failed && !m_team.hasValue()) {
        // A team that never loaded is not an empty team.
        auto* failure = new ErrorState(QStringLiteral("Erro ao carregar a equipe: ") + m_team.error(), m_content);
        failure->setObjectName(QStringLiteral("unitTeamLoadFailure"));
        connect(failure, &ErrorState::retryRequested, this, &UnitTeamTab::loadTeam);
        list->addWidget(failure);
    } else if (members().isEmpty()) {
        auto* hint = teamTabMutedLabel(QStringLiteral("Ninguém cadastrado na equipe ainda."), m_content);
        hint->setAlignment(Qt::AlignCenter);
        list->addWidget(hint);
    } else {
        list->addWidget(teamTabMutedLabel(QStringLiteral("Quem não estiver ligado aqui não enxerga esta clínica. Dá "
                                                         "para mudar a qualquer momento, dos dois lados."),
            m_content));
        for (const QJsonObject& member : members())
            addMemberCard(member, m_content);
        if (showsProfessionalsCard())
            addProfessionalsCard(m_content);
    }
    // Takes the spare height, so a short list stays at the top.
    list->addStretch();
    m_content->show();
}

// The profile field is added only for a member who sees the unit and is not the owner; for the
// others there is no choice to show. The controls are recorded first and locked last, since
// lockMember() finds them through the map.
void UnitTeamTab::addMemberCard(const QJsonObject& member, QWidget* list)
{
    const qint64 id = teamTabMemberId(member);
    const bool owner = isOwnerMember(member);
    const bool sees = memberSeesUnit(member, m_settings.unitId());
    auto* card = new AppSurfaceCard(list);
    card->setObjectName(QStringLiteral("unitMemberCard"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new UnitSetupRow(readText(member, u"name", QStringLiteral("Colaborador")), body);
    row->setSubtitle(owner ? QStringLiteral("Proprietário — enxerga todas as clínicas, sempre.")
                           : QStringLiteral("Acessa esta clínica"));
    column->addWidget(row);
    // This reference is used to the end of the method. addProfileField() indexes the same id,
    // which finds this entry and adds none, so the reference stays good.
    MemberControls& controls = m_controls[id];
    controls.access = row->addSwitch(sees);
    controls.access->setObjectName(QStringLiteral("unitMemberAccess-%1").arg(id));
    // The signal for a user's click is used, which setChecked() does not emit, so filling or
    // restoring the switch sends nothing. The lambda holds the member as it was when drawn; a
    // reload draws new cards with new records.
    connect(controls.access, &QAbstractButton::clicked, this, [this, member](bool on) { setMemberAccess(member, on); });
    card->setContent(body);
    list->layout()->addWidget(card);
    if (sees && !owner)
        addProfileField(member, body);
    // A card may be rebuilt while its own save is still running. If member 3's save ends and
    // reloads the team while member 5's is under way, the new card of member 5 must start locked.
    lockMember(id);
    if (owner)
        controls.access->setEnabled(false);
}

// Expects a loaded team: it reads the profiles without a check, which holds because cards are
// drawn only when there are members.
void UnitTeamTab::addProfileField(const QJsonObject& member, QWidget* card)
{
    const QString key = memberUnitAccessKey(member, m_settings.unitId(), m_settings.perUnitProfile());
    auto* field = new AppSelectField(QStringLiteral("Perfil de permissão"), card);
    field->setObjectName(QStringLiteral("unitMemberProfile-%1").arg(teamTabMemberId(member)));
    field->setOptions(teamTabProfileOptions(member, key, m_team.value()->profiles));
    field->setValue(key);
    field->setHelperText(m_settings.perUnitProfile()
            ? QStringLiteral("Vale só nesta clínica. Nas outras segue o perfil da ficha da pessoa.")
            : QStringLiteral("Vale para todas as clínicas que a pessoa acessa."),
        2);
    // Connected after the first value is set, so filling the field can't start a save.
    connect(field, &AppSelectField::valueChanged, this,
        [this, member](const QVariant& value) { setMemberProfile(member, value.toString()); });
    card->layout()->addWidget(field);
    m_controls[teamTabMemberId(member)].profile = field;
}

// The copy needs the professionals topic in the settings and at least one other unit to copy from.
bool UnitTeamTab::showsProfessionalsCard() const
{
    return m_settings.hasTopic(QStringLiteral("professionals")) && !m_settings.otherUnits().isEmpty();
}

// Shows one of two things: a line saying where the hours came from once a copy is known, or the
// controls to make one. The card is put in the layout before that choice, so the early return
// still leaves a complete card.
void UnitTeamTab::addProfessionalsCard(QWidget* list)
{
    auto* card = new AppSurfaceCard(list);
    card->setObjectName(QStringLiteral("unitHoursCard"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Agenda dos profissionais"), body);
    heading->setProperty("textRole", QStringLiteral("title"));
    column->addWidget(heading);
    card->setContent(body);
    list->layout()->addWidget(card);
    const QJsonObject duplicated = m_settings.duplicated();
    // A copy made in this tab wins over the one recorded in the settings, which were handed over
    // when the tab was built.
    const std::optional<QJsonObject> copy = m_hoursCopy ? m_hoursCopy
        : duplicated.contains(u"professionals")         ? std::optional(duplicated.value(u"professionals").toObject())
                                                        : std::nullopt;
    if (copy) {
        auto* row = new UnitSetupRow(copyRecordLine(QStringLiteral("Horários já copiados de "), *copy), body);
        row->setLeadingIcon(QStringLiteral("check_circle"), currentAccent().primary);
        column->addWidget(row);
        // The source field and the button stay null from here, so refreshCopyButton() and
        // setSourceUnit() find nothing to update.
        return;
    }
    column->addWidget(teamTabMutedLabel(QStringLiteral("Copia o horário de trabalho de quem está ligado a esta clínica "
                                                       "acima. Ligue a equipe primeiro; quem não estiver ligado não "
                                                       "entra."),
        body));
    const JsonList others = m_settings.otherUnits();
    // With a single other unit there is no select: the button carries that unit's name, and the
    // source id comes from the constructor or setSourceUnit(). With three others the select has
    // four entries, the first being the empty choice.
    if (others.size() >= 2) {
        m_sourceField = new AppSelectField(QStringLiteral("Copiar os horários de"), body);
        QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Escolha a clínica"), QVariant()) };
        for (const QJsonObject& other : others)
            options.append(labeledValueOption(unitSetupNameOf(other), unitSetupIdOf(other)));
        m_sourceField->setOptions(options);
        // No choice is an empty string in this class and a null value in the field. The handler
        // below and setSourceUnit() translate the same way, so both sides must change together.
        m_sourceField->setValue(m_sourceUnitId.isEmpty() ? QVariant() : QVariant(m_sourceUnitId));
        m_sourceField->setReadOnly(!m_settings.canEdit);
        connect(m_sourceField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            // Stored before the button is refreshed and the signal goes out, since both use the
            // new id.
            m_sourceUnitId = value.isNull() ? QString() : value.toString();
            refreshCopyButton();
            Q_EMIT sourceUnitChanged(m_sourceUnitId);
        });
        column->addWidget(m_sourceField);
    }
    // The unit's name as written: an "&" in it is no shortcut mark.
    const QString label = others.size() == 1
        ? QStringLiteral("Copiar horários de ") + plainButtonText(unitSetupNameOf(others.first()))
        : QStringLiteral("Copiar horários");
    m_copyButton = new BusyPushButton(label, themedIcon(QStringLiteral("schedule"), appColors().ink), 16, body);
    m_copyButton->setObjectName(QStringLiteral("unitCopyHoursButton"));
    // In a dialog an auto-default button can be pressed by Enter, which would start a copy nobody
    // asked for.
    m_copyButton->setAutoDefault(false);
    connect(m_copyButton, &QPushButton::clicked, this, &UnitTeamTab::copyProfessionalsSchedule);
    column->addWidget(m_copyButton, 0, Qt::AlignRight);
    refreshCopyButton();
}

// Called from places that don't know whether the button is drawn, so a missing one is normal. Busy
// follows the running copy; available needs the right to edit and a chosen source.
void UnitTeamTab::refreshCopyButton()
{
    if (!m_copyButton)
        return;
    m_copyButton->setBusy(m_copying);
    m_copyButton->setAvailable(m_settings.canEdit && !m_sourceUnitId.isEmpty());
}

// The id is kept even when there is no select, so the next render and the next copy start from it.
void UnitTeamTab::setSourceUnit(const QString& unitId)
{
    m_sourceUnitId = unitId;
    if (m_sourceField)
        m_sourceField->setValue(unitId.isEmpty() ? QVariant() : QVariant(unitId));
    refreshCopyButton();
}

// A change to a busy member is ignored, so one member never has two saves in flight from this tab.
// When the chosen key yields no update, nothing is sent and the fields go back to the stored
// values.
void UnitTeamTab::setMemberProfile(const QJsonObject& member, const QString& key)
{
    if (!m_settings.canEdit || isMemberBusy(teamTabMemberId(member)))
        return;
    const std::optional<MemberUpdate> update
        = memberProfileUpdate(member, key, m_settings.unitId(), m_settings.perUnitProfile());
    if (!update) {
        showStoredValues();
        return;
    }
    saveMember(teamTabMemberId(member), *update, QStringLiteral("Perfil de permissão atualizado."));
}

// The owner's access can't be changed here, even if the switch were enabled. No update means the
// change would leave the person without a unit, which the notice explains.
void UnitTeamTab::setMemberAccess(const QJsonObject& member, bool on)
{
    if (!m_settings.canEdit || isOwnerMember(member) || isMemberBusy(teamTabMemberId(member)))
        return;
    const std::optional<MemberUpdate> update
        = memberUnitLinkUpdate(member, m_settings.unitId(), on, m_settings.allUnitIds());
    if (!update) {
        // The click has already flipped the switch, so it has to be put back when nothing is sent.
        showStoredValues();
        AppNotice::info(
            this, QStringLiteral("A pessoa precisa de pelo menos uma clínica. Vincule outra antes de tirar esta."));
        return;
    }
    saveMember(teamTabMemberId(member), *update,
        on ? QStringLiteral("Vinculado a esta clínica.") : QStringLiteral("Desvinculado desta clínica."));
}

// Each member saves on its own: another member's card stays usable meanwhile.
void UnitTeamTab::saveMember(qint64 memberId, const MemberUpdate& update, const QString& doneText)
{
    // Locked before the request goes out, so a second click finds the member busy.
    setMemberBusy(memberId, true);
    // Ties the request to the tab, as in the load; the guard has to live across the call that
    // creates it.
    RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(accessMemberApiProvider).updateMember(memberId, update.role, update.changes),
        [this, memberId, doneText](QJsonObject) {
            // Freed before saved() is emitted, so a listener asking isMemberBusy() gets the
            // finished state. The reload then replaces the cards with what the service now holds.
            setMemberBusy(memberId, false);
            Q_EMIT saved();
            loadTeam();
            AppNotice::info(this, doneText);
        },
        [this, memberId](std::exception_ptr error) {
            // The member is unlocked and the controls restored first, so the user can try again
            // whatever the kind of failure.
            setMemberBusy(memberId, false);
            showStoredValues();
            if (isOutcomeUnknown(error)) {
                // The change may be stored: the team is read again, and the caller refreshes on close.
                Q_EMIT saved();
                loadTeam();
            }
            AppNotice::info(this, unitSetupFailureText(QStringLiteral("Erro ao salvar: "), error));
        });
}

// The set changes first, then the controls, then the signal: a listener of savingChanged() asks
// isSaving(), which reads the set.
void UnitTeamTab::setMemberBusy(qint64 memberId, bool busy)
{
    if (busy)
        m_busyMembers.insert(memberId);
    else
        m_busyMembers.remove(memberId);
    lockMember(memberId);
    Q_EMIT savingChanged();
}

// Works out the lock from scratch, so it can be called after any change and in any order. A switch
// needs the right to edit, no running save and a member who is not the owner.
void UnitTeamTab::lockMember(qint64 memberId)
{
    const bool usable = m_settings.canEdit && !m_busyMembers.contains(memberId);
    // Looked up by value: a member without a card gives null pointers, and no empty entry is added
    // to the map.
    const MemberControls controls = m_controls.value(memberId);
    const auto member = std::find_if(members().cbegin(), members().cend(),
        [memberId](const QJsonObject& each) { return teamTabMemberId(each) == memberId; });
    const bool owner = member != members().cend() && isOwnerMember(*member);
    if (controls.access)
        controls.access->setEnabled(usable && !owner);
    if (controls.profile)
        controls.profile->setReadOnly(!usable);
}

// A refused or unsent change puts every control back on what the service holds.
void UnitTeamTab::showStoredValues()
{
    for (const QJsonObject& member : members()) {
        const MemberControls controls = m_controls.value(teamTabMemberId(member));
        if (controls.access) {
            // The restored state is not a user's change, so the switch's listeners are kept quiet
            // for this block.
            const QSignalBlocker quiet(controls.access);
            controls.access->setChecked(memberSeesUnit(member, m_settings.unitId()));
        }
        if (controls.profile)
            controls.profile->setValue(memberUnitAccessKey(member, m_settings.unitId(), m_settings.perUnitProfile()));
    }
}

// Sends one request for the professionals topic only. The copying flag is what turns away a second
// click until the answer arrives.
void UnitTeamTab::copyProfessionalsSchedule()
{
    if (m_sourceUnitId.isEmpty() || m_copying || !m_settings.canEdit)
        return;
    // The chosen source may change while the request runs. The local copy makes begin(), the
    // request and end() speak of the same unit.
    const QString sourceId = m_sourceUnitId;
    m_copyWrite.begin({ sourceId });
    m_copying = true;
    refreshCopyButton();
    Q_EMIT savingChanged();
    // Shared by both endings. The flag is cleared before the button and the listeners read it.
    const auto finish = [this] {
        m_copying = false;
        refreshCopyButton();
        Q_EMIT savingChanged();
    };
    // Holds the task outside the block, so both guards cover the sending and are gone before the
    // wait starts.
    std::optional<QCoro::Task<QJsonObject>> sending;
    {
        const RequestOwnerGuard owner(this);
        const WriteActionGuard keys(m_copyWrite.action());
        sending.emplace(
            readProvider(unitApiProvider)
                .duplicateUnit(m_settings.unitId(), sourceId, QStringList { QStringLiteral("professionals") }));
    }
    whileAlive(
        this, std::move(*sending),
        [this, sourceId, finish](QJsonObject reply) {
            m_copyWrite.end({ sourceId }, nullptr);
            const QString name = m_settings.unitName(sourceId);
            // Has the shape of the copy record in the settings, so the card can print either one.
            // It must be set before render(), which then draws the copied line in place of the
            // button.
            m_hoursCopy = QJsonObject { { QStringLiteral("from_unit_name"),
                                            name.isEmpty() ? QStringLiteral("outra clínica") : name },
                { QStringLiteral("at"), computerNow().toUTC().toString(Qt::ISODate) } };
            finish();
            Q_EMIT saved();
            render();
            AppNotice::info(this, readText(reply, u"message", QStringLiteral("Horários copiados.")));
        },
        [this, sourceId, finish](std::exception_ptr error) {
            // Hours that may be copied: the caller reloads the units when the dialog closes.
            if (m_copyWrite.end({ sourceId }, error))
                Q_EMIT saved();
            // The chosen source is kept and the button comes back, so the user can press it again.
            finish();
            AppNotice::info(this, unitSetupFailureText(QStringLiteral("Erro ao copiar os horários: "), error));
        });
}

} // namespace oravela

#include "moc_unit_team_tab.cpp"
