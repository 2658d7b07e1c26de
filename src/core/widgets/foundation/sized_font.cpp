#include "core/widgets/foundation/sized_font.h"

namespace oravela {

QFont sizedFont(const QFont& base, int pixels, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace oravela
