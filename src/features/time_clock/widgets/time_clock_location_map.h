#pragma once

#include "features/time_clock/models/map_projection.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace oravela {

class AppIconButton;
class MapCanvas;
class MapTileLoader;

// A map of one point (the pin) with an optional circle of a radius in metres around it. The camera starts
// on the point at zoom 16, on the circle when there is one, or over Brazil at zoom 3 without a point; a
// new point recentres it and a new radius fits it to the circle again. Tiles that fail leave the grey
// ground and offer to try again; the attribution opens OpenStreetMap's page.
class TimeClockLocationMap : public QWidget
{
    Q_OBJECT

public:
    using OnTap = std::function<void(const TimeClockPoint&)>;

    explicit TimeClockLocationMap(QWidget* parent = nullptr);
    ~TimeClockLocationMap() override;

    // The parameters; every change follows the rules above.
    void setView(const std::optional<TimeClockPoint>& point, const std::optional<double>& radiusMetres);
    // A tap on the map calls `onTap` with the point tapped; none stops tapping.
    void setOnTap(OnTap onTap);
    void setMapHeight(int height);

    const MapCamera& camera() const;
    MapCanvas* canvas() const { return m_canvas; }
    bool showsTileFailure() const { return m_tileFailed; }
    MapTileLoader* tiles() const { return m_tiles; }

    static constexpr TimeClockPoint brazilCentre { -14.235, -51.9253 };
    static constexpr int pointZoom = 16;
    static constexpr int worldZoom = 3;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildZoomPanel();
    void placeZoomPanel();
    void fitRadius();
    void onTileFailed();
    void retryTiles();
    void openAttribution();

    MapTileLoader* m_tiles;
    MapCanvas* m_canvas;
    QWidget* m_zoomPanel = nullptr;
    QPushButton* m_retry;
    std::optional<TimeClockPoint> m_point;
    std::optional<double> m_radius;
    OnTap m_onTap;
    bool m_tileFailed = false;
    bool m_fitPending = false;
    bool m_viewSet = false;
};

} // namespace oravela
