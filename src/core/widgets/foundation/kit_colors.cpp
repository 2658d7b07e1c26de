/*
 * Picks the accent set that matches the colours in force and computes derived colours.
 */
#include "core/widgets/foundation/kit_colors.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"

namespace oravela {

const AccentPalette& currentAccent()
{
    return appColors() == AppColorsExt::dark() ? AccentPalette::dark() : AccentPalette::light();
}

QColor blendColor(const QColor& from, const QColor& to, double t)
{
    // Rounded to the nearest step: halfway from 0 to 255 is 127.5, giving 128.
    const auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
        mix(from.alpha(), to.alpha()));
}

QColor withOpacity(QColor color, double opacity)
{
    // Replaces the alpha the colour had, rather than scaling it.
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace oravela
