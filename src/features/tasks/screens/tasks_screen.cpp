/*
 * Shows the task board and turns what the user does on it into changes of TaskBoardState or into
 * flows. The state owns pipes, columns, filters and orders; each of its changes comes back through
 * redraw(), which picks the page's status and refreshes header, filters and, with a board in view,
 * the body. Widgets are built once in build() and updated from then on, apart from column headers,
 * menus and the empty panel. Flows get a TaskPageContext and start through run(), or through
 * runOnce() when a second one with the same key must wait until the first lets go.
 */
#include "features/tasks/screens/tasks_screen.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/navigation/permissions.h"
#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/color_text.h"
#include "core/utils/member_options.h"
#include "core/widgets/board/board_column_header.h"
#include "core/widgets/board/board_view.h"
#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/app_settings_button.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/window_resize_watcher.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_horizontal_bleed.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/tasks/models/task_due_status.h"
#include "features/tasks/models/task_records.h"
#include "features/tasks/origin_highlight.h"
#include "features/tasks/widgets/task_card_painter.h"
#include "features/tasks/widgets/task_column_flows.h"
#include "features/tasks/widgets/task_empty_pipe_panel.h"
#include "features/tasks/widgets/task_flows.h"
#include "features/tasks/widgets/task_pipe_chip_row.h"
#include "features/tasks/widgets/task_pipe_flows.h"
#include "features/tasks/widgets/team_summary_dialog.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString tasksLoadError = QStringLiteral("Não foi possível carregar as tarefas. Toque em “Tentar novamente”.");

// The tile after the last column that creates one.
class TaskAddColumnTile : public QAbstractButton
{
public:
    explicit TaskAddColumnTile(QWidget* parent = nullptr)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("taskAddColumn"));
        setText(QStringLiteral("Nova coluna"));
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        fitWindow();
        // Narrower on a compact window, also when the window crosses the breakpoint later.
        new WindowResizeWatcher(this, [this] { fitWindow(); });
    }

private:
    // Height and width are both fixed, so the window's resize watcher calls this again instead of
    // leaving the width to a layout.
    void fitWindow() { setFixedSize(AppBreakpoints::isCompact(this) ? 200 : 240, 56); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppColorsExt& colors = appColors();
        const AccentPalette& accent = currentAccent();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(hasFocus() ? accent.focus : colors.border, 1));
        // The fill has an opacity of 0.35 at rest and 0.35 + 0.5 = 0.85 under the mouse.
        painter.setBrush(
            withOpacity(underMouse() ? colors.sage50 : colors.borderSoft, 0.35 + (underMouse() ? 0.5 : 0)));
        // Half a pixel inwards puts the one-pixel outline on whole pixels and keeps all of it
        // inside the tile.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        QFont label = font();
        label.setPixelSize(14);
        label.setWeight(QFont::DemiBold);
        painter.setFont(label);
        const QFontMetrics metrics(label);
        // The 48 pixels cover the icon and its gap (24) plus 12 free on each side, so even a
        // shortened text stays clear of the border.
        const QString shown = metrics.elidedText(text(), Qt::ElideRight, width() - 48);
        // Icon, gap and text are centred as one block: with a text 90 wide in a tile of 240, total
        // is 114, the icon starts at 63 and the text at 87.
        const int total = 20 + 4 + metrics.horizontalAdvance(shown);
        const int left = (width() - total) / 2;
        painter.drawPixmap(QRect(left, (height() - 20) / 2, 20, 20), iconPixmap(u"add", accent.primary, 20));
        painter.setPen(accent.primary);
        painter.drawText(QRect(left + 24, 0, width() - left - 24, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

    void enterEvent(QEnterEvent* event) override
    {
        // The fill depends on underMouse(), so both entering and leaving have to ask for a
        // repaint.
        QAbstractButton::enterEvent(event);
        update();
    }

    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }
};

// A forward run as one of the page's flows: whether it went is told by its notices.
QCoro::Task<> forwardedOrNot(QCoro::Task<bool> forwarding) { co_await std::move(forwarding); }

// The style is given at construction, so the page makes one chip for each state and
// redrawFilters() shows the one that applies.
AppChipShell* taskOnlyMineChip(bool on, QWidget* parent)
{
    auto* chip = new AppChipShell(on ? AppCreateButtonStyle::primary : AppCreateButtonStyle::tonal, parent);
    chip->setObjectName(on ? QStringLiteral("taskOnlyMineOn") : QStringLiteral("taskOnlyMineOff"));
    chip->setText(QStringLiteral("Minhas tarefas"));
    // Filled while on, outlined while off.
    chip->setLeadingIcon(on ? AppIconKind::person : AppIconKind::personOutline);
    chip->setGap(6);
    return chip;
}

