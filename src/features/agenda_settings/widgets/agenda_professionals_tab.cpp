/*
 * Lists the people of the agenda and lets a user with settings.write register, edit, delete or
 * switch them on and off. load() reads professionals, members and rooms into m_state, and redraw()
 * builds the rows anew from it. The same list sits in a settings section or on a page of its own,
 * and redraw() passes the status to the one that was built. Writes end in a patch of m_state
 * followed by redraw(), or in a fresh load(). m_savingNames and m_awaitingReload hold back a
 * second switch of the same name meanwhile.
 */
#include "features/agenda_settings/widgets/agenda_professionals_tab.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/request_owner.h"
#include "core/api/room/room_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/embedded_settings_section.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/agenda_settings/widgets/agenda_config_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace oravela {

namespace {

// Professionals, members and rooms asked together; only the professionals are needed for the list, the
// others read as empty when they fail.
QCoro::Task<AgendaProfessionalsData> fetchAgendaProfessionals(const RoomApi* rooms, const AccessMemberApi* members)
{
    // QCoro tasks start when they are called, so making all three calls before the first await
    // lets the requests overlap instead of waiting for one another.
    QCoro::Task<AgendaProfessionalsHistory> professionalsTask = rooms->getAgendaProfessionalsWithHistory();
    QCoro::Task<JsonList> membersTask = members->getMembers();
    QCoro::Task<JsonList> roomsTask = rooms->getRooms();
    AgendaProfessionalsData data;
    // A failure of the professionals is kept here until the other two tasks have been awaited, and
    // only then thrown on to the caller.
    std::exception_ptr failure;
    try {
        AgendaProfessionalsHistory history = co_await std::move(professionalsTask);
        data.professionals = std::move(history.professionals);
        data.history = std::move(history.history);
        // Without this list in the answer namesWithHours keeps its initial value; it is what
        // rowTexts() consults for the warning about hours.
        if (history.withHours)
            data.namesWithHours = agendaNamesWithHours(*history.withHours);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedMembers = co_await std::move(membersTask);
        data.members = std::move(awaitedMembers);
    } catch (...) {
    }
    try {
        auto awaitedRooms = co_await std::move(roomsTask);
        data.rooms = std::move(awaitedRooms);
    } catch (...) {
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

// Lower case makes "Ana" and "ANA" one key, so both spellings share the same hold in
// setInAgenda().
QString agendaPersonKey(const AgendaPerson& person) { return person.name.toLower(); }

// Awaits the deletion and keeps its answer for the notice that follows.
QCoro::Task<> keepAnswer(QCoro::Task<QJsonObject> deletion, std::shared_ptr<QJsonObject> answer)
{
    // The task itself returns nothing, so the answer travels through the shared pointer that the
    // success handler in remove() also holds.
    auto got = co_await std::move(deletion);
    *answer = std::move(got);
}

} // namespace

AgendaProfessionalsSettingsTab::AgendaProfessionalsSettingsTab(QWidget* parent)
    : AgendaProfessionalsSettingsTab(Form::embedded, parent)
{
}

// The layout has to exist before either build method, as both add their widget through
// parent->layout(). m_list starts without a parent and gets one when the section or the page
// content takes it in.
AgendaProfessionalsSettingsTab::AgendaProfessionalsSettingsTab(Form form, QWidget* parent)
    : QWidget(parent)
    , m_list(new QWidget)
    , m_rows(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("agendaProfessionalsTab"));
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (form == Form::page)
        buildPage(this);
    else
        buildSection(this);
    // A change of user or rights redraws the rows, so switches, delete buttons and create actions
    // follow it without a new read.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &AgendaProfessionalsSettingsTab::redraw);
    // Set ahead of load(), which redraws at once and lays out its rows by this flag.
    m_compact = AppBreakpoints::isCompact(this);
    load();
}

void AgendaProfessionalsSettingsTab::buildSection(QWidget* parent)
{
    // The list takes the height of its rows; the tab scrolls them inside its host.
    auto* scroll = new QScrollArea(parent);
    // The body follows the width of the viewport; with the horizontal bar off, long texts have to
    // wrap rather than scroll sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    // Who covers whose agenda for a while lives on a page of its own, which nothing else links to.
    QPushButton* substitutions = makeTextButton(QString::fromUtf8("Substituições temporárias"));
    substitutions->setObjectName(QStringLiteral("agendaTemporaryAssignments"));
    substitutions->setIcon(appIcon(AppIconKind::swap, currentAccent().primary, 18));
    connect(substitutions, &QPushButton::clicked, this, &AgendaProfessionalsSettingsTab::openSubstitutions);
    // Remembers which rights the texts were made for, so redraw() replaces them only when the
    // rights change.
    m_sectionWrite = canWrite();
    m_section = new EmbeddedSettingsSection(m_list, sectionTexts(m_sectionWrite), { substitutions }, body);
    bodyColumn->addWidget(m_section);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    parent->layout()->addWidget(scroll);
    // No record and an empty name open the dialog for somebody new.
    connect(m_section, &EmbeddedSettingsSection::createRequested, this, [this] { openConfig(std::nullopt, {}); });
    connect(m_section, &EmbeddedSettingsSection::retryRequested, this, &AgendaProfessionalsSettingsTab::load);
}

// Depends on the right to write alone. Without it the create label is empty and the empty list
// tells the user to ask the administrator.
EmbeddedSettingsTexts AgendaProfessionalsSettingsTab::sectionTexts(bool write)
{
    return { QStringLiteral("profissional"), QStringLiteral("profissionais"),
        write ? QStringLiteral("Novo profissional") : QString(), AppIconKind::personAdd,
        QStringLiteral("Nenhum profissional na agenda"),
        write ? QStringLiteral("Cadastre quem usa só a agenda (sem login) ou ligue a chave de quem já é da equipe.")
              : QStringLiteral("Peça ao administrador para cadastrar."),
        QStringLiteral("badge") };
}

void AgendaProfessionalsSettingsTab::buildPage(QWidget* parent)
{
    m_scaffold = new PageScaffold(parent);
    m_scaffold->setObjectName(QStringLiteral("agendaProfessionalsPage"));
    auto* header = new PageHeader(QStringLiteral("Profissionais na agenda"));
    header->setSubtitle(QStringLiteral("A chave define quem aparece na agenda; o relógio abre a jornada da pessoa."));
    m_scaffold->setHeader(header);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    column->addStretch(1);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(content);
    m_scaffold->setLoading(LoadingState::list(6));
    // The refresh task ends at once, since load() only starts the read; its progress shows through
    // the status that redraw() sets.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &AgendaProfessionalsSettingsTab::load);
    parent->layout()->addWidget(m_scaffold);
}

// Page form only: renews the badge, the header actions and the empty state. The count covers
// registered people and leaves out the names known just from appointments.
void AgendaProfessionalsSettingsTab::showPageState(int count)
{
    const bool write = canWrite();
    // redraw() also runs for switches, resizes and auth changes, so the header widgets are made
    // again only when the right or the count differs from what is shown.
    if (m_shownHeader != std::pair(write, count)) {
        m_shownHeader = std::pair(write, count);
        auto* badge
            = new CountBadge(count, QStringLiteral("profissional"), QStringLiteral("profissionais"), BadgeTone::sage);
        badge->setObjectName(QStringLiteral("agendaProfessionalsCount"));
        QList<QWidget*> actions { badge };
        // Called once for the header and once for the empty state, because a widget can have only
        // one parent.
        const auto createButton = [this] {
            auto* create = new AppCreateButton(QStringLiteral("Novo profissional"), AppIconKind::personAdd);
            connect(create, &AppCreateButton::clicked, this, [this] { openConfig(std::nullopt, {}); });
            return create;
        };
        if (write)
            actions.append(createButton());
        // The cast holds because buildPage() sets a PageHeader as the header.
        static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);
        auto* empty = new EmptyState(QStringLiteral("Nenhum profissional na agenda"),
            write ? QStringLiteral("Cadastre quem usa só a agenda (sem login) ou ligue a chave de quem já é da equipe.")
                  : QStringLiteral("Peça ao administrador para cadastrar."));
        empty->setIconName(QStringLiteral("badge"));
        if (write)
            empty->setAction(createButton());
        m_scaffold->setEmptyState(empty);
    }
}

