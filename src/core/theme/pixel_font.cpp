#include "core/theme/pixel_font.h"

namespace oravela {

QFont pixelFont(QFont font, int pixels, QFont::Weight weight)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace oravela
