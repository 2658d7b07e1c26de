/*
 * Shows one day in two panes that are filtered independently. setInput stores the shared day once,
 * and refreshPane derives each pane's grid input from it through that pane's choice. Picking a
 * chip records the choice and refreshes that pane alone, leaving the other as it is. Grid signals
 * leave through the view's own signals, and a tap on an empty slot also carries the pane's
 * professional and room.
 */
#include "features/agenda/widgets/agenda_twin_day_view.h"

#include "core/theme/app_colors.h"

#include <QBoxLayout>
#include <QFrame>
#include <QResizeEvent>

namespace oravela {

namespace {

// Compared with this view's own width, not the window's: 900 puts the panes side by side, 899
// stacks them.
constexpr int twinSideBySideFrom = 900;

} // namespace

AgendaTwinDayView::AgendaTwinDayView(QWidget* parent)
    : QWidget(parent)
{
    m_arrangement = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_arrangement->setContentsMargins(0, 0, 0, 0);
    m_arrangement->setSpacing(8);
    for (int i = 0; i < 2; ++i) {
        m_panes[i] = buildPane(i);
        // Equal stretch shares the room evenly between the panes, in width or in height depending
        // on the direction in force.
        m_arrangement->addWidget(m_panes[i].frame, 1);
    }
}

AgendaTwinDayView::Pane AgendaTwinDayView::buildPane(int index)
{
    Pane pane;
    pane.frame = new QFrame(this);
    pane.frame->setObjectName(index == 0 ? QStringLiteral("agenda-pane-left") : QStringLiteral("agenda-pane-right"));
    auto* column = new QVBoxLayout(pane.frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    pane.professionals = new AgendaFilterChipRow(
        QStringLiteral("people"), QStringLiteral("Profissional"), QStringLiteral("Todos"), pane.frame);
    // The callback outlives this call, so it captures the index and reaches the pane through the
    // arrays; a reference to the local `pane` would dangle after the return.
    pane.professionals->setOnSelected([this, index](const std::optional<QString>& name) {
        m_choices[index].professional = name;
        refreshPane(index);
    });
    pane.professionals->setObjectName(QStringLiteral("agenda-pane-professionals"));
    column->addWidget(pane.professionals);
    pane.rooms = new AgendaFilterChipRow(
        QStringLiteral("meeting_room"), QStringLiteral("Sala"), QStringLiteral("Todas"), pane.frame);
    pane.rooms->setOnSelected([this, index](const std::optional<QString>& room) {
        m_choices[index].room = room;
        refreshPane(index);
    });
    pane.rooms->setObjectName(QStringLiteral("agenda-pane-rooms"));
    column->addWidget(pane.rooms);
    pane.divider = new QFrame(pane.frame);
    pane.divider->setFixedHeight(1);
    column->addWidget(pane.divider);
    pane.grid = new AgendaDayGridView(pane.frame);
    column->addWidget(pane.grid, 1);
    // The grid knows only the time, so the pane's choice is added here. It is read at the moment
    // of the tap and so follows the chips.
    connect(pane.grid, &AgendaDayGridView::emptySlotTapped, this, [this, index](const QString& time) {
        emit emptySlotTapped(
            time, m_choices[index].professional.value_or(QString()), m_choices[index].room.value_or(QString()));
    });
    connect(pane.grid, &AgendaDayGridView::appointmentOpened, this, &AgendaTwinDayView::appointmentOpened);
    connect(pane.grid, &AgendaDayGridView::blockTapped, this, &AgendaTwinDayView::blockTapped);
    connect(pane.grid, &AgendaDayGridView::rowActionTriggered, this, &AgendaTwinDayView::rowActionTriggered);
    connect(pane.grid, &AgendaDayGridView::rowActionInNewWindow, this, &AgendaTwinDayView::rowActionInNewWindow);
    connect(pane.grid, &AgendaDayGridView::statusChangeRequested, this, &AgendaTwinDayView::statusChangeRequested);
    connect(pane.grid, &AgendaDayGridView::batchRequested, this, &AgendaTwinDayView::batchRequested);
    return pane;
}

void AgendaTwinDayView::setInput(AgendaTwinDayInput input)
{
    m_input = std::move(input);
    if (!m_choicesSet) {
        // Chosen once, when the view first has its data; later inputs keep what the user picked.
        QStringList names;
        for (const AgendaChipOption& option : std::as_const(m_input.professionalOptions))
            names.append(option.name);
        const QStringList opening = openingProfessionals(names, m_input.grid.appointments);
        // With a single opening name the left pane takes it and the right one shows all
        // professionals; with none, both show all. Rooms start unrestricted in both panes.
        m_choices[0] = { opening.isEmpty() ? std::nullopt : std::optional(opening[0]), std::nullopt };
        m_choices[1] = { opening.size() >= 2 ? std::optional(opening[1]) : std::nullopt, std::nullopt };
        m_choicesSet = true;
    }
    for (int i = 0; i < 2; ++i) {
        m_panes[i].professionals->setVisible(!m_input.professionalOptions.isEmpty());
        // The new options go in before refreshPane marks the selection, so the kept choice is
        // applied to the current chips.
        m_panes[i].professionals->setOptions(m_input.professionalOptions, m_input.professionalLabel);
        m_panes[i].rooms->setVisible(!m_input.roomOptions.isEmpty());
        m_panes[i].rooms->setOptions(m_input.roomOptions);
        refreshPane(i);
    }
}

void AgendaTwinDayView::refreshPane(int index)
{
    const AgendaPaneChoice& choice = m_choices[index];
    Pane& pane = m_panes[index];
    // Set at each refresh rather than when the pane is built, so that new input also brings the
    // current theme's colour.
    pane.divider->setStyleSheet(QStringLiteral("background: %1;").arg(appColors().border.name()));
    pane.professionals->setSelected(choice.professional);
    pane.rooms->setSelected(choice.room);
    // Works on a copy and filters from the full lists in m_input each time. Narrowing the shared
    // input itself would lose appointments for the other pane and for a later, wider choice.
    DayGridInput grid = m_input.grid;
    grid.appointments = appointmentsForPane(m_input.grid.appointments, choice, m_input.options.members);
    grid.blocks = blocksForPane(m_input.grid.blocks, choice);
    grid.perColumn = true;
    grid.allProfessionals = !choice.professional.has_value();
    grid.roomFilter = choice.room;
    AgendaDayGridOptions options = m_input.options;
    options.layout = AgendaDayGridLayout::twin;
    options.scrollable = true;
    options.flagRoomless = choice.room.has_value();
    pane.grid->setInput(std::move(grid), std::move(options));
}

// The layout's direction is the only record of the arrangement; until the first resize it is the
// constructor's left to right.
bool AgendaTwinDayView::sideBySide() const { return m_arrangement->direction() == QBoxLayout::LeftToRight; }

void AgendaTwinDayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the direction changes: the same pane widgets are laid out again, so choices and grid
    // contents survive crossing the threshold.
    m_arrangement->setDirection(
        event->size().width() >= twinSideBySideFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace oravela

#include "moc_agenda_twin_day_view.cpp"
