/*
 * Paints a seven-day timetable directly on the viewport and turns clicks and keys into day, slot
 * and record signals. setInput reads the records' times and files them by day; relayout then
 * builds the cards, their looks and the keyboard stops. Painting, hit testing and cursor moves all
 * read those lists. Looks match cards by index and a stop refers to its card by index, so the
 * three must be rebuilt together. Card and stop rectangles are relative to their day's body, and
 * bodyOrigin turns them into viewport positions.
 */
#include "features/agenda/widgets/agenda_week_view.h"

#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/models/br_holidays.h"
#include "features/agenda/widgets/agenda_paint.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <optional>

namespace oravela {

namespace {

// A block's label is bold, over the appointments' medium.
QFont weekBlockFont(QFont cardFont)
{
    cardFont.setWeight(QFont::Bold);
    return cardFont;
}

constexpr int weekHeaderHeight = 40;
constexpr int weekHourColumn = 48;
constexpr int weekBodyTopGap = 8;
// Below this the week scrolls sideways instead of shrinking further: (1028 - 48) / 7 keeps each
// day at least 140 px wide.
constexpr int weekMinimumWidth = 1028;
constexpr double weekTallCard = 34.0;

// "HH:mm" without the date formatter, which was a tenth of a busy week's layout.
QString weekClockText(const QTime& time)
{
    // Holds for single digits only, hence the split into tens and units: 9:05 becomes 0, 9, colon,
    // 0, 5. The time must be valid, since an invalid QTime reports -1 for its hour.
    const auto digit = [](int value) { return QChar(u'0' + value); };
    const QChar text[] = { digit(time.hour() / 10), digit(time.hour() % 10), u':', digit(time.minute() / 10),
        digit(time.minute() % 10) };
    // The length is given because the array has no terminating null.
    return QString(text, 5);
}

// The same record after a reload: by its id when it has one.
bool weekSameRecord(const QJsonObject& a, const QJsonObject& b)
{
    const QString id = readText(a, u"id");
    // Without an id the whole objects must be equal, so such a record counts as another one as
    // soon as any field changes.
    return id.isEmpty() ? a == b : id == readText(b, u"id");
}

QString weekCardText(const WeekCard& card, const AgendaWeekInput& input)
{
    const QString time = weekClockText(card.start.time());
    if (card.isBlock)
        return time + u' ' + agendaBlockLabel(card.record, input.members);
    // Only a JSON true adds the warning sign; a missing field, a number or the text "true" does
    // not.
    QString text = (card.record.value(u"patient_has_overdue") == QJsonValue(true) ? QStringLiteral("⚠ ") : QString())
        + time + u' ' + readText(card.record, u"patient_name");
    if (const QString unit = readText(card.record, u"unit_name"); input.showUnitName && !unit.isEmpty())
        text += QStringLiteral(" · ") + unit;
    return text;
}

} // namespace

AgendaWeekView::AgendaWeekView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_clock(readProvider(clinicClockProvider))
    , m_times(m_clock)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(24);
    setViewportMargins(0, 0, 0, 0);
}

void AgendaWeekView::setInput(AgendaWeekInput input)
{
    m_input = std::move(input);
    m_firstDay = weekFirstDay(m_input.date);
    // Each record's times are read once, then serve the hour range, the day columns and the cards.
    const QList<WeekCard> blocks = weekTimedCards(m_input.blocks, true, m_times);
    const QList<WeekCard> appointments = weekTimedCards(m_input.appointments, false, m_times);
    // Only appointments are passed with the settings, so blocks have no say in which hours the
    // grid spans.
    m_range = weekHourRangeOfCards(m_input.settings, appointments);
    for (QList<WeekCard>& day : m_timedCards)
        day.clear();
    for (const QList<WeekCard>* cards : { &blocks, &appointments }) {
        for (const WeekCard& card : *cards) {
            // A record belongs to the day it starts on. A start two days after m_firstDay gets
            // index 2; one before the week gives a negative index and is left out.
            const qint64 index = m_firstDay.daysTo(card.start.date());
            if (index >= 0 && index < 7)
                m_timedCards[index].append(card);
        }
    }
    relayout();
}

