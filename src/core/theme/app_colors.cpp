/*
 * Builds the light and dark colour sets from two number tables and blends or selects between them.
 * The `members` list fixes the order in which table entries meet fields, and both filling and
 * blending walk it. `appColors` picks the set of the built theme, or the light one as a fallback.
 */
#include "core/theme/app_colors.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_theme.h"

#include <array>

namespace oravela {

namespace {

// Position is the only link between a field and its value, so this order must match both tables. A
// field left out here would keep an invalid QColor in the built sets and in blends.
constexpr std::array members {
    &AppColorsExt::sage50,
    &AppColorsExt::sage100,
    &AppColorsExt::sage300,
    &AppColorsExt::sage500,
    &AppColorsExt::sage600,
    &AppColorsExt::sage700,
    &AppColorsExt::sage800,
    &AppColorsExt::sage900,
    &AppColorsExt::gold50,
    &AppColorsExt::gold200,
    &AppColorsExt::gold400,
    &AppColorsExt::gold500,
    &AppColorsExt::gold600,
    &AppColorsExt::gold700,
    &AppColorsExt::ink,
    &AppColorsExt::inkSoft,
    &AppColorsExt::inkMuted,
    &AppColorsExt::surface,
    &AppColorsExt::background,
    &AppColorsExt::border,
    &AppColorsExt::borderSoft,
    &AppColorsExt::danger,
    &AppColorsExt::success,
    &AppColorsExt::info,
    &AppColorsExt::blue50,
    &AppColorsExt::blue500,
    &AppColorsExt::blue700,
    &AppColorsExt::blue900,
};

using Values = std::array<QRgb, members.size()>;

AppColorsExt fromValues(const Values& values)
{
    AppColorsExt colors;
    for (std::size_t i = 0; i < members.size(); ++i)
        colors.*members[i] = QColor::fromRgba(values[i]);
    return colors;
}

// Surplus entries fail to compile, but missing ones become 0, a fully transparent black, so a new
// field needs a value in both tables.
constexpr Values lightValues {
    0xFFEEF2F0,
    0xFFD4DDD8,
    0xFF7E9A8A,
    0xFF5A7969,
    0xFF4A6759,
    0xFF3A5347,
    0xFF2D4438,
    0xFF18241D,
    0xFFFAF3E8,
    0xFFE3C293,
    0xFFC79A5E,
    0xFFB8884D,
    0xFFA07539,
    0xFF80602F,
    0xFF1A1D1C,
    0xFF3D4644,
    0xFF6F7873,
    0xFFFFFFFF,
    0xFFFBF9F4,
    0xFFE8E3D8,
    0xFFF1EDE4,
    0xFFC45C4C,
    0xFF5A8B6C,
    0xFF5A7A9B,
    0xFFE8F0F5,
    0xFF2E6D8F,
    0xFF1E4D6B,
    0xFF122E40,
};

// The sage scale runs the other way here, sage50 darkest and sage900 lightest, so a shade's number
// stands for its role and not its lightness.
constexpr Values darkValues {
    0xFF22302A,
    0xFF2C3C34,
    0xFF7E9A8A,
    0xFF8AA695,
    0xFF7E9A8A,
    0xFF9AB5A5,
    0xFFAFC7B9,
    0xFFDCE5DF,
    0xFF33291A,
    0xFF6E5836,
    0xFFD2A868,
    0xFFC79A5E,
    0xFFD8B279,
    0xFFE3C293,
    0xFFE9EDEA,
    0xFFC6CEC9,
    0xFF97A29B,
    0xFF1C2220,
    0xFF141816,
    0xFF313B36,
    0xFF272F2B,
    0xFFDA8172,
    0xFF7FB292,
    0xFF85A9CC,
    0xFF17242D,
    0xFF6FA3C4,
    0xFF97BFD8,
    0xFFC6DCEA,
};

// Halfway from light sage50's red, 238, to the dark one's, 34, gives 136. Nothing clamps t:
// outside 0 to 1 a channel can leave 0 to 255, which QColor treats as invalid.
int mix(int from, int to, double t) { return qRound(from + (to - from) * t); }

QColor lerpColor(const QColor& from, const QColor& to, double t)
{
    return QColor(mix(from.red(), to.red(), t), mix(from.green(), to.green(), t), mix(from.blue(), to.blue(), t),
        mix(from.alpha(), to.alpha(), t));
}

} // namespace

const AppColorsExt& AppColorsExt::light()
{
    static const AppColorsExt colors = fromValues(lightValues);
    return colors;
}

const AppColorsExt& AppColorsExt::dark()
{
    static const AppColorsExt colors = fromValues(darkValues);
    return colors;
}

AppColorsExt AppColorsExt::lerp(const AppColorsExt* other, double t) const
{
    if (!other)
        return *this;
    AppColorsExt blended;
    for (const auto member : members)
        blended.*member = lerpColor(this->*member, other->*member, t);
    return blended;
}

const AppColorsExt& appColors()
{
    if (ProviderScope::hasCurrent()) {
        ProviderScope& scope = ProviderScope::current();
        // A current scope is not enough: the theme is read only once it has been built, and until
        // then the light set answers.
        if (scope.isBuilt(appThemeProvider))
            return scope.read(appThemeProvider).colors();
    }
    return AppColorsExt::light();
}

} // namespace oravela
