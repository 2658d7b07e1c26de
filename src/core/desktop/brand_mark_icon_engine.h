#pragma once

#include <QIconEngine>

namespace oravela {

// The brand mark as an icon drawn at the size asked for, when it is asked for: building the program's
// icon then costs nothing before the first frame.
class BrandMarkIconEngine : public QIconEngine
{
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
};

} // namespace oravela
