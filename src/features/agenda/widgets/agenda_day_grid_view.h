#pragma once

#include "domain/appointments/clinic_time_memo.h"
#include "features/agenda/models/appointment_row_actions.h"
#include "features/agenda/models/day_grid_rows.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>

class QMenu;
class QVariantAnimation;

namespace oravela {

class ClinicClock;
class WaitingTicker;

struct AgendaDayGridOptions
{
    AgendaDayGridLayout layout = AgendaDayGridLayout::full;
    bool showUnitName = false;
    bool flagRoomless = false;
    bool scrollable = true;
    JsonList members;
    std::function<bool(const QJsonObject&)> opensRecord;
    // The day shown: the scroll position is kept across reloads of one day only.
    QDate day;
};

// A clickable part of a painted row.
enum class DayGridPart { row, statusChip, action, actionsMenu, groupBadge, alertBadge, layersMark, birthdayMark };

struct DayGridHit
{
    int row = -1;
    DayGridPart part = DayGridPart::row;
    int action = -1;
};

// One day as a painted table of slot rows: free, blocked and appointment rows with their status chip,
// badges and actions. A single widget draws every row; it keeps no state beyond what it was given.
class AgendaDayGridView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit AgendaDayGridView(QWidget* parent);
    ~AgendaDayGridView() override;

    void setInput(DayGridInput input, AgendaDayGridOptions options);
    const QList<DayGridRow>& rows() const { return m_rows; }
    bool isNarrow() const;
    // Where the parts of row `index` are, in viewport coordinates (after scrolling there).
    QRect rowRect(int index) const;
    QRect partRect(int index, DayGridPart part, int action = -1) const;
    void scrollToRow(int index);
    int contentHeight() const { return m_contentHeight; }
    QSize sizeHint() const override;

signals:
    void emptySlotTapped(const QString& time);
    void appointmentOpened(const QJsonObject& appointment);
    void blockTapped(const QJsonObject& block);
    void rowActionTriggered(AppointmentRowActionKind kind, const QJsonObject& appointment);
    void rowActionInNewWindow(AppointmentRowActionKind kind, const QJsonObject& appointment);
    void statusChangeRequested(const QJsonObject& appointment, const QString& status);
    void batchRequested(const JsonList& appointments);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The keyboard walks the rows (arrows, Home, End), opens the current one (Enter, Space) and its actions
    // (the menu key, Shift+F10), as a click would.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Columns;

    Columns columns() const;
    int statusColumnWidth() const;
    int wideStatusWidth() const;
    void relayout();
    int rowHeight(const DayGridRow& row) const;
    int headerHeight() const;
    QRect rowRectAt(int index) const;
    QList<std::pair<DayGridHit, QRect>> rowParts(int index) const;
    DayGridHit hitAt(const QPoint& point) const;
    QString toolTipAt(const QPoint& point) const;
    void activate(const DayGridHit& hit, Qt::KeyboardModifiers modifiers, Qt::MouseButton button);
    void runAction(const QJsonObject& appointment, AppointmentRowActionKind kind);
    void moveCurrent(int index);
    void openActionsMenu(int index, bool fromKeyboard = false);
    void addPartEntries(QMenu* menu, int index);
    void openStatusMenu(int index);
    void openLinked(int index);
    void updateTickerListening();

    void paintHeader(QPainter& painter) const;
    void paintRow(QPainter& painter, int index, const QRect& rect) const;
    void paintSlotRow(QPainter& painter, const DayGridRow& row, const QRect& rect) const;
    void paintAppointment(QPainter& painter, int index, const QRect& rect) const;
    void paintNarrowAppointment(QPainter& painter, int index, const QRect& rect) const;
    void paintStatusCell(QPainter& painter, const DayGridRow& row, const QRect& rect) const;
    bool showsWaitingTimer(const DayGridRow& row) const;
    void paintGroupBadge(QPainter& painter, const DayGridRow& row, const QRect& badge, bool compact) const;

    const ClinicClock& m_clock;
    // Each instant text read once: painting reads the same records again and again.
    mutable ClinicTimeMemo m_times;
    WaitingTicker& m_ticker;
    DayGridInput m_input;
    AgendaDayGridOptions m_options;
    QList<DayGridRow> m_rows;
    QList<int> m_rowTops;
    int m_contentHeight = 0;
    // The row the keyboard stands on; -1 before it moved there.
    int m_current = -1;
    bool m_hasWaiting = false;
    bool m_listening = false;
    // The second press of a double click came: its release is not a second click.
    bool m_releaseEndsDoubleClick = false;
    QVariantAnimation* m_pulse = nullptr;
    double m_pulseOpacity = 1.0;
};

// Asks before a confirmation goes to the patient; with a mouse connected the answer is yes at once.
QCoro::Task<bool> askBeforeSendingConfirmation(QWidget* context, QJsonObject appointment);
// The question itself, as a touch screen shows it.
QCoro::Task<bool> askToSendConfirmation(QWidget* context, QJsonObject appointment);

} // namespace oravela