QWidget* taskEditBanner(QWidget* parent)
{
    auto* banner = new QFrame(parent);
    banner->setObjectName(QStringLiteral("taskEditBanner"));
    // Without this a plain child frame leaves its background to the parent, and the Window colour
    // set below wouldn't be seen.
    banner->setAutoFillBackground(true);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, withOpacity(currentAccent().primaryContainer, 0.35));
    banner->setPalette(palette);
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* icon = new QLabel(banner);
    icon->setPixmap(iconPixmap(u"info", currentAccent().primary, 18));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(
        QStringLiteral("Modo de edição: renomeie, mova e exclua colunas pelos botões no cabeçalho de cada uma."),
        banner);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return banner;
}

} // namespace

TasksScreen::TasksScreen(std::optional<QString> initialTaskId, QWidget* parent)
    : QWidget(parent)
    , m_state(new TaskBoardState(this))
    , m_painter(std::make_shared<TaskCardPainter>())
    , m_initialTaskId(std::move(initialTaskId))
{
    setObjectName(QStringLiteral("tasksScreen"));
    // Asked before the board is made, so the cards travel and are decoded meanwhile; the answer's signals come
    // once the board is whole (the event loop does not turn in between).
    m_state->load();
    build();
    // Connected after build(), because redraw() writes to widgets that build() creates.
    connect(m_state, &TaskBoardState::changed, this, &TasksScreen::redraw);
    connect(m_state, &TaskBoardState::loadFinished, this, &TasksScreen::loaded);
    connect(
        m_state, &TaskBoardState::moveFailed, this, [this](const QString& notice) { AppNotice::show(this, notice); });
    // What the signed-in user may see decides whether the cards offer WhatsApp, so a change of
    // user redraws the page too.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &TasksScreen::redraw);
    redraw();
}

TasksScreen::~TasksScreen() = default;

// A flow can still hold this context after the page is gone; the guarded pointer then turns its
// navigation request into nothing.
TaskPageContext TasksScreen::context()
{
    return { this, m_state, [self = QPointer<TasksScreen>(this)](const QString& path) {
                if (self)
                    emit self->navigationRequested(path);
            } };
}

// Receives a flow that has already begun and has no key to hold back a repeat; flows that must not
// overlap go through runOnce().
void TasksScreen::run(QCoro::Task<> flow)
{
    whileAlive(this, std::move(flow), [] {});
}

// The key names the action and its record, such as "edit:42", so the same card can't open two
// dialogs while another card still can.
void TasksScreen::runOnce(const QString& key, const std::function<QCoro::Task<>(TaskPageContext)>& flow)
{
    // Checked before the flow is made: a flow starts running as soon as it exists.
    if (m_runningFlows.contains(key))
        return;
    // Inserted before the flow is made, since its first stretch runs at once and may already call
    // `ready`; inserted afterwards, the key would outlast that release.
    m_runningFlows.insert(key);
    const QPointer<TasksScreen> self(this);
    // May run more than once for a flow, through `ready` and again at its end; removing a key that
    // is already gone does nothing.
    const auto release = [self, key] {
        if (self)
            self->m_runningFlows.remove(key);
    };
    TaskPageContext page = context();
    // Lets the flow free its key before it has ended.
    page.ready = release;
    // Both ends release the key; after a failure the action would otherwise stay blocked for as
    // long as the page lives.
    whileAlive(this, flow(page), release, [release](std::exception_ptr error) {
        release();
        reportUnexpectedError(error);
    });
}

void TasksScreen::runOnPipe(const QJsonObject& pipe, const PipeFlow& flow)
{
    // The key names the pipe and not the action, so archiving and deleting the same pipe hold each
    // other back.
    runOnce(u"pipe:" + taskRecordId(pipe), [flow, pipe](TaskPageContext page) { return flow(page, pipe); });
}

void TasksScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("tasksScaffold"));
    layout->addWidget(m_scaffold);
    m_scaffold->setHeader(buildHeader());
    m_scaffold->setToolbar(buildFilters());
    m_scaffold->setContent(buildBody());
    m_scaffold->setScrollable(false);
    m_scaffold->setErrorMessage(tasksLoadError);
    // A retry is the same load as the refresh button's.
    connect(m_scaffold, &PageScaffold::retryRequested, m_state, &TaskBoardState::load);
    // Comes last, because it relies on the header, filter and body members that the three builders
    // above have filled.
    redraw();
}

