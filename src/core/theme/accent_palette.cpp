/*
 * Supplies the accent colours for light and dark from fixed tables. Each palette is a
 * function-local static, built on its first call and returned by reference, so callers share one
 * instance per brightness.
 */
#include "core/theme/accent_palette.h"

namespace oravela {

namespace {

// Reads 0xAARRGGBB with its alpha, which QColor's own QRgb constructor would ignore: 0xFF4A6759 is
// opaque with red 74, green 103 and blue 89.
QColor argb(QRgb value) { return QColor::fromRgba(value); }

} // namespace

const AccentPalette& AccentPalette::light()
{
    static const AccentPalette palette {
        .primary = argb(0xFF4A6759),
        .onPrimary = argb(0xFFFFFFFF),
        .primaryContainer = argb(0xFFEEF2F0),
        .onPrimaryContainer = argb(0xFF18241D),
        .tertiary = argb(0xFF5A7969),
        .secondary = argb(0xFFB8884D),
        .onSecondary = argb(0xFFFFFFFF),
        .secondaryContainer = argb(0xFFFAF3E8),
        .onSecondaryContainer = argb(0xFF80602F),
        .focus = argb(0xFFB8884D),
        .shadowBase = argb(0xFF18241D),
    };
    return palette;
}

const AccentPalette& AccentPalette::dark()
{
    static const AccentPalette palette {
        .primary = argb(0xFF7E9A8A),
        .onPrimary = argb(0xFF10201A),
        .primaryContainer = argb(0xFF22302A),
        .onPrimaryContainer = argb(0xFFDCE5DF),
        .tertiary = argb(0xFF8AA695),
        .secondary = argb(0xFFB8884D),
        .onSecondary = argb(0xFF2A1F0E),
        .secondaryContainer = argb(0xFF33291A),
        .onSecondaryContainer = argb(0xFFE3C293),
        .focus = argb(0xFFD2A868),
        .shadowBase = argb(0xFF000000),
    };
    return palette;
}

} // namespace oravela
