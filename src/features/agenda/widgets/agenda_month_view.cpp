/*
 * Turns a date, appointments and blocks into a month grid that is painted by hand, with no child
 * widgets. setInput sorts the records into days and works out the grid's shape; painting, hit
 * testing and the public geometry methods then derive their places from that state and the current
 * widget size. Because chipRect and cellRect serve both the painter and the mouse, what is drawn
 * and what answers a click stay in step. Clicks and keys end in dayTapped or appointmentOpened,
 * and the owner supplies another month through setInput.
 */
#include "features/agenda/widgets/agenda_month_view.h"

#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/models/agenda_grouping.h"
#include "features/agenda/models/agenda_status.h"
#include "features/agenda/models/br_holidays.h"
#include "features/agenda/widgets/agenda_paint.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <utility>

namespace oravela {

namespace {

// At most three chips a day. Chips sit 20 apart, 18 high plus a gap of 2, and the cell gap is
// taken off each side, so neighbouring cells stand about 4 apart.
constexpr int monthShownChips = 3;
constexpr int monthChipHeight = 18;
constexpr int monthCellGap = 2;

} // namespace

// The memo is built from the clock reference, so m_clock has to stay declared before m_times. The
// clock must outlive the view.
AgendaMonthView::AgendaMonthView(QWidget* parent)
    : QWidget(parent)
    , m_clock(readProvider(clinicClockProvider))
    , m_times(m_clock)
{
    setMinimumSize(560, 420);
    setFocusPolicy(Qt::StrongFocus);
}

void AgendaMonthView::setInput(const QDate& date, const JsonList& appointments, const JsonList& blocks)
{
    m_first = QDate(date.year(), date.month(), 1);
    // A reload of the same month leaves the keyboard's day where it was.
    if (!m_current.isValid() || m_current.year() != date.year() || m_current.month() != date.month())
        m_current = date;
    // Qt numbers Monday 1 to Sunday 7, so the remainder makes Sunday column 0 and Saturday column
    // 6.
    m_offset = m_first.dayOfWeek() % 7;
    // Rounds up to whole weeks. A 31-day month starting on Wednesday has offset 3, and (3 + 31 +
    // 6) / 7 gives 5 rows; starting on Saturday it gives 43 / 7, so 6; a 28-day February starting
    // on Sunday fits in 4.
    m_rows = (m_offset + m_first.daysInMonth() + 6) / 7;
    m_byDay.clear();
    for (const QJsonObject& appointment : appointments) {
        // Records without a readable start, or starting in another month, are left out, so each
        // entry of m_byDay has a start that painting can read unchecked.
        const auto start = m_times.timeOf(appointment, u"starts_at");
        if (start && start->date().year() == m_first.year() && start->date().month() == m_first.month())
            m_byDay[start->date().day()].append(appointment);
    }
    // A chip's line is its record's position in this list, so the order must be settled before
    // anything asks for a chip's place.
    for (JsonList& day : m_byDay)
        day = sortedByStart(day);
    m_blockedDays.clear();
    // Only the days the grid shows are marked, however long the block.
    const QDate gridFirst = dayAt(0, 0);
    const QDate gridLast = dayAt(m_rows - 1, 6);
    for (const QJsonObject& block : blocks) {
        const auto start = m_times.timeOf(block, u"starts_at");
        if (!start)
            continue;
        // A block without a readable end marks its starting day alone. One that ends before it
        // starts marks nothing, as the loop never runs.
        const QDate last = std::min(m_times.timeOf(block, u"ends_at").value_or(*start).date(), gridLast);
        for (QDate day = std::max(start->date(), gridFirst); day <= last; day = day.addDays(1))
            m_blockedDays.insert(day);
    }
    update();
}

int AgendaMonthView::headerHeight() const { return fontMetrics().height() + 8; }

// With offset 3, row 0 column 0 is three days before the 1st, and row 1 column 0 is the 5th.
QDate AgendaMonthView::dayAt(int row, int column) const { return m_first.addDays(7 * row + column - m_offset); }

QRect AgendaMonthView::cellRect(int row, int column) const
{
    // Computed in fractions so that rounding does not add up across the columns. At width 700,
    // column 1 spans 100 to 200 and shrinks to 102 to 198 after the gaps.
    const double top = headerHeight() + 8;
    const double cellWidth = width() / 7.0;
    const double cellHeight = (height() - top) / m_rows;
    return QRectF(column * cellWidth, top + row * cellHeight, cellWidth, cellHeight)
        .adjusted(monthCellGap, monthCellGap, -monthCellGap, -monthCellGap)
        .toAlignedRect();
}

int AgendaMonthView::firstChipTop(const QDate& day) const
{
    // The inverse of dayAt for a day of the shown month: the cell number counted from the top
    // left, split into row and column by 7. The day's month is not checked here.
    const int cell = m_offset + day.day() - 1;
    const int holidayLine = brHolidayName(day) ? fontMetrics().height() : 0;
    // Padding, the day number's line, the holiday's line if there is one, then a small gap.
    // paintCell places the holiday name by the same font height, so the two must change together.
    return cellRect(cell / 7, cell % 7).top() + 6 + fontMetrics().height() + holidayLine + 2;
}

int AgendaMonthView::chipsShown(const QDate& day) const
{
    const int count = int(m_byDay.value(day.day()).size());
    const int cell = m_offset + day.day() - 1;
    // A line that does not fit would be drawn over the next week's cell.
    const int lines
        = std::max(0, (cellRect(cell / 7, cell % 7).bottom() + 1 - firstChipTop(day) + 2) / (monthChipHeight + 2));
    if (count <= std::min(monthShownChips, lines))
        return count;
    // One line is given up to the "+N mais" text. Five appointments with room for 3 lines show 2
    // chips and "+3 mais"; with room for 4 they show 3 chips and "+2 mais".
    return std::max(0, std::min(monthShownChips, lines - 1));
}

QRect AgendaMonthView::chipRect(const QJsonObject& appointment) const
{
    const auto start = m_times.timeOf(appointment, u"starts_at");
    if (!start || start->date().month() != m_first.month() || start->date().year() != m_first.year())
        return {};
    // Found by comparing contents, so a copy of the record works as well as the stored one.
    const int index = int(m_byDay.value(start->date().day()).indexOf(appointment));
    if (index < 0 || index >= chipsShown(start->date()))
        return {};
    const int cell = m_offset + start->date().day() - 1;
    const QRect rect = cellRect(cell / 7, cell % 7);
    const int top = firstChipTop(start->date()) + index * (monthChipHeight + 2);
    return QRect(rect.left() + 4, top, rect.width() - 8, monthChipHeight);
}

QString AgendaMonthView::moreText(const QDate& day) const
{
    if (day.year() != m_first.year() || day.month() != m_first.month())
        return {};
    const int hidden = int(m_byDay.value(day.day()).size()) - chipsShown(day);
    return hidden > 0 ? QStringLiteral("+%1 mais").arg(hidden) : QString();
}

QRect AgendaMonthView::moreRect(const QDate& day) const
{
    if (moreText(day).isEmpty())
        return {};
    const int cell = m_offset + day.day() - 1;
    const QRect rect = cellRect(cell / 7, cell % 7);
    // Takes the line right after the last chip, cut off at the cell's bottom edge.
    const int top = firstChipTop(day) + chipsShown(day) * (monthChipHeight + 2);
    return QRect(rect.left(), top, rect.width(), std::min(monthChipHeight, rect.bottom() + 1 - top));
}

void AgendaMonthView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const AppColorsExt& colors = appColors();
    painter.fillRect(rect(), colors.surface);
    painter.setFont(agendaFont(font(), 0.9, QFont::DemiBold));
    painter.setPen(colors.inkMuted);
    const QString names[] = { QStringLiteral("Dom"), QStringLiteral("Seg"), QStringLiteral("Ter"),
        QStringLiteral("Qua"), QStringLiteral("Qui"), QStringLiteral("Sex"), QString::fromUtf8("Sáb") };
    for (int column = 0; column < 7; ++column)
        painter.drawText(
            QRectF(column * width() / 7.0, 0, width() / 7.0, headerHeight()), Qt::AlignCenter, names[column]);
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < 7; ++column)
            paintCell(painter, row, column);
    }
    // Drawn after the cells so that their faces do not cover the frame.
    if (hasFocus() && m_current.isValid()) {
        const int index = m_offset + m_current.day() - 1;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(currentAccent().primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(cellRect(index / 7, index % 7)).adjusted(1, 1, -1, -1), 6, 6);
    }
}

