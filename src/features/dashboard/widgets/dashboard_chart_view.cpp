/*
 * Draws one of four charts from a series of JSON objects and makes its parts answer to mouse and
 * keys. Each paint clears m_zones and, unless the chart is empty, fills it with the rectangle,
 * route and tooltip of the parts it draws; the mouse and key handlers read those zones, so they
 * follow the last paint. The status chart also keeps its circle and slice ends, as its slices are
 * found by angle. emptyText decides whether a paint draws a chart or a message and, at
 * construction, whether the view takes focus.
 */
#include "features/dashboard/widgets/dashboard_chart_view.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/utils/money_text.h"
#include "core/widgets/foundation/focus_ring.h"
#include "features/dashboard/models/dashboard_chart_definition.h"
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

const QList<QColor>& dashboardPiePalette()
{
    // Built once, at the first call. The status chart picks with the index modulo 5, so a sixth
    // item repeats the first colour.
    static const QList<QColor> palette { QColor(0x2D, 0x44, 0x38), QColor(0xB8, 0x88, 0x4D), QColor(0x4A, 0x67, 0x59),
        QColor(0x6F, 0x78, 0x73), QColor(0x80, 0x60, 0x2F) };
    return palette;
}

QColor dashboardBarGreen() { return appColors().sage800; }
QColor dashboardBarGold() { return appColors().gold500; }

qint64 dashboardSeriesInt(const QJsonObject& item, QStringView key)
{
    // A value with no whole part to read counts as 0, so one odd item does not stop the chart.
    return jsonWholePart(item.value(key)).value_or(0);
}

qint64 dashboardSeriesMax(const JsonList& series, QStringView key)
{
    // Starting at 0, an empty series answers 0; the callers test for that before they divide.
    qint64 maximum = 0;
    for (const QJsonObject& item : series)
        maximum = std::max(maximum, dashboardSeriesInt(item, key));
    return maximum;
}

void dashboardTopRoundedBar(QPainter& painter, const QRectF& bar, const QColor& color)
{
    QPainterPath path;
    // A low bar gets smaller corners: 4 px high, the radius is 2 rather than 3. At height 0 the
    // path has no area and fills nothing.
    const double radius = std::min(3.0, bar.height() / 2);
    path.moveTo(bar.bottomLeft());
    path.lineTo(bar.left(), bar.top() + radius);
    path.quadTo(bar.topLeft(), QPointF(bar.left() + radius, bar.top()));
    path.lineTo(bar.right() - radius, bar.top());
    path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + radius));
    path.lineTo(bar.bottomRight());
    path.closeSubpath();
    painter.fillPath(path, color);
}

} // namespace

DashboardChartView::DashboardChartView(
    Kind kind, JsonList series, std::function<void(const QString&)> navigate, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_series(std::move(series))
    , m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("dashboardChartView"));
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // no tooltip or hand cursor.
    setMouseTracking(true);
    setMinimumHeight(220);
    // An empty chart leads nowhere: no Tab stop.
    setFocusPolicy(emptyText().isEmpty() ? Qt::StrongFocus : Qt::NoFocus);
}

void DashboardChartView::setRange(const QDate& from, const QDate& to)
{
    m_from = from;
    m_to = to;
    // The legend's routes hold the dates of the last paint, so new dates need a repaint to reach
    // them.
    update();
}

QSize DashboardChartView::sizeHint() const
{
    // 14 bars ask for 712 px.
    const int width = m_kind == Kind::appointments ? int(m_series.size()) * 48 + 40 : 320;
    return { width, 220 };
}

// An empty answer means there is something to draw. The painters rely on it: paintLine needs at
// least one point, and paintStatus divides by the total, which is above 0 once this check has
// passed.
QString DashboardChartView::emptyText() const
{
    switch (m_kind) {
    case Kind::appointments:
        return dashboardSeriesMax(m_series, u"count") > 0 ? QString()
                                                          : QString::fromUtf8("Nenhuma consulta no período");
    case Kind::patients:
        return dashboardSeriesMax(m_series, u"count") > 0 ? QString()
                                                          : QString::fromUtf8("Nenhum paciente cadastrado no período");
    case Kind::status: {
        qint64 total = 0;
        for (const QJsonObject& item : m_series)
            total += dashboardSeriesInt(item, u"count");
        return total > 0 ? QString() : QString::fromUtf8("Nenhuma consulta no período");
    }
    case Kind::financial:
        return dashboardSeriesMax(m_series, u"paid_cents") >= 1 || dashboardSeriesMax(m_series, u"pending_cents") >= 1
            ? QString()
            : QString::fromUtf8("Nenhum lançamento financeiro no período");
    }
    return {};
}

void DashboardChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Cleared before the early return, so an empty chart holds no parts to click.
    m_zones.clear();
    const QString empty = emptyText();
    if (!empty.isEmpty()) {
        painter.setPen(appColors().inkMuted);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, empty);
        return;
    }
    switch (m_kind) {
    case Kind::appointments:
        paintBars(painter);
        break;
    case Kind::patients:
        paintLine(painter);
        break;
    case Kind::status:
        paintStatus(painter);
        break;
    case Kind::financial:
        paintFinancial(painter);
        break;
    }
    // Last, because the zones are complete only now and the ring must lie over the drawing.
    paintKeyboardZone(painter);
}

void DashboardChartView::paintKeyboardZone(QPainter& painter) const
{
    const QList<const HotZone*> zones = routedZones();
    if (!hasFocus() || zones.isEmpty())
        return;
    // Before the first arrow key a negative m_keyZone is clamped to 0, so focus alone rings the
    // first part, the same one that Enter opens. The upper bound covers a list that has become
    // shorter.
    const HotZone* zone = zones[std::clamp(m_keyZone, 0, int(zones.size()) - 1)];
    paintFocusRing(painter, *this, zone->rect, 4, appColors().sage800);
}

// Draws five lines at the quarters of `maximum`: for 12 they stand at 0, 3, 6, 9 and 12.
// `leftReserve` is the room left of the area for the labels and has to match the left margin the
// caller took off.
void DashboardChartView::paintGrid(QPainter& painter, const QRectF& area, double maximum,
    const std::function<QString(double)>& label, double leftReserve)
{
    painter.setPen(QPen(appColors().borderSoft, 1));
    // The painter keeps this smaller font after the return, so the labels the callers draw under
    // their axis use it too.
    painter.setFont(scaledFont(font(), 0.85));
    for (int step = 0; step <= 4; ++step) {
        const double value = maximum * step / 4;
        const double y = area.bottom() - area.height() * step / 4;
        painter.setPen(QPen(appColors().borderSoft, 1));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        const QString text = label(value);
        // With a reserve of 36 the room is 32 px wide and ends 4 px before the area, centred on
        // its line.
        const QRectF room(area.left() - leftReserve, y - 8, leftReserve - 4, 16);
        const double width = painter.fontMetrics().horizontalAdvance(text);
        // The text stands at the right of its room, so its real extent is tested rather than the
        // whole room.
        if (!isWhollyShown(QRectF(room.right() - width, room.top(), width, room.height())))
            continue;
        painter.setPen(appColors().inkMuted);
        painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

bool DashboardChartView::isWhollyShown(const QRectF& text) const
{
    // Scrolled sideways, the chart shows only the part its scroll area's viewport leaves: a label across that
    // part's edge would be cut, so it waits until it is whole.
    const QWidget* viewport = parentWidget();
    if (!viewport)
        return true;
    // The viewport's left edge in the chart's own coordinates: scrolled by 100 px in a viewport of
    // 400, the shown part runs from 100 to 500, and a label from 490 to 510 waits. The half pixel
    // allows for rounding.
    const double left = mapFrom(viewport, QPoint(0, 0)).x();
    return text.left() >= left - 0.5 && text.right() <= left + viewport->width() + 0.5;
}

void DashboardChartView::paintBars(QPainter& painter)
{
    // The headroom keeps the tallest bar off the top: a peak of 10 gives a scale of 12, so in an
    // area 168 px high that bar is 140 px.
    const double maximum = 1.2 * double(dashboardSeriesMax(m_series, u"count"));
    // Left for the grid's labels, below for the day labels; the left margin is the reserve passed
    // to paintGrid.
    const QRectF area(QRectF(rect()).adjusted(36, 28, -8, -24));
    paintGrid(
        painter, area, maximum, [](double v) { return QString::number(qint64(v)); }, 36);
    const int count = int(m_series.size());
    const double slot = area.width() / std::max(1, count);
    // Scrolling, every bar has its 48 px and its label; fitting, eight or more bars label every second one.
    const QWidget* viewport = parentWidget();
    // Narrower than the chart's minimum width, the viewport cannot show it all at once.
    const bool scrolling = viewport && viewport->width() < minimumWidth();
    const bool everyOther = count >= 8 && !scrolling;
    for (int i = 0; i < count; ++i) {
        const QJsonObject& item = m_series[i];
        const double value = double(dashboardSeriesInt(item, u"count"));
        const double height = maximum > 0 ? area.height() * value / maximum : 0;
        // 14 px wide in the middle of its slot: in a slot of 48 it runs from 17 to 31.
        const QRectF bar(area.left() + slot * i + slot / 2 - 7, area.bottom() - height, 14, height);
        dashboardTopRoundedBar(painter, bar, dashboardBarGreen());
        const QString label = readText(item, u"label");
        // Four pixels wider on each side, so even a day of 0 has a target of 22 by 8 px. The zones
        // follow the series, which gives the arrow keys their order.
        m_zones.append({ bar.adjusted(-4, -4, 4, 4), appointmentsBarRoute(item),
            label + QString::fromUtf8(" · ") + QString::number(qint64(value)) });
        const QRectF labelRoom(area.left() + slot * i, area.bottom() + 4, slot, 18);
        // A label wider than its slot counts as the slot's width, the room it is drawn in.
        const double labelWidth = std::min(slot, double(painter.fontMetrics().horizontalAdvance(label)));
        const QRectF labelText(labelRoom.center().x() - labelWidth / 2, labelRoom.top(), labelWidth, 18);
        if ((!everyOther || i % 2 == 0) && isWhollyShown(labelText)) {
            painter.setPen(appColors().inkMuted);
            painter.drawText(labelRoom, Qt::AlignCenter, label);
        }
    }
}

void DashboardChartView::paintLine(QPainter& painter)
{
    const double maximum = 1.25 * double(dashboardSeriesMax(m_series, u"count"));
    const QRectF area(QRectF(rect()).adjusted(36, 12, -16, -24));
    paintGrid(
        painter, area, maximum, [](double v) { return QString::number(qint64(v)); }, 36);
    const int count = int(m_series.size());
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) {
        // The first and last points stand on the area's edges: 6 points over 500 px are 100 px
        // apart. A lone point goes in the middle, as the division would be by 0.
        const double x = count > 1 ? area.left() + area.width() * i / (count - 1) : area.center().x();
        const double value = double(dashboardSeriesInt(m_series[i], u"count"));
        points << QPointF(x, area.bottom() - (maximum > 0 ? area.height() * value / maximum : 0));
    }
    QPainterPath line(points.first());
    for (int i = 1; i < points.size(); ++i) {
        const QPointF& a = points[i - 1];
        const QPointF& b = points[i];
        const double mid = (a.x() + b.x()) / 2;
        // Both control points stand halfway across, one at each point's height, so the curve
        // leaves and arrives level and never rises or dips beyond the two points.
        line.cubicTo(QPointF(mid, a.y()), QPointF(mid, b.y()), b);
    }
    // A copy: closed along the base it makes the filled area, while the stroke drawn later follows
    // the open line alone.
    QPainterPath fill = line;
    fill.lineTo(points.last().x(), area.bottom());
    fill.lineTo(points.first().x(), area.bottom());
    fill.closeSubpath();
    QColor pale = appColors().gold50;
    pale.setAlphaF(0.8);
    painter.fillPath(fill, pale);
    const QColor gold = appColors().gold600;
    painter.setPen(QPen(gold, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    for (int i = 0; i < points.size(); ++i) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(gold);
        painter.drawEllipse(points[i], 4, 4);
        // The zone is a column 20 px wide over the area's whole height, so the pointer need not
        // hit the dot.
        m_zones.append(
            { QRectF(points[i].x() - 10, area.top(), 20, area.height()), patientsPointRoute(m_series[i]), {} });
        painter.setPen(appColors().inkMuted);
        painter.drawText(
            QRectF(points[i].x() - 40, area.bottom() + 4, 80, 18), Qt::AlignCenter, readText(m_series[i], u"label"));
    }
}

void DashboardChartView::paintStatus(QPainter& painter)
{
    qint64 total = 0;
    for (const QJsonObject& item : m_series)
        total += dashboardSeriesInt(item, u"count");
    const QRectF pieArea(0, 0, width() * 3.0 / 5, height());
    // At most 72 px, less in a small view: 200 px wide, the pie has 120 px and the radius is 56.
    const double radius = std::min(72.0, std::min(pieArea.width(), pieArea.height()) / 2 - 4);
    const QRectF circle(pieArea.center().x() - radius, pieArea.center().y() - radius, radius * 2, radius * 2);
    // drawPie counts in sixteenths of a degree, counter-clockwise from the right. 90 * 16 is
    // therefore the top, and negative spans run clockwise: 3 of 12 spans -1440, a quarter turn.
    double angle = 90 * 16;
    const QList<QColor>& colours = dashboardPiePalette();
    m_circle = circle;
    m_sliceEnds.clear();
    double swept = 0;
    for (int i = 0; i < m_series.size(); ++i) {
        const qint64 count = dashboardSeriesInt(m_series[i], u"count");
        const double span = -360.0 * 16 * double(count) / double(total);
        painter.setPen(QPen(colours.value(i % 5).lighter(100), 0));
        painter.setBrush(colours.value(i % 5));
        painter.drawPie(circle, int(angle), int(span));
        if (count >= 1) {
            // The slice's middle in radians; the sine is subtracted below because y grows
            // downwards on screen. At 0.72 of a 72 px radius the count stands about 52 px out,
            // between the hole and the rim.
            const double middle = (angle + span / 2) / 16 * M_PI / 180;
            const QPointF at(circle.center().x() + std::cos(middle) * radius * 0.72,
                circle.center().y() - std::sin(middle) * radius * 0.72);
            painter.setPen(Qt::white);
            QFont bold = font();
            bold.setBold(true);
            painter.setFont(bold);
            painter.drawText(QRectF(at.x() - 16, at.y() - 9, 32, 18), Qt::AlignCenter, QString::number(count));
        }
        angle += span;
        swept += 360.0 * double(count) / double(total);
        // One end for each item, zero counts included, so an index here is also an index in
        // m_series: counts of 3, 0 and 9 end at 90, 90 and 360 degrees.
        m_sliceEnds << swept;
    }
    // Before the hole, whose disc then covers the inner part of the gap lines.
    paintSliceGaps(painter, circle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Window));
    // The radius of 28 is the one isOnRing tests; changing one without the other would make the
    // hole clickable or part of the ring dead.
    painter.drawEllipse(circle.center(), 28, 28);
    painter.setFont(font());
    const double rowHeight = 22;
    // The rows are centred in height: 4 of them in 220 px start at 66.
    double y = height() / 2.0 - rowHeight * m_series.size() / 2;
    for (int i = 0; i < m_series.size(); ++i) {
        const QRectF row(pieArea.right(), y, width() - pieArea.width(), rowHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.value(i % 5));
        painter.drawEllipse(QPointF(row.left() + 6, row.center().y()), 6, 6);
        painter.setPen(palette().color(QPalette::WindowText));
        const qint64 count = dashboardSeriesInt(m_series[i], u"count");
        painter.drawText(row.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            readText(m_series[i], u"label") + QStringLiteral(" (") + QString::number(dashboardPercentOf(count, total))
                + QStringLiteral("%)"));
        // Only the legend's rows become zones, so the arrow keys walk the legend while the slices
        // are left to routeAt.
        m_zones.append({ row, statusSliceRoute(m_series[i], m_from, m_to), {} });
        y += rowHeight;
    }
}

void DashboardChartView::paintSliceGaps(QPainter& painter, const QRectF& circle) const
{
    // A lone slice is a whole ring: no edge to part.
    qsizetype slices = 0;
    for (const QJsonObject& item : m_series)
        slices += dashboardSeriesInt(item, u"count") > 0 ? 1 : 0;
    if (slices < 2)
        return;
    painter.setPen(QPen(palette().color(QPalette::Window), 2, Qt::SolidLine, Qt::FlatCap));
    const double radius = circle.width() / 2 + 1;
    double previous = -1;
    for (const double end : m_sliceEnds) {
        // An item of 0 ends where the one before it does, and adding 0 leaves the sum exactly
        // equal: ends of 90, 90 and 360 draw two lines. The start of -1 matches no end.
        if (end == previous)
            continue;
        previous = end;
        // From clockwise degrees off the top to the angle cos and sin expect: an end of 90 becomes
        // 0, pointing right. The extra pixel of radius carries the line past the rim.
        const double at = (90 - end) * M_PI / 180;
        painter.drawLine(circle.center(),
            QPointF(circle.center().x() + std::cos(at) * radius, circle.center().y() - std::sin(at) * radius));
    }
}

void DashboardChartView::paintFinancial(QPainter& painter)
{
    // The scale is in whole units while the series is in cents: a peak of 50000 cents gives 500
    // and a scale of 600. The bars below divide by 100 to match.
    const double maximum = 1.2
        * double(std::max(dashboardSeriesMax(m_series, u"paid_cents"), dashboardSeriesMax(m_series, u"pending_cents")))
        / 100.0;
    // The legend: a filled 10 px dot, 6 px, its label; 16 px to the next.
    double legendX = 0;
    for (const bool paid : { true, false }) {
        const QString label = paid ? QStringLiteral("Quitado") : QStringLiteral("Em aberto");
        painter.setPen(Qt::NoPen);
        painter.setBrush(paid ? dashboardBarGreen() : dashboardBarGold());
        painter.drawEllipse(QRectF(legendX, 3, 10, 10));
        // Measured and drawn before paintGrid shrinks the painter's font, so the legend keeps the
        // widget's own size.
        const double textWidth = painter.fontMetrics().horizontalAdvance(label);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRectF(legendX + 16, 0, textWidth + 2, 16), Qt::AlignLeft | Qt::AlignVCenter, label);
        legendX += 16 + textWidth + 16;
    }
    const QRectF area(QRectF(rect()).adjusted(76, 28, -8, -24));
    paintGrid(
        painter, area, maximum, [](double v) { return formatFinancialAxis(v); }, 76);
    const int count = int(m_series.size());
    const double slot = area.width() / std::max(1, count);
    for (int i = 0; i < count; ++i) {
        const QJsonObject& item = m_series[i];
        const QString label = readText(item, u"label");
        const double centre = area.left() + slot * i + slot / 2;
        for (const bool paid : { true, false }) {
            const qint64 cents = dashboardSeriesInt(item, paid ? u"paid_cents" : u"pending_cents");
            const double height = maximum > 0 ? area.height() * (double(cents) / 100.0) / maximum : 0;
            // The pair stands around the slot's centre, paid from -12 to -2 and pending from 2 to
            // 12, which leaves 4 px between them.
            const QRectF bar(paid ? centre - 12 : centre + 2, area.bottom() - height, 10, height);
            dashboardTopRoundedBar(painter, bar, paid ? dashboardBarGreen() : dashboardBarGold());
            // Paid comes before pending for each item, so the arrow keys go through one item's
            // bars before the next item's.
            m_zones.append({ bar.adjusted(-4, -4, 4, 4), financialBarRoute(item, paid),
                label + QString::fromUtf8(" · ") + (paid ? QStringLiteral("Quitado") : QStringLiteral("Em aberto"))
                    + QLatin1Char('\n') + moneyFromCents(cents) });
        }
        painter.setPen(appColors().inkMuted);
        painter.drawText(QRectF(area.left() + slot * i, area.bottom() + 4, slot, 18), Qt::AlignCenter, label);
    }
}

