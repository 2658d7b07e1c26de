/*
 * Lists the clinic's rooms as searchable cards and lets users with write permission create, edit,
 * switch and delete them. load() fetches rooms, units and members into m_state, and redraw() turns
 * that state into the header actions, the page status and, through showRooms(), the filtered
 * cards. A saved dialog or a deletion leads back to load(), while the active switch changes
 * m_state at once and puts it back on a definite failure. canWrite() is asked again when an action
 * starts, not only when the controls are drawn.
 */
#include "features/settings/widgets/rooms_settings_tab.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/error_texts.h"
#include "core/api/request_owner.h"
#include "core/api/room/room_api.h"
#include "core/api/unit/unit_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/realtime/realtime_change_listener.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/settings/models/room_colors.h"
#include "features/settings/models/room_icons.h"
#include "features/settings/widgets/room_config_dialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QColor activeGreen = QColor::fromRgba(0xFF43A047);
const QColor inactiveRed = QColor::fromRgba(0xFFE53935);

// A missing or non-boolean value counts as inactive, so such a room gets the "Inativa" pill.
bool isActive(const QJsonObject& room) { return room.value(u"active").toBool(false); }

// Ids are compared as text throughout the tab; a room without a usable id gives an empty one.
QString roomId(const QJsonObject& room) { return jsonIdAsString(room.value(u"id")).value_or(QString()); }

// Rooms, units and members together; a failed members request leaves an empty list and its reason.
QCoro::Task<RoomsData> fetchRoomsData(const RoomApi* rooms, const UnitApi* units, const AccessMemberApi* members)
{
    // The three requests run together; each is awaited to its end before a failure is passed on.
    QCoro::Task<JsonList> roomsTask = rooms->getRooms();
    // A QCoro task starts when its function is called, so the requests are already under way
    // before the first co_await.
    QCoro::Task<JsonList> unitsTask = units->getUnits();
    QCoro::Task<JsonList> membersTask = members->getMembers();
    RoomsData data;
    // Holds the first failure in the order of awaiting: when rooms and units both fail, the rooms'
    // error is the one passed on. It is rethrown only after the members were awaited too.
    std::exception_ptr failure;
    try {
        auto awaitedRooms = co_await std::move(roomsTask);
        data.rooms = std::move(awaitedRooms);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedUnits = co_await std::move(unitsTask);
        data.units = std::move(awaitedUnits);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        auto awaitedMembers = co_await std::move(membersTask);
        data.members = std::move(awaitedMembers);
    } catch (...) {
        // Members are needed for editing but not for listing, so their failure is kept as text.
        // The rooms still show, and editingBlockedReason() uses the text to hold the dialog back.
        data.membersError = messageFromError(std::current_exception());
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

} // namespace

// build() comes first because both redraw() and load() use the widgets it creates. A change of the
// signed-in user only redraws, which updates what canWrite() allows; it requests nothing.
RoomsSettingsTab::RoomsSettingsTab(bool embedded, QWidget* parent)
    : QWidget(parent)
    , m_embedded(embedded)
{
    setObjectName(QStringLiteral("roomsSettingsTab"));
    build();
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &RoomsSettingsTab::redraw);
    // Another user's change to the clinic's rooms shows without a manual refresh.
    new RealtimeChangeListener(this, [this] { load(); });
    load();
}

RoomsSettingsTab::~RoomsSettingsTab() = default;

// Read from the current user at each call and not stored, so a permission that changed while the
// page is open counts from the next click.
bool RoomsSettingsTab::canWrite() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
}

void RoomsSettingsTab::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("roomsScaffold"));
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(buildHeader());
    m_scaffold->setContent(buildBody());
    // Standing alone, the page scrolls as a whole and the cards take their full height
    // (setFitsContent in buildBody()). Embedded, both settings are reversed, so they have to
    // change together.
    m_scaffold->setScrollable(!m_embedded);
    // The refresh task ends as soon as load() has started the requests; it does not wait for the
    // answer.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, &RoomsSettingsTab::load);
    redraw();
}

QWidget* RoomsSettingsTab::buildHeader()
{
    auto* header = new PageHeader(m_embedded ? QString() : QStringLiteral("Salas"));
    if (!m_embedded)
        header->setSubtitle(QStringLiteral("Salas usadas na agenda para organizar consultórios e recursos."));
    return header;
}

