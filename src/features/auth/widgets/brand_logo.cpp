/*
 * Binds the image widget to the round logo asset in a square box.
 */
#include "features/auth/widgets/brand_logo.h"

namespace oravela {

BrandLogo::BrandLogo(int size, QWidget* parent)
    : BrandLogoImage(
        QStringLiteral("assets/brand/logo-circle-auth.png"), QSize(size, size), QStringLiteral("Oravela"), parent)
{
}

} // namespace oravela

#include "moc_brand_logo.cpp"
