#include "features/home/shell_palette.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"

namespace oravela {

ShellPalette ShellPalette::current()
{
    const bool dark = appColors() == AppColorsExt::dark();
    const AccentPalette& accent = dark ? AccentPalette::dark() : AccentPalette::light();
    // The dark theme's primary is light; the panel keeps a deep sage so white text stays readable.
    return ShellPalette { dark ? appColors().sage800.darker(250) : accent.primary, accent.secondary };
}

QColor ShellPalette::white(double opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace oravela
