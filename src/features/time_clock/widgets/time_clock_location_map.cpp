/*
 * Shows one point on a tiled map with an optional circle around it and passes taps on to a
 * callback. The canvas draws the map and holds the camera, the loader supplies its tiles, and the
 * widget around them decides when the camera moves. Data enters through setView, which hands the
 * marker to the canvas and then compares the new values with those of the last call to choose
 * between recentring and fitting. A fit asked for before the canvas has a size waits in
 * m_fitPending for a show or resize event.
 */
#include "features/time_clock/widgets/time_clock_location_map.h"

#include "core/desktop/service_link.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/notices/app_notice.h"
#include "features/time_clock/models/time_clock_coordinates.h"
#include "features/time_clock/widgets/map_canvas.h"
#include "features/time_clock/widgets/map_tile_loader.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

// The canvas is built from m_tiles, so the class must keep m_tiles declared before m_canvas:
// members are initialised in the order of their declaration.
TimeClockLocationMap::TimeClockLocationMap(QWidget* parent)
    : QWidget(parent)
    , m_tiles(new MapTileLoader(timeClockMapTileBase(), this))
    , m_canvas(new MapCanvas(m_tiles, this))
    , m_retry(makeTextButton(QStringLiteral("Mapa não carregou. Tentar novamente"), this))
{
    setObjectName(QStringLiteral("timeClockLocationMap"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_canvas, 1);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    m_retry->setObjectName(QStringLiteral("mapTileRetry"));
    m_retry->hide();
    footer->addWidget(m_retry);
    auto* attribution = makeTextButton(QStringLiteral("© OpenStreetMap contributors"), this);
    attribution->setObjectName(QStringLiteral("mapAttribution"));
    footer->addWidget(attribution);
    footer->addStretch(1);
    column->addLayout(footer);
    buildZoomPanel();

    connect(m_retry, &QPushButton::clicked, this, &TimeClockLocationMap::retryTiles);
    connect(attribution, &QPushButton::clicked, this, &TimeClockLocationMap::openAttribution);
    // Queued: a tile may fail while the canvas paints, which must not change the layout under it.
    connect(m_tiles, &MapTileLoader::tileFailed, this, &TimeClockLocationMap::onTileFailed, Qt::QueuedConnection);
    // m_onTap is looked up at the tap itself, so setOnTap can swap or clear the callback without a
    // new connection.
    connect(m_canvas, &MapCanvas::tapped, this, [this](const TimeClockPoint& point) {
        if (m_onTap)
            m_onTap(point);
    });
    m_canvas->setCamera({ brazilCentre, worldZoom });
    m_canvas->setTappable(false);
}

TimeClockLocationMap::~TimeClockLocationMap() = default;

const MapCamera& TimeClockLocationMap::camera() const { return m_canvas->camera(); }

void TimeClockLocationMap::setMapHeight(int height) { m_canvas->setFixedHeight(height); }

void TimeClockLocationMap::setOnTap(OnTap onTap)
{
    m_onTap = std::move(onTap);
    m_canvas->setTappable(bool(m_onTap));
}

void TimeClockLocationMap::setView(
    const std::optional<TimeClockPoint>& point, const std::optional<double>& radiusMetres)
{
    // These are taken before the members are overwritten below; read later, they would compare the
    // new values with themselves.
    const bool first = !m_viewSet;
    const bool hadPoint = m_point.has_value();
    const bool pointMoved = point && point != m_point;
    const bool radiusChanged = radiusMetres != m_radius;
    m_viewSet = true;
    m_point = point;
    m_radius = radiusMetres;
    m_canvas->setMarker(point, radiusMetres);
    // A first point brings zoom 16, a later one keeps the zoom in use: with the camera at 14,
    // moving the point recentres at 14. Clearing the point leaves the camera alone, and the next
    // point then counts as a first one and goes back to 16.
    if (pointMoved)
        m_canvas->setCamera({ *point, hadPoint ? m_canvas->camera().zoom : pointZoom });
    // A place opened with its circle starts fitted to it; later, only a new radius refits.
    if ((first && point) || (!first && radiusChanged))
        fitRadius();
}

void TimeClockLocationMap::fitRadius()
{
    // Without a point, or with a radius of zero or less, there is no circle to fit and the camera
    // stays as setView left it.
    if (!m_point || !m_radius || *m_radius <= 0)
        return;
    // The fit needs the map's size: before the first layout it waits for it.
    if (!m_canvas->isVisible() || m_canvas->width() <= 1) {
        m_fitPending = true;
        return;
    }
    m_fitPending = false;
    m_canvas->setCamera(mapRadiusFit(*m_point, *m_radius, QSizeF(m_canvas->size())));
}

// The panel is a child of the canvas outside any layout, so it floats over the map. It gets its
// size from adjustSize() here and its position from placeZoomPanel() at each resize or show.
void TimeClockLocationMap::buildZoomPanel()
{
    m_zoomPanel = new QWidget(m_canvas);
    m_zoomPanel->setObjectName(QStringLiteral("mapZoomPanel"));
    m_zoomPanel->setAttribute(Qt::WA_StyledBackground);
    m_zoomPanel->setStyleSheet(QStringLiteral("#mapZoomPanel { background: %1; border-radius: 6px; }")
                                   .arg(appColors().surface.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(m_zoomPanel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    auto* zoomIn = new AppIconButton(AppIconKind::add, QStringLiteral("Aproximar mapa"), m_zoomPanel, 20, 36);
    zoomIn->setObjectName(QStringLiteral("mapZoomIn"));
    auto* zoomOut = new AppIconButton(AppIconKind::remove, QStringLiteral("Afastar mapa"), m_zoomPanel, 20, 36);
    zoomOut->setObjectName(QStringLiteral("mapZoomOut"));
    column->addWidget(zoomIn);
    column->addWidget(zoomOut);
    connect(zoomIn, &QAbstractButton::clicked, m_canvas, [canvas = m_canvas] { canvas->zoomBy(1); });
    connect(zoomOut, &QAbstractButton::clicked, m_canvas, [canvas = m_canvas] { canvas->zoomBy(-1); });
    m_zoomPanel->adjustSize();
}

void TimeClockLocationMap::placeZoomPanel()
{
    // Keeps 8 pixels from the top and right edges: a canvas 400 wide and a panel 40 wide give x =
    // 352.
    m_zoomPanel->move(m_canvas->width() - m_zoomPanel->width() - 8, 8);
    m_zoomPanel->raise();
}

void TimeClockLocationMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeZoomPanel();
    if (m_fitPending)
        fitRadius();
}

void TimeClockLocationMap::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeZoomPanel();
    // Being shown can be the first moment the canvas counts as visible, so a waiting fit is tried
    // here too; if the width is still missing it stays pending.
    if (m_fitPending)
        fitRadius();
}

void TimeClockLocationMap::onTileFailed()
{
    // Several tiles can fail in one go: the first shows the button and the rest change nothing
    // until retryTiles clears the flag.
    if (m_tileFailed)
        return;
    m_tileFailed = true;
    m_retry->show();
}

void TimeClockLocationMap::retryTiles()
{
    // The flag must drop together with the button: left set, it would make onTileFailed ignore the
    // next failure and the button would stay hidden.
    m_tileFailed = false;
    m_retry->hide();
    m_tiles->reload();
    m_canvas->update();
}

void TimeClockLocationMap::openAttribution()
{
    if (!openServiceLink(openStreetMapCopyrightUrl().toString()))
        AppNotice::show(this, QStringLiteral("Não foi possível abrir o mapa. Tente novamente."));
}

} // namespace oravela

#include "moc_time_clock_location_map.cpp"
