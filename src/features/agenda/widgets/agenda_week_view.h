#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/agenda_schedule.h"
#include "domain/appointments/clinic_time_memo.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/models/week_layout.h"
#include "features/agenda/widgets/agenda_card_faces.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QHash>
#include <QStaticText>
#include <QTime>

#include <array>

namespace oravela {

class ClinicClock;

struct AgendaWeekInput
{
    JsonList appointments;
    JsonList blocks;
    QDate date;
    AgendaScheduleSettings settings;
    bool showUnitName = false;
    JsonList members;
    AgendaColorTable roomColors;
    AgendaColorTable serviceColors;
};

// One week, Sunday to Saturday, painted as seven day columns over an hour axis: a single widget however
// many appointments it shows.
class AgendaWeekView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit AgendaWeekView(QWidget* parent);

    void setInput(AgendaWeekInput input);
    const AgendaWeekInput& input() const { return m_input; }
    QDate firstDay() const { return m_firstDay; }
    WeekHourRange hourRange() const { return m_range; }
    // Where a record's card is drawn, in viewport coordinates (empty when not shown).
    QRect cardRect(const QJsonObject& record) const;
    QRect dayHeaderRect(int dayIndex) const;
    // The viewport point of `time` on the `dayIndex` column.
    QPoint slotPoint(int dayIndex, QTime time) const;
    // Where the keyboard stands: its day (invalid before it came in), the card's record (empty on a free
    // slot or the day's heading) and the slot's time (invalid off a free slot).
    QDate keyboardDay() const;
    QJsonObject keyboardRecord() const;
    QTime keyboardSlot() const;

signals:
    void appointmentOpened(const QJsonObject& appointment);
    void blockTapped(const QJsonObject& block);
    void dayTapped(const QDate& day);
    void slotTapped(const QDate& day, const QTime& time);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Arrows walk the cards and free slots (Up from the first reaches the day's heading), Home and End go to
    // the day's first and last; Enter or Space does what a click there does.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    double contentWidth() const;
    double columnWidth() const;
    QPointF bodyOrigin(int dayIndex) const;
    const WeekCard* cardAt(const QPoint& point, int* dayIndex) const;
    // The keyboard's place: a day and one of its stops, or -1 for the day's heading.
    struct WeekCursor
    {
        int day = -1;
        qsizetype stop = -1;
    };
    const WeekStop* cursorStop() const;
    QRectF cursorRect() const;
    void moveCursor(WeekCursor cursor);
    void placeCursorAt(const QPoint& point);
    void keepCursorAcrossLayout(const WeekStop* before, const QJsonObject& record, int dayIndex);
    qsizetype stopNear(int dayIndex, double top) const;
    void activateCursor();
    void paintHeader(QPainter& painter) const;
    void paintBody(QPainter& painter) const;
    // What a card shows, worked out once per layout so a scroll only draws.
    struct CardLook
    {
        QColor fill;
        std::optional<QColor> accent;
        QString birthday;
        double textLeft = 4;
        // The card's lines, cut to its width once: a scroll only draws them.
        QList<QStaticText> lines;
    };

    CardLook lookOf(const WeekCard& card, const QFont& font);
    QList<QStaticText> cardLines(const QString& text, double width, bool tall, const QFont& font);
    void paintCard(QPainter& painter, const WeekCard& card, const CardLook& look, const QRectF& rect) const;

    const ClinicClock& m_clock;
    ClinicTimeMemo m_times;
    // Shaped card lines by text and width, in the font m_linesFont: the same answer again, or a relayout
    // at the same width, shapes nothing.
    QHash<QString, QList<QStaticText>> m_lines;
    QString m_linesFont;
    mutable AgendaCardFaces m_faces;
    AgendaWeekInput m_input;
    QDate m_firstDay;
    WeekHourRange m_range;
    // Each day's cards with their times read once; a resize only places them again.
    std::array<QList<WeekCard>, 7> m_timedCards;
    std::array<QList<WeekCard>, 7> m_cards;
    std::array<QList<CardLook>, 7> m_looks;
    std::array<QList<WeekStop>, 7> m_stops;
    WeekCursor m_cursor;
};

} // namespace oravela
