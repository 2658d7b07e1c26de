/*
 * Shows a slippy map around a camera and turns mouse, wheel and keyboard input into camera changes
 * or taps. Everything is computed in world pixels at the camera's zoom: the widget's middle is the
 * camera's centre, and pointAt and positionOf convert to and from widget positions by that offset.
 * Input handlers go through setCamera, which clamps the zoom, repaints and signals the change.
 * Painting asks the tile loader for each tile in view, and the loader's arrival signal triggers
 * the repaint that draws it.
 */
#include "features/time_clock/widgets/map_canvas.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/time_clock/widgets/map_tile_loader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace oravela {

namespace {

constexpr QRgb mapBackground = 0xFFE0E0E0;
// In pixels of horizontal plus vertical movement: a press that wanders by 3 is still a tap, by 4
// it is a drag.
constexpr int mapDragThreshold = 4;
constexpr int mapPinSize = 40;
constexpr int mapPinBox = 48;

} // namespace

MapCanvas::MapCanvas(MapTileLoader* tiles, QWidget* parent)
    : QWidget(parent)
    , m_tiles(tiles)
{
    setObjectName(QStringLiteral("timeClockMapCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Mapa"));
    setMinimumSize(120, 120);
    // The repaint asks for the same tiles again and now finds the new one in the loader's cache.
    connect(tiles, &MapTileLoader::tileArrived, this, qOverload<>(&QWidget::update));
}

void MapCanvas::setCamera(const MapCamera& camera)
{
    MapCamera clamped = camera;
    // Clamped before the comparison, so zooming in at the highest level gives an equal camera and
    // neither repaints nor signals.
    clamped.zoom = std::clamp(camera.zoom, mapMinZoom, mapMaxZoom);
    if (clamped == m_camera)
        return;
    m_camera = clamped;
    update();
    Q_EMIT cameraChanged();
}

void MapCanvas::zoomBy(int levels) { setCamera({ m_camera.centre, m_camera.zoom + levels }); }

void MapCanvas::setMarker(const std::optional<TimeClockPoint>& point, const std::optional<double>& radiusMetres)
{
    m_point = point;
    m_radius = radiusMetres;
    setAccessibleDescription(point ? QStringLiteral("Local marcado no mapa") : QString());
    update();
}

void MapCanvas::setTappable(bool tappable)
{
    m_tappable = tappable;
    setCursor(tappable ? Qt::CrossCursor : Qt::OpenHandCursor);
}

// The inverse of positionOf; both must use the same camera and the same half-size offset, or a tap
// would mark a place beside the one clicked.
TimeClockPoint MapCanvas::pointAt(const QPointF& position) const
{
    const QPointF centre = mapWorldPixel(m_camera.centre, m_camera.zoom);
    const QPointF offset = position - QPointF(width() / 2.0, height() / 2.0);
    return mapPointOfWorldPixel(centre + offset, m_camera.zoom);
}

QPointF MapCanvas::positionOf(const TimeClockPoint& point) const
{
    const QPointF centre = mapWorldPixel(m_camera.centre, m_camera.zoom);
    return mapWorldPixel(point, m_camera.zoom) - centre + QPointF(width() / 2.0, height() / 2.0);
}

double MapCanvas::radiusPixels() const
{
    if (!m_point || !m_radius)
        return 0;
    // The scale is taken at the marker's latitude rather than the camera's, since the ground
    // length of a pixel changes with latitude. At 0.5 metres per pixel a radius of 100 metres is
    // drawn 200 pixels long.
    return *m_radius / mapMetresPerPixel(m_point->latitude, m_camera.zoom);
}

void MapCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(clip);
    // Stays visible wherever a tile has not arrived or the view reaches past the map's top or
    // bottom edge.
    painter.fillRect(rect(), QColor::fromRgba(mapBackground));
    paintTiles(painter);
    paintMarker(painter);
    m_drawn = true;
}