QWidget* TasksScreen::buildHeader()
{
    m_header = new PageHeader(QStringLiteral("Tarefas"));
    auto* team = new AppIconButton(AppIconKind::personAdd, QStringLiteral("Visão da equipe"));
    team->setIconName(QStringLiteral("groups"));
    team->setObjectName(QStringLiteral("tasksTeamSummary"));
    connect(team, &AppIconButton::clicked, this,
        [this] { runOnce(QStringLiteral("team"), [](TaskPageContext page) { return showTeamSummary(page); }); });
    m_editButton = new AppSettingsButton(QStringLiteral("Editar quadro"));
    m_editButton->setObjectName(QStringLiteral("tasksEditBoard"));
    // Only the state is switched here; the button's own text and icon follow in redrawHeader().
    connect(m_editButton, &AppSettingsButton::clicked, this, [this] { m_state->setEditing(!m_state->isEditing()); });
    auto* refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("tasksRefresh"));
    connect(refresh, &AppIconButton::clicked, m_state, &TaskBoardState::load);
    m_header->setActions({ team, m_editButton, refresh });
    auto* menu = new AppIconButton(AppIconKind::settings, QStringLiteral("Gerenciar pipelines"));
    menu->setIconName(QStringLiteral("more_vert"));
    menu->setObjectName(QStringLiteral("tasksPipeMenu"));
    // The menu is put together at each click, so its entries fit the pipe shown at that moment.
    connect(menu, &AppIconButton::clicked, this, [this, menu] { openPipeMenu(menu); });
    m_header->setTrailing(menu);
    return m_header;
}

QWidget* TasksScreen::buildFilters()
{
    m_filters = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Título, descrição ou responsável"));
    m_filters->setObjectName(QStringLiteral("tasksFilterBar"));
    // Like the other handlers below, this copies the current filters, changes its own field and
    // hands the whole set back, which leaves the other filters as they were.
    const auto search = [this](const QString& text) {
        TaskFilters filters = m_state->filters();
        filters.search = text.trimmed();
        m_state->setFilters(filters);
    };
    connect(m_filters, &FilterBar::searchTextChanged, this, search);
    connect(m_filters, &FilterBar::submitted, this, search);
    connect(m_filters, &FilterBar::clearRequested, this, [this, search] {
        m_filters->clearSearch();
        // Empties the filter in the state directly, without counting on clearSearch() to report
        // the change.
        search(QString());
    });
    connect(m_filters, &FilterBar::clearFiltersRequested, this, [this] {
        m_filters->clearSearch();
        // Default filters replace the whole set, so "Minhas tarefas", priority and member are
        // dropped together with the search.
        m_state->setFilters({});
    });
    // Both chips share one holder, so the filter bar lays them out as a single filter whichever is
    // visible.
    auto* mine = new QWidget;
    auto* mineRow = new QHBoxLayout(mine);
    mineRow->setContentsMargins(0, 0, 0, 0);
    m_onlyMineOn = taskOnlyMineChip(true, mine);
    m_onlyMineOff = taskOnlyMineChip(false, mine);
    mineRow->addWidget(m_onlyMineOn);
    mineRow->addWidget(m_onlyMineOff);
    // Each chip leads to the opposite state: the one shown while the filter is on turns it off.
    connect(m_onlyMineOn, &AppChipShell::clicked, this, [this] { setOnlyMine(false); });
    connect(m_onlyMineOff, &AppChipShell::clicked, this, [this] { setOnlyMine(true); });
    m_priority = new AppChipSelect(QStringLiteral("Prioridade"));
    m_priority->setObjectName(QStringLiteral("taskPriorityFilter"));
    // "Todas" carries an invalid QVariant, which the handler below reads as null and turns into no
    // priority filter.
    m_priority->setOptions(labeledValueOptions({ { QVariant(), QStringLiteral("Todas") },
        { QStringLiteral("low"), QStringLiteral("Baixa") }, { QStringLiteral("medium"), QStringLiteral("Média") },
        { QStringLiteral("high"), QStringLiteral("Alta") } }));
    connect(m_priority, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        TaskFilters filters = m_state->filters();
        filters.priority = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        m_state->setFilters(filters);
    });
    m_assignee = new AppChipSelect(QStringLiteral("Responsável"));
    m_assignee->setObjectName(QStringLiteral("taskAssigneeFilter"));
    connect(m_assignee, &AppChipSelect::valueChanged, this, [this](const QVariant& value) {
        TaskFilters filters = m_state->filters();
        filters.assigneeId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        // A member chosen and "Minhas tarefas" exclude each other.
        if (filters.assigneeId)
            filters.onlyMine = false;
        m_state->setFilters(filters);
    });
    m_filters->setFilters({ mine, m_priority, m_assignee });
    m_filters->setClearFiltersEnabled(true);
    return m_filters;
}

