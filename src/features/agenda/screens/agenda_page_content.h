#pragma once

#include "core/json/json_read.h"
#include "features/agenda/models/appointment_row_actions.h"

#include <QDate>
#include <QStackedWidget>
#include <QString>

class QLabel;

namespace oravela {

class AgendaDayGridView;
class AgendaMonthView;
class AgendaPageState;
class AgendaSearchResultsView;
class AgendaTwinDayView;
class AgendaWeekView;

// What the page shows of its period: the loading line, the day grid (or two of them side by side), the
// week, the month or the search results. Draws from the page's state; taps on the views come out as its
// signals, and a tapped day of the week or month becomes the page's day.
class AgendaPageContent final : public QStackedWidget
{
    Q_OBJECT

public:
    AgendaPageContent(AgendaPageState& state, QWidget* parent);

    void redraw();
    // In the page-scroll layout the day grid keeps its full height and the page around it scrolls; otherwise
    // the content fills the height it is given and scrolls inside itself.
    void setPageScrolls(bool pageScrolls);
    bool pageScrolls() const { return m_pageScrolls; }

Q_SIGNALS:
    void appointmentOpened(const QJsonObject& appointment);
    void blockTapped(const QJsonObject& block);
    // Empty texts stand for "not chosen".
    void emptySlotTapped(const QDate& day, const QString& time, const QString& professional, const QString& room);
    void statusChangeRequested(const QJsonObject& appointment, const QString& status);
    void rowActionTriggered(AppointmentRowActionKind kind, const QJsonObject& appointment);
    void batchRequested(const JsonList& appointments);

private:
    void connectDayViews();
    void connectPeriodViews();
    void redrawDay();

    AgendaPageState& m_state;
    // A turning arc over "Carregando agenda…".
    QWidget* m_loading = nullptr;
    QWidget* m_dayCard = nullptr;
    AgendaDayGridView* m_dayGrid = nullptr;
    AgendaTwinDayView* m_twin = nullptr;
    AgendaWeekView* m_week = nullptr;
    AgendaMonthView* m_month = nullptr;
    AgendaSearchResultsView* m_results = nullptr;
    bool m_pageScrolls = false;
};

} // namespace oravela
