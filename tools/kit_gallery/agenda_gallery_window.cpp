/*
 * Shows one demo week in several agenda views, a tab each, and lets the user switch between light
 * and dark. The constructor sets the clinic clock's offset, builds the empty views, then calls
 * fill(), which makes the week and hands each view its share. Switching theme goes through
 * setDark(), which stores the mode, redraws the switch and runs fill() again. The clock and the
 * demo builder must use the same offset, or appointments land at other hours or days than planned.
 */
#include "agenda_gallery_window.h"

#include "core/state/provider_scope.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/models/agenda_grouping.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/agenda/widgets/agenda_month_view.h"
#include "features/agenda/widgets/agenda_twin_day_view.h"
#include "features/agenda/widgets/agenda_week_view.h"

#include "agenda_demo_week.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace oravela::gallery {

namespace {

// In minutes from UTC. Both the clock and the builder get it: a 09:00 appointment is written as
// 12:00 UTC and read back as 09:00.
constexpr int agendaGalleryOffset = -180;

// Keeps the records that start on `day` in clinic time, in their given order. One whose start
// can't be read is left out, and one that began the day before is not kept even if it runs into
// `day`.
JsonList agendaGalleryDay(const JsonList& records, const QDate& day)
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    JsonList kept;
    for (const QJsonObject& record : records) {
        const auto start = clinicTimeOf(clock, record, u"starts_at");
        if (start && start->date() == day)
            kept.append(record);
    }
    return kept;
}

} // namespace

AgendaGalleryWindow::AgendaGalleryWindow(QWidget* parent)
    : QWidget(parent)
{
    // Has to come before fill(), which takes today's date and the records' local times from this
    // same clock.
    readProvider(clinicClockProvider).setOffsetMinutes(agendaGalleryOffset);
    setWindowTitle(QStringLiteral("Agenda"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Agenda: semana de demonstração"), this);
    title->setProperty("textRole", QStringLiteral("title"));
    top->addWidget(title);
    top->addStretch(1);
    // Starts without items; showThemeSwitch() supplies them at the end of the constructor.
    m_themeSwitch = new AppSegmentedBar({}, this);
    top->addWidget(m_themeSwitch);
    column->addLayout(top);
    m_tabs = new QTabWidget(this);
    // The tab order is relied on elsewhere: writeAgendaScreenshots() names its images by tab
    // index, so a tab added or moved here needs the same change in its list of names.
    m_day = new AgendaDayGridView(m_tabs);
    m_tabs->addTab(m_day, QStringLiteral("Dia"));
    m_week = new AgendaWeekView(m_tabs);
    m_tabs->addTab(m_week, QStringLiteral("Semana"));
    m_month = new AgendaMonthView(m_tabs);
    m_tabs->addTab(m_month, QString::fromUtf8("Mês"));
    m_twin = new AgendaTwinDayView(m_tabs);
    m_tabs->addTab(m_twin, QStringLiteral("Dia duplo"));
    // The narrow view sits in a page of its own because the tab widget sizes its pages to fit;
    // inside the row it keeps its 420 pixels and the stretch takes the rest.
    auto* narrowPage = new QWidget(m_tabs);
    auto* narrowRow = new QHBoxLayout(narrowPage);
    m_narrowDay = new AgendaDayGridView(narrowPage);
    m_narrowDay->setFixedWidth(420);
    narrowRow->addWidget(m_narrowDay);
    narrowRow->addStretch(1);
    m_tabs->addTab(narrowPage, QStringLiteral("Dia estreito"));
    column->addWidget(m_tabs, 1);
    fill();
    // Reads the current mode without setting it, so the window opens in the theme already in use.
    showThemeSwitch(readProvider(themeModeProvider).mode() == ThemeMode::dark);
}

// Safe to repeat, as every call builds the inputs afresh and hands them over whole. Today is read
// on each call, so a refill after midnight moves to the new day.
void AgendaGalleryWindow::fill()
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QDate today = clock.today();
    const AgendaDemoWeek week = buildAgendaDemoWeek(today, agendaGalleryOffset);
    // Only two of the four rooms are listed, so the views are fed both rooms with a colour of
    // their own and rooms without.
    const AgendaColorTable rooms { { QStringLiteral("Sala 1"), QStringLiteral("#0EA5E9") },
        { QStringLiteral("Sala 3"), QStringLiteral("#F97316") } };
    const JsonList dayAll = agendaGalleryDay(week.appointments, today);
    DayGridInput day;
    // The grid gets the day twice: every record as it stands, and the list after grouping.
    day.allAppointments = dayAll;
    day.appointments = collapseAgendaGroups(dayAll, clock);
    day.blocks = agendaGalleryDay(week.blocks, today);
    day.roomColors = rooms;
    AgendaDayGridOptions options;
    options.members = week.members;
    options.opensRecord = [](const QJsonObject& appointment) {
        return appointment.value("service").toString() == QString::fromUtf8("Avaliação");
    };
    m_day->setInput(day, options);
    m_narrowDay->setInput(day, options);
    m_week->setInput(
        { collapseAgendaGroups(week.appointments, clock), week.blocks, today, {}, false, week.members, rooms, {} });
    // The month view gets the same single week, so the rest of the month has no records.
    m_month->setInput(today, collapseAgendaGroups(week.appointments, clock), week.blocks);
    AgendaTwinDayInput twin;
    // Starts from the day grid's input and replaces only the grouped list, made with another
    // grouping argument; the full list, blocks and room colours stay as they were.
    twin.grid = day;
    twin.grid.appointments = collapseAgendaGroups(dayAll, clock, true);
    twin.options = options;
    for (const QJsonObject& member : week.members)
        twin.professionalOptions.append({ member.value("name").toString(), QColor(0xFF5A7969), std::nullopt, true });
    // Repeats the builder's room names, which are private to its file; keep the spelling equal,
    // accents included, so the options name the rooms the appointments carry.
    for (const char* room : { "Sala 1", "Sala 2", "Sala 3", "Consultório A" })
        twin.roomOptions.append({ QString::fromUtf8(room), QColor(0xFF0EA5E9), std::nullopt, false });
    m_twin->setInput(twin);
}

// The mode must be stored before fill(), so that whatever the refill makes from the colour set
// uses the new one.
void AgendaGalleryWindow::setDark(bool dark)
{
    readProvider(themeModeProvider).set(dark ? ThemeMode::dark : ThemeMode::light);
    showThemeSwitch(dark);
    // The views read the colour set when they paint; chips hold styles made from it.
    fill();
    update();
}

void AgendaGalleryWindow::showThemeSwitch(bool dark)
{
    // Replaces both items at once, so exactly one is marked as chosen. The callbacks hold `this`,
    // which is fine because the bar is a child of the window and goes with it.
    m_themeSwitch->setItems({ { QStringLiteral("Claro"), !dark, [this] { setDark(false); } },
        { QStringLiteral("Escuro"), dark, [this] { setDark(true); } } });
}

} // namespace oravela::gallery