// The counterpart of the member filter's handler: turning "Minhas tarefas" on drops the chosen
// member, while turning it off leaves the member filter untouched.
void TasksScreen::setOnlyMine(bool onlyMine)
{
    TaskFilters filters = m_state->filters();
    filters.onlyMine = onlyMine;
    if (onlyMine)
        filters.assigneeId.reset();
    m_state->setFilters(filters);
}

QWidget* TasksScreen::buildBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("tasksBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_chips = new TaskPipeChipRow(body);
    m_chips->setFixedHeight(40);
    connect(m_chips, &TaskPipeChipRow::pipeSelected, this, [this](const QString& pipeId) {
        // The choice is stored before the load starts, so the load finds the new pipe already
        // selected.
        m_state->setSelectedPipeId(pipeId);
        m_state->load();
    });
    connect(m_chips, &TaskPipeChipRow::createRequested, this, [this] { run(createTaskPipe(context())); });
    connect(m_chips, &TaskPipeChipRow::renameRequested, this,
        [this](const QJsonObject& pipe) { run(renameTaskPipe(context(), pipe)); });
    // Archiving and deleting go through runOnPipe(), so a second click waits for the flow that is
    // already working on that pipe.
    connect(m_chips, &TaskPipeChipRow::archiveRequested, this, [this](const QJsonObject& pipe) {
        runOnPipe(pipe, [](TaskPageContext page, QJsonObject current) { return archiveTaskPipe(page, current); });
    });
    connect(m_chips, &TaskPipeChipRow::deleteRequested, this, [this](const QJsonObject& pipe) {
        runOnPipe(pipe, [](TaskPageContext page, QJsonObject current) { return deleteTaskPipe(page, current); });
    });
    column->addWidget(new PageHorizontalBleed(m_chips, body));
    m_banner = taskEditBanner(body);
    // Shown by the board in edit mode only; hidden from the start, its wrapped text is not measured each time
    // the page is laid out before the first board.
    m_banner->hide();
    column->addWidget(m_banner);
    m_stack = new QStackedWidget(body);
    m_board = new BoardView(m_painter, m_stack);
    // The board asks for its headers through this function, and columnHeader() reads the edit mode
    // at that moment to choose between the two sets of buttons.
    m_board->setHeaderFactory([this](const BoardColumnData& shown, int index) { return columnHeader(shown, index); });
    m_board->setTrailing(addColumnTile());
    connect(m_board, &BoardView::cardActivated, this, &TasksScreen::activateCard);
    // The state carries out the move; a failure comes back through its moveFailed signal, which
    // the constructor turns into a notice.
    connect(m_board, &BoardView::cardDropped, this,
        [this](const QJsonObject& card, const QString& to, int position) { m_state->moveTask(card, to, position); });
    // The board stays in the stack for good, while redrawBody() adds and removes the panel for a
    // pipe without columns beside it.
    m_stack->addWidget(m_board);
    column->addWidget(m_stack, 1);
    return body;
}

QWidget* TasksScreen::addColumnTile()
{
    auto* tile = new TaskAddColumnTile;
    connect(tile, &QAbstractButton::clicked, this, [this] { run(createTaskColumn(context())); });
    return tile;
}

// None for a thematic pipe and while there is no current pipe; otherwise the member whose own
// board is shown.
std::optional<QString> TasksScreen::pipeOwnerId() const
{
    const std::optional<QJsonObject> pipe = m_state->currentPipe();
    if (!pipe || !isMemberPipe(*pipe))
        return std::nullopt;
    return jsonIdAsString(pipe->value(u"owner_user_id"));
}

