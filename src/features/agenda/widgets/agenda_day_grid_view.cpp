/*
 * Draws one day of the agenda as rows on a scrolling viewport and turns pointer and keyboard input
 * into signals, menus and dialogs. setInput() builds the rows and relayout() stacks them into
 * offsets and a scroll range, which must be redone when the rows or the width change because both
 * decide the heights. rowParts() holds the rectangles of chips, badges and buttons for hit
 * testing, tooltips and painting alike, so a mark answers where it is drawn. Clicks, Enter or
 * Space and the keyboard's menu entries meet in activate(). Waiting timers and the alert pulse
 * change no data and just ask for repaints. The two functions at the end put the question that
 * precedes a WhatsApp confirmation.
 */
#include "features/agenda/widgets/agenda_day_grid_view.h"

#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/member_options.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "domain/appointments/service_instants.h"
#include "domain/appointments/waiting_ticker.h"
#include "domain/appointments/waiting_time.h"
#include "features/agenda/models/agenda_grouping.h"
#include "features/agenda/models/appointment_alerts.h"
#include "features/agenda/models/week_layout.h"
#include "features/agenda/widgets/agenda_paint.h"
#include "features/agenda/widgets/appointment_alerts_dialog.h"
#include "features/agenda/widgets/linked_appointments_dialog.h"
#include "features/appointment_detail/agenda_status_chip_view.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QInputDevice>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace oravela {

namespace {

// Height of a free slot, also used as the scroll bar's single step and as the height a blocked row
// gets for each slot it spans.
constexpr int gridSlotHeight = 44;
constexpr int gridNoteHeight = 48;
// Least width of the status column, and its exact width in the twin and narrow layouts.
constexpr int gridStatusWidth = 104;
// Floor for the patient column in the wide grid; it also counts towards the width below which the
// grid switches to cards.
constexpr int gridPatientMinWidth = 200;
// Side of a button's square click area. The icons painted inside are 22 pixels wide, hence the
// offsets of 11 from the centre.
constexpr int gridActionSize = 40;
// Each of the procedure, room and professional columns keeps this much in the wide grid.
constexpr int gridOtherMinWidth = 80;
// Room for the most buttons a row shows (five) and a margin.
constexpr int gridActionsWidth = 5 * 40 + 12;
constexpr QRgb gridPackageColor = 0xFF7C3AED;

bool gridIsTwin(const AgendaDayGridOptions& options) { return options.layout == AgendaDayGridLayout::twin; }

// A name made of blanks counts as missing and shows as a dash, so the cell is never left empty.
QString gridPatientLabel(const QJsonObject& appointment)
{
    const QString name = readText(appointment, u"patient_name").trimmed();
    return name.isEmpty() ? QString::fromUtf8("—") : name;
}

// True when the option asks for the flag and the room is absent or blank; with the option off, a
// missing room is not pointed out this way.
bool gridIsRoomless(const QJsonObject& appointment, const AgendaDayGridOptions& options)
{
    return options.flagRoomless && readText(appointment, u"room").trimmed().isEmpty();
}

// The unit a row names when the user works across units; empty otherwise.
QString gridUnitName(const QJsonObject& appointment, const AgendaDayGridOptions& options)
{
    return options.showUnitName ? readText(appointment, u"unit_name") : QString();
}

} // namespace

// Horizontal layout of one row, worked out afresh from the viewport width by columns(). Header,
// rows and rowParts() all read it, which keeps titles, texts and click areas in line.
struct AgendaDayGridView::Columns
{
    // Margin on both sides of the row; columns() lowers it to 8 for the twin grid.
    int padding = 16;
    QList<std::pair<int, int>> cells; // left and width: time, patient, procedure, [room, professional], status, actions
};

// Members are initialised in their order of declaration, so m_clock has to be declared before
// m_times, which is built from it.
AgendaDayGridView::AgendaDayGridView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_clock(readProvider(clinicClockProvider))
    , m_times(m_clock)
    , m_ticker(readProvider(waitingTickerProvider))
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(gridSlotHeight);
    // A tick needs nothing more than a repaint, because paintStatusCell() works out the elapsed
    // time from the clock each time it draws.
    connect(&m_ticker, &WaitingTicker::changed, viewport(), qOverload<>(&QWidget::update));
}

// Gives back the listener registration if one is still held, so that addListener() and
// removeListener() stay paired when the grid is destroyed while showing a waiting patient.
AgendaDayGridView::~AgendaDayGridView()
{
    if (m_listening)
        m_ticker.removeListener();
}

// Replaces the whole content. The rows come first, then the facts drawn from them (waiting,
// alerts), then the layout, and last the scroll position and the current row, which depend on the
// new row count.
void AgendaDayGridView::setInput(DayGridInput input, AgendaDayGridOptions options)
{
    // Compared before m_options is overwritten; after the move below, the old day would be gone.
    const bool anotherDay = options.day != m_options.day;
    m_input = std::move(input);
    m_options = std::move(options);
    m_rows = buildDayGridRows(m_input, m_clock, &m_times);
    m_hasWaiting = false;
    bool hasAlerts = false;
    for (DayGridRow& row : m_rows) {
        if (row.kind != DayGridRowKind::appointment)
            continue;
        // The start of the wait is stored on the row, and its presence alone later decides between
        // timer and status label. Rows in another status are not given one here.
        if (row.record.value(u"status").toString() == u"waiting")
            row.waitingSince = waitingSinceFrom(row.record, m_clock.currentInstant());
        m_hasWaiting = m_hasWaiting || row.waitingSince.has_value();
        hasAlerts = hasAlerts || !AppointmentAlerts::fromAppointment(row.record).isEmpty();
    }
    // The animation is created the first time alerts turn up and reused afterwards. It belongs to
    // this widget and loops without end, one cycle every 1.8 seconds, each step setting the
    // opacity used for the warning icons.
    if (hasAlerts && !m_pulse) {
        m_pulse = new QVariantAnimation(this);
        m_pulse->setStartValue(0.0);
        m_pulse->setEndValue(1.0);
        m_pulse->setDuration(1800);
        m_pulse->setLoopCount(-1);
        connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_pulseOpacity = alertPulseOpacity(value.toDouble());
            viewport()->update();
        });
    }
    // A hidden grid does not start pulsing here; showEvent() starts it once the grid appears.
    // Calling start() on a running animation does nothing, so a refresh does not make the pulse
    // jump.
    if (m_pulse) {
        if (hasAlerts && isVisible())
            m_pulse->start();
        else if (!hasAlerts)
            m_pulse->stop();
    }
    setVerticalScrollBarPolicy(m_options.scrollable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Has to follow the loop above, which settles m_hasWaiting.
    updateTickerListening();
    relayout();
    // Another day opens at the start of its working hours, not where the last day was left.
    if (anotherDay)
        verticalScrollBar()->setValue(0);
    // The current row is an index, not a record: after a refresh of the same day it stays at the
    // same position, and it is dropped when the list has become too short for it. The value -1
    // means no current row.
    if (anotherDay || m_current >= m_rows.size())
        m_current = -1;
}

