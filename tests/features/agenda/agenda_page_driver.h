#pragma once

// Finding the parts of the agenda page as the tests drive it: its state, and its widgets by object name.

#include "features/agenda/actions/agenda_appointment_actions.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda/services/agenda_page_state.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/agenda/widgets/agenda_filter_chip_row.h"
#include "features/agenda/widgets/agenda_twin_day_view.h"

#include "fake_service.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <chrono>
#include <memory>

namespace oravela::tests {

// The team's list, refused while `*refused` holds and then answered late: what waits for it can be clicked
// again before it shows.
inline auto agendaMembersRefusedThenLate(std::shared_ptr<bool> refused)
{
    return [refused](const RecordedRequest&) {
        if (*refused)
            return FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Indisponível") } }, 503);
        const QJsonArray members { QJsonObject { { "id", 1 }, { "name", "Dra. Ana Souza" } } };
        return FakeAnswer::json(QJsonObject { { "members", members } }).after(std::chrono::milliseconds(200));
    };
}

template <typename T> T* agendaPart(const QWidget* root, const char* objectName)
{
    return root->findChild<T*>(QString::fromLatin1(objectName));
}

// The view the page shows now: the day card, the twin days, the week, the month, the search results or
// the loading line.
inline QWidget* agendaShownContent(const AgendaScreen* screen)
{
    auto* content = agendaPart<QStackedWidget>(screen, "agendaContent");
    return content ? content->currentWidget() : nullptr;
}

inline AgendaDayGridView* agendaDayGrid(const AgendaScreen* screen)
{
    return agendaPart<AgendaDayGridView>(screen, "agendaDayGrid");
}

// What is done with one appointment of the page (its menu, chip and row buttons).
inline AgendaAppointmentActions* agendaActions(const AgendaScreen* screen)
{
    return screen->findChild<AgendaAppointmentActions*>(QStringLiteral("agendaAppointmentActions"));
}

inline QLabel* agendaDateTitle(const AgendaScreen* screen) { return agendaPart<QLabel>(screen, "agendaDateTitle"); }

inline AgendaFilterChipRow* agendaProfessionalRow(const AgendaScreen* screen)
{
    return agendaPart<AgendaFilterChipRow>(screen, "agendaProfessionalFilter");
}

inline AgendaFilterChipRow* agendaRoomRow(const AgendaScreen* screen)
{
    return agendaPart<AgendaFilterChipRow>(screen, "agendaRoomFilter");
}

inline QPushButton* agendaNewMenu(const AgendaScreen* screen)
{
    return agendaPart<QPushButton>(screen, "agenda-new-menu");
}

// A header tool by its key ("agenda-export", "agenda-report", …).
inline QToolButton* agendaTool(const AgendaScreen* screen, const char* key)
{
    return agendaPart<QToolButton>(screen, key);
}

// The chip of option `name` in a chip row, or null.
inline QToolButton* agendaChip(const AgendaFilterChipRow* row, const QString& name)
{
    for (QToolButton* chip : row->findChildren<QToolButton*>(QStringLiteral("agenda-filter-chip"))) {
        if (chip->property("optionName").toString() == name)
            return chip;
    }
    return nullptr;
}

inline QToolButton* agendaAllChip(const AgendaFilterChipRow* row)
{
    return agendaPart<QToolButton>(row, "agenda-filter-all");
}

inline QToolButton* agendaChipArrowLeft(const AgendaFilterChipRow* row)
{
    return agendaPart<QToolButton>(row, "agenda-filter-left");
}

inline QToolButton* agendaChipArrowRight(const AgendaFilterChipRow* row)
{
    return agendaPart<QToolButton>(row, "agenda-filter-right");
}

// The parts of pane 0 (left) or 1 (right) of the twin day view.
inline QWidget* agendaPane(const AgendaTwinDayView* twin, int pane)
{
    return agendaPart<QWidget>(twin, pane == 0 ? "agenda-pane-left" : "agenda-pane-right");
}

inline AgendaFilterChipRow* agendaPaneProfessionals(const AgendaTwinDayView* twin, int pane)
{
    return agendaPart<AgendaFilterChipRow>(agendaPane(twin, pane), "agenda-pane-professionals");
}

inline AgendaFilterChipRow* agendaPaneRooms(const AgendaTwinDayView* twin, int pane)
{
    return agendaPart<AgendaFilterChipRow>(agendaPane(twin, pane), "agenda-pane-rooms");
}

inline AgendaDayGridView* agendaPaneGrid(const AgendaTwinDayView* twin, int pane)
{
    return agendaPane(twin, pane)->findChild<AgendaDayGridView*>();
}

// Waits until the newest load of the period was answered and nothing shows as loading.
inline bool agendaSettled(const AgendaScreen* screen)
{
    return waitUntil([screen] { return !screen->state().isFetching() && !screen->state().isLoading(); });
}

} // namespace oravela::tests
