/*
 * Maps a badge tone to a fill and a text colour from the given colour set, and colour names to
 * tones.
 */
#include "core/theme/badge_tone.h"

namespace oravela {

namespace {

QColor tint(QColor color)
{
    // The colour came by value, so the caller's set keeps its opaque one.
    color.setAlphaF(0.12f);
    return color;
}

} // namespace

BadgeColors badgeColors(BadgeTone tone, const AppColorsExt& colors)
{
    switch (tone) {
    case BadgeTone::neutral:
        return { colors.background, colors.inkSoft };
    case BadgeTone::sage:
        return { colors.sage50, colors.sage800 };
    case BadgeTone::gold:
        return { colors.gold50, colors.gold700 };
    case BadgeTone::success:
        return { tint(colors.success), colors.success };
    case BadgeTone::danger:
        return { tint(colors.danger), colors.danger };
    case BadgeTone::info:
        return { tint(colors.info), colors.info };
    }
    // Reached only by a value outside the enumerators, which then looks neutral.
    return { colors.background, colors.inkSoft };
}

BadgeColors badgeColorsOn(BadgeTone tone, const QColor& surface, const AppColorsExt& colors)
{
    BadgeColors shown = badgeColors(tone, colors);
    // rgb() leaves alpha out, so the alpha test is what keeps an already translucent fill from
    // counting as the surface's colour. An invalid surface changes nothing.
    if (surface.isValid() && shown.fill.alpha() == 255 && shown.fill.rgb() == surface.rgb())
        shown.fill = tint(shown.text);
    return shown;
}

BadgeTone badgeToneFromColorName(const QString& name)
{
    if (name == u"red")
        return BadgeTone::danger;
    if (name == u"orange" || name == u"yellow" || name == u"gold")
        return BadgeTone::gold;
    if (name == u"green")
        return BadgeTone::success;
    if (name == u"blue")
        return BadgeTone::info;
    // Unknown names, the empty one and other spellings such as "Red" end here.
    return BadgeTone::neutral;
}

} // namespace oravela
