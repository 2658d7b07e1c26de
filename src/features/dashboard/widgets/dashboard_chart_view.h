#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QWidget>

#include <functional>

namespace oravela {

// The four dashboard charts drawn with QPainter: appointments per day (bars), new patients per month
// (line), appointments by status (ring and legend) and receivables per month (paid against open bars). A
// tap on a bar, point, slice or legend row hands its route to the navigation callback; the keyboard moves
// between them with the arrows and opens one with Enter or Space.
class DashboardChartView final : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { appointments, patients, status, financial };

    DashboardChartView(Kind kind, JsonList series, std::function<void(const QString&)> navigate, QWidget* parent);

    Kind kind() const { return m_kind; }
    // The period of the status chart, for its routes.
    void setRange(const QDate& from, const QDate& to);
    // The text shown instead of a chart; empty when there is something to draw.
    QString emptyText() const;
    // Where a click at `point` leads; empty when nowhere.
    QString routeAt(const QPointF& point) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct HotZone
    {
        QRectF rect;
        QString route;
        QString tooltip;
    };

    void paintBars(QPainter& painter);
    void paintLine(QPainter& painter);
    void paintStatus(QPainter& painter);
    // Parts the slices with a line of the background along each edge.
    void paintSliceGaps(QPainter& painter, const QRectF& circle) const;
    void paintFinancial(QPainter& painter);
    void paintGrid(QPainter& painter, const QRectF& area, double maximum, const std::function<QString(double)>& label,
        double leftReserve);
    // Whether `text` lies across no side of the part of the chart in view (scrolled sideways, it shows a part).
    bool isWhollyShown(const QRectF& text) const;
    const HotZone* zoneAt(const QPointF& point) const;
    // The parts that lead somewhere, in drawing order: what the keyboard steps through.
    QList<const HotZone*> routedZones() const;
    void stepKeyboard(int step);
    void paintKeyboardZone(QPainter& painter) const;
    // Over the status ring (not its hole): the whole ring leads somewhere.
    bool isOnRing(const QPointF& point) const;

    Kind m_kind;
    JsonList m_series;
    std::function<void(const QString&)> m_navigate;
    QDate m_from;
    QDate m_to;
    mutable QList<HotZone> m_zones;
    // The status ring: its square and each slice's end angle (degrees, clockwise from the top).
    QRectF m_circle;
    QList<double> m_sliceEnds;
    // The part the keyboard is on (among routedZones); -1 before the first arrow.
    int m_keyZone = -1;
};

} // namespace oravela