// Chooses between cards and columns. The twin grid goes by the app's compact breakpoint, the other
// by whether its own columns fit the viewport.
bool AgendaDayGridView::isNarrow() const
{
    if (gridIsTwin(m_options))
        return AppBreakpoints::isCompact(this);
    // Narrower than its columns' minimums, the grid lays each appointment out as a card instead, so that
    // the patient's name, the status and the buttons always show.
    const bool fine = m_input.settings.intervalMinutes <= 15;
    // With a status column of 104 this comes to 32 + 72 + 104 + 212 + 200 + 240 = 860 pixels, or
    // 872 when the interval is 15 minutes or less. A viewport of 859 therefore shows cards and one
    // of 860 shows columns.
    const int wideMinimum = 2 * 16 + 72 + (fine ? 12 : 0) + wideStatusWidth() + gridActionsWidth + gridPatientMinWidth
        + 3 * gridOtherMinWidth;
    return viewport()->width() < wideMinimum;
}

// Takes the fixed columns (time, status, actions) off the width and splits the rest by shares.
// With 1000 pixels and a status of 104, 580 are free: the patient's share would be 145 but is
// raised to 200, and the other 380 split 15:8:10 into 172, 92 and 115.
AgendaDayGridView::Columns AgendaDayGridView::columns() const
{
    const bool twin = gridIsTwin(m_options);
    const bool fine = m_input.settings.intervalMinutes <= 15;
    Columns columns;
    columns.padding = twin ? 8 : 16;
    const int time = (twin ? 64 : 72) + (fine ? 12 : 0);
    const int actions = twin ? gridActionSize : gridActionsWidth;
    const int status = statusColumnWidth();
    const QList<int> shares = twin ? QList<int> { 3, 4 } : QList<int> { 11, 15, 8, 10 };
    // Clamped at zero, so a viewport narrower than the fixed columns gives empty middle columns
    // instead of negative widths.
    const int free = std::max(0, viewport()->width() - 2 * columns.padding - time - status - actions);
    int total = 0;
    for (const int share : shares)
        total += share;
    // The patient's name keeps its room first; the other columns share what is left.
    const int patient = std::min(free, std::max(twin ? 0 : gridPatientMinWidth, free * shares.first() / total));
    // The shares of the remaining columns are taken against their own sum, without the patient's,
    // so that together they use up what the patient column left. Integer division may lose a pixel
    // or two.
    const int rest = free - patient;
    const int restShares = total - shares.first();
    int x = columns.padding;
    columns.cells.append({ x, time });
    x += time;
    for (int i = 0; i < shares.size(); ++i) {
        const int width = i == 0 ? patient : rest * shares[i] / restShares;
        columns.cells.append({ x, width });
        x += width;
    }
    // Status and actions are always the last two cells. rowParts() finds them from the end of the
    // list, because the number of cells before them differs between the layouts.
    columns.cells.append({ x, status });
    x += status;
    columns.cells.append({ x, actions });
    return columns;
}

// The twin and narrow grids show short labels.
int AgendaDayGridView::statusColumnWidth() const
{
    return gridIsTwin(m_options) || isNarrow() ? gridStatusWidth : wideStatusWidth();
}

// The wide grid's status column shows the whole of every label up to "Em atendimento"; the longer waiting
// one (which mostly shows its timer there) falls back to its short label.
int AgendaDayGridView::wideStatusWidth() const
{
    const QString inProgress = agendaStatusLabel(QStringLiteral("in_progress"));
    // The 8 extra pixels cover the 4 that rowParts() takes off the column for the chip, so the
    // longest label meant to fit still does.
    return std::max(gridStatusWidth, agendaStatusPillWidth(font(), inProgress, false) + 8);
}

// Zero in the card layout, which has no header. Code that offsets or clips rows by this height
// then needs no separate case.
int AgendaDayGridView::headerHeight() const { return isNarrow() ? 0 : fontMetrics().height() + 17; }

// Height of a row from its kind, the layout, the font and the appointment's length. It must agree
// with what the paint functions and rowParts() place inside, since nothing clips a row that runs
// over.
int AgendaDayGridView::rowHeight(const DayGridRow& row) const
{
    const bool twin = gridIsTwin(m_options);
    const bool fine = m_input.settings.intervalMinutes <= 15;
    const int line = fontMetrics().height();
    switch (row.kind) {
    case DayGridRowKind::note:
        return gridNoteHeight;
    case DayGridRowKind::free:
        return gridSlotHeight + (fine ? 8 : 0);
    case DayGridRowKind::blocked:
        // A block over 3 slots is 132 pixels tall. One over a single slot keeps the height of a
        // free row: 44, or 52 with the finer intervals.
        return std::max(gridSlotHeight + (fine ? 8 : 0), row.span >= 2 ? row.span * gridSlotHeight : 0);
    case DayGridRowKind::appointment:
        break;
    }
    if (isNarrow())
        return 20 + 24 + line + 2 * line + line + gridActionSize + 16
            + (gridUnitName(row.record, m_options).isEmpty() ? 0 : line);
    const int padding = (twin ? 10 : 12) + (fine ? 4 : 0);
    // Either the text lines or a button decides, whichever is taller. With a line height of 16 and
    // no extra padding, a wide row needs 24 + 56 = 80 pixels and a twin row 20 + 40 = 60.
    const int natural = 2 * padding + std::max(twin ? 2 * line + 4 : 3 * line + 8, gridActionSize);
    const int base = twin ? 56 : 64;
    int minimum = 0;
    // Longer appointments look longer, in steps rather than to scale. In the wide grid 30 minutes
    // sets no minimum, 45 minutes asks for 96 pixels and 90 minutes for 128; the natural height
    // still wins when it is larger.
    if (row.durationMinutes && *row.durationMinutes > 30)
        minimum = *row.durationMinutes <= 60 ? base * 3 / 2 : base * 2;
    return std::max(natural, minimum);
}

// Rebuilds the running offsets of the rows and fits the scroll bar to them. m_rowTops must have
// one entry per row and holds content positions, without header or scrolling; rowRectAt() adds
// those.
void AgendaDayGridView::relayout()
{
    m_rowTops.clear();
    int y = 0;
    for (const DayGridRow& row : m_rows) {
        m_rowTops.append(y);
        y += rowHeight(row);
    }
    m_contentHeight = y;
    const int visible = viewport()->height() - headerHeight();
    verticalScrollBar()->setPageStep(visible);
    // With 1000 pixels of rows and 600 visible, the bar runs from 0 to 400. A grid that does not
    // scroll has the range 0 to 0, which turns any later setValue() into no movement.
    verticalScrollBar()->setRange(0, m_options.scrollable ? std::max(0, m_contentHeight - visible) : 0);
    // Without scrolling of its own the grid claims its full height, so that the page around it
    // does the scrolling.
    setMinimumHeight(m_options.scrollable ? 0 : m_contentHeight + headerHeight());
    updateGeometry();
    viewport()->update();
}

// The preferred height follows the content up to 720 pixels; beyond that, a scrolling grid is
// expected to scroll.
QSize AgendaDayGridView::sizeHint() const { return { 960, std::min(m_contentHeight + headerHeight(), 720) }; }

// Turns a content offset into viewport coordinates. The index must be valid: the offset lookup
// tolerates a bad one, but m_rows[index] does not.
QRect AgendaDayGridView::rowRectAt(int index) const
{
    const int top = headerHeight() + m_rowTops.value(index) - verticalScrollBar()->value();
    return QRect(0, top, viewport()->width(), rowHeight(m_rows[index]));
}