// Runs on each change of the state and of the signed-in user, so every step has to bear
// repetition.
void TasksScreen::redraw()
{
    switch (m_state->view()) {
    case TaskBoardState::View::loading:
        m_scaffold->setStatus(PageStatus::loading);
        break;
    case TaskBoardState::View::error:
        m_scaffold->setStatus(PageStatus::error);
        break;
    case TaskBoardState::View::empty:
        // The widget is handed over before the status changes, so the scaffold has it when it
        // turns to the empty page.
        showEmptyState();
        m_scaffold->setStatus(PageStatus::empty);
        break;
    case TaskBoardState::View::board:
        m_scaffold->setStatus(PageStatus::data);
        break;
    }
    redrawHeader();
    redrawFilters();
    // In the other views the scaffold covers the body, so the board is left alone until there is
    // one to show.
    if (m_state->view() == TaskBoardState::View::board)
        redrawBody();
}

// Made the first time it shows: most openings find a pipeline.
void TasksScreen::showEmptyState()
{
    // The scaffold keeps the widget after the first call; without this check each redraw of an
    // empty page would build another.
    if (m_emptyShown)
        return;
    m_emptyShown = true;
    auto* empty = new EmptyState(QStringLiteral("Nenhuma pipeline ainda"),
        QStringLiteral("Crie a primeira pipeline para organizar as tarefas."));
    empty->setIconName(QStringLiteral("view_column"));
    auto* create = new AppCreateButton(QStringLiteral("Nova pipeline"), AppIconKind::add);
    create->setObjectName(QStringLiteral("tasksFirstPipe"));
    connect(create, &AppCreateButton::clicked, this, [this] { run(createTaskPipe(context())); });
    empty->setAction(create);
    m_scaffold->setEmptyState(empty);
}

void TasksScreen::redrawHeader()
{
    const int total = m_state->totalCount();
    // Three cards left by the filters out of twelve read "3 de 12 tarefas"; without tasks the
    // subtitle is empty.
    const QString subtitle
        = total > 0 ? QStringLiteral("%1 de %2 tarefas").arg(m_state->filteredCount()).arg(total) : QString();
    // Redraws are frequent and mostly leave the counts alone, so the header is touched only when
    // its text differs.
    if (subtitle != m_shownSubtitle) {
        m_shownSubtitle = subtitle;
        m_header->setSubtitle(subtitle);
    }
    const bool editing = m_state->isEditing();
    m_editButton->setText(editing ? QStringLiteral("Concluir edição do quadro") : QStringLiteral("Editar quadro"));
    m_editButton->setLeadingIcon(editing ? AppIconKind::check : AppIconKind::settings);
}

void TasksScreen::redrawFilters()
{
    const TaskFilters& filters = m_state->filters();
    m_onlyMineOn->setVisible(filters.onlyMine);
    m_onlyMineOff->setVisible(!filters.onlyMine);
    m_priority->setValue(filters.priority ? QVariant(*filters.priority) : QVariant());
    QList<AppSelectOption> people { labeledValueOption(QStringLiteral("Todos"), QVariant()) };
    for (const QJsonObject& member : m_state->members())
        people.append(memberOption(member));
    // The members come with the board, so the options are renewed here, and before the value,
    // which has to be found among them.
    m_assignee->setOptions(people);
    m_assignee->setValue(filters.assigneeId ? QVariant(*filters.assigneeId) : QVariant());
    m_filters->setHasActiveFilters(filters.isActive());
    // The field is compared trimmed, as the filter is stored: after typing "ana " the state holds
    // "ana", the two match, and the space the user just typed isn't taken away.
    if (m_filters->searchField()->text().trimmed() != filters.search)
        m_filters->searchField()->setText(filters.search);
}

// Works out once per column what the painter needs to know of each card's surroundings, keyed by
// card id, since a card's record doesn't tell its column's neighbours.
QHash<QString, TaskCardPlace> TasksScreen::cardPlaces(const QList<BoardColumnData>& columns)
{
    QHash<QString, TaskCardPlace> places;
    for (int index = 0; index < columns.size(); ++index) {
        const BoardColumnData& column = columns.at(index);
        // The last two values tell whether there is a column to the left and to the right: of
        // three columns the first gets false and true, the middle true and true, the last true and
        // false. A single column gets false twice.
        const TaskCardPlace place { isDoneTaskColumn(column.column.value(u"name").toString()), index > 0,
            index + 1 < columns.size() };
        for (const QString& id : column.storedCardIds)
            places.insert(id, place);
    }
    return places;
}