bool DashboardChartView::isOnRing(const QPointF& point) const
{
    // The circle stays empty until a status chart has been painted, so no point is on the ring
    // before that.
    if (m_kind != Kind::status || m_circle.isEmpty())
        return false;
    const QPointF offset = point - m_circle.center();
    const double distance = std::hypot(offset.x(), offset.y());
    return distance <= m_circle.width() / 2 && distance >= 28;
}

const DashboardChartView::HotZone* DashboardChartView::zoneAt(const QPointF& point) const
{
    // Where zones overlap, the first one drawn wins. The pointer holds only until the next paint
    // clears the list.
    for (const HotZone& zone : m_zones) {
        if (zone.rect.contains(point))
            return &zone;
    }
    return nullptr;
}

QString DashboardChartView::routeAt(const QPointF& point) const
{
    if (isOnRing(point)) {
        // Slices are told apart by their angle from the top, clockwise.
        const QPointF offset = point - m_circle.center();
        {
            // With x first and y turned over, the angle runs clockwise from the top: right of the
            // centre is 90, below it 180, and left of it -90, which becomes 270.
            double degrees = std::atan2(offset.x(), -offset.y()) * 180 / M_PI;
            if (degrees < 0)
                degrees += 360;
            for (int i = 0; i < m_sliceEnds.size(); ++i) {
                // The first end not passed is the slice: with ends of 90, 90 and 360, 45 degrees
                // is the first item and 200 the third, and the item of 0 between them is passed
                // over.
                if (degrees <= m_sliceEnds[i])
                    return i < m_series.size() ? statusSliceRoute(m_series[i], m_from, m_to) : QString();
            }
        }
    }
    const HotZone* zone = zoneAt(point);
    return zone ? zone->route : QString();
}