QRect AgendaDayGridView::rowRect(int index) const { return rowRectAt(index); }

// Does nothing while the row is wholly in sight. Otherwise the row is brought to the top, just
// below the header, as far as the scroll range allows.
void AgendaDayGridView::scrollToRow(int index)
{
    const QRect rect = rowRectAt(index);
    if (rect.top() < headerHeight() || rect.bottom() > viewport()->height())
        verticalScrollBar()->setValue(m_rowTops.value(index));
}

// Lists the clickable parts of an appointment row with their rectangles in viewport coordinates;
// slots, blocks and notes have none and answer as a whole. A part is listed when it is shown, so
// an empty result from partRect() also tells the painters that a mark is absent.
QList<std::pair<DayGridHit, QRect>> AgendaDayGridView::rowParts(int index) const
{
    QList<std::pair<DayGridHit, QRect>> parts;
    const DayGridRow& row = m_rows[index];
    const QRect rect = rowRectAt(index);
    if (row.kind != DayGridRowKind::appointment)
        return parts;
    const bool twin = gridIsTwin(m_options);
    const int line = fontMetrics().height();
    // The position in this list is what DayGridHit::action carries. activate(), toolTipAt() and
    // the painters build the list again from the same record and option, and their order has to
    // match this one.
    const QList<AppointmentRowAction> actions
        = appointmentRowActions(row.record, m_options.opensRecord && m_options.opensRecord(row.record));
    const AppointmentAlerts alerts = AppointmentAlerts::fromAppointment(row.record);
    if (isNarrow()) {
        const int padding = 12;
        parts.append({ { index, DayGridPart::statusChip },
            QRect(rect.right() - padding - gridStatusWidth, rect.top() + 10, gridStatusWidth, 24) });
        // 12 of padding plus 8 for the accent stripe; paintNarrowAppointment() starts its texts at
        // the same 20 pixels.
        int x = rect.left() + padding + 8;
        const int badgeTop = rect.top() + 10 + 28;
        if (!alerts.isEmpty()) {
            parts.append({ { index, DayGridPart::alertBadge }, QRect(x, badgeTop, 16, 16) });
            // The birthday mark moves right by the badge's 16 pixels and a gap of 4 when there is
            // an alert, and takes the badge's place when there is none.
            x += 20;
        }
        if (!agendaBirthdayHint(readText(row.record, u"patient_birthday")).isEmpty())
            parts.append({ { index, DayGridPart::birthdayMark }, QRect(x, badgeTop, 16, 16) });
        if (row.packageMembers.size() > 1)
            parts.append(
                { { index, DayGridPart::groupBadge }, QRect(rect.right() - padding - 48, badgeTop - 2, 44, 20) });
        const int actionsTop = rect.bottom() - 8 - gridActionSize;
        for (int i = 0; i < actions.size(); ++i)
            parts.append({ { index, DayGridPart::action, i },
                QRect(rect.left() + padding + 8 + i * gridActionSize, actionsTop, gridActionSize, gridActionSize) });
        return parts;
    }
    const Columns cols = columns();
    const int padding = (twin ? 10 : 12) + (m_input.settings.intervalMinutes <= 15 ? 4 : 0);
    const int top = rect.top() + padding;
    // The status cell is the one before last in both layouts, whatever the number of columns ahead
    // of it.
    const auto [statusLeft, statusWidth] = cols.cells[cols.cells.size() - 2];
    parts.append({ { index, DayGridPart::statusChip }, QRect(statusLeft, top, statusWidth - 4, 24) });
    const auto [patientLeft, patientWidth] = cols.cells[1];
    const int badgeSize = twin ? 14 : 16;
    int x = patientLeft;
    if (!alerts.isEmpty()) {
        parts.append(
            { { index, DayGridPart::alertBadge }, QRect(x, top + (line - badgeSize) / 2, badgeSize, badgeSize) });
        x += badgeSize + 4;
    }
    if (!agendaBirthdayHint(readText(row.record, u"patient_birthday")).isEmpty())
        parts.append({ { index, DayGridPart::birthdayMark }, QRect(x, top, 16, 16) });
    // The two package marks share the right end of the patient cell, so at most one is listed: the
    // badge for a row with several members, otherwise the layers mark for a row that has a group
    // id.
    if (row.packageMembers.size() > 1)
        parts.append({ { index, DayGridPart::groupBadge },
            QRect(patientLeft + patientWidth - (twin ? 40 : 48), top - 1, twin ? 36 : 44, line + 2) });
    else if (!readText(row.record, u"service_group_id").isEmpty())
        parts.append(
            { { index, DayGridPart::layersMark }, QRect(patientLeft + patientWidth - 24, top, badgeSize, badgeSize) });
    const auto [actionsLeft, actionsWidth] = cols.cells.back();
    // The twin grid has room for one button, which opens the actions as a menu. The statement
    // returns early so that no single action parts are listed.
    if (twin) {
        parts.append(
            { { index, DayGridPart::actionsMenu }, QRect(actionsLeft, top - 8, gridActionSize, gridActionSize) });
        return parts;
    }
    const int right = actionsLeft + actionsWidth;
    for (int i = 0; i < actions.size(); ++i) {
        // Buttons are packed against the right edge in list order. With two actions and a right
        // edge of 900, the first starts at 820 and the second at 860.
        const int left = right - (int(actions.size()) - i) * gridActionSize;
        parts.append({ { index, DayGridPart::action, i }, QRect(left, top - 8, gridActionSize, gridActionSize) });
    }
    return parts;
}

// Rectangle of one part, or an empty one when the index is out of range or the row does not show
// that part. The action number matters for DayGridPart::action and is ignored for the others.
QRect AgendaDayGridView::partRect(int index, DayGridPart part, int action) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    if (part == DayGridPart::row)
        return rowRectAt(index);
    for (const auto& [hit, rect] : rowParts(index)) {
        if (hit.part == part && (part != DayGridPart::action || hit.action == action))
            return rect;
    }
    return {};
}

// Finds what lies under a viewport point. The header is ruled out first because rows scrolled
// beneath it still have rectangles there. Within a row the parts are tried in the order of
// rowParts(), and a point on none of them counts as the row itself.
DayGridHit AgendaDayGridView::hitAt(const QPoint& point) const
{
    if (point.y() < headerHeight())
        return {};
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!rowRectAt(i).contains(point))
            continue;
        for (const auto& [hit, rect] : rowParts(i)) {
            if (rect.contains(point))
                return hit;
        }
        return { i, DayGridPart::row };
    }
    return {};
}

void AgendaDayGridView::mouseReleaseEvent(QMouseEvent* event)
{
    // A double click on a button would run its write twice (the first click already did the work).
    if (std::exchange(m_releaseEndsDoubleClick, false))
        return;
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton)
        return;
    // Clicks act on the release of the left or middle button; the header and the empty space below
    // the rows give no row and are ignored.
    const DayGridHit hit = hitAt(event->position().toPoint());
    if (hit.row >= 0)
        activate(hit, event->modifiers(), event->button());
}