// Leaves the settings dialog it sits in first; a dialog that stays open (unsaved work) keeps the user there.
void AgendaProfessionalsSettingsTab::openSubstitutions()
{
    if (auto* dialog = qobject_cast<QDialog*>(window())) {
        dialog->reject();
        if (dialog->isVisible())
            return;
    }
    // Reached directly when the top-level window is no dialog. No member of the tab is used once
    // the dialog has been rejected.
    readProvider(appRouterProvider).go(QStringLiteral("/agenda/substituicoes"));
}

// Asks the current user each time; redraw() reads it once and gives all rows of that pass the same
// answer.
bool AgendaProfessionalsSettingsTab::canWrite() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
}

void AgendaProfessionalsSettingsTab::load()
{
    // Needs a name: an unnamed guard would end with this statement, before the fetch below starts
    // its requests.
    const RequestOwnerGuard owner(this);
    // Names in m_awaitingReload are released only by a successful read. After a failed one it is
    // still unknown whether they are registered, so their switches stay held.
    loadInto(this, m_state,
        fetchAgendaProfessionals(&readProvider(roomApiProvider), &readProvider(accessMemberApiProvider)),
        [this](std::exception_ptr error) {
            if (error)
                AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar profissionais"), error));
            else
                m_awaitingReload.clear();
            redraw();
        });
    // Shows the state as it is right after the read was started; the handler above redraws again
    // with the result.
    redraw();
}