double AgendaWeekView::contentWidth() const { return std::max(viewport()->width(), weekMinimumWidth); }

// Kept fractional so that seven columns fill the width exactly: a 1400 px viewport gives 1352 / 7,
// about 193.14 px each.
double AgendaWeekView::columnWidth() const { return (contentWidth() - weekHourColumn) / 7.0; }

void AgendaWeekView::relayout()
{
    // The cursor's stop and record are copied, because the loop below replaces the lists that
    // cursorStop points into.
    std::optional<WeekStop> before;
    QJsonObject beforeRecord;
    if (const WeekStop* stop = cursorStop()) {
        before = *stop;
        if (stop->card >= 0)
            beforeRecord = m_cards[m_cursor.day][stop->card].record;
    }
    const double width = columnWidth();
    const QFont cardFont = agendaFont(font(), 0.8, QFont::Medium);
    // Lines shaped in another font, and those of many texts no longer shown, go.
    if (const QString fontKey = cardFont.key();
        fontKey != m_linesFont || m_lines.size() > 4 * (m_input.appointments.size() + m_input.blocks.size()) + 64) {
        // With 30 records the limit is 4 * 30 + 64 = 184 texts. Emptying the cache loses nothing,
        // as the loop below adds again each text it needs.
        m_lines.clear();
        m_linesFont = fontKey;
    }
    for (int day = 0; day < 7; ++day) {
        // The order matters: a look is measured from the placed card's rectangle, and the stops
        // hold indexes into this same list of placed cards.
        m_cards[day] = weekPlaceCards(m_timedCards[day], m_range, width);
        m_looks[day].clear();
        m_looks[day].reserve(m_cards[day].size());
        for (const WeekCard& card : std::as_const(m_cards[day]))
            m_looks[day].append(lookOf(card, card.isBlock ? weekBlockFont(cardFont) : cardFont));
        m_stops[day] = weekDayStops(m_cards[day], m_range, m_input.settings.intervalMinutes, width);
    }
    // The day may be -1 here, but then `before` is null and the function returns before using it
    // as an index.
    keepCursorAcrossLayout(before ? &*before : nullptr, beforeRecord, m_cursor.day);
    const int bodyHeight = int(m_range.hours * weekHourHeight) + weekBodyTopGap + 12;
    verticalScrollBar()->setPageStep(viewport()->height() - weekHeaderHeight);
    // The header does not scroll, so the sight is the viewport less its 40 px. The range is zero
    // when the whole body fits.
    verticalScrollBar()->setRange(0, std::max(0, bodyHeight - (viewport()->height() - weekHeaderHeight)));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, int(contentWidth()) - viewport()->width()));
    viewport()->update();
}

QPointF AgendaWeekView::bodyOrigin(int dayIndex) const
{
    // The hour axis scrolls sideways with the columns, while vertically only the body moves.
    // Scrolled down by 100, the body starts at 40 + 8 - 100 = -52.
    return { weekHourColumn + dayIndex * columnWidth() - horizontalScrollBar()->value(),
        double(weekHeaderHeight + weekBodyTopGap - verticalScrollBar()->value()) };
}

QRect AgendaWeekView::cardRect(const QJsonObject& record) const
{
    for (int day = 0; day < 7; ++day) {
        for (const WeekCard& card : m_cards[day]) {
            // Matches the whole record rather than its id, so a stale copy finds nothing and gives
            // a null rectangle. The result holds only for the current scroll position.
            if (card.record == record)
                return card.rect.translated(bodyOrigin(day)).toAlignedRect();
        }
    }
    return {};
}

QRect AgendaWeekView::dayHeaderRect(int dayIndex) const
{
    const double x = weekHourColumn + dayIndex * columnWidth() - horizontalScrollBar()->value();
    return QRectF(x, 0, columnWidth(), weekHeaderHeight).toAlignedRect();
}

QPoint AgendaWeekView::slotPoint(int dayIndex, QTime time) const
{
    const double minutes = time.hour() * 60 + time.minute() - m_range.gridStartMinute();
    // The middle of the column, 1 px below the slot's line, so that the point lies inside the slot
    // rather than on its edge. A time 90 minutes after the grid's start is 1.5 hour heights down.
    return (bodyOrigin(dayIndex) + QPointF(columnWidth() / 2, minutes / 60.0 * weekHourHeight + 1)).toPoint();
}