void AgendaMonthView::paintCell(QPainter& painter, int row, int column) const
{
    const AppColorsExt& colors = appColors();
    const QDate day = dayAt(row, column);
    const QRect rect = cellRect(row, column);
    // Days of the neighbouring months get their number alone. The early return also matters
    // because m_byDay is keyed by day number: the 30th of the previous month would otherwise show
    // this month's 30th.
    if (day.month() != m_first.month()) {
        m_faces.draw(painter, rect, { colors.background, std::nullopt, std::nullopt, 6 });
        painter.setPen(colors.inkMuted);
        painter.setFont(agendaFont(font(), 0.8));
        painter.drawText(rect.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, QString::number(day.day()));
        return;
    }
    const auto holiday = brHolidayName(day);
    const JsonList appointments = m_byDay.value(day.day());
    QColor fill = Qt::transparent;
    // A holiday's tint wins over the one for days with appointments.
    if (holiday)
        fill = agendaFaded(colors.danger, 0.35);
    else if (!appointments.isEmpty())
        fill = agendaFaded(currentAccent().primaryContainer, 0.25);
    const bool today = day == m_clock.today();
    m_faces.draw(
        painter, rect, { fill, std::nullopt, today ? agendaPrimaryColor() : colors.border, 6, today ? 2.0 : 1.0 });

    const QRect inner = rect.adjusted(6, 6, -6, -4);
    painter.setFont(agendaFont(font(), 1.0, QFont::Bold));
    painter.setPen(holiday ? colors.danger : colors.ink);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QString::number(day.day()));
    if (m_blockedDays.contains(day))
        painter.drawPixmap(inner.right() - 12, inner.top() + 2, iconPixmap(u"block", colors.danger, 12));
    if (holiday) {
        painter.setFont(agendaFont(font(), 0.8));
        painter.setPen(colors.danger);
        const int y = inner.top() + fontMetrics().height();
        drawAgendaText(painter, QRectF(inner.left(), y, inner.width(), fontMetrics().height()), *holiday, 1);
    }
    painter.setFont(agendaFont(font(), 0.8, QFont::Medium));
    for (int i = 0; i < chipsShown(day); ++i) {
        const QJsonObject& appointment = appointments[i];
        const QRect chip = chipRect(appointment);
        // Saved so that the chip's brush, pen and antialiasing do not carry over to the text.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(agendaStatusColor(appointmentStatusOf(appointment))));
        painter.drawRoundedRect(chip, 3, 3);
        painter.restore();
        painter.setPen(Qt::white);
        const QString time = m_times.timeOf(appointment, u"starts_at")->toString(QStringLiteral("HH:mm"));
        drawAgendaText(painter, chip.adjusted(4, 0, -4, 0),
            time + QStringLiteral(" - ") + readText(appointment, u"patient_name", QStringLiteral("—")), 1,
            Qt::AlignLeft | Qt::AlignVCenter);
    }
    const QString more = moreText(day);
    if (!more.isEmpty()) {
        painter.setPen(colors.inkMuted);
        painter.drawText(moreRect(day), Qt::AlignCenter, more);
    }
}

