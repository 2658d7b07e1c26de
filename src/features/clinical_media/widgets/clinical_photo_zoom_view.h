#pragma once

#include <QImage>
#include <QTransform>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace oravela {

// One photo fitted whole into the view, or two laid over each other with a reveal line: the lower photo
// left of the line, the upper one right of it. The wheel zooms about the pointer (1 to 6 times), dragging
// pans; in the overlay, dragging the handle moves the line.
class ClinicalPhotoZoomView : public QWidget
{
    Q_OBJECT

public:
    explicit ClinicalPhotoZoomView(QWidget* parent = nullptr);

    // Addresses of the service's images; an empty one draws nothing for that layer.
    void setPhotos(const QUrl& lower, const std::optional<QUrl>& upper);
    void setZoom(const QTransform& zoom);
    const QTransform& zoom() const { return m_zoom; }
    qreal split() const { return m_split; }
    // The handle of the reveal line, in view coordinates (overlay only).
    QRect handleRect() const;
    bool isOverlay() const { return m_upper.has_value(); }

Q_SIGNALS:
    void zoomChanged(const QTransform& zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage imageOf(const QUrl& url) const;
    void paintFitted(QPainter& painter, const QImage& image) const;
    void paintMissing(QPainter& painter) const;

    QUrl m_lower;
    std::optional<QUrl> m_upper;
    QTransform m_zoom;
    qreal m_split = 0.5;
    std::optional<QPointF> m_dragFrom;
    bool m_draggingHandle = false;
};

} // namespace oravela