// Worked out anew from m_state at each call, so a patch by setStored() shows at the next redraw.
// Empty until a read has brought a value.
QList<AgendaPerson> AgendaProfessionalsSettingsTab::people() const
{
    if (!m_state.hasValue())
        return {};
    return agendaPeople(m_state.value()->members, m_state.value()->professionals);
}

// Names from the appointment history, worked out with people() as the second input so that both
// lists come from the same state.
QList<AgendaPerson> AgendaProfessionalsSettingsTab::historyPeople() const
{
    if (!m_state.hasValue())
        return {};
    return agendaHistoryPeople(m_state.value()->history, people());
}

// Rebuilds the whole list: registered people first, then imported names with appointments ahead,
// then those without. Nothing is kept from the old rows, so whatever must survive a redraw belongs
// in m_state or another member.
void AgendaProfessionalsSettingsTab::redraw()
{
    const bool write = canWrite();
    const QList<AgendaPerson> rows = people();
    const QList<AgendaPerson> imported = historyPeople();
    // The row that was clicked may be the sender: rows go once the click is handled.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // deleteLater() leaves the row alive until control is back in the event loop, so it is
        // hidden to keep it from showing beside the new ones. The layout item does not own its
        // widget and is deleted separately.
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    for (const AgendaPerson& person : rows)
        m_rows->addWidget(personRow(person, write));
    // Splits the imported names: a count of 3 goes under the first heading, 0 under the second.
    // Each heading appears only if at least one name falls under it.
    const auto withUpcoming = [](const AgendaPerson& person) { return person.upcomingCount > 0; };
    if (std::any_of(imported.begin(), imported.end(), withUpcoming)) {
        addSection(QStringLiteral("Com agendamento marcado, sem cadastro"),
            QStringLiteral("Esses nomes têm consultas marcadas, mas não têm cadastro de agenda. Toque no nome para "
                           "cadastrar (cor, sala padrão, jornada) sem mudar os agendamentos. Se for alguém da equipe "
                           "com outro nome, não precisa cadastrar de novo."));
        for (const AgendaPerson& person : imported) {
            if (withUpcoming(person))
                m_rows->addWidget(personRow(person, write));
        }
    }
    if (std::any_of(imported.begin(), imported.end(), [](const AgendaPerson& p) { return p.upcomingCount == 0; })) {
        addSection(QStringLiteral("Nomes que vieram nos agendamentos importados"),
            QStringLiteral("Não são cadastros: vieram do sistema anterior e aparecem na agenda nos dias em que têm "
                           "atendimento. Se for alguém da sua equipe com outro nome, não precisa cadastrar de novo. "
                           "Quem não atende mais, desligue a chave; os agendamentos antigos continuam."));
        for (const AgendaPerson& person : imported) {
            if (person.upcomingCount == 0)
                m_rows->addWidget(personRow(person, write));
        }
    }
    // Emptiness counts both lists, the number shown only the registered people: with none
    // registered and two imported names the count is 0, yet the list does not pass as empty.
    const int total = int(rows.size() + imported.size());
    if (m_section) {
        // The create action and the empty message follow the user's rights.
        if (m_sectionWrite != write) {
            m_sectionWrite = write;
            m_section->setTexts(sectionTexts(write));
        }
        m_section->setState(pageStatusOf(m_state, total == 0), int(rows.size()));
        return;
    }
    showPageState(int(rows.size()));
    // The message goes in before the status, so the error text is in place when the failed state
    // is shown.
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar profissionais: ") + m_state.error());
    m_scaffold->setStatus(pageStatusOf(m_state, total == 0));
}

