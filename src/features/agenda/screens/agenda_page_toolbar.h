#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QWidget;

namespace oravela {

class AgendaPageState;
class AgendaToolbarFrame;
class AppActionChip;
class AppChipShell;
class AppIconButton;
class ConversationFilterChip;
class AppSegmentedBar;

// The page's toolbar: the view choice, the split and packages switches, today and the steps, the date
// with its picker, the reminder-coverage chip and the report chip of narrow windows, placed by its
// AgendaToolbarFrame. Draws from the page's state and moves it; what lies beyond the page (the report,
// the coverage gap) comes out as signals.
class AgendaPageToolbar final : public QObject
{
    Q_OBJECT

public:
    AgendaPageToolbar(AgendaPageState& state, QWidget* parent);

    AgendaToolbarFrame* frame() const { return m_frame; }
    void redraw();
    void redrawCoverage();
    void setReportAvailable(bool available);

Q_SIGNALS:
    void reportRequested();
    void coverageGapRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildDateChip();
    void fitDateTitle();
    // The width the chip leaves its title beside the calendar mark.
    int dateTitleRoom() const;
    void paintDateChip();
    void redrawSteps();
    void shapeViewChoice();
    QCoro::Task<> pickDate();

    AgendaPageState& m_state;
    AgendaToolbarFrame* m_frame = nullptr;
    QWidget* m_dateChip = nullptr;
    QLabel* m_dateTitle = nullptr;
    // The chip's calendar mark, which opens the picker too.
    QWidget* m_datePick = nullptr;
    AppSegmentedBar* m_views = nullptr;
    ConversationFilterChip* m_packages = nullptr;
    AppChipShell* m_split = nullptr;
    AppIconButton* m_previous = nullptr;
    AppIconButton* m_next = nullptr;
    AppActionChip* m_coverage = nullptr;
    bool m_reportAvailable = true;
};

} // namespace oravela
