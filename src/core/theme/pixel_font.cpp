#include "core/theme/pixel_font.h"

#include <algorithm>
#include <cmath>

namespace oravela {

QFont pixelFont(QFont font, int pixels, QFont::Weight weight)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QFont scaledFont(QFont font, double factor, int smallestPixels)
{
    if (font.pixelSize() > 0) {
        font.setPixelSize(std::max(smallestPixels, int(std::lround(font.pixelSize() * factor))));
        return font;
    }
    // At 96 dots per inch a point is 4/3 of a pixel.
    font.setPointSizeF(std::max(smallestPixels * 0.75, font.pointSizeF() * factor));
    return font;
}

} // namespace oravela
