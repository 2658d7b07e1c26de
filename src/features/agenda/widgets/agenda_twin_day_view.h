#pragma once

#include "features/agenda/models/twin_day_panes.h"
#include "features/agenda/widgets/agenda_day_grid_view.h"
#include "features/agenda/widgets/agenda_filter_chip_row.h"

#include <QWidget>

#include <array>

class QBoxLayout;

namespace oravela {

struct AgendaTwinDayInput
{
    // `grid.appointments` are the day's (collapsed per column unless expanded); `grid.allAppointments` all.
    DayGridInput grid;
    AgendaDayGridOptions options;
    QList<AgendaChipOption> professionalOptions;
    QList<AgendaChipOption> roomOptions;
    AgendaFilterChipRow::LabelFor professionalLabel;
};

// The same day twice, side by side (stacked below 900 px), each pane ("agenda-pane-left",
// "agenda-pane-right") with its own professional and room rows ("agenda-pane-professionals",
// "agenda-pane-rooms") over its day grid.
class AgendaTwinDayView final : public QWidget
{
    Q_OBJECT

public:
    explicit AgendaTwinDayView(QWidget* parent);

    void setInput(AgendaTwinDayInput input);
    const AgendaPaneChoice& choice(int pane) const { return m_choices[pane]; }
    bool sideBySide() const;

signals:
    // Empty texts stand for all professionals or rooms.
    void emptySlotTapped(const QString& time, const QString& professional, const QString& room);
    void appointmentOpened(const QJsonObject& appointment);
    void blockTapped(const QJsonObject& block);
    void rowActionTriggered(AppointmentRowActionKind kind, const QJsonObject& appointment);
    void rowActionInNewWindow(AppointmentRowActionKind kind, const QJsonObject& appointment);
    void statusChangeRequested(const QJsonObject& appointment, const QString& status);
    void batchRequested(const JsonList& appointments);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Pane
    {
        QWidget* frame = nullptr;
        AgendaFilterChipRow* professionals = nullptr;
        AgendaFilterChipRow* rooms = nullptr;
        QWidget* divider = nullptr;
        AgendaDayGridView* grid = nullptr;
    };

    Pane buildPane(int index);
    void refreshPane(int index);

    AgendaTwinDayInput m_input;
    std::array<AgendaPaneChoice, 2> m_choices;
    bool m_choicesSet = false;
    std::array<Pane, 2> m_panes;
    QBoxLayout* m_arrangement = nullptr;
};

} // namespace oravela