// The heading is added to m_rows like a person's row, so the next redraw() clears it together with
// them.
void AgendaProfessionalsSettingsTab::addSection(const QString& title, const QString& text)
{
    auto* header = new QWidget(m_list);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(2);
    column->addWidget(makeWrappedLabel(title, header, "subtitle"));
    column->addWidget(makeWrappedLabel(text, header, "caption"));
    m_rows->addWidget(header);
}

// Builds the card of one person. Only the hours button works without the right to write: the
// switch is then disabled, the card does not open the dialog and there is no delete button.
QWidget* AgendaProfessionalsSettingsTab::personRow(const AgendaPerson& person, bool write)
{
    auto* card = new AppSurfaceCard(m_list);
    card->setObjectName(QStringLiteral("agendaPersonRow"));
    card->setProperty("personName", person.name);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppSelectAvatar(person.name, person.avatarUrl, 40, content), 0, Qt::AlignTop);
    // One switch is made and placed once: within the texts on a compact width, otherwise at the
    // row's end after the hours button.
    QWidget* toggle = inAgendaSwitch(person, write, content);
    row->addWidget(rowTexts(person, content, m_compact ? toggle : nullptr), 1);
    auto* hours = new AppIconButton(AppIconKind::clock, QStringLiteral("Jornada na agenda"), content);
    hours->setObjectName(QStringLiteral("agendaPersonHours"));
    // The person is captured by value, as the list that redraw() walks through is gone by the time
    // of a click.
    connect(hours, &QAbstractButton::clicked, this, [this, person] { openHours(person); });
    row->addWidget(hours);
    if (!m_compact)
        row->addWidget(toggle);
    // Deletion is offered only for a registered professional who is not also a member.
    if (write && person.professional && !person.member) {
        auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Excluir"), content);
        remove->setObjectName(QStringLiteral("agendaPersonDelete"));
        remove->setIconName(QStringLiteral("delete"));
        remove->setIconColor(appColors().danger);
        // The local button hides the method of the same name, hence the explicit this in the
        // handler.
        connect(remove, &QAbstractButton::clicked, this,
            [this, professional = *person.professional] { this->remove(professional); });
        row->addWidget(remove);
    }
    card->setContent(content);
    card->setTappable(write);
    card->setAccessibleName(person.name);
    if (write) {
        connect(card, &AppSurfaceCard::clicked, this, [this, person] { openConfig(person.professional, person.name); });
    }
    return card;
}

