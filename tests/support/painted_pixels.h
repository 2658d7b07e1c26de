// What an icon drew, read from its pixels: tests check that it drew something and in the asked colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <cstdlib>

namespace oravela::tests {

struct PaintedPixels
{
    int solid = 0; // nearly opaque pixels
    int offColor = 0; // solid pixels of another colour than asked
};

inline PaintedPixels paintedPixels(const QPixmap& pixmap, const QColor& color)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    PaintedPixels found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 230)
                continue;
            ++found.solid;
            const int distance = std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green())
                + std::abs(pixel.blue() - color.blue());
            if (distance > 6)
                ++found.offColor;
        }
    }
    return found;
}

// How many pixels of a widget's grab are close to `color`: text drawn in it leaves some dozens.
inline int pixelsNear(const QPixmap& pixmap, const QColor& color)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green())
                    + std::abs(pixel.blue() - color.blue())
                < 60;
        }
    }
    return count;
}

inline bool isBlank(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
        }
    }
    return true;
}

} // namespace oravela::tests