QWidget* RoomsSettingsTab::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_search = new QLineEdit(body);
    m_search->setObjectName(QStringLiteral("roomsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar sala"));
    m_search->addAction(themedIcon(u"search", appColors().inkMuted), QLineEdit::LeadingPosition);
    QAction* clear = m_search->addAction(themedIcon(u"close", appColors().inkMuted), QLineEdit::TrailingPosition);
    clear->setToolTip(QStringLiteral("Limpar"));
    clear->setVisible(false);
    connect(clear, &QAction::triggered, m_search, &QLineEdit::clear);
    // Filtering works on the rooms already loaded, so typing sends no request.
    connect(m_search, &QLineEdit::textChanged, this, [this, clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
        showRooms();
    });
    column->addWidget(m_search);

    m_cards = new DataCardList(cardContent(), body);
    m_cards->setObjectName(QStringLiteral("roomsCards"));
    m_cards->setFitsContent(!m_embedded);
    connect(m_cards, &DataCardList::cardActivated, this, [this](const QJsonObject& room) {
        if (canWrite())
            openConfig(room);
    });
    // toggleActive() does not check the permission itself, so this check is the one that keeps a
    // reader from switching a room.
    connect(m_cards, &DataCardList::pillClicked, this, [this](const QJsonObject& room) {
        if (canWrite())
            toggleActive(room);
    });
    // The keys are those given to the actions in cardContent(); a key changed there must change
    // here too. openConfig() and deleteRoom() check the permission themselves.
    connect(m_cards, &DataCardList::actionTriggered, this, [this](const QJsonObject& room, const QString& key) {
        if (key == u"edit")
            openConfig(room);
        else if (key == u"delete")
            deleteRoom(room);
    });
    column->addWidget(m_cards);

    m_noMatch = new QLabel(QStringLiteral("Nenhuma sala encontrada."), body);
    m_noMatch->setObjectName(QStringLiteral("roomsNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_noMatch);
    column->addStretch(1);
    return body;
}

void RoomsSettingsTab::load()
{
    // The guard needs a name to stay in scope to the end of load(), and so while fetchRoomsData()
    // starts its requests.
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state,
        fetchRoomsData(
            &readProvider(roomApiProvider), &readProvider(unitApiProvider), &readProvider(accessMemberApiProvider)),
        [this](std::exception_ptr error) { loaded(error); });
    // Rooms already shown stay as they are until the answer: only a first load or a retry shows loading.
    if (!m_state.hasValue())
        redraw();
}

// Runs after success and failure alike: an error adds a notice, and the page is redrawn in both
// cases.
void RoomsSettingsTab::loaded(std::exception_ptr error)
{
    if (error)
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar salas"), error));
    redraw();
}

// Gives nothing before the first load and all rooms for a blank search. The query " SALA 2 "
// becomes "sala 2" and finds both "Sala 2" and "Sala 21"; a match in the unit's name counts as
// well.
JsonList RoomsSettingsTab::filteredRooms() const
{
    if (!m_state.hasValue())
        return {};
    const JsonList& rooms = m_state.value()->rooms;
    const QString query = m_search->text().trimmed().toLower();
    if (query.isEmpty())
        return rooms;
    JsonList matches;
    for (const QJsonObject& room : rooms) {
        // Letter case only: the names are matched with their accents.
        if (readText(room, u"name").toLower().contains(query) || readText(room, u"unit_name").toLower().contains(query))
            matches.append(room);
    }
    return matches;
}

void RoomsSettingsTab::redraw()
{
    const bool write = canWrite();
    // Counts the loaded rooms, not the matches, so the badge and the empty state don't change
    // while someone types.
    const int total = m_state.hasValue() ? int(m_state.value()->rooms.size()) : 0;
    // The header actions and the empty state are replaced only when the permission or the total
    // changed; other redraws leave the existing buttons in place.
    if (m_shownWrite != write || m_shownTotal != total) {
        m_shownWrite = write;
        m_shownTotal = total;
        rebuildActions(write, total);
    }
    if (m_state.status() == LoadStatus::failed)
        m_scaffold->setErrorMessage(QStringLiteral("Erro ao carregar salas: ") + m_state.error());
    m_scaffold->setStatus(pageStatusOf(m_state, total == 0));
    showRooms();
}