// Arrows, Home and End move the current row, and Enter or Space opens it. With no rows, last is -1
// and moveCurrent() refuses every target, so these keys need no check of their own.
void AgendaDayGridView::keyPressEvent(QKeyEvent* event)
{
    const int last = int(m_rows.size()) - 1;
    const bool menuKey = event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers().testFlag(Qt::ShiftModifier));
    switch (event->key()) {
    case Qt::Key_Up:
        // From -1 (no current row) both Up and Down land on row 0.
        moveCurrent(std::max(0, m_current - 1));
        return;
    case Qt::Key_Down:
        moveCurrent(std::min(last, m_current + 1));
        return;
    case Qt::Key_Home:
        moveCurrent(0);
        return;
    case Qt::Key_End:
        moveCurrent(last);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_current >= 0)
            activate({ m_current, DayGridPart::row }, {}, Qt::LeftButton);
        return;
    default:
        break;
    }
    // The Menu key and Shift+F10 open the actions of an appointment. On any other row, or with no
    // current row, the key goes on to the base class.
    if (menuKey && m_current >= 0 && m_rows[m_current].kind == DayGridRowKind::appointment) {
        openActionsMenu(m_current, true);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void AgendaDayGridView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Coming in, the keyboard stands on the first row in sight.
    if (m_current < 0 && !m_rows.isEmpty()) {
        // The row under the header does not count as in sight: the search goes on until a row
        // reaches below it, and stops at the last row in any case. A current row that already
        // exists is kept.
        m_current = 0;
        while (m_current < m_rows.size() - 1 && rowRectAt(m_current).bottom() < headerHeight())
            ++m_current;
    }
    viewport()->update();
}

void AgendaDayGridView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Makes a row current and brings it into sight. Targets out of range are ignored, which the key
// handling relies on for an empty grid.
void AgendaDayGridView::moveCurrent(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_current = index;
    scrollToRow(index);
    // A grid at its full height scrolls with the page: the page brings the row into sight.
    for (QWidget* above = parentWidget(); !m_options.scrollable && above; above = above->parentWidget()) {
        auto* page = qobject_cast<QScrollArea*>(above);
        // Skips scroll areas that do not hold this grid inside their content; the loop stops at
        // the nearest one that does.
        if (!page || !page->widget() || !page->widget()->isAncestorOf(viewport()))
            continue;
        const QRect row = rowRectAt(index);
        const QPoint centre = viewport()->mapTo(page->widget(), row.center());
        // The margin reaches half a row and 8 pixels to either side of the centre, so the whole
        // row comes into view: a row of 80 pixels asks for 48 above and 48 below.
        page->ensureVisible(centre.x(), centre.y(), 0, row.height() / 2 + 8);
        break;
    }
    viewport()->update();
}

// Carries out a click or its keyboard counterpart. The kind of row decides first, since slots,
// blocks and notes have a single meaning; for appointments the part decides. hit.row must be a
// valid index.
void AgendaDayGridView::activate(const DayGridHit& hit, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    // A copy, not a reference: a slot connected to one of the signals may call setInput(), which
    // replaces m_rows while this row is still in use.
    const DayGridRow row = m_rows[hit.row];
    switch (row.kind) {
    case DayGridRowKind::free:
        emit emptySlotTapped(row.label);
        return;
    case DayGridRowKind::blocked:
    case DayGridRowKind::note:
        emit blockTapped(row.record);
        return;
    case DayGridRowKind::appointment:
        break;
    }
    switch (hit.part) {
    case DayGridPart::row:
    // These two marks explain themselves in their tooltips and have no action of their own, so a
    // click on them opens the appointment like the rest of the row.
    case DayGridPart::layersMark:
    case DayGridPart::birthdayMark:
        emit appointmentOpened(row.record);
        return;
    case DayGridPart::statusChip:
        openStatusMenu(hit.row);
        return;
    case DayGridPart::actionsMenu:
        openActionsMenu(hit.row);
        return;
    case DayGridPart::groupBadge:
        openLinked(hit.row);
        return;
    case DayGridPart::alertBadge:
        showAppointmentAlertsDialog(this, AppointmentAlerts::fromAppointment(row.record), gridPatientLabel(row.record));
        return;
    case DayGridPart::action:
        break;
    }
    const AppointmentRowAction action
        = appointmentRowActions(row.record, m_options.opensRecord && m_options.opensRecord(row.record))[hit.action];
    // A middle click or Ctrl asks for a new window. An action that has none runs in the usual way
    // instead.
    const bool newWindow = button == Qt::MiddleButton || modifiers.testFlag(Qt::ControlModifier);
    if (newWindow && action.hasNewWindow)
        emit rowActionInNewWindow(action.kind, row.record);
    else
        runAction(row.record, action.kind);
}

// Emits the action at once, except for sending a confirmation, which first goes through
// askBeforeSendingConfirmation() and is emitted only after a yes.
void AgendaDayGridView::runAction(const QJsonObject& appointment, AppointmentRowActionKind kind)
{
    if (kind != AppointmentRowActionKind::sendConfirmation) {
        emit rowActionTriggered(kind, appointment);
        return;
    }
    // The answer may come much later, when the grid could be gone; the guarded pointer is checked
    // before anything is emitted. The appointment is captured by value for the same reason.
    QPointer<AgendaDayGridView> self(this);
    QCoro::connect(askBeforeSendingConfirmation(this, appointment), this, [self, appointment](bool yes) {
        if (self && yes)
            emit self->rowActionTriggered(AppointmentRowActionKind::sendConfirmation, appointment);
    });
}

// Builds the menu of one appointment row. With fromKeyboard it also gets the entries that stand in
// for the painted chip and badges.
void AgendaDayGridView::openActionsMenu(int index, bool fromKeyboard)
{
    // The entries keep this copy of the record and not the index, because the rows may be replaced
    // while the menu is open.
    const QJsonObject appointment = m_rows[index].record;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 36px; padding: 6px 16px 6px 8px; }"));
    menu->addAction(themedIcon(u"open_in_new", appColors().ink), QStringLiteral("Abrir agendamento"), this,
        [this, appointment] { emit appointmentOpened(appointment); });
    const bool opens = m_options.opensRecord && m_options.opensRecord(appointment);
    for (const AppointmentRowAction& action : appointmentRowActions(appointment, opens)) {
        const AppointmentRowActionKind kind = action.kind;
        menu->addAction(themedIcon(action.icon, QColor::fromRgba(action.color)), action.label, this,
            [this, appointment, kind] { runAction(appointment, kind); });
    }
    if (fromKeyboard)
        addPartEntries(menu, index);
    const QRect opener = partRect(index, DayGridPart::actionsMenu);
    // The menu opens below its button where the row has one, which is the twin grid in columns.
    // Elsewhere partRect() returns a null rectangle and the menu opens at the middle of the row.
    menu->popup(viewport()->mapToGlobal(opener.isNull() ? rowRectAt(index).center() : opener.bottomLeft()));
}