const WeekCard* AgendaWeekView::cardAt(const QPoint& point, int* dayIndex) const
{
    for (int day = 0; day < 7; ++day) {
        const QPointF origin = bodyOrigin(day);
        // The right edge is excluded, so a point on the line between two days belongs to the later
        // one. dayIndex is set even when no card is hit, which lets callers tell an empty place
        // from one outside the columns, where it is -1. A returned card is valid until the next
        // relayout.
        if (point.x() < origin.x() || point.x() >= origin.x() + columnWidth())
            continue;
        *dayIndex = day;
        // Later cards are drawn on top: they take the click.
        for (auto card = m_cards[day].crbegin(); card != m_cards[day].crend(); ++card) {
            if (card->rect.translated(origin).contains(point))
                return &*card;
        }
        return nullptr;
    }
    *dayIndex = -1;
    return nullptr;
}

QDate AgendaWeekView::keyboardDay() const { return m_cursor.day < 0 ? QDate() : m_firstDay.addDays(m_cursor.day); }

QJsonObject AgendaWeekView::keyboardRecord() const
{
    const WeekStop* stop = cursorStop();
    return stop && stop->card >= 0 ? m_cards[m_cursor.day][stop->card].record : QJsonObject();
}

QTime AgendaWeekView::keyboardSlot() const
{
    const WeekStop* stop = cursorStop();
    // Stops count minutes from midnight: 615 becomes 10:15. On a card or a day header the time is
    // invalid.
    return stop && stop->card < 0 ? QTime(stop->minute / 60, stop->minute % 60) : QTime();
}

const WeekStop* AgendaWeekView::cursorStop() const
{
    // A day of -1 means there is no cursor yet, and a stop of -1 means it stands on the day's
    // header. Both give null, so callers must look at the day to tell them apart.
    if (m_cursor.day < 0 || m_cursor.stop < 0 || m_cursor.stop >= m_stops[m_cursor.day].size())
        return nullptr;
    return &m_stops[m_cursor.day][m_cursor.stop];
}

QRectF AgendaWeekView::cursorRect() const
{
    if (const WeekStop* stop = cursorStop())
        return stop->rect.translated(bodyOrigin(m_cursor.day));
    return m_cursor.day < 0 ? QRectF() : QRectF(dayHeaderRect(m_cursor.day));
}

qsizetype AgendaWeekView::stopNear(int dayIndex, double top) const
{
    const QList<WeekStop>& stops = m_stops[dayIndex];
    // Compares top edges only, and the earlier stop wins a tie. A day without stops gives -1,
    // which puts the cursor on its header.
    const auto nearest = std::min_element(stops.begin(), stops.end(), [top](const WeekStop& a, const WeekStop& b) {
        return std::abs(a.rect.top() - top) < std::abs(b.rect.top() - top);
    });
    return nearest == stops.end() ? -1 : nearest - stops.begin();
}

// A reload or a resize keeps the keyboard on the same card, else on the same time of its day.
void AgendaWeekView::keepCursorAcrossLayout(const WeekStop* before, const QJsonObject& record, int dayIndex)
{
    // A cursor on a day header needs no new index, since headers do not depend on the layout.
    if (!before)
        return;
    const QList<WeekStop>& stops = m_stops[dayIndex];
    // An empty record means the cursor was on a free slot, which is found again by its minute;
    // otherwise the card is looked up by its record. If neither is there any more, the stop
    // nearest to the old top takes over.
    const auto same = std::find_if(stops.begin(), stops.end(), [&](const WeekStop& stop) {
        return record.isEmpty() ? stop.card < 0 && stop.minute == before->minute
                                : stop.card >= 0 && weekSameRecord(m_cards[dayIndex][stop.card].record, record);
    });
    m_cursor.stop = same != stops.end() ? same - stops.begin() : stopNear(dayIndex, before->rect.top());
}