void AgendaMonthView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < 7; ++column) {
            if (!cellRect(row, column).contains(point))
                continue;
            const QDate day = dayAt(row, column);
            // Chips are tried before the day, as they lie inside its cell. Appointments without a
            // drawn chip have an empty rectangle that contains no point, so a click on "+N mais"
            // opens the day. The gaps between cells and the weekday header answer nothing.
            if (day.month() == m_first.month()) {
                for (const QJsonObject& appointment : m_byDay.value(day.day())) {
                    if (chipRect(appointment).contains(point)) {
                        emit appointmentOpened(appointment);
                        return;
                    }
                }
            }
            emit dayTapped(day);
            return;
        }
    }
}

void AgendaMonthView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (m_current.isValid())
            emit dayTapped(m_current);
        return;
    }
    static const std::pair<int, int> steps[]
        = { { Qt::Key_Left, -1 }, { Qt::Key_Right, 1 }, { Qt::Key_Up, -7 }, { Qt::Key_Down, 7 } };
    const auto step = std::find_if(std::begin(steps), std::end(steps), [key](const auto& s) { return s.first == key; });
    // Other keys go to the base class, which lets them travel on to the parent.
    if (step == std::end(steps)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Down from the 30th lands in the next month, so the current day stays on the 30th.
    const QDate next = m_current.addDays(step->second);
    // The arrows stay inside the month shown; the toolbar's arrows page to another.
    if (next.year() == m_first.year() && next.month() == m_first.month())
        m_current = next;
    update();
}

void AgendaMonthView::focusInEvent(QFocusEvent* event)
{
    if (!m_current.isValid() || m_current.month() != m_first.month() || m_current.year() != m_first.year())
        m_current = m_first;
    // The base repaints, with the focus frame on the current day.
    QWidget::focusInEvent(event);
}

} // namespace oravela

#include "moc_agenda_month_view.cpp"
