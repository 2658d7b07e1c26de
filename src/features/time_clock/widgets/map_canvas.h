#pragma once

#include "features/time_clock/models/map_projection.h"

#include <QPoint>
#include <QWidget>

#include <optional>

namespace oravela {

class MapTileLoader;

// The drawn part of the location map: tiles around the camera, the radius circle and the pin. Dragging
// pans, the wheel and the +/- keys zoom, the arrow keys pan, and a click that did not drag is a tap.
class MapCanvas : public QWidget
{
    Q_OBJECT

public:
    MapCanvas(MapTileLoader* tiles, QWidget* parent = nullptr);

    const MapCamera& camera() const { return m_camera; }
    void setCamera(const MapCamera& camera);
    // One zoom level in or out (clamped to 2..19), keeping the centre.
    void zoomBy(int levels);
    void setMarker(const std::optional<TimeClockPoint>& point, const std::optional<double>& radiusMetres);
    void setTappable(bool tappable);
    // The point under a position of the widget.
    TimeClockPoint pointAt(const QPointF& position) const;
    // Where a point is drawn in the widget.
    QPointF positionOf(const TimeClockPoint& point) const;
    // The circle's radius as drawn, in pixels; 0 without one.
    double radiusPixels() const;
    bool hasBeenDrawn() const { return m_drawn; }

Q_SIGNALS:
    void tapped(const TimeClockPoint& point);
    void cameraChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintTiles(QPainter& painter);
    void paintMarker(QPainter& painter);
    void panBy(const QPointF& pixels);

    MapTileLoader* m_tiles;
    MapCamera m_camera;
    std::optional<TimeClockPoint> m_point;
    std::optional<double> m_radius;
    bool m_tappable = false;
    bool m_drawn = false;
    std::optional<QPoint> m_pressedAt;
    QPointF m_lastDrag;
    bool m_dragged = false;
};

} // namespace oravela