void AgendaWeekView::moveCursor(WeekCursor cursor)
{
    m_cursor = cursor;
    // Taken before the vertical scroll below, which is harmless because only its left and right
    // edges are used afterwards.
    const QRectF rect = cursorRect();
    if (const WeekStop* stop = cursorStop()) {
        // Scroll values count from the start of the body, so the gap above the grid is added. The
        // 4 px leave room for the focus frame.
        const int top = int(weekBodyTopGap + stop->rect.top()) - 4;
        const int bottom = int(weekBodyTopGap + stop->rect.bottom()) + 4;
        const int sight = viewport()->height() - weekHeaderHeight;
        QScrollBar* vertical = verticalScrollBar();
        // Scrolls only as far as needed. For a stop taller than the sight the top has priority:
        // with top 300, bottom 900 and a sight of 500, the value becomes min(300, 400) = 300,
        // which shows where the card begins.
        if (top < vertical->value())
            vertical->setValue(top);
        else if (bottom > vertical->value() + sight)
            vertical->setValue(std::min(top, bottom - sight));
    }
    // Sideways, the column comes out from under the hour axis or past the right edge.
    QScrollBar* horizontal = horizontalScrollBar();
    if (rect.left() < weekHourColumn)
        horizontal->setValue(horizontal->value() - int(weekHourColumn - rect.left()));
    else if (rect.right() > viewport()->width())
        horizontal->setValue(horizontal->value() + int(std::ceil(rect.right() - viewport()->width())));
    viewport()->update();
}

void AgendaWeekView::activateCursor()
{
    if (m_cursor.day < 0)
        return;
    const QDate day = m_firstDay.addDays(m_cursor.day);
    const WeekStop* stop = cursorStop();
    if (!stop) {
        emit dayTapped(day);
    } else if (stop->card < 0) {
        emit slotTapped(day, QTime(stop->minute / 60, stop->minute % 60));
    } else {
        const WeekCard& card = m_cards[m_cursor.day][stop->card];
        // Copied before the signal, because a listener may call setInput and so replace the list
        // that `card` refers to.
        const QJsonObject record = card.record;
        if (card.isBlock)
            emit blockTapped(record);
        else
            emit appointmentOpened(record);
    }
}

void AgendaWeekView::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is ignored so that the keypad's Enter and arrows work too. With Shift, Ctrl
    // or Alt held, the key goes to the base class.
    if (m_cursor.day < 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // This is -1 for a day without stops, which keeps Down, Home and End on the header there.
    const qsizetype last = m_stops[m_cursor.day].size() - 1;
    const auto toDay = [this](int day) {
        // From a header the cursor goes to the next header; from a stop it goes to whatever lies
        // nearest in height in the other day. The callers clamp the day to 0 to 6, so the arrows
        // never leave the week.
        const double top = cursorStop() ? cursorStop()->rect.top() : 0;
        return WeekCursor { day, m_cursor.stop < 0 ? -1 : stopNear(day, top) };
    };
    switch (event->key()) {
    case Qt::Key_Up:
        // Up from the first stop gives -1, the day's header, while Home halts at the first stop.
        moveCursor({ m_cursor.day, std::max<qsizetype>(-1, m_cursor.stop - 1) });
        return;
    case Qt::Key_Down:
        moveCursor({ m_cursor.day, std::min(last, m_cursor.stop + 1) });
        return;
    case Qt::Key_Home:
        moveCursor({ m_cursor.day, std::min<qsizetype>(0, last) });
        return;
    case Qt::Key_End:
        moveCursor({ m_cursor.day, last });
        return;
    case Qt::Key_Left:
        moveCursor(toDay(std::max(0, m_cursor.day - 1)));
        return;
    case Qt::Key_Right:
        moveCursor(toDay(std::min(6, m_cursor.day + 1)));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activateCursor();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void AgendaWeekView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Coming in, the keyboard stands on the shown day's first place in sight.
    if (m_cursor.day < 0) {
        const int day = int(std::clamp<qint64>(m_firstDay.daysTo(m_input.date), 0, 6));
        const QList<WeekStop>& stops = m_stops[day];
        // Converts the scroll value to the stops' own coordinates: scrolled to 108, the sight
        // begins at 100 in the body.
        const double sightTop = verticalScrollBar()->value() - weekBodyTopGap;
        const auto inSight = std::find_if(
            stops.begin(), stops.end(), [sightTop](const WeekStop& s) { return s.rect.top() >= sightTop; });
        // When no stop starts at or below the top of the sight, the nearest one is taken, or the
        // header if the day has none.
        m_cursor = { day, inSight == stops.end() ? stopNear(day, sightTop) : inSight - stops.begin() };
    }
    // A click gives the focus before its release lands: nothing may scroll under the pointer meanwhile.
    if (event->reason() == Qt::MouseFocusReason)
        viewport()->update();
    else
        moveCursor(m_cursor);
}

// The keyboard goes on from where the pointer chose.
void AgendaWeekView::placeCursorAt(const QPoint& point)
{
    for (int day = 0; day < 7; ++day) {
        if (point.y() < weekHeaderHeight && dayHeaderRect(day).contains(point)) {
            m_cursor = { day, -1 };
            return;
        }
        const QPointF origin = bodyOrigin(day);
        if (point.y() < weekHeaderHeight || point.x() < origin.x() || point.x() >= origin.x() + columnWidth())
            continue;
        int column = -1;
        const WeekCard* card = cardAt(point, &column);
        const QList<WeekStop>& stops = m_stops[day];
        // A card is matched by its position in the day's list, a free slot by its rectangle. When
        // nothing matches the cursor stays where it was, and the search ends because the point
        // lies in this column alone.
        const auto hit = std::find_if(stops.begin(), stops.end(), [&](const WeekStop& stop) {
            return card ? stop.card == card - m_cards[day].data()
                        : stop.card < 0 && stop.rect.translated(origin).contains(point);
        });
        if (hit != stops.end())
            m_cursor = { day, hit - stops.begin() };
        return;
    }
}

void AgendaWeekView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The frame is drawn only with focus, so it has to be painted away. The cursor itself stays
    // and is used again when focus returns.
    viewport()->update();
}