void DashboardChartView::mouseMoveEvent(QMouseEvent* event)
{
    const HotZone* zone = zoneAt(event->position());
    const bool pointed = isOnRing(event->position()) || (zone && (!zone->route.isEmpty() || m_kind == Kind::status));
    setCursor(pointed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Moving onto a part without a tooltip, or off the parts, also takes away the one still
    // showing.
    if (zone && !zone->tooltip.isEmpty())
        QToolTip::showText(event->globalPosition().toPoint(), zone->tooltip, this);
    else
        QToolTip::hideText();
}

// m_keyZone counts in this list, not in m_zones, so parts without a route are no stops for the
// arrow keys. The pointers lead into m_zones, so the list is built for each use and not kept.
QList<const DashboardChartView::HotZone*> DashboardChartView::routedZones() const
{
    QList<const HotZone*> zones;
    for (const HotZone& zone : m_zones) {
        if (!zone.route.isEmpty())
            zones.append(&zone);
    }
    return zones;
}

void DashboardChartView::stepKeyboard(int step)
{
    const QList<const HotZone*> zones = routedZones();
    if (zones.isEmpty())
        return;
    // The first arrow lands on the first part, or on the last for a step back.
    m_keyZone = m_keyZone < 0 ? (step > 0 ? 0 : int(zones.size()) - 1)
                              : std::clamp(m_keyZone + step, 0, int(zones.size()) - 1);
    // A scrolled chart's parent is the viewport and the scroll area is one level above; elsewhere
    // the cast gives null and nothing scrolls. The part's width is passed as the margin, so it
    // does not stop right at the edge.
    const HotZone* zone = zones[m_keyZone];
    // A long series scrolls sideways: the part comes into view.
    if (auto* scroll = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
        scroll->ensureVisible(int(zone->rect.center().x()), int(zone->rect.center().y()), int(zone->rect.width()), 0);
    // The keys have no pointer position, so the tooltip goes to the part's top right corner.
    if (!zone->tooltip.isEmpty())
        QToolTip::showText(mapToGlobal(zone->rect.topRight().toPoint()), zone->tooltip, this);
    update();
}

void DashboardChartView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        stepKeyboard(-1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        stepKeyboard(1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        // The clamp is the one paintKeyboardZone uses, so the part opened is the part that is
        // ringed.
        const QList<const HotZone*> zones = routedZones();
        if (!zones.isEmpty() && m_navigate)
            m_navigate(zones[std::clamp(m_keyZone, 0, int(zones.size()) - 1)]->route);
        return;
    }
    default:
        // Other keys go to the base class, which lets them travel on to the parent.
        QWidget::keyPressEvent(event);
    }
}

void DashboardChartView::focusOutEvent(QFocusEvent* event)
{
    // An arrow key may have left a tooltip up, and the repaint takes the ring away. m_keyZone is
    // kept, so focus comes back to the same part.
    QToolTip::hideText();
    update();
    QWidget::focusOutEvent(event);
}

void DashboardChartView::mouseReleaseEvent(QMouseEvent* event)
{
    // routeAt looks at the ring before the zones; a point on neither gives an empty route, and the
    // release does nothing.
    const QString route = routeAt(event->position());
    if (!route.isEmpty() && m_navigate)
        m_navigate(route);
}

} // namespace oravela

#include "moc_dashboard_chart_view.cpp"