void RoomsSettingsTab::rebuildActions(bool write, int total)
{
    QList<QWidget*> actions;
    m_count = new CountBadge(total, QStringLiteral("sala"), QStringLiteral("salas"), BadgeTone::sage);
    actions.append(m_count);
    if (write) {
        auto* create = new AppCreateButton(QStringLiteral("Nova sala"), AppIconKind::add);
        create->setObjectName(QStringLiteral("roomsCreateButton"));
        connect(create, &AppCreateButton::clicked, this, [this] { openConfig(std::nullopt); });
        actions.append(create);
    }
    // The cast relies on build() having set the result of buildHeader(), a PageHeader, as the
    // header before the first redraw().
    static_cast<PageHeader*>(m_scaffold->header())->setActions(actions);

    auto* empty = new EmptyState(QStringLiteral("Nenhuma sala cadastrada"),
        write ? QStringLiteral("Adicione salas para usar na agenda.")
              : QStringLiteral("Peça ao administrador para cadastrar salas."));
    if (write) {
        // A second button is needed because a widget can sit in only one parent, and the header
        // holds the first.
        auto* create = new AppCreateButton(QStringLiteral("Nova sala"), AppIconKind::add);
        connect(create, &AppCreateButton::clicked, this, [this] { openConfig(std::nullopt); });
        empty->setAction(create);
    }
    m_scaffold->setEmptyState(empty);
}

