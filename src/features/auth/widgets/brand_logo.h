#pragma once

#include "features/auth/widgets/brand_logo_image.h"

namespace oravela {

// The round product logo of the auth pages at `size` logical pixels.
class BrandLogo : public BrandLogoImage
{
    Q_OBJECT

public:
    explicit BrandLogo(int size, QWidget* parent = nullptr);
};

} // namespace oravela