// The painted chip and badges answer the pointer only: the keyboard reaches them from the row's menu.
void AgendaDayGridView::addPartEntries(QMenu* menu, int index)
{
    const DayGridRow& row = m_rows[index];
    const QString id = agendaRecordId(row.record);
    // The row is found again by id when the entry runs: the grid may have been redrawn meanwhile.
    const auto onRow = [this, id](auto part) {
        const auto run = [this, id, part] {
            // If the appointment has left the grid by then, nothing is found and the entry does
            // nothing. The index passed on is the row's present one, so the menu or dialog opens
            // at the right place.
            const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(), [&id](const DayGridRow& r) {
                return r.kind == DayGridRowKind::appointment && agendaRecordId(r.record) == id;
            });
            if (found != m_rows.cend())
                activate({ int(found - m_rows.cbegin()), part }, {}, Qt::LeftButton);
        };
        // Once this menu has closed, so that what the entry opens is not closed with it.
        return [this, run] { QMetaObject::invokeMethod(this, run, Qt::QueuedConnection); };
    };
    menu->addSeparator();
    menu->addAction(QStringLiteral("Trocar status"), this, onRow(DayGridPart::statusChip));
    // The entries follow the same conditions as the badges in rowParts(), so the menu offers
    // nothing that the row does not show.
    if (row.packageMembers.size() > 1)
        menu->addAction(QStringLiteral("Agendamentos vinculados (%1)").arg(row.packageMembers.size()), this,
            onRow(DayGridPart::groupBadge));
    if (!AppointmentAlerts::fromAppointment(row.record).isEmpty())
        menu->addAction(QStringLiteral("Ver alertas"), this, onRow(DayGridPart::alertBadge));
}

// Opens the status choices under the chip. The grid does not change the row itself: it emits the
// request with the record as it was when the menu opened, and shows a new status when setInput()
// brings one.
void AgendaDayGridView::openStatusMenu(int index)
{
    const QJsonObject appointment = m_rows[index].record;
    auto* menu = AgendaStatusMenu::openBelow(
        viewport(), partRect(index, DayGridPart::statusChip), appointmentStatusOf(appointment));
    connect(menu, &AgendaStatusMenu::statusSelected, this,
        [this, appointment](const QString& code) { emit statusChangeRequested(appointment, code); });
}

void AgendaDayGridView::openLinked(int index)
{
    auto* dialog = new LinkedAppointmentsDialog(m_rows[index].packageMembers, this);
    // The dialog's signals are passed on as the grid's own, so whoever listens to the grid need
    // not know about the dialog.
    connect(dialog, &LinkedAppointmentsDialog::appointmentOpened, this, &AgendaDayGridView::appointmentOpened);
    connect(dialog, &LinkedAppointmentsDialog::batchRequested, this, &AgendaDayGridView::batchRequested);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// Registers with the ticker while the grid is visible and has someone waiting, and withdraws
// otherwise. m_listening remembers the present state, so calling this repeatedly never adds or
// removes a listener twice.
void AgendaDayGridView::updateTickerListening()
{
    const bool listen = m_hasWaiting && isVisible();
    if (listen == m_listening)
        return;
    m_listening = listen;
    if (listen)
        m_ticker.addListener();
    else
        m_ticker.removeListener();
}

void AgendaDayGridView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    updateTickerListening();
    if (m_pulse && m_pulse->state() != QAbstractAnimation::Running)
        m_pulse->start();
}

void AgendaDayGridView::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    updateTickerListening();
    if (m_pulse)
        m_pulse->stop();
}

void AgendaDayGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The width can switch the grid between columns and cards, which changes every appointment's
    // height, so the offsets are rebuilt along with the scroll range.
    relayout();
}

// Repaints the whole viewport instead of shifting its pixels, because the header stays in place
// while the rows move.
void AgendaDayGridView::scrollContentsBy(int, int) { viewport()->update(); }

// Text for the part under the pointer, or for the whole appointment when no part is hit. An empty
// result makes viewportEvent() hide the tooltip.
QString AgendaDayGridView::toolTipAt(const QPoint& point) const
{
    const DayGridHit hit = hitAt(point);
    if (hit.row < 0)
        return {};
    const DayGridRow& row = m_rows[hit.row];
    switch (hit.part) {
    case DayGridPart::statusChip:
        if (showsWaitingTimer(row))
            return QStringLiteral("Tempo aguardando atendimento · Trocar status");
        // The whole label too, for the short one the twin and narrow grids draw.
        return agendaStatusLabel(appointmentStatusOf(row.record)) + QStringLiteral(" · Trocar status");
    case DayGridPart::actionsMenu:
        return QString::fromUtf8("Ações");
    case DayGridPart::groupBadge:
        return QStringLiteral("Agendamentos vinculados (%1)").arg(row.packageMembers.size());
    case DayGridPart::alertBadge:
        return AppointmentAlerts::fromAppointment(row.record).tooltip();
    case DayGridPart::layersMark:
        return QStringLiteral("Parte de um pacote de procedimentos");
    case DayGridPart::birthdayMark:
        return agendaBirthdayHint(readText(row.record, u"patient_birthday"));
    case DayGridPart::action:
        return appointmentRowActions(row.record, m_options.opensRecord && m_options.opensRecord(row.record))
            .value(hit.action)
            .label;
    case DayGridPart::row:
        break;
    }
    if (row.kind != DayGridRowKind::appointment)
        return {};
    const auto start = m_times.timeOf(row.record, u"starts_at");
    // The summary needs both ends of the appointment; when either is unknown there is no tooltip.
    if (!start || !row.endInstant)
        return {};
    return weekAppointmentSummary(row.record, *start, m_clock.at(*row.endInstant));
}

// Handles double clicks and tooltips before the base class does. Returning true for a double click
// means it is not passed on as a second press.
bool AgendaDayGridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // Noted for the buttons that mouseReleaseEvent() acts on; that handler clears the flag
        // when the matching release arrives.
        m_releaseEndsDoubleClick = button == Qt::LeftButton || button == Qt::MiddleButton;
        return true;
    }
    // A press begins anew, even when the release of a double click went elsewhere.
    if (event->type() == QEvent::MouseButtonPress)
        m_releaseEndsDoubleClick = false;
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, viewport());
    return true;
}

void AgendaDayGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), appColors().surface);
    const QRect dirty = event->rect();
    for (int i = 0; i < m_rows.size(); ++i) {
        const QRect rect = rowRectAt(i);
        // Rows hidden under the header or outside the area to repaint are skipped, so a small
        // update does not redraw the whole day.
        if (rect.bottom() < headerHeight() || !rect.intersects(dirty))
            continue;
        if (rect.top() > viewport()->height())
            break;
        paintRow(painter, i, rect);
    }
    // The focus ring comes after all rows, so that a neighbouring row cannot paint over it. The
    // 1-pixel inset keeps its 2-pixel line inside the row.
    if (hasFocus() && m_current >= 0 && m_current < m_rows.size()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(currentAccent().primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rowRectAt(m_current)).adjusted(1, 1, -1, -1), 6, 6);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // Painted last so that it covers the rows that have scrolled up beneath it.
    paintHeader(painter);
}