void AgendaWeekView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// Shifting the viewport's pixels would carry the fixed header along, so everything is painted anew
// from the scroll values.
void AgendaWeekView::scrollContentsBy(int, int) { viewport()->update(); }

void AgendaWeekView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // Comes before the signals, so a listener that asks for the keyboard's day, slot or record
    // gets the place just clicked.
    placeCursorAt(point);
    viewport()->update();
    if (point.y() < weekHeaderHeight) {
        for (int day = 0; day < 7; ++day) {
            if (dayHeaderRect(day).contains(point))
                emit dayTapped(m_firstDay.addDays(day));
        }
        return;
    }
    int day = -1;
    if (const WeekCard* card = cardAt(point, &day)) {
        const QJsonObject record = card->record;
        if (card->isBlock)
            emit blockTapped(record);
        else
            emit appointmentOpened(record);
        return;
    }
    if (day >= 0) {
        // Measured from the grid's start: the gap under the header gives a negative value, and
        // both it and the space below the last hour are ignored.
        const double y = point.y() - bodyOrigin(day).y();
        if (y >= 0 && y <= m_range.hours * weekHourHeight)
            emit slotTapped(m_firstDay.addDays(day), weekSlotAt(y, m_range, m_input.settings.intervalMinutes));
    }
}

bool AgendaWeekView::viewportEvent(QEvent* event)
{
    // Painting, resizing and mouse events of the viewport pass through here too, so all but
    // tooltips must reach the base class.
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    QString text;
    if (help->pos().y() < weekHeaderHeight) {
        for (int day = 0; day < 7; ++day) {
            if (dayHeaderRect(day).contains(help->pos()))
                text = brHolidayName(m_firstDay.addDays(day)).value_or(QString());
        }
    } else {
        int day = -1;
        const WeekCard* card = cardAt(help->pos(), &day);
        if (card && !card->isBlock)
            text = weekAppointmentSummary(card->record, card->start, card->end);
    }
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, viewport());
    return true;
}