// Name, subtitle and, where due, the warning about hours. compactSwitch is null on wide layouts,
// where personRow() places the switch itself.
QWidget* AgendaProfessionalsSettingsTab::rowTexts(const AgendaPerson& person, QWidget* row, QWidget* compactSwitch)
{
    auto* texts = new QWidget(row);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* name = makeWrappedLabel(person.name, texts);
    name->setObjectName(QStringLiteral("agendaPersonName"));
    column->addWidget(name);
    column->addWidget(makeWrappedLabel(person.subtitle, texts, "muted"));
    if (compactSwitch) {
        auto* line = new QHBoxLayout;
        line->addWidget(makeWrappedLabel(QStringLiteral("Aparece na agenda"), texts, "caption"));
        // The switch was created under the row's content and moves here to the widget that holds
        // the texts.
        compactSwitch->setParent(texts);
        line->addWidget(compactSwitch);
        line->addStretch(1);
        column->addLayout(line);
    }
    // Reads m_state without a check: rows come from people() and historyPeople(), which are both
    // empty while there is no value.
    if (agendaPersonWithoutHours(person, m_state.value()->namesWithHours)) {
        auto* warning = makeWrappedLabel(
            QStringLiteral("Sem horário de atendimento: toque no relógio para definir os dias e horários"), texts,
            "danger");
        warning->setObjectName(QStringLiteral("agendaPersonWithoutHours"));
        column->addWidget(warning);
    }
    return texts;
}

QWidget* AgendaProfessionalsSettingsTab::inAgendaSwitch(const AgendaPerson& person, bool write, QWidget* parent)
{
    auto* toggle = new AppSwitch(parent);
    toggle->setObjectName(QStringLiteral("agendaPersonInAgenda"));
    toggle->setToolTip(QStringLiteral("Aparece na agenda"));
    toggle->setAccessibleName(QStringLiteral("Aparece na agenda"));
    toggle->setChecked(person.inAgenda);
    toggle->setEnabled(write);
    // The handler gets the state the user asks for and passes it on; the switch itself changes
    // when redraw() builds a new one from the stored value.
    connect(toggle, &AppSwitch::clicked, this, [this, person, toggle](bool on) {
        // The switch shows what is stored until the save tells otherwise.
        toggle->setChecked(person.inAgenda);
        askToSetInAgenda(person, on);
    });
    return toggle;
}

// Asks first only when an imported name with appointments ahead is switched off, such as one with
// 4 of them. Switching on, or a count of 0, goes straight to the save.
void AgendaProfessionalsSettingsTab::askToSetInAgenda(const AgendaPerson& person, bool value)
{
    if (value || !person.fromHistory || person.upcomingCount <= 0) {
        // The returned task is dropped on purpose of nobody waiting: a QCoro task runs on without
        // an awaiter, and setInAgenda() handles its own errors.
        setInAgenda(person, value);
        return;
    }
    ConfirmOptions question { QStringLiteral("Tirar ") + person.name + QStringLiteral(" da agenda?"),
        agendaRemovalQuestion(person), QStringLiteral("Tirar da agenda") };
    whileAlive(this, confirmAction(this, question), [this, person, value](bool confirmed) {
        if (confirmed)
            setInAgenda(person, value);
    });
}

