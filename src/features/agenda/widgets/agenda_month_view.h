#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/clinic_time_memo.h"
#include "features/agenda/widgets/agenda_card_faces.h"

#include <QDate>
#include <QHash>
#include <QWidget>

namespace oravela {

class ClinicClock;

// One month as a painted grid of weeks, Sunday first: day numbers, holidays, blocked days and up to three
// appointments a day.
class AgendaMonthView final : public QWidget
{
    Q_OBJECT

public:
    explicit AgendaMonthView(QWidget* parent);

    void setInput(const QDate& date, const JsonList& appointments, const JsonList& blocks);
    int rowCount() const { return m_rows; }
    QDate dayAt(int row, int column) const;
    QRect cellRect(int row, int column) const;
    // The chip of an appointment of the shown month (empty when not drawn).
    QRect chipRect(const QJsonObject& appointment) const;
    // The "+N mais" line of a day of the shown month: its text and place inside the day's cell, empty when
    // every appointment of the day has its chip.
    QString moreText(const QDate& day) const;
    QRect moreRect(const QDate& day) const;
    QSize sizeHint() const override { return { 900, 640 }; }

signals:
    void dayTapped(const QDate& day);
    void appointmentOpened(const QJsonObject& appointment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The keyboard moves between the days (arrows) and opens the current one (Enter, Space), as a click would.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int headerHeight() const;
    // Where a day's first chip goes, and how many chips fit in its cell with room for "+N mais" if needed.
    int firstChipTop(const QDate& day) const;
    int chipsShown(const QDate& day) const;
    void paintCell(QPainter& painter, int row, int column) const;

    const ClinicClock& m_clock;
    // Each instant text read once: painting reads the same records again and again.
    mutable ClinicTimeMemo m_times;
    // Day cells are large antialiased rounded shapes of a few looks: drawn once each, then copied.
    mutable AgendaCardFaces m_faces;
    QDate m_first;
    int m_offset = 0;
    int m_rows = 5;
    QHash<int, JsonList> m_byDay;
    QSet<QDate> m_blockedDays;
    // The day the keyboard stands on, inside the shown month.
    QDate m_current;
};

} // namespace oravela