void AgendaWeekView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), appColors().surface);
    painter.save();
    // Cards scrolled upwards are cut off at the header's lower edge, and the header is then
    // painted without this clip.
    painter.setClipRect(QRect(0, weekHeaderHeight, viewport()->width(), viewport()->height()));
    paintBody(painter);
    painter.restore();
    paintHeader(painter);
    if (hasFocus() && m_cursor.day >= 0) {
        // A frame around a stop may not run over the header, whereas a frame around a day header
        // needs that area.
        painter.setClipRect(
            cursorStop() ? QRect(0, weekHeaderHeight, viewport()->width(), viewport()->height()) : viewport()->rect());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(currentAccent().primary, 2));
        painter.setBrush(Qt::NoBrush);
        // Around a card rather than on its edge, where its own colour would hide the frame.
        const double outset = cursorStop() ? 1.5 : -2;
        // For a header the outset of -2 draws the frame 2 px inside: its rectangle starts at the
        // viewport's top, where an outer frame would be cut off.
        painter.drawRoundedRect(cursorRect().adjusted(-outset, -outset, outset, outset), 6, 6);
    }
}

void AgendaWeekView::paintHeader(QPainter& painter) const
{
    const AppColorsExt& colors = appColors();
    painter.fillRect(QRect(0, 0, viewport()->width(), weekHeaderHeight), colors.surface);
    painter.setFont(agendaFont(font(), 1.0, QFont::Bold));
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const QDate today = m_clock.today();
    for (int day = 0; day < 7; ++day) {
        const QDate date = m_firstDay.addDays(day);
        QColor color = colors.ink;
        // A holiday takes precedence, so a holiday that falls today has the danger colour rather
        // than today's.
        if (brHolidayName(date))
            color = colors.danger;
        else if (date == today)
            color = agendaPrimaryColor();
        painter.setPen(color);
        painter.drawText(dayHeaderRect(day), Qt::AlignCenter, brazil.toString(date, QStringLiteral("ddd d")));
    }
    painter.fillRect(QRect(0, weekHeaderHeight - 1, viewport()->width(), 1), colors.border);
}

void AgendaWeekView::paintBody(QPainter& painter) const
{
    const AppColorsExt& colors = appColors();
    const double height = m_range.hours * weekHourHeight;
    const double top = bodyOrigin(0).y();
    const double left = -horizontalScrollBar()->value();
    painter.setFont(agendaFont(font(), 0.8));
    painter.setPen(colors.inkMuted);
    // The closing hour is included: 8 hours from 7 draw nine lines, labelled 07:00 to 15:00.
    for (int hour = 0; hour <= m_range.hours; ++hour) {
        const double y = top + hour * weekHourHeight;
        painter.drawText(QRectF(left, y - 6, weekHourColumn - 4, 14), Qt::AlignRight | Qt::AlignTop,
            QStringLiteral("%1:00").arg(m_range.firstHour + hour, 2, 10, QChar(u'0')));
        painter.fillRect(QRectF(left + weekHourColumn, y, contentWidth() - weekHourColumn, 1), colors.borderSoft);
    }
    const QDate today = m_clock.today();
    const QDateTime now = m_clock.now();
    const QRectF visible(0, weekHeaderHeight, viewport()->width(), viewport()->height() - weekHeaderHeight);
    // This has to be the font relayout used for the looks. paintCard takes its font from the
    // painter, and QStaticText would lay its text out again for a different one.
    painter.setFont(agendaFont(font(), 0.8, QFont::Medium));
    for (int day = 0; day < 7; ++day) {
        const QPointF origin = bodyOrigin(day);
        painter.fillRect(QRectF(origin.x(), origin.y(), 1, height), colors.border);
        for (qsizetype i = 0; i < m_cards[day].size(); ++i) {
            const QRectF rect = m_cards[day][i].rect.translated(origin);
            if (rect.intersects(visible))
                paintCard(painter, m_cards[day][i], m_looks[day][i], rect);
        }
        const int nowMinute = minuteOfDay(now);
        // The line for the present moment appears only today and within the grid's hours, both
        // ends included; otherwise it would land outside the body.
        if (m_firstDay.addDays(day) == today && nowMinute >= m_range.gridStartMinute()
            && nowMinute <= m_range.gridStartMinute() + m_range.hours * 60) {
            const double y = origin.y() + (nowMinute - m_range.gridStartMinute()) / 60.0 * weekHourHeight;
            painter.fillRect(QRectF(origin.x(), y - 1, columnWidth(), 2), colors.danger);
        }
    }
}

