#pragma once

#include <QImage>
#include <QWidget>

namespace oravela {

// A product logo from the application's assets, scaled to fit its box without cropping and labelled for
// accessibility. When the asset is not bundled, the mark is drawn instead. A tap emits `tapped`.
class BrandLogoImage : public QWidget
{
    Q_OBJECT

public:
    BrandLogoImage(const QString& assetPath, QSize box, const QString& label, QWidget* parent = nullptr);

    void setTappable(bool tappable);

    // The pixel size a logo of `logicalSize` is decoded at on a display of `devicePixelRatio`.
    static int decodeSize(qreal logicalSize, qreal devicePixelRatio);

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintFallback(QPainter& painter, const QRectF& box) const;

    QString m_assetPath;
    QImage m_image;
    bool m_tappable = false;
};

// The horizontal logo of the shell is the same image widget with a wide box.
using BrandLogoHorizontalImage = BrandLogoImage;

} // namespace oravela
