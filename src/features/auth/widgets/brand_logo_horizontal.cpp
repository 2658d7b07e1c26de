/*
 * Binds the image widget to the horizontal asset and makes it tappable; a height of 40 gives a 164
 * px width.
 */
#include "features/auth/widgets/brand_logo_horizontal.h"

#include <cmath>

namespace oravela {

BrandLogoHorizontal::BrandLogoHorizontal(int height, QWidget* parent)
    : BrandLogoImage(QStringLiteral("assets/brand/logo-horizontal.png"), QSize(int(std::lround(height * 4.1)), height),
        QStringLiteral("Oravela"), parent)
{
    setTappable(true);
}

} // namespace oravela

#include "moc_brand_logo_horizontal.cpp"
