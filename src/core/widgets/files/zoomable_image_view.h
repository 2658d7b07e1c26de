#pragma once

#include <QGraphicsView>
#include <QImage>

class QGraphicsPixmapItem;

namespace oravela {

// One image that can be panned by dragging and zoomed; while it is fitted it stays fitted as the view
// resizes. A small image is never blown up past its own size to fit.
class ZoomableImageView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit ZoomableImageView(QWidget* parent = nullptr);

    // A null image clears the view.
    void setImage(const QImage& image);
    bool hasImage() const;
    QSize imageSize() const { return m_imageSize; }

    void fitToView();
    void showActualSize();
    void zoomBy(qreal factor);
    qreal zoom() const;
    bool isFitted() const { return m_fitted; }

Q_SIGNALS:
    void zoomChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void applyZoom(qreal zoom);
    qreal fittedZoom() const;

    QGraphicsPixmapItem* m_item;
    QSize m_imageSize;
    bool m_fitted = true;
};

} // namespace oravela
