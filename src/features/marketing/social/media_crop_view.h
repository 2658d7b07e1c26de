#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <optional>

namespace oravela {

// A picture with a crop rectangle over it: the outside dimmed, corner handles to resize it (keeping the
// aspect ratio when one is set), a drag inside to move it, and the arrow keys to nudge it. The rectangle is
// kept in the picture's own pixels.
class MediaCropView : public QWidget
{
    Q_OBJECT

public:
    explicit MediaCropView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    // Width over height, or nothing for a free rectangle; the rectangle starts again as the largest one
    // centred on the picture.
    void setAspectRatio(std::optional<double> ratio);
    std::optional<double> aspectRatio() const { return m_ratio; }
    QRect cropRect() const { return m_crop; }
    void setCropRect(const QRect& rect);
    // Where the picture is drawn inside the widget.
    QRectF pictureArea() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Grab { none, move, topLeft, topRight, bottomLeft, bottomRight };

    void resetCrop();
    QRectF toWidget(const QRect& rect) const;
    QPointF toPicture(const QPointF& point) const;
    Grab grabAt(const QPointF& point) const;
    void dragTo(const QPointF& point);
    QRect fitted(QRect rect) const;

    QImage m_picture;
    std::optional<double> m_ratio = 1.0;
    QRect m_crop;
    Grab m_grab = Grab::none;
    QPointF m_pressAt;
    QRect m_pressCrop;
};

} // namespace oravela
