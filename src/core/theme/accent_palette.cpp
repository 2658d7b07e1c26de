#include "core/theme/accent_palette.h"

namespace oravela {

namespace {

QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

} // namespace

const AccentPalette& AccentPalette::light()
{
    static const AccentPalette palette{
        .primary = rgb(0xFF4A6759),
        .onPrimary = rgb(0xFFFFFFFF),
        .primaryContainer = rgb(0xFFEEF2F0),
        .onPrimaryContainer = rgb(0xFF18241D),
        .tertiary = rgb(0xFF5A7969),
        .secondary = rgb(0xFFB8884D),
        .onSecondary = rgb(0xFFFFFFFF),
        .secondaryContainer = rgb(0xFFFAF3E8),
        .onSecondaryContainer = rgb(0xFF80602F),
        .focus = rgb(0xFFB8884D),
        .shadowBase = rgb(0xFF18241D),
    };
    return palette;
}

const AccentPalette& AccentPalette::dark()
{
    static const AccentPalette palette{
        .primary = rgb(0xFF7E9A8A),
        .onPrimary = rgb(0xFF10201A),
        .primaryContainer = rgb(0xFF22302A),
        .onPrimaryContainer = rgb(0xFFDCE5DF),
        .tertiary = rgb(0xFF8AA695),
        .secondary = rgb(0xFFB8884D),
        .onSecondary = rgb(0xFF2A1F0E),
        .secondaryContainer = rgb(0xFF33291A),
        .onSecondaryContainer = rgb(0xFFE3C293),
        .focus = rgb(0xFFD2A868),
        .shadowBase = rgb(0xFF000000),
    };
    return palette;
}

} // namespace oravela