// Stores the switch where the person is kept, then patches the list or reads it again. The person
// comes by value because the row that started this may be gone before the service answers.
QCoro::Task<> AgendaProfessionalsSettingsTab::setInAgenda(AgendaPerson person, bool value)
{
    const QString key = agendaPersonKey(person);
    // One save per name at a time: a second tap while it runs does nothing.
    if (m_savingNames.contains(key) || m_awaitingReload.contains(key))
        co_return;
    m_savingNames.insert(key);
    // The tab can be destroyed during any await. Up to the checks of self the code after an await
    // touches only locals and the API, no member.
    QPointer<AgendaProfessionalsSettingsTab> self(this);
    const RoomApi& rooms = readProvider(roomApiProvider);
    bool reload = false;
    bool memberStored = false;
    try {
        // An imported name has no record to update, so its first switch registers it with the
        // chosen state. The new record, with its id, is known only after a read, hence the reload
        // instead of a patch.
        if (!person.member && person.fromHistory) {
            auto create = rooms.createAgendaProfessional(QJsonObject { { "name", person.name }, { "active", value } });
            co_await std::move(create);
            reload = true;
        } else if (!person.member && person.professional) {
            const QString id = jsonIdAsString(person.professional->value(u"id")).value_or(QString());
            auto update = rooms.updateAgendaProfessional(id, QJsonObject { { "active", value } });
            co_await std::move(update);
        } else if (person.member) {
            // For a member the setting lives on the member record. The update also takes the role,
            // so the present one is sent along, or "staff" if the record has none.
            const qint64 memberId = jsonIdAsInt(person.member->value(u"id")).value_or(0);
            const QString role = readText(*person.member, u"role", QStringLiteral("staff"));
            MemberChanges changes;
            changes.hasAgenda = value;
            auto update = readProvider(accessMemberApiProvider).updateMember(memberId, role, changes);
            co_await std::move(update);
            // Set between the two writes, so the handler below can tell a refusal of the second
            // from a refusal of the first.
            memberStored = true;
            // A registered professional of the same name follows the member.
            // One without a stored state is written too: on its own it would read as off.
            if (person.professional && person.professional->value(u"active") != QJsonValue(value)) {
                // A record without the key gets here for either value: QJsonObject::value() then
                // gives Undefined, which equals neither true nor false.
                const QString id = jsonIdAsString(person.professional->value(u"id")).value_or(QString());
                auto follow = rooms.updateAgendaProfessional(id, QJsonObject { { "active", value } });
                co_await std::move(follow);
            }
        }
        if (self && !reload) {
            // A read that left before this change would bring the old switch back: read once more after it.
            reload = m_state.isLoading();
            setStored(person, value);
        }
    } catch (...) {
        if (self) {
            const std::exception_ptr error = std::current_exception();
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao atualizar a agenda"), error));
            // Perhaps stored though the answer was lost: the list is read again rather than the switch moved back
            // (a name from the imported appointments may now be registered, and must not be created twice).
            reload = isOutcomeUnknown(error);
            // The member was stored before its professional was refused: the row shows what the service holds.
            if (memberStored && !reload) {
                // The copy loses its professional so that setStored() patches the member alone,
                // whose write went through.
                reload = m_state.isLoading();
                AgendaPerson stored = person;
                stored.professional.reset();
                setStored(stored, value);
            }
        }
    }
    if (!self)
        co_return;
    // Every outcome with the tab still alive comes through here, failures included; a key left in
    // the set would block that name's switch for good.
    m_savingNames.remove(key);
    // The name stays held until the list has been read, as its row still looks unregistered and
    // another tap would create it again. The insert precedes load(), whose success clears the set.
    if (reload && !person.member && person.fromHistory)
        m_awaitingReload.insert(key);
    if (reload)
        load();
}

// Patches the loaded data in place to spare a read, then redraws. Without a loaded value there is
// nothing to patch and nothing is drawn.
void AgendaProfessionalsSettingsTab::setStored(const AgendaPerson& person, bool value)
{
    AgendaProfessionalsData* data = m_state.edit();
    if (!data)
        return;
    // A person without a record of the kind in question matches nothing, so that list stays as it
    // is.
    const auto sameId = [](const QJsonObject& record, const std::optional<QJsonObject>& wanted) {
        return wanted && jsonIdAsString(record.value(u"id")) == jsonIdAsString(wanted->value(u"id"));
    };
    // The same state has two names: has_agenda on a member, active on a professional. Someone with
    // both records gets both patched, so the merged row agrees.
    for (QJsonObject& member : data->members) {
        if (sameId(member, person.member))
            member.insert("has_agenda", value);
    }
    for (QJsonObject& professional : data->professionals) {
        if (sameId(professional, person.professional))
            professional.insert("active", value);
    }
    redraw();
}