void MapCanvas::paintTiles(QPainter& painter)
{
    const int zoom = m_camera.zoom;
    // Tiles along one side of the world: 4 at zoom 2, doubling with each level.
    const int count = 1 << zoom;
    const QPointF centre = mapWorldPixel(m_camera.centre, zoom);
    const QPointF origin = centre - QPointF(width() / 2.0, height() / 2.0);
    // Floor, not a plain cast: an origin 10 pixels left of the world must give column -1, while a
    // cast would give 0 and leave a gap at the left.
    const int firstX = int(std::floor(origin.x() / mapTileSize));
    // Rows stop at the world's edges because the map does not repeat vertically, unlike the
    // columns.
    const int firstY = std::max(0, int(std::floor(origin.y() / mapTileSize)));
    const int lastX = int(std::floor((origin.x() + width()) / mapTileSize));
    const int lastY = std::min(count - 1, int(std::floor((origin.y() + height()) / mapTileSize)));
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            // Columns repeat around the globe. With 4 tiles, column -1 becomes (-1 + 4) % 4 = 3
            // and column 5 becomes 1; adding count is needed because % keeps the sign in C++.
            const int wrapped = ((x % count) + count) % count;
            if (const QImage* image = m_tiles->tile(zoom, wrapped, y)) {
                // Placed by the unwrapped column, so a repeated tile appears where the view
                // continues and not at its first position.
                const QPointF at = QPointF(x * mapTileSize, y * mapTileSize) - origin;
                painter.drawImage(QRectF(at, QSizeF(mapTileSize, mapTileSize)), *image);
            }
        }
    }
}

void MapCanvas::paintMarker(QPainter& painter)
{
    if (!m_point)
        return;
    const QColor primary = currentAccent().primary;
    const QPointF at = positionOf(*m_point);
    if (const double radius = radiusPixels(); radius > 0) {
        painter.setPen(QPen(primary, 2));
        painter.setBrush(withOpacity(primary, 0.12));
        painter.drawEllipse(at, radius, radius);
    }
    // The pin stands above the point with its tip on it.
    const QRectF box(at.x() - mapPinBox / 2.0, at.y() - mapPinBox, mapPinBox, mapPinBox);
    const QPixmap pin = iconPixmap(QStringLiteral("place"), primary, mapPinSize, devicePixelRatioF());
    // For a point at (100, 100) the box spans 76 to 124 across and 52 to 100 down, and the pin's
    // corner is (80, 60), so its bottom middle touches the point.
    const QPointF pinAt(box.center().x() - mapPinSize / 2.0, box.bottom() - mapPinSize);
    painter.drawPixmap(QRectF(pinAt, QSizeF(mapPinSize, mapPinSize)), pin, QRectF(pin.rect()));
}

void MapCanvas::panBy(const QPointF& pixels)
{
    // Subtracted so that the map follows the pointer: dragging 10 pixels right moves the centre 10
    // pixels left.
    const QPointF centre = mapWorldPixel(m_camera.centre, m_camera.zoom) - pixels;
    setCamera({ mapPointOfWorldPixel(centre, m_camera.zoom), m_camera.zoom });
}

void MapCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    m_pressedAt = event->position().toPoint();
    m_lastDrag = event->position();
    m_dragged = false;
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAt)
        return;
    if (!m_dragged && (event->position().toPoint() - *m_pressedAt).manhattanLength() < mapDragThreshold)
        return;
    m_dragged = true;
    // m_lastDrag still holds the press position on the first move past the threshold, so the
    // pixels held back until then are caught up and the map stays under the pointer.
    panBy(event->position() - m_lastDrag);
    m_lastDrag = event->position();
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the press is cleared below; a release of any button ends the press, but only the
    // left one makes a tap.
    const bool tap = m_pressedAt && !m_dragged && event->button() == Qt::LeftButton;
    m_pressedAt.reset();
    if (tap && m_tappable)
        Q_EMIT tapped(pointAt(event->position()));
}

void MapCanvas::wheelEvent(QWheelEvent* event)
{
    // A usual wheel notch is 120. Larger deltas still change one level per event, and smaller ones
    // round to zero.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        zoomBy(steps > 0 ? 1 : -1);
    event->accept();
}

void MapCanvas::keyPressEvent(QKeyEvent* event)
{
    constexpr double step = 64;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(1);
        break;
    case Qt::Key_Minus:
        zoomBy(-1);
        break;
    case Qt::Key_Left:
        // Positive x moves the content right, which brings the area to the left into view.
        panBy({ step, 0 });
        break;
    case Qt::Key_Right:
        panBy({ -step, 0 });
        break;
    case Qt::Key_Up:
        panBy({ 0, step });
        break;
    case Qt::Key_Down:
        panBy({ 0, -step });
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace oravela

#include "moc_map_canvas.cpp"
