#pragma once

#include "features/auth/widgets/brand_logo_image.h"

namespace oravela {

// The horizontal wordmark at `height`, 4.1 times as wide; a tap emits `tapped` (the shell leads home).
class BrandLogoHorizontal : public BrandLogoImage
{
    Q_OBJECT

public:
    explicit BrandLogoHorizontal(int height, QWidget* parent = nullptr);
};

} // namespace oravela
