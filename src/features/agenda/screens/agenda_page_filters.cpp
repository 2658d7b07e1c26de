/*
 * Lets the user choose the agenda's status, professional and room, and keeps those choices in the
 * page's state rather than in the widgets. A pick calls a select method of the state; redraw()
 * then copies the filters back into the controls, and has to be called by the owner after a
 * change. Chip rows and compact selects are both kept filled, and only their visibility depends on
 * the window's width, the split, the search and the user's permission. The free functions at the
 * end derive chips, labels and the banner from the same state, and the split day view uses some of
 * them too.
 */
#include "features/agenda/screens/agenda_page_filters.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/utils/app_select_option.h"
#include "core/utils/member_options.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "features/agenda/models/agenda_filter_options.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/services/agenda_page_state.h"
#include "features/agenda/widgets/agenda_my_agenda_row.h"
#include "features/appointment_detail/appointment_detail_hooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An option without a code carries a null QVariant. The status handler turns null into an empty
// optional, so picking that option clears the filter instead of searching for an empty status.
QList<AppSelectOption> agendaFiltersStatusOptions()
{
    QList<AppSelectOption> options;
    for (const AgendaStatusOption& option : agendaStatusOptions())
        options.append({ option.code ? QVariant(*option.code) : QVariant(), option.label, {}, {}, false,
            QColor::fromRgb(option.color) });
    return options;
}

QString agendaFiltersPeriodLabel(AgendaView view)
{
    switch (view) {
    case AgendaView::month:
        return QString::fromUtf8("neste mês");
    case AgendaView::week:
        return QStringLiteral("nesta semana");
    // Leaves the switch rather than returning, so the day's words also serve as the answer for any
    // value not listed and every path returns a text.
    case AgendaView::day:
        break;
    }
    return QStringLiteral("neste dia");
}

} // namespace

AgendaPageFilters::AgendaPageFilters(AgendaPageState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_status = new AppChipSelect(QStringLiteral("Status"), this);
    m_status->setObjectName(QStringLiteral("agendaStatusFilter"));
    m_status->setOptions(agendaFiltersStatusOptions());
    // Null stands for no filter on this side of the widget and std::nullopt on the state's side;
    // the compact selects translate in the same way.
    connect(m_status, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_state.selectStatus(value.isNull() ? std::nullopt : std::optional(value.toString()));
    });
    column->addWidget(m_status, 0, Qt::AlignLeft);
    m_professionals = new AgendaFilterChipRow(
        QStringLiteral("people"), QStringLiteral("Profissional"), QStringLiteral("Todos"), this);
    m_professionals->setObjectName(QStringLiteral("agendaProfessionalFilter"));
    m_professionals->setOnSelected([this](const std::optional<QString>& name) { m_state.selectProfessional(name); });
    m_rooms = new AgendaFilterChipRow(
        QStringLiteral("meeting_room"), QStringLiteral("Sala"), QStringLiteral("Todas"), this);
    m_rooms->setObjectName(QStringLiteral("agendaRoomFilter"));
    m_rooms->setOnSelected([this](const std::optional<QString>& name) { m_state.selectRoom(name); });
    m_myAgenda = new AgendaMyAgendaRow(this);
    m_myAgenda->hide();
    // Has to run before m_compactRow is added below, because it creates that row.
    buildCompactSelects();
    // The stretch of 1 here and on the rooms matters most when folded: the two chip rows then
    // share the spare width, while the status keeps its own size.
    column->addWidget(m_professionals, 1);
    column->addWidget(m_myAgenda, 0, Qt::AlignLeft);
    column->addWidget(m_rooms, 1);
    column->addWidget(m_compactRow);
    m_switches = new QWidget(this);
    m_switches->setObjectName(QStringLiteral("agendaNarrowSwitches"));
    new FlowLayout(m_switches);
    m_switches->hide();
    column->addWidget(m_switches);
}