void AgendaDayGridView::paintHeader(QPainter& painter) const
{
    if (isNarrow())
        return;
    const AppColorsExt& colors = appColors();
    const QRect rect(0, 0, viewport()->width(), headerHeight());
    painter.fillRect(rect, colors.surface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(agendaFaded(colors.border, 0.45));
    painter.drawRoundedRect(rect.adjusted(0, 0, 0, 8), 8, 8);
    painter.fillRect(QRect(0, rect.bottom() - 1, rect.width(), 2), colors.surface);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, rect.bottom(), rect.width(), 1), colors.border);
    painter.setPen(colors.inkSoft);
    painter.setFont(agendaFont(font(), 0.9, QFont::DemiBold));
    // One title fewer than there are cells: the actions column comes last and goes without a
    // title. The loop below matches titles to cells by position, so their order must follow
    // columns().
    const QStringList titles = gridIsTwin(m_options)
        ? QStringList { QStringLiteral("Hora"), QStringLiteral("Paciente"), QStringLiteral("Proc."),
              QStringLiteral("Status") }
        : QStringList { QString::fromUtf8("Horário"), QStringLiteral("Paciente"), QStringLiteral("Procedimento"),
              QStringLiteral("Sala"), QStringLiteral("Profissional"), QStringLiteral("Status") };
    const Columns cols = columns();
    for (int i = 0; i < titles.size(); ++i) {
        const auto [left, width] = cols.cells[i];
        const bool status = i == titles.size() - 1;
        drawAgendaText(painter, QRectF(left, 0, width - (status ? 4 : 8), rect.height() - 1), titles[i], 1,
            (status ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
}

void AgendaDayGridView::paintRow(QPainter& painter, int index, const QRect& rect) const
{
    const DayGridRow& row = m_rows[index];
    // The band for odd hours goes down first, so the fills for the row's kind and status are laid
    // over it.
    if (row.oddHour)
        painter.fillRect(rect, agendaFaded(appColors().border, 0.35));
    if (row.kind == DayGridRowKind::appointment) {
        if (isNarrow())
            paintNarrowAppointment(painter, index, rect);
        else
            paintAppointment(painter, index, rect);
        return;
    }
    paintSlotRow(painter, row, rect);
}

// Paints the rows that are not appointments. Each kind sets its own fonts and pens, and the note
// and blocked branches return before the text for free slots.
void AgendaDayGridView::paintSlotRow(QPainter& painter, const DayGridRow& row, const QRect& rect) const
{
    const AppColorsExt& colors = appColors();
    const Columns cols = columns();
    const auto [timeLeft, timeWidth] = cols.cells[0];
    const int contentLeft = timeLeft + timeWidth;
    const QRect text(contentLeft, rect.top(), rect.right() - contentLeft - cols.padding, rect.height());
    painter.setFont(font());
    if (row.kind == DayGridRowKind::note) {
        painter.fillRect(rect, agendaFaded(colors.danger, 0.18));
        painter.drawPixmap(contentLeft, rect.center().y() - 7, iconPixmap(u"block", colors.danger, 14));
        painter.setPen(agendaBlockPhraseColor());
        painter.setFont(agendaFont(font(), 1.0, QFont::Bold));
        // The note names the block and, when its end can be read, adds the time, as in "até
        // 14:30".
        QString label = agendaBlockLabel(row.record, m_options.members);
        if (const auto end = m_times.timeOf(row.record, u"ends_at"))
            label += QString::fromUtf8(" até ") + end->toString(QStringLiteral("HH:mm"));
        drawAgendaText(painter, text.adjusted(20, 0, 0, 0), label, 1, Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colors.borderSoft);
    // Limited to one slot, so that on a tall blocked row the time and reason stand in its first 44
    // pixels and not halfway down.
    const QRect timeRect(timeLeft, rect.top(), timeWidth, std::min(rect.height(), gridSlotHeight));
    if (row.kind == DayGridRowKind::blocked) {
        // Stops one pixel short of the bottom, which leaves the divider painted above visible.
        painter.fillRect(rect.adjusted(0, 0, 0, -1), agendaFaded(colors.danger, 0.25));
        painter.setPen(colors.danger);
        painter.setFont(agendaFont(font(), 1.0, QFont::Bold));
        painter.drawText(timeRect, Qt::AlignLeft | Qt::AlignVCenter, row.label);
        painter.drawPixmap(contentLeft, timeRect.center().y() - 8, iconPixmap(u"block", colors.danger, 16));
        painter.setPen(agendaBlockPhraseColor());
        const QString reason = readText(row.record, u"reason").trimmed();
        drawAgendaText(painter, QRectF(contentLeft + 22, timeRect.top(), text.width() - 22, timeRect.height()),
            reason.isEmpty() ? QString::fromUtf8("Horário bloqueado") : reason, 1, Qt::AlignLeft | Qt::AlignVCenter);
        return;
    }
    painter.setPen(colors.ink);
    painter.drawText(timeRect, Qt::AlignLeft | Qt::AlignVCenter, row.label);
    painter.setPen(colors.inkMuted);
    const bool compact = AppBreakpoints::isCompact(this);
    drawAgendaText(painter, text,
        compact ? QStringLiteral("Toque para agendar") : QStringLiteral("Clique para agendar"), 1,
        Qt::AlignLeft | Qt::AlignVCenter);
}

bool AgendaDayGridView::showsWaitingTimer(const DayGridRow& row) const { return row.waitingSince.has_value(); }

// Draws a running timer for a waiting patient and the status pill for the others, both inside the
// rectangle that rowParts() gives the chip.
void AgendaDayGridView::paintStatusCell(QPainter& painter, const DayGridRow& row, const QRect& rect) const
{
    const auto status = appointmentStatusOf(row.record);
    if (showsWaitingTimer(row)) {
        if (const auto& since = row.waitingSince) {
            const qint64 seconds = since->secsTo(m_clock.currentInstant());
            const QColor color = QColor::fromRgba(waitingElapsedColor(seconds));
            // Font, pen, brush and antialiasing are changed here and restored at the end, so the
            // caller goes on with the painter it had.
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(agendaFaded(color, 0.5), 1));
            painter.setBrush(agendaFaded(color, 0.12));
            painter.drawRoundedRect(
                QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), rect.height() / 2.0, rect.height() / 2.0);
            painter.drawPixmap(rect.left() + 8, rect.center().y() - 7, iconPixmap(u"hourglass", color, 15));
            QFont digits = agendaFont(font(), 0.95, QFont::Bold);
            painter.setFont(digits);
            painter.setPen(color);
            // The text starts past the icon, which takes 15 pixels from an offset of 8; the
            // remaining 3 are the gap.
            painter.drawText(rect.adjusted(26, 0, -6, 0), Qt::AlignCenter, waitingElapsedText(seconds));
            painter.restore();
            return;
        }
    }
    // The full label is measured only in the wide grid, and gives way to the short one when its
    // pill would be wider than the cell.
    const bool compact = gridIsTwin(m_options) || isNarrow()
        || agendaStatusPillWidth(painter.font(), agendaStatusLabel(status), false) > rect.width();
    paintAgendaStatusPill(painter, rect, compact ? agendaStatusShortLabel(status) : agendaStatusLabel(status),
        QColor::fromRgba(agendaStatusColor(status)), false);
}

// The package on a row: its total alone when it stands collapsed, else this row's place in it.
void AgendaDayGridView::paintGroupBadge(
    QPainter& painter, const DayGridRow& row, const QRect& badge, bool compact) const
{
    const QColor package = QColor::fromRgba(gridPackageColor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(agendaFaded(package, 0.5));
    painter.setBrush(agendaFaded(package, 0.12));
    painter.drawRoundedRect(QRectF(badge).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int mark = compact ? 12 : 14;
    const int side = compact ? 4 : 6;
    painter.drawPixmap(
        badge.left() + side, badge.center().y() - mark / 2, iconPixmap(dayGridBadgeMark(row), package, mark));
    painter.setPen(package);
    painter.setFont(agendaFont(font(), compact ? 0.8 : 0.85, QFont::Bold));
    // In the 44-pixel badge the icon side takes 20 pixels and the right edge 4, which leaves 20
    // for the text.
    painter.drawText(badge.adjusted(side + mark, 0, -side + 2, 0), Qt::AlignCenter, dayGridBadgeText(row));
}

// Paints an appointment across the columns. The order matters: the status tint covers the row
// first, then come the accent stripe and divider, then the cells on top. Positions of marks and
// buttons are taken from partRect().
void AgendaDayGridView::paintAppointment(QPainter& painter, int index, const QRect& rect) const
{
    const AppColorsExt& colors = appColors();
    const DayGridRow& row = m_rows[index];
    const bool twin = gridIsTwin(m_options);
    const QColor statusColor = QColor::fromRgba(agendaStatusColor(appointmentStatusOf(row.record)));
    painter.fillRect(rect, agendaFaded(statusColor, 0.08));
    if (row.accent)
        painter.fillRect(QRect(rect.left(), rect.top(), 8, rect.height()), *row.accent);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colors.borderSoft);
    const Columns cols = columns();
    const int padding = (twin ? 10 : 12) + (m_input.settings.intervalMinutes <= 15 ? 4 : 0);
    const int top = rect.top() + padding;
    const int line = fontMetrics().height();

    // Time pill: start, then duration and end on their own lines.
    QStringList pill { row.label };
    if (!twin && row.durationMinutes)
        pill.append(QStringLiteral("%1min").arg(*row.durationMinutes));
    if (!twin && row.endLabel)
        pill.append(*row.endLabel);
    const auto [timeLeft, timeWidth] = cols.cells[0];
    // The pill grows with its lines: three lines of 16 pixels make 54 with the margins.
    const QRect pillRect(timeLeft, top, timeWidth - 10, int(pill.size()) * line + 6);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(statusColor);
    painter.drawRoundedRect(pillRect, 6, 6);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < pill.size(); ++i) {
        painter.setPen(i == 0 ? QColor(Qt::white) : agendaFaded(Qt::white, 0.85));
        painter.setFont(i == 0 ? agendaFont(font(), 1.0, QFont::Bold) : agendaFont(font(), 0.8));
        painter.drawText(
            QRect(pillRect.left(), pillRect.top() + 3 + i * line, pillRect.width(), line), Qt::AlignCenter, pill[i]);
    }

    // Patient: alert badge, name with birthday mark, package mark; unit below.
    const auto [patientLeft, patientWidth] = cols.cells[1];
    int x = patientLeft;
    const QRect alert = partRect(index, DayGridPart::alertBadge);
    if (!alert.isEmpty()) {
        painter.setOpacity(m_pulseOpacity);
        painter.drawPixmap(alert.topLeft(), iconPixmap(u"warning_amber", colors.danger, alert.width()));
        // Back to full opacity at once, or everything painted after the icon would pulse with it.
        painter.setOpacity(1.0);
        // right() is the last pixel inside the rectangle, so adding 5 leaves a gap of 4: a
        // 16-pixel badge at 100 ends at 115 and the name starts at 120, where rowParts() puts the
        // birthday mark.
        x = alert.right() + 5;
    }
    const QRect badge = partRect(index, DayGridPart::groupBadge);
    const QRect layers = partRect(index, DayGridPart::layersMark);
    // The name stops 8 pixels before the next column, and earlier still when a package mark stands
    // there: 20 for the layers mark, or the badge's width plus 4.
    const int nameRight
        = patientLeft + patientWidth - 8 - (badge.isEmpty() ? (layers.isEmpty() ? 0 : 20) : badge.width() + 4);
    const QString birthday = readText(row.record, u"patient_birthday");
    // On the day itself the name gets a gold frame, painted before the text so that the fill lies
    // behind it.
    if (birthday == u"today") {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(colors.gold500);
        painter.setBrush(colors.gold50);
        painter.drawRoundedRect(QRectF(x + 19, top - 2, nameRight - x - 19, line + 4), 6, 6);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    x += int(drawAgendaBirthdayMark(painter, QPointF(x, top), birthday, 16));
    painter.setPen(colors.ink);
    painter.setFont(agendaFont(font(), 1.0, QFont::Bold));
    drawAgendaText(painter, QRectF(x + (birthday == u"today" ? 4 : 0), top, nameRight - x, twin ? 2 * line : line),
        gridPatientLabel(row.record), twin ? 2 : 1);
    if (!badge.isEmpty()) {
        paintGroupBadge(painter, row, badge, twin);
    } else if (!layers.isEmpty()) {
        painter.drawPixmap(layers.topLeft(), iconPixmap(u"layers", agendaPrimaryColor(), layers.width()));
    }
    painter.setFont(agendaFont(font(), 0.85));
    painter.setPen(colors.inkMuted);
    // The unit goes under the name, which may take two lines in the twin grid and one in the wide
    // one. With a line height of 16 that is 34 or 18 pixels below the top.
    if (const QString unit = gridUnitName(row.record, m_options); !unit.isEmpty())
        drawAgendaText(painter, QRectF(patientLeft, top + (twin ? 2 : 1) * line + 2, patientWidth - 8, line), unit, 1);

    // Procedure, room and professional.
    const auto [procLeft, procWidth] = cols.cells[2];
    painter.setFont(font());
    painter.setPen(colors.ink);
    drawAgendaText(painter, QRectF(procLeft, top, procWidth - 8, twin ? 2 * line : line),
        appointmentServiceLabel(row.record, QString::fromUtf8("—")), twin ? 2 : 1);
    // The twin grid has no room column, so the missing room is noted under the procedure in both
    // layouts, at the height of the unit's line.
    if (gridIsRoomless(row.record, m_options)) {
        painter.setFont(agendaFont(font(), 0.85));
        painter.setPen(colors.inkMuted);
        painter.drawText(QRect(procLeft, top + (twin ? 2 : 1) * line + 2, procWidth - 8, line), Qt::AlignLeft,
            QStringLiteral("sem sala"));
    }
    if (!twin) {
        painter.setFont(font());
        painter.setPen(colors.ink);
        const auto [roomLeft, roomWidth] = cols.cells[3];
        drawAgendaText(painter, QRectF(roomLeft, top, roomWidth - 8, line),
            readText(row.record, u"room", QString::fromUtf8("—")), 1);
        const auto [proLeft, proWidth] = cols.cells[4];
        // The stored name is first turned into a display name with the help of the member list and
        // then shortened; when nothing is left, a dash is drawn.
        const QString professional = shortProfessionalName(
            professionalDisplayName(m_options.members, readText(row.record, u"professional_name").trimmed()));
        drawAgendaText(painter, QRectF(proLeft, top, proWidth - 8, line),
            professional.isEmpty() ? QString::fromUtf8("—") : professional, 1);
    }

    paintStatusCell(painter, row, partRect(index, DayGridPart::statusChip));
    const bool opens = m_options.opensRecord && m_options.opensRecord(row.record);
    if (twin) {
        const QRect menu = partRect(index, DayGridPart::actionsMenu);
        painter.drawPixmap(menu.center() - QPoint(11, 11), iconPixmap(u"menu", colors.inkSoft, 22));
        // Ends here for the twin grid: its actions are in the menu, and rowParts() lists no
        // rectangles for single buttons.
        return;
    }
    const QList<AppointmentRowAction> actions = appointmentRowActions(row.record, opens);
    for (int i = 0; i < actions.size(); ++i) {
        const QRect button = partRect(index, DayGridPart::action, i);
        painter.drawPixmap(
            button.center() - QPoint(11, 11), iconPixmap(actions[i].icon, QColor::fromRgba(actions[i].color), 22));
    }
}

// Paints an appointment as a card for widths where the columns do not fit. Texts are stacked
// downwards through y, while the buttons hang from the bottom edge, so any line added here needs
// the same room in rowHeight().
void AgendaDayGridView::paintNarrowAppointment(QPainter& painter, int index, const QRect& rect) const
{
    const AppColorsExt& colors = appColors();
    const DayGridRow& row = m_rows[index];
    const QColor statusColor = QColor::fromRgba(agendaStatusColor(appointmentStatusOf(row.record)));
    painter.fillRect(rect, agendaFaded(statusColor, 0.08));
    if (row.accent)
        painter.fillRect(QRect(rect.left(), rect.top(), 8, rect.height()), *row.accent);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), agendaFaded(colors.border, 0.5));
    const int left = rect.left() + 20;
    const int line = fontMetrics().height();
    QStringList pill { row.label };
    if (row.durationMinutes)
        pill.append(QStringLiteral("%1min").arg(*row.durationMinutes));
    if (row.endLabel)
        pill.append(*row.endLabel);
    const QString pillText = pill.join(QStringLiteral(" · "));
    // Set before the pill is measured: its width comes from the painter's current font, and
    // another font would give a pill that does not fit its text.
    painter.setFont(agendaFont(font(), 0.9, QFont::Bold));
    const QRect pillRect(left, rect.top() + 10, painter.fontMetrics().horizontalAdvance(pillText) + 16, 24);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(statusColor);
    painter.drawRoundedRect(pillRect, 12, 12);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::white);
    painter.drawText(pillRect, Qt::AlignCenter, pillText);
    paintStatusCell(painter, row, partRect(index, DayGridPart::statusChip));
    int y = pillRect.bottom() + 6;
    int x = left;
    const QRect alert = partRect(index, DayGridPart::alertBadge);
    if (!alert.isEmpty()) {
        painter.setOpacity(m_pulseOpacity);
        painter.drawPixmap(alert.topLeft(), iconPixmap(u"warning_amber", colors.danger, 16));
        painter.setOpacity(1.0);
        x = alert.right() + 5;
    }
    x += int(drawAgendaBirthdayMark(painter, QPointF(x, y), readText(row.record, u"patient_birthday"), 16));
    painter.setPen(colors.ink);
    painter.setFont(agendaFont(font(), 1.0, QFont::Bold));
    // The name ends 60 pixels from the right edge, exactly where rowParts() places the package
    // badge.
    drawAgendaText(painter, QRectF(x, y, rect.right() - 60 - x, line), gridPatientLabel(row.record), 1);
    const QRect badge = partRect(index, DayGridPart::groupBadge);
    if (!badge.isEmpty())
        paintGroupBadge(painter, row, badge, true);
    y += line + 2;
    painter.setFont(font());
    painter.setPen(colors.inkMuted);
    drawAgendaText(painter, QRectF(left, y, rect.width() - 40, 2 * line),
        appointmentServiceLabel(row.record, QString::fromUtf8("—")), 2);
    // The service keeps two lines even when its label needs one, so the lines below stand at the
    // same height on every card.
    y += 2 * line;
    QStringList place;
    // The card has no column for the room: a known one is shown as it is, a missing one is named
    // only when the option flags it, and is otherwise left out without a dash.
    if (const QString room = readText(row.record, u"room"); !room.isEmpty())
        place.append(room);
    else if (gridIsRoomless(row.record, m_options))
        place.append(QStringLiteral("sem sala"));
    const QString professional = shortProfessionalName(
        professionalDisplayName(m_options.members, readText(row.record, u"professional_name").trimmed()));
    if (!professional.isEmpty())
        place.append(professional);
    painter.setFont(agendaFont(font(), 0.85));
    drawAgendaText(painter, QRectF(left, y, rect.width() - 40, line), place.join(QStringLiteral(" · ")), 1);
    if (const QString unit = gridUnitName(row.record, m_options); !unit.isEmpty())
        drawAgendaText(painter, QRectF(left, y + line, rect.width() - 40, line), unit, 1);
    const bool opens = m_options.opensRecord && m_options.opensRecord(row.record);
    const QList<AppointmentRowAction> actions = appointmentRowActions(row.record, opens);
    for (int i = 0; i < actions.size(); ++i) {
        const QRect button = partRect(index, DayGridPart::action, i);
        painter.drawPixmap(
            button.center() - QPoint(11, 11), iconPixmap(actions[i].icon, QColor::fromRgba(actions[i].color), 22));
    }
}