// Brings the body in line with the current pipe: either the panel for a pipe without columns or
// the board. The painter's settings come first in both cases, since the cards are drawn from them.
void TasksScreen::redrawBody()
{
    const std::optional<QJsonObject> pipe = m_state->currentPipe();
    m_chips->setPipes(m_state->pipes(), m_state->selectedPipeId());
    const bool noColumns = m_state->columns().isEmpty();
    // The banner speaks of the buttons in the column headers, so it stays away while there are no
    // columns.
    m_banner->setVisible(m_state->isEditing() && !noColumns);
    m_painter->setShowWhatsApp(canViewModule(readProvider(authProvider).user(), QStringLiteral("whatsapp")));
    m_painter->setPipeOwnerId(pipeOwnerId());
    // Taken anew at each redraw, so a page left open past midnight gets the right day with its
    // next redraw.
    m_painter->setToday(readProvider(clinicClockProvider).today());
    if (m_emptyPanel) {
        m_stack->removeWidget(m_emptyPanel);
        // Deleted later rather than at once, because this redraw may have been set off from inside
        // one of the panel's own signals.
        m_emptyPanel->deleteLater();
    }
    if (noColumns) {
        // The panel is made afresh at each redraw, so its name and its offers fit the pipe now
        // selected.
        const bool thematic = m_state->isThematicPipe();
        auto* panel = new TaskEmptyPipePanel(
            taskPipeName(pipe, QStringLiteral("esta pipeline")), thematic, thematic && pipe.has_value(), m_stack);
        connect(panel, &TaskEmptyPipePanel::createColumnRequested, this, [this] { run(createTaskColumn(context())); });
        // The pipe is read when the button is pressed; the one captured at this redraw could have
        // been replaced by then.
        connect(panel, &TaskEmptyPipePanel::deletePipeRequested, this, [this] {
            if (const std::optional<QJsonObject> current = m_state->currentPipe())
                runOnPipe(*current, [](TaskPageContext page, QJsonObject pipe) { return deleteTaskPipe(page, pipe); });
        });
        m_emptyPanel = panel;
        m_stack->addWidget(panel);
        m_stack->setCurrentWidget(panel);
        // The board keeps its former columns behind the panel; they are replaced once the pipe has
        // columns to show.
        return;
    }
    QList<BoardColumnData> columns = m_state->shownColumns();
    // Before the columns: they measure their cards as they take them.
    m_painter->setPlaces(cardPlaces(columns));
    m_board->setColumns(std::move(columns));
    m_stack->setCurrentWidget(m_board);
}