void AgendaPageFilters::buildCompactSelects()
{
    m_compactRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_compactRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_professionalSelect = new AppChipSelect(QStringLiteral("Profissional"), m_compactRow);
    m_professionalSelect->setObjectName(QStringLiteral("agendaProfessionalSelect"));
    connect(m_professionalSelect, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_state.selectProfessional(value.isNull() ? std::nullopt : std::optional(value.toString()));
    });
    // Takes the place of the professional select when there is nobody to choose;
    // redrawCompactSelects() shows at most one of the two.
    m_noProfessionals = new QLabel(QStringLiteral("Nenhum profissional cadastrado"), m_compactRow);
    m_noProfessionals->setProperty("textRole", QStringLiteral("muted"));
    m_roomSelect = new AppChipSelect(QStringLiteral("Sala"), m_compactRow);
    m_roomSelect->setObjectName(QStringLiteral("agendaRoomSelect"));
    connect(m_roomSelect, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        m_state.selectRoom(value.isNull() ? std::nullopt : std::optional(value.toString()));
    });
    // manageRooms() calls this hook without testing it, so the entry that leads there is set up
    // only when the hook exists.
    if (readProvider(appointmentDetailHooksProvider).roomsManageContent) {
        // Read once, while the row is built, and handed over together with the action.
        const bool mayManage = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
        m_roomSelect->setManage(
            AppSelectManage { [this] { manageRooms(); }, mayManage, QStringLiteral("Gerenciar salas") });
    }
    row->addWidget(m_professionalSelect);
    row->addWidget(m_noProfessionals);
    row->addWidget(m_roomSelect);
    row->addStretch(1);
    m_compactRow->hide();
}

// The catalogues are read again in the continuation of the dialog's task, whatever was done in the
// dialog, since no result is looked at. The empty success handler means that nothing is redrawn
// from here.
void AgendaPageFilters::manageRooms()
{
    QWidget* content = readProvider(appointmentDetailHooksProvider).roomsManageContent();
    whileAlive(this, showAppManageDialog(this, content), [this] {
        // A failed read keeps the rooms offered as they were.
        whileAlive(
            this, m_state.reloadReference(), [] {}, [](const std::exception_ptr&) {});
    });
}

void AgendaPageFilters::setNarrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    // Must be set before redraw(), which decides from it between chip rows and compact selects.
    m_narrow = narrow;
    redraw();
}

// Fills the selects even while the row is hidden, so they are up to date when the window turns
// narrow. The flags come from redraw(), which keeps both forms of the filters under the same
// conditions.
void AgendaPageFilters::redrawCompactSelects(bool rowsShown, bool viewAll)
{
    const AgendaPageQuery& query = m_state.query();
    const JsonList& members = m_state.reference().members;
    const QStringList professionals = agendaProfessionalOptions(m_state);
    // The first entry has a null value, the same one setValue() gets below when no professional is
    // chosen, so "no filter" shows as this entry.
    QList<AppSelectOption> people { { QVariant(), QStringLiteral("Todos os profissionais") } };
    // The plain name is the value and the display name only the label, so the filter keeps the
    // name the options came with.
    for (const QString& name : professionals)
        people.append({ name, professionalDisplayName(members, name), {},
            avatarUrlForMemberName(members, name).value_or(QString()), true });
    QList<AppSelectOption> rooms { { QVariant(), QStringLiteral("Todas as salas") } };
    for (const QString& name : agendaRoomOptions(m_state))
        rooms.append({ name, name });
    // A valueChanged sent while the selects are being filled would reach the state as if the user
    // had picked something. Both blockers last to the end of the function, so they cover the
    // options as well as the values.
    const QSignalBlocker quietPeople(m_professionalSelect);
    const QSignalBlocker quietRooms(m_roomSelect);
    // While loading, only the lists stay as they were; the chosen values below still follow the
    // state.
    if (!m_state.isLoading()) {
        m_professionalSelect->setOptions(people);
        m_roomSelect->setOptions(rooms);
    }
    m_professionalSelect->setValue(query.filters.professional ? QVariant(*query.filters.professional) : QVariant());
    m_roomSelect->setValue(query.filters.room ? QVariant(*query.filters.room) : QVariant());
    // With viewAll exactly one of the select and the notice shows. Without it neither does, and
    // the compact row offers only rooms.
    m_professionalSelect->setVisible(viewAll && !professionals.isEmpty());
    m_noProfessionals->setVisible(viewAll && professionals.isEmpty());
    m_compactRow->setVisible(m_narrow && rowsShown);
}