// These functions are stored when the body is built and run later for the rooms being shown, so
// they read the scope and the room at that time.
RecordCardContent RoomsSettingsTab::cardContent()
{
    RecordCardContent content;
    content.circleColor
        = [](const QJsonObject& room, int shownRow) { return roomColorAt(readText(room, u"color"), shownRow); };
    content.icon = [](const QJsonObject& room) { return roomIconFromKey(readText(room, u"icon")); };
    content.title = [](const QJsonObject& room) { return readText(room, u"name"); };
    // The unit is shown only when the session spans all units. The name comes first, then the id,
    // then "Clínica": a room with no unit name and unit id 7 shows "7", and one with neither shows
    // "Clínica".
    content.subtitle = [this](const QJsonObject& room) -> QString {
        if (!readProvider(authProvider).isAllUnitsScope())
            return {};
        const QString unit = readText(room, u"unit_name");
        return unit.isEmpty() ? jsonIdAsString(room.value(u"unit_id")).value_or(QStringLiteral("Clínica")) : unit;
    };
    content.pill = [](const QJsonObject& room) {
        return isActive(room) ? RecordCardPill { QStringLiteral("Ativa"), activeGreen, QStringLiteral("check_circle") }
                              : RecordCardPill { QStringLiteral("Inativa"), inactiveRed, QStringLiteral("cancel") };
    };
    content.actions = { RecordAction { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar") },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } };
    return content;
}

// The one place that brings the cards in line with the search, the permission and the window's
// width. It is called by redraw(), by each change of the search text and by setRoomActive().
void RoomsSettingsTab::showRooms()
{
    const JsonList rooms = filteredRooms();
    const bool write = canWrite();
    m_cards->setPillClickable(write);
    m_cards->setActivatable(write);
    showCompactness();
    showCards(rooms);
    m_cards->setVisible(!rooms.isEmpty());
    // Shown only when rooms exist but none match. With five rooms and no match the label appears;
    // with no rooms at all it stays hidden and the page's empty state speaks instead.
    m_noMatch->setVisible(rooms.isEmpty() && m_state.hasValue() && !m_state.value()->rooms.isEmpty());
}

void RoomsSettingsTab::showCards(const JsonList& rooms)
{
    // Resetting the cards loses the current one, which Enter opens and the arrow keys move from.
    if (m_cards->model()->records() == rooms)
        return;
    m_cards->setRecordsKeepingCurrent(rooms);
}

void RoomsSettingsTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showCompactness();
}

// A manager has actions and pill on a wide window, and only the pill, as a footer, on a compact
// one. A reader has the pill on a wide window and neither on a compact one.
void RoomsSettingsTab::showCompactness()
{
    // On compact windows edit and delete leave the cards and a reader's pill, which switches nothing, goes too.
    const bool compact = AppBreakpoints::isCompact(this);
    m_cards->setShowActions(canWrite() && !compact);
    m_cards->setShowPill(canWrite() || !compact);
    // A manager's switching pill goes under the name.
    m_cards->setFooterLine(canWrite() && compact);
}

// An empty text means editing may start. It also assures openConfig() that m_state holds a value,
// which is why that is checked before membersError is read.
QString RoomsSettingsTab::editingBlockedReason() const
{
    if (!m_state.hasValue())
        return QStringLiteral("As salas ainda não foram carregadas.");
    if (!m_state.value()->membersError.isEmpty())
        return QStringLiteral("Não foi possível carregar os profissionais: ") + m_state.value()->membersError;
    return {};
}

// Without a room the dialog creates one; with a room it edits that one.
void RoomsSettingsTab::openConfig(const std::optional<QJsonObject>& existing)
{
    if (!canWrite())
        return;
    if (const QString reason = editingBlockedReason(); !reason.isEmpty()) {
        // The notice's action may be used after the tab is gone, so it holds a QPointer and does
        // nothing then.
        AppNotice::error(this, reason, QStringLiteral("Tentar novamente"), [self = QPointer(this)] {
            if (self)
                self->load();
        });
        return;
    }
    const AuthNotifier& auth = readProvider(authProvider);
    RoomConfigInputs inputs;
    inputs.existing = existing;
    inputs.members = m_state.value()->members;
    // When the request brought no units, the ones known to the session are offered instead.
    inputs.units = m_state.value()->units.isEmpty() ? auth.availableUnits() : m_state.value()->units;
    if (auth.user())
        inputs.currentUnitId = jsonIdAsString(auth.user()->value(u"current_unit_id"));
    // Read again also when a save whose answer was lost was left (false): the room may be stored.
    whileAlive(this, showRoomConfigDialog(this, std::move(inputs)), [this](std::optional<bool> saved) {
        if (saved.has_value())
            load();
    });
}

// Shows the new state before the service answers. For an active room, active becomes false, the
// card changes to "Inativa" at once and {"active": false} is sent; a definite failure sets it back
// to true.
void RoomsSettingsTab::toggleActive(const QJsonObject& room)
{
    const QString id = roomId(room);
    // One switch per room at a time. A second click during the request would start from the
    // unconfirmed value, and the two answers could then undo each other.
    if (m_switching.contains(id))
        return;
    m_switching.insert(id);
    const bool active = !isActive(room);
    setRoomActive(id, active);
    whileAlive(
        this, readProvider(roomApiProvider).updateRoom(id, QJsonObject { { "active", active } }),
        [this, id](QJsonObject) { m_switching.remove(id); },
        [this, id, active](std::exception_ptr error) {
            // Released on failure as well as on success, otherwise this room could not be switched
            // again while the tab lives.
            m_switching.remove(id);
            // The change may have been stored: the list asks what the service holds instead of rolling back.
            if (isOutcomeUnknown(error)) {
                load();
                AppNotice::show(this,
                    QStringLiteral("Não foi possível confirmar a alteração; a lista mostra de novo o que está salvo."),
                    AppNoticeType::warning);
                return;
            }
            setRoomActive(id, !active);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao atualizar status"), error));
        });
}

// Changes the loaded copy only and sends nothing. Without loaded data it does nothing. showRooms()
// is enough afterwards, since the number of rooms stays the same.
void RoomsSettingsTab::setRoomActive(const QString& id, bool active)
{
    RoomsData* data = m_state.edit();
    if (!data)
        return;
    for (QJsonObject& room : data->rooms) {
        if (roomId(room) == id)
            room.insert("active", active);
    }
    showRooms();
}

void RoomsSettingsTab::deleteRoom(const QJsonObject& room)
{
    if (!canWrite())
        return;
    // The id is taken out now and captured by value, because the room is only a reference and the
    // request starts after the user confirmed.
    const QString id = roomId(room);
    ConfirmOptions question { QStringLiteral("Excluir sala"),
        QStringLiteral("Deseja excluir \"%1\"?\n\nAgendamentos existentes com esta sala não serão alterados.")
            .arg(readText(room, u"name")),
        QStringLiteral("Excluir"), QStringLiteral("Cancelar"), true };
    // The card stays until load() brings the new list; nothing is removed beforehand, so a failed
    // deletion has nothing to restore. The last callback reloads without a notice.
    confirmThenWriteOnce(this, m_deleting, id,
        { question, [id] { return readProvider(roomApiProvider).deleteRoom(id); },
            [this] {
                load();
                AppNotice::show(this, QStringLiteral("Sala excluída"));
            },
            [this](std::exception_ptr error) {
                AppNotice::show(this, errorNotice(QStringLiteral("Erro ao excluir"), error));
            },
            [this] { load(); } });
}

} // namespace oravela

#include "moc_rooms_settings_tab.cpp"