// Asks only where no mouse is connected, as on a touch-only device; with a mouse among the input
// devices the answer is yes without a question. The appointment is taken by value so that the
// coroutine owns it while suspended.
QCoro::Task<bool> askBeforeSendingConfirmation(QWidget* context, QJsonObject appointment)
{
    for (const QInputDevice* device : QInputDevice::devices()) {
        if (device->type() == QInputDevice::DeviceType::Mouse)
            co_return true;
    }
    const bool yes = co_await askToSendConfirmation(context, std::move(appointment));
    co_return yes;
}

// Puts the question in a dialog that names the patient and the time, and returns the user's
// answer. Without a name the sentence starts with "O paciente".
QCoro::Task<bool> askToSendConfirmation(QWidget* context, QJsonObject appointment)
{
    QString patient = readText(appointment, u"patient_name").trimmed();
    if (patient.isEmpty())
        patient = QStringLiteral("O paciente");
    QString message = patient
        + QString::fromUtf8(" recebe agora, no WhatsApp da clínica, uma mensagem pedindo para confirmar o horário");
    const ClinicClock& clock = readProvider(clinicClockProvider);
    // The time is added when the start can be read, in the form "de 05/03 às 14:30"; otherwise the
    // sentence simply ends before it.
    if (const auto start = clinicTimeOf(clock, appointment, u"starts_at"))
        message += QString::fromUtf8(" de ") + start->toString(QString::fromUtf8("dd/MM 'às' HH:mm"));
    message += u'.';
    ConfirmOptions question { QString::fromUtf8("Enviar confirmação pro paciente?"), message,
        QStringLiteral("Enviar pelo WhatsApp"), QString::fromUtf8("Agora não") };
    question.titleIcon = QStringLiteral("send");
    question.titleIconColor = agendaPrimaryColor();
    question.confirmIcon = QStringLiteral("send");
    const bool yes = co_await confirmAction(context, question);
    co_return yes;
}

} // namespace oravela

#include "moc_agenda_day_grid_view.cpp"