// Turns the one layout around instead of building another, so the order of the widgets stays the
// same. The cast relies on the constructor having installed a QVBoxLayout, which is a QBoxLayout.
void AgendaPageFilters::setFolded(bool folded)
{
    auto* box = static_cast<QBoxLayout*>(layout());
    box->setDirection(folded ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    box->setSpacing(folded ? 8 : 4);
}

void AgendaPageFilters::redraw()
{
    const AgendaPageQuery& query = m_state.query();
    {
        // Keeps setValue() from reporting a pick back to the state. The block ends with these
        // braces, before the widget is shown or hidden.
        const QSignalBlocker quiet(m_status);
        m_status->setValue(query.filters.status ? QVariant(*query.filters.status) : QVariant());
    }
    // While a period loads with nothing of it on screen, the chips stay as they are until it has answered,
    // rather than go and come back at every step.
    if (!m_state.isLoading()) {
        m_professionals->setOptions(agendaProfessionalChips(m_state), agendaProfessionalLabel(m_state));
        m_rooms->setOptions(agendaRoomChips(m_state));
    }
    // Set even while loading, so a new choice shows on the old chips without waiting for the
    // answer.
    m_professionals->setSelected(query.filters.professional);
    m_rooms->setSelected(query.filters.room);
    const bool rowsShown = !query.split && !query.isSearching();
    // A user who sees only their own agenda is never offered a colleague to pick. Owners and administrators
    // without a permission list see everyone's.
    const bool viewAll = agendaUserSeesEveryAgenda();
    const QString ownName = agendaOwnUserName();
    const JsonList& members = m_state.reference().members;
    m_myAgenda->setPerson(
        professionalDisplayName(members, ownName), avatarUrlForMemberName(members, ownName).value_or(QString()));
    m_myAgenda->setCompact(m_narrow);
    m_status->setVisible(!query.isSearching());
    // For a user who sees everyone, an unsplit day in a wide window shows both chip rows; in a
    // narrow one both go and the compact row takes over. Splitting the day hides all of these and
    // leaves the status, plus the switches when narrow.
    m_professionals->setVisible(rowsShown && viewAll && !m_narrow);
    // Without a name there is no person to show, so the row stays hidden instead of appearing
    // blank.
    m_myAgenda->setVisible(rowsShown && !viewAll && !ownName.isEmpty());
    m_rooms->setVisible(rowsShown && !m_narrow);
    // The split is also left from here, so the switches stay while the day is split.
    m_switches->setVisible(m_narrow && !query.isSearching());
    redrawCompactSelects(rowsShown, viewAll);
}

// Asks the signed-in user's permissions anew on each call, so a change of user counts from the
// next redraw.
bool agendaUserSeesEveryAgenda()
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("agenda.view_all"));
}

QString agendaOwnUserName()
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    return user ? readText(*user, u"name").trimmed() : QString();
}

QList<AgendaChipOption> agendaProfessionalChips(const AgendaPageState& state)
{
    const JsonList& members = state.reference().members;
    QList<AgendaChipOption> chips = agendaChipOptions(
        agendaProfessionalOptions(state), agendaProfessionalColors(members), AgendaChipKind::professional);
    // The pictures are added in a second pass, since agendaChipOptions() is given only names and
    // colours. A member without one leaves the optional empty.
    for (AgendaChipOption& chip : chips)
        chip.avatarUrl = avatarUrlForMemberName(members, chip.name);
    return chips;
}

QList<AgendaChipOption> agendaRoomChips(const AgendaPageState& state)
{
    return agendaChipOptions(agendaRoomOptions(state), agendaRoomColors(state.reference().rooms), AgendaChipKind::room);
}

// The function returned owns a copy of the members, so it may outlive the state's list. It keeps
// the names as they were when it was made, which is why redraw() passes a new one along with new
// chips.
AgendaFilterChipRow::LabelFor agendaProfessionalLabel(const AgendaPageState& state)
{
    return [members = state.reference().members](
               const QString& name) { return std::optional(professionalDisplayName(members, name)); };
}

AgendaFilterBannerAction agendaFilterBannerAction(const AgendaPageState& state)
{
    const AgendaFilterValues& filters = state.query().filters;
    // A professional together with a room or a status gives clearFilters, since showing everyone
    // would still leave the other filter on.
    const bool professionalOnly = filters.professional && !filters.room && !filters.status;
    return professionalOnly ? AgendaFilterBannerAction::showEveryone : AgendaFilterBannerAction::clearFilters;
}

// Stays silent while loading, in a search, a range or a split day, without a filter, or as soon as
// one appointment is left. Example: 12 appointments in the week, none left after choosing a
// professional and a status. The message then gets 12, "nesta semana", the display name and true
// for the further filter.
QString agendaFilterBannerText(const AgendaPageState& state)
{
    const AgendaPageQuery& query = state.query();
    if (state.isLoading() || query.isSearching() || query.inRange() || query.split || !query.anyFilter()
        || !state.appointments().isEmpty())
        return {};
    const std::optional<QString> professional = query.filters.professional
        ? std::optional(professionalDisplayName(state.reference().members, *query.filters.professional))
        : std::nullopt;
    return agendaFilterHidesAllMessage(int(state.unfilteredAppointments().size()),
        agendaFiltersPeriodLabel(query.position.view), professional, query.filters.room || query.filters.status);
}

} // namespace oravela

#include "moc_agenda_page_filters.cpp"