AgendaWeekView::CardLook AgendaWeekView::lookOf(const WeekCard& card, const QFont& font)
{
    CardLook look;
    if (!card.isBlock) {
        look.fill = agendaFaded(QColor::fromRgba(agendaStatusColor(appointmentStatusOf(card.record))), 0.9);
        look.accent = appointmentCardColor(card.record, m_input.roomColors, m_input.serviceColors);
        look.birthday = readText(card.record, u"patient_birthday");
        // Text starts at 4, or at 11 beside an accent stripe, and a birthday mark moves it 18
        // further: with both it starts at 29.
        look.textLeft = look.accent ? 11 : 4;
        if (!agendaBirthdayHint(look.birthday).isEmpty())
            look.textLeft += 18;
    }
    const double width = card.rect.width() - look.textLeft - 2;
    const bool tall = card.rect.height() > weekTallCard;
    const QString text = weekCardText(card, m_input);
    // Holds what can change the lines besides the base font, whose change empties the cache: text,
    // width, tall or short, and block or appointment, as blocks are bold. A tall appointment 120.5
    // px wide ends in "120.50TA".
    const QString key
        = text + u'\x1f' + QString::number(width, 'f', 2) + (tall ? u'T' : u'S') + (card.isBlock ? u'B' : u'A');
    auto known = m_lines.constFind(key);
    if (known == m_lines.constEnd())
        known = m_lines.insert(key, cardLines(text, width, tall, font));
    look.lines = *known;
    return look;
}

QList<QStaticText> AgendaWeekView::cardLines(const QString& fullText, double width, bool tall, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // Too narrow for even one letter and the ellipsis: the hover text tells the rest.
    if (width < 2 * metrics.averageCharWidth())
        return {};
    // Shaping is what costs: a narrow card never needs more of its text than could fit twice over.
    const int room = int(2 * width / std::max(1.0, metrics.averageCharWidth() * 0.25)) + 2;
    // With a width of 100 and an average letter of 8, room is 200 / 2 + 2 = 102 characters. The
    // floor of 1.0 keeps tiny fonts from inflating the count.
    const QString text = fullText.left(room);
    const bool twoLines = tall && metrics.horizontalAdvance(text) > width;
    QList<QStaticText> lines;
    QString rest = text;
    if (twoLines) {
        // The layout serves only to find where the first line breaks; the remainder becomes the
        // second line and is elided there if still too long.
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine first = layout.createLine();
        first.setLineWidth(width);
        layout.endLayout();
        lines.append(QStaticText(text.left(first.textLength()).trimmed()));
        rest = text.mid(first.textLength());
    }
    lines.append(QStaticText(metrics.elidedText(rest.trimmed(), Qt::ElideRight, width)));
    for (QStaticText& line : lines) {
        // Plain text shows a name containing markup as typed. It is set before prepare, which does
        // the shaping now rather than at the first paint.
        line.setTextFormat(Qt::PlainText);
        line.prepare(QTransform(), font);
    }
    return lines;
}

void AgendaWeekView::paintCard(QPainter& painter, const WeekCard& card, const CardLook& look, const QRectF& rect) const
{
    if (card.isBlock) {
        m_faces.draw(painter, rect, { agendaFaded(appColors().danger, 0.18), std::nullopt, appColors().danger });
        painter.setPen(agendaBlockPhraseColor());
    } else {
        m_faces.draw(painter, rect, { look.fill, look.accent, std::nullopt });
        painter.setPen(Qt::white);
    }
    drawAgendaBirthdayMark(painter, rect.topLeft() + QPointF(look.accent ? 11 : 4, 2), look.birthday, 14);
    // Kept so that the bold of a block is undone at the end; the next card takes its font from
    // this same painter.
    const QFont cardFont = painter.font();
    if (card.isBlock)
        painter.setFont(weekBlockFont(cardFont));
    // Measured after the font switch, so the second line of a block is spaced by the bold font's
    // height.
    const double lineHeight = painter.fontMetrics().height();
    for (qsizetype i = 0; i < look.lines.size(); ++i)
        painter.drawStaticText(QPointF(rect.left() + look.textLeft, rect.top() + 2 + i * lineHeight), look.lines[i]);
    painter.setFont(cardFont);
}

} // namespace oravela

#include "moc_agenda_week_view.cpp"