// Asks, deletes and reads the list again. It gets the professional's record rather than the row,
// which a redraw may replace while the question is open.
void AgendaProfessionalsSettingsTab::remove(const QJsonObject& professional)
{
    ConfirmOptions question { QStringLiteral("Excluir profissional"),
        QStringLiteral("Excluir \"") + readText(professional, u"name")
            + QStringLiteral("\"?\n\nAgendamentos existentes não são alterados."),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    // The id marks this deletion in m_deleting, which belongs to the tab and so outlasts the rows.
    const QString id = jsonIdAsString(professional.value(u"id")).value_or(QString());
    // Filled by keepAnswer() when the service replies and read afterwards by the success handler;
    // sharing it keeps it alive for both.
    const auto answer = std::make_shared<QJsonObject>();
    confirmThenWriteOnce(this, m_deleting, id,
        { question,
            [id, answer] { return keepAnswer(readProvider(roomApiProvider).deleteAgendaProfessional(id), answer); },
            [this, answer] {
                load();
                // The service may keep a professional with appointments as inactive, and says so.
                const QString message = readText(*answer, u"message");
                if (answer->value(u"deactivated").toBool() && !message.isEmpty())
                    AppNotice::info(this, message);
            },
            [this](std::exception_ptr error) {
                AppNotice::info(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
            },
            [this] { load(); } });
}

// Passes no professional record and leaves manageProfessional at its default, unlike openConfig().
// Before a read has succeeded the room list is empty.
void AgendaProfessionalsSettingsTab::openHours(const AgendaPerson& person)
{
    AgendaConfigInputs inputs { person.name, m_state.hasValue() ? m_state.value()->rooms : JsonList() };
    // The warning about hours changes at the next load.
    whileAlive(this, showAgendaConfigDialog(this, std::move(inputs)), [](std::optional<bool>) {});
}

// Opens the dialog for a new person, for a registered professional or, with a name but no record,
// for a member or an imported name still to be registered.
void AgendaProfessionalsSettingsTab::openConfig(const std::optional<QJsonObject>& existing, const QString& name)
{
    AgendaConfigInputs inputs { name, m_state.hasValue() ? m_state.value()->rooms : JsonList() };
    inputs.agendaProfessional = existing;
    inputs.manageProfessional = true;
    // Registered people come first and imported names after, so on an equal name the imported
    // subtitle wins. Names are compared with their case here, unlike in agendaPersonKey(): "Ana"
    // and "ana" make two entries.
    QList<AgendaPerson> everyone = people();
    everyone.append(historyPeople());
    for (const AgendaPerson& person : std::as_const(everyone)) {
        // A later row of the same name describes it.
        auto known = std::find_if(inputs.knownPeople.begin(), inputs.knownPeople.end(),
            [&person](const QPair<QString, QString>& entry) { return entry.first == person.name; });
        if (known != inputs.knownPeople.end())
            known->second = person.subtitle;
        else
            inputs.knownPeople.append({ person.name, person.subtitle });
    }
    whileAlive(this, showAgendaConfigDialog(this, std::move(inputs)), [this](std::optional<bool> saved) {
        // A dialog that ends without a result counts as not saved, so the list is read again only
        // after a real save.
        if (saved.value_or(false))
            load();
    });
}

void AgendaProfessionalsSettingsTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = AppBreakpoints::isCompact(this);
    // Rows are rebuilt only when the width crosses the breakpoint, not at each step of a resize.
    if (compact == m_compact)
        return;
    // Kept even while nothing is loaded, so the first rows to arrive already use the right layout.
    m_compact = compact;
    if (m_state.hasValue())
        redraw();
}

} // namespace oravela

#include "moc_agenda_professionals_tab.cpp"