// Builds one of two headers: sorting and adding in normal use, or the tools that move, edit,
// delete and add in edit mode. The handlers capture copies of the id, name and record, because
// `shown` is a reference that need not outlive this call.
QWidget* TasksScreen::columnHeader(const BoardColumnData& shown, int index)
{
    const QString columnId = shown.id();
    const QString name = shown.column.value(u"name").toString();
    // A missing or unreadable colour gives none, and the header is made without one.
    const std::optional<QColor> color = tryParseHexColor(readOptionalText(shown.column, u"color"));
    // Counts the cards shown, so the number shrinks with the filters.
    auto* header = new BoardColumnHeader(name, color, int(shown.shownCards.size()));
    if (!m_state->isEditing()) {
        auto* add = new AppIconButton(AppIconKind::add, QStringLiteral("Nova tarefa"), nullptr, 20, 32);
        add->setObjectName(QStringLiteral("taskColumnAdd"));
        connect(add, &AppIconButton::clicked, this, [this, columnId, name] {
            // The edit mode's "add" tool uses the same key, so switching modes can't open a second
            // form for this column.
            runOnce(u"create:" + columnId,
                [columnId, name](TaskPageContext page) { return createTaskInColumn(page, columnId, name); });
        });
        header->setTrailing({ sortButton(columnId), add });
        return header;
    }
    // The number of columns in the state, needed to tell whether this one is the last.
    const int count = int(m_state->columns().size());
    QList<BoardColumnTool> tools;
    // The ends get no tool that would lead off the board: with three columns, index 0 lacks
    // "left", index 2 lacks "right", and a single column lacks both. The moves below rely on this
    // and don't check the range again.
    if (index > 0)
        tools.append(
            { QStringLiteral("left"), QStringLiteral("arrow_back"), QStringLiteral("Mover coluna para esquerda") });
    if (index + 1 < count)
        tools.append(
            { QStringLiteral("right"), QStringLiteral("arrow_forward"), QStringLiteral("Mover coluna para direita") });
    tools.append({ QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar coluna") });
    if (shown.shownCards.isEmpty())
        tools.append({ QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir coluna") });
    tools.append({ QStringLiteral("add"), QStringLiteral("add"), QStringLiteral("Nova tarefa") });
    header->setTools(tools);
    const QJsonObject column = shown.column;
    // The texts compared here are the first fields of the tools above, and each pair has to stay
    // the same. The index is the column's place when this header was made.
    connect(header, &BoardColumnHeader::toolTriggered, this, [this, index, column, columnId, name](const QString& key) {
        if (key == u"left")
            run(moveTaskColumn(context(), index, index - 1));
        else if (key == u"right")
            run(moveTaskColumn(context(), index, index + 1));
        else if (key == u"edit")
            run(editTaskColumn(context(), column));
        else if (key == u"delete")
            runOnce(u"column:" + columnId,
                [columnId, name](TaskPageContext page) { return deleteTaskColumn(page, columnId, name); });
        else if (key == u"add")
            runOnce(u"create:" + columnId,
                [columnId, name](TaskPageContext page) { return createTaskInColumn(page, columnId, name); });
    });
    return header;
}

QWidget* TasksScreen::sortButton(const QString& columnId)
{
    const TaskColumnSort current = m_state->sortOf(columnId);
    auto* button = new AppIconButton(AppIconKind::tune, QStringLiteral("Ordenar cartões"), nullptr, 20, 32);
    button->setIconName(QStringLiteral("sort"));
    button->setObjectName(QStringLiteral("taskColumnSort"));
    // The accent colour tells that the cards aren't in their stored order, without the menu being
    // opened.
    if (current != TaskColumnSort::manual)
        button->setIconColor(currentAccent().primary);
    // The menu is built at each click and deletes itself on closing, so none piles up under the
    // button.
    connect(button, &AppIconButton::clicked, this, [this, button, columnId, current] {
        auto* menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("taskColumnSortMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Taller entries than the kit's menus: the four orders are read and chosen at a glance.
        menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 32px; }"));
        for (const TaskColumnSort sort : taskColumnSorts()) {
            // The entry only reports the chosen order to the state; the cards are rearranged by
            // the redraw that follows its change.
            QAction* entry = menu->addAction(
                taskColumnSortLabel(sort), this, [this, columnId, sort] { m_state->setSort(columnId, sort); });
            entry->setCheckable(true);
            entry->setChecked(sort == current);
        }
        // The point is the button's lower left corner, so the menu opens right below it.
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

// Offers what the current pipe allows: a thematic one can be renamed, archived or deleted, a
// member's own board only gets an explanation, and the archived tasks can be opened in either
// case.
void TasksScreen::openPipeMenu(QWidget* anchor)
{
    const std::optional<QJsonObject> pipe = m_state->currentPipe();
    const bool thematic = m_state->isThematicPipe();
    const QColor ink = appColors().inkMuted;
    auto* menu = new QMenu(anchor);
    menu->setObjectName(QStringLiteral("tasksPipeMenuEntries"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Wraps a flow into a menu handler that reads the current pipe when the entry is chosen, since
    // a load may finish while the menu is open. Without a pipe the entry does nothing, and through
    // runOnPipe() the three entries share one key.
    const auto withCurrent = [this](auto flow) {
        return [this, flow] {
            if (const std::optional<QJsonObject> current = m_state->currentPipe())
                runOnPipe(*current, flow);
        };
    };
    if (thematic) {
        menu->addAction(themedIcon(u"edit", ink), QStringLiteral("Renomear pipeline"), this,
            withCurrent([](TaskPageContext page, QJsonObject current) { return renameTaskPipe(page, current); }));
        menu->addAction(themedIcon(u"archive", ink), QStringLiteral("Arquivar pipeline"), this,
            withCurrent([](TaskPageContext page, QJsonObject current) { return archiveTaskPipe(page, current); }));
        menu->addAction(themedIcon(u"delete", ink), QStringLiteral("Excluir pipeline"), this,
            withCurrent([](TaskPageContext page, QJsonObject current) { return deleteTaskPipe(page, current); }));
    }
    // Without any pipe neither group is added, which is why the pipe is tested here besides its
    // kind.
    if (pipe && !thematic) {
        menu->addAction(themedIcon(u"help_outline", ink), QStringLiteral("Excluir este quadro?"), this,
            [this] { run(explainMemberPipe(context())); });
    }
    // There is no data before the first load has brought some; that counts as no archived pipes,
    // and the entry is left out.
    const qsizetype archived = m_state->data() ? m_state->data()->archivedPipes.size() : 0;
    if (archived > 0) {
        menu->addAction(themedIcon(u"inventory_2", ink), QStringLiteral("Arquivadas (%1)").arg(archived), this,
            [this] { runOnce(QStringLiteral("archived-pipes"), showArchivedTaskPipes); });
    }
    menu->addAction(themedIcon(u"archive", ink), QStringLiteral("Tarefas arquivadas"), this,
        [this] { run(showArchivedBoardTasks(context())); });
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

// The one entry point for clicks on a card: `part` names the painted area that was hit, since the
// cards are drawn and have no buttons of their own, and an empty part stands for the card itself.
// A part that isn't listed does nothing.
void TasksScreen::activateCard(const QJsonObject& card, const QString& columnId, const QString& part)
{
    const QString id = taskRecordId(card);
    // The dialogs get the task as the page holds it now.
    const QJsonObject task = boardCard(m_state->columns(), id).value_or(card);
    if (part.isEmpty() || part == taskCardPart::edit) {
        // openInitialTask() uses the same key, so a task opened from the page's address can't get
        // a second dialog by a click on its card.
        runOnce(u"edit:" + id, [task](TaskPageContext page) { return editBoardTask(page, task); });
    } else if (part == taskCardPart::moveLeft) {
        // The arrows are the way to change columns without dragging; they and cardDropped both end
        // in moveTask() of the state.
        moveToNeighbour(task, columnId, -1);
    } else if (part == taskCardPart::moveRight) {
        moveToNeighbour(task, columnId, 1);
    } else if (part == taskCardPart::forward) {
        runOnce(
            u"forward:" + id, [task](TaskPageContext page) { return forwardedOrNot(forwardBoardTask(page, task)); });
    } else if (part == taskCardPart::remove) {
        runOnce(u"remove:" + id,
            [id, title = readText(task, u"title", QStringLiteral("esta tarefa"))](
                TaskPageContext page) { return removeBoardTask(page, id, title); });
    } else if (part == taskCardPart::patient) {
        // A patient without a readable id leads nowhere, so the click is then ignored.
        if (const std::optional<QString> patientId = jsonIdAsString(readMap(task, u"patient").value(u"id")))
            emit navigationRequested(patientRecordPath(*patientId));
    } else if (part == taskCardPart::origin) {
        // The result isn't needed: an origin whose route can't be followed leaves the page as it
        // is.
        openTaskOrigin(readMap(task, u"origin"));
    } else if (part == taskCardPart::whatsApp) {
        const QJsonObject patient = readMap(task, u"patient");
        if (const std::optional<QString> patientId = jsonIdAsString(patient.value(u"id")))
            run(WhatsAppQuickChatDialog::show(
                this, *patientId, readText(patient, u"full_name", QStringLiteral("Paciente"))));
    }
}

// Finds the card's column by id and moves the card one column over, to position 0 there. With
// columns A, B and C, a card of B and step 1 reaches index 2, which is C; from C the target would
// be 3, outside the list, and nothing happens.
void TasksScreen::moveToNeighbour(const QJsonObject& card, const QString& columnId, int step)
{
    const JsonList& columns = m_state->columns();
    for (int index = 0; index < columns.size(); ++index) {
        if (taskRecordId(columns.at(index)) != columnId)
            continue;
        const int target = index + step;
        if (target >= 0 && target < columns.size())
            m_state->moveTask(card, taskRecordId(columns.at(target)), 0);
        // The column has been found, so the search ends here whether or not there was a neighbour.
        return;
    }
}

// Called at the end of every load, with an empty text when it succeeded.
void TasksScreen::loaded(const QString& failure)
{
    // With a board still in view, the notice is the only sign of a failed refresh; in the error
    // view the scaffold already shows its own message.
    if (!failure.isEmpty() && m_state->view() == TaskBoardState::View::board)
        AppNotice::show(this, failure);
    // Only the first finished load tries to open the task, so a refresh or a change of pipe
    // doesn't bring the dialog back after the user closed it.
    if (!m_initialTaskTried) {
        m_initialTaskTried = true;
        openInitialTask();
    }
}

void TasksScreen::openInitialTask()
{
    if (!m_initialTaskId || m_initialTaskId->isEmpty())
        return;
    // Looks only through the columns just loaded; a task that isn't among them is passed over
    // without a notice.
    if (const std::optional<QJsonObject> task = boardCard(m_state->columns(), *m_initialTaskId))
        runOnce(u"edit:" + *m_initialTaskId,
            [opened = *task](TaskPageContext page) { return editBoardTask(page, opened); });
}

} // namespace oravela

#include "moc_tasks_screen.cpp"
