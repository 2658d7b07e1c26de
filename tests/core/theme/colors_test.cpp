// Brand colours and their foregrounds, badge tones and breakpoints.

#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/theme/hex_color.h"
#include "core/widgets/data/count_badge.h"

#include <QWidget>

#include <cstdlib>
#include <gtest/gtest.h>

using namespace oravela;

// The text must be a hash and exactly six hex digits. Blanks around it are trimmed, but one inside
// it is an error, and either letter case gives the same colour.
TEST(BrandColor, NeedsTheHashAndPicksAReadableForeground)
{
    struct Case
    {
        QString text;
        std::optional<QRgb> brand;
        QRgb foreground; // on the parsed colour
    };
    const Case cases[] = {
        { QStringLiteral("#7e9a8a"), 0xFF7E9A8A, 0xFFFFFFFF },
        { QStringLiteral("  #7E9A8A "), 0xFF7E9A8A, 0xFFFFFFFF },
        { QStringLiteral("#FFFFFF"), 0xFFFFFFFF, 0xDE000000 },
        { QStringLiteral("#4A6759"), 0xFF4A6759, 0xFFFFFFFF }, // light sage600
        { QStringLiteral("#F5D90A"), 0xFFF5D90A, 0xDE000000 }, // bright yellow
        { QStringLiteral("#000000"), 0xFF000000, 0xFFFFFFFF },
        { QStringLiteral("7e9a8a"), std::nullopt, 0 },
        { QStringLiteral("#7e9a8"), std::nullopt, 0 },
        { QStringLiteral("#7e9a8g"), std::nullopt, 0 },
        { QStringLiteral("# 7e9a8a"), std::nullopt, 0 },
        { QStringLiteral("#7e9a8a#"), std::nullopt, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto brand = parseBrandColor(c.text);
        // The values are dereferenced below, so a mismatch has to stop here; ASSERT ends the whole
        // test, and later rows are then not run.
        ASSERT_EQ(brand.has_value(), c.brand.has_value());
        // A rejected text has no foreground to compare; the 0 in its row is never read.
        if (!brand)
            continue;
        EXPECT_EQ(brand->rgba(), *c.brand);
        // rgba() includes the alpha, so a light brand must give black at 0xDE, 222 of 255 or about
        // 87 %, and not solid black.
        EXPECT_EQ(brandForeground(*brand).rgba(), c.foreground);
    }
}

TEST(AppColors, LightAndDarkSetsAndBlending)
{
    EXPECT_EQ(AppColorsExt::light().sage600.rgba(), 0xFF4A6759u);
    EXPECT_EQ(AppColorsExt::light().blue900.rgba(), 0xFF122E40u);
    EXPECT_EQ(AppColorsExt::dark().background.rgba(), 0xFF141816u);
    EXPECT_EQ(AppColorsExt::dark().blue900.rgba(), 0xFFC6DCEAu);
    // Without a theme applied every screen still gets the light set.
    EXPECT_EQ(appColors(), AppColorsExt::light());

    const AppColorsExt& light = AppColorsExt::light();
    // With no other set to blend towards, the set comes back as it is. The two ends must be exact,
    // so a finished blend equals the dark set without rounding left over.
    EXPECT_EQ(light.lerp(nullptr, 0.5), light);
    EXPECT_EQ(light.lerp(&AppColorsExt::dark(), 0.0), light);
    EXPECT_EQ(light.lerp(&AppColorsExt::dark(), 1.0), AppColorsExt::dark());
    // Each channel is the mean of both ends, with halves rounded up: red (255 + 28) / 2 = 141.5
    // gives 142, green 144.5 gives 145 and blue 143.5 gives 144. Truncating would make each one
    // lower.
    const QColor halfway = light.lerp(&AppColorsExt::dark(), 0.5).surface; // white → 0x1C2220
    EXPECT_EQ(halfway.red(), 142);
    EXPECT_EQ(halfway.green(), 145);
    EXPECT_EQ(halfway.blue(), 144);
}

TEST(BadgeTone, ColoursAndNames)
{
    const AppColorsExt& colors = AppColorsExt::light();
    EXPECT_EQ(badgeColors(BadgeTone::neutral, colors).fill, colors.background);
    EXPECT_EQ(badgeColors(BadgeTone::sage, colors).text, colors.sage800);
    EXPECT_EQ(badgeColors(BadgeTone::gold, colors).text, colors.gold700);
    const BadgeColors danger = badgeColors(BadgeTone::danger, colors);
    EXPECT_EQ(danger.text, colors.danger);
    // rgb() ignores the alpha: the fill is the text's own colour made translucent. The tolerance
    // leaves room for 8-bit alpha, where 12 % is stored as 31 of 255, or 0.1216.
    EXPECT_EQ(danger.fill.rgb(), colors.danger.rgb());
    EXPECT_NEAR(danger.fill.alphaF(), 0.12, 0.01);

    // Names are matched exactly, case included, and whatever is not recognised, the empty name
    // too, becomes neutral instead of failing.
    const std::pair<const char*, BadgeTone> names[] = {
        { "red", BadgeTone::danger },
        { "orange", BadgeTone::gold },
        { "yellow", BadgeTone::gold },
        { "gold", BadgeTone::gold },
        { "green", BadgeTone::success },
        { "blue", BadgeTone::info },
        { "Red", BadgeTone::neutral },
        { "", BadgeTone::neutral },
        { "purple", BadgeTone::neutral },
    };
    for (const auto& [name, tone] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(badgeToneFromColorName(QString::fromLatin1(name)), tone);
    }
}

// A pill on a panel of its own fill's colour (gold on the gold panel) takes the tinted fill of the other tones,
// so it stands out of the panel as much as theirs do; elsewhere it keeps the tone's colours.
TEST(BadgeTone, APillOnItsOwnFillsColourIsTinted)
{
    // Gives the colour the eye sees when a translucent fill lies on an opaque surface: each
    // channel is fill × a + surface × (1 - a). A black fill at 12 % over white gives 0.88 per
    // channel, about 224 of 255.
    const auto over = [](const QColor& fill, const QColor& surface) {
        const double a = fill.alphaF();
        return QColor::fromRgbF(float(fill.redF() * a + surface.redF() * (1 - a)),
            float(fill.greenF() * a + surface.greenF() * (1 - a)), float(fill.blueF() * a + surface.blueF() * (1 - a)));
    };
    // Sum of the channel differences: 0 for equal colours, 765 between black and white.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    for (const AppColorsExt* colors : { &AppColorsExt::light(), &AppColorsExt::dark() }) {
        // How far the danger pill stands out of a white card: the least a tinted pill gives.
        const QColor white(Qt::white);
        // Measured anew for each set, since the danger colour may differ between light and dark.
        const int dangerOnWhite = distance(over(badgeColors(BadgeTone::danger, *colors).fill, white), white);
        for (const BadgeTone tone : { BadgeTone::neutral, BadgeTone::sage, BadgeTone::gold }) {
            const BadgeColors plain = badgeColors(tone, *colors);
            // The panel is given the tone's own plain fill, the one surface on which the pill
            // would otherwise disappear.
            const BadgeColors onPanel = badgeColorsOn(tone, plain.fill, *colors);
            EXPECT_EQ(onPanel.text, plain.text);
            EXPECT_EQ(onPanel.fill.rgb(), plain.text.rgb()) << "the text colour at 12 %";
            EXPECT_NEAR(onPanel.fill.alphaF(), 0.12, 0.01);
            // Half the danger pill's distance is enough, because a text colour nearer to its panel
            // moves it less at the same 12 %.
            EXPECT_GE(distance(over(onPanel.fill, plain.fill), plain.fill), dangerOnWhite / 2) << int(tone);
            EXPECT_EQ(badgeColorsOn(tone, white, *colors).fill, plain.fill) << "elsewhere as it was";
        }
        const BadgeColors info = badgeColors(BadgeTone::info, *colors);
        // A gold panel is not the info tone's own fill, so being on a coloured panel is not by
        // itself a reason to tint.
        EXPECT_EQ(badgeColorsOn(BadgeTone::info, colors->gold50, *colors).fill, info.fill);
    }
}

TEST(CountBadge, SingularOnlyForOne)
{
    EXPECT_EQ(CountBadge::countLabel(1, QStringLiteral("plano"), QStringLiteral("planos")), u"1 plano");
    // Zero takes the plural, which a test for more than one would get wrong.
    EXPECT_EQ(CountBadge::countLabel(0, QStringLiteral("plano"), QStringLiteral("planos")), u"0 planos");
    EXPECT_EQ(CountBadge::countLabel(2, QStringLiteral("plano"), QStringLiteral("planos")), u"2 planos");
}

TEST(Breakpoints, FollowTheWindowWidth)
{
    // The rows sit on both sides of each limit: 600, 720, 960 and 1200. The wide flag and
    // Breakpoint::wide are different things: the flag holds from 960 on, while the breakpoint is
    // still desktop until 1200.
    struct Case
    {
        int width;
        Breakpoint breakpoint;
        bool compact;
        bool wide;
    };
    const Case cases[] = {
        { 599, Breakpoint::mobile, true, false },
        { 600, Breakpoint::tablet, false, false },
        { 719, Breakpoint::tablet, false, false },
        { 720, Breakpoint::desktop, false, false },
        { 959, Breakpoint::desktop, false, false },
        { 960, Breakpoint::desktop, false, true },
        { 1199, Breakpoint::desktop, false, true },
        { 1200, Breakpoint::wide, false, true },
    };
    QWidget window;
    // The window is the parent and deletes it. With no layout it stays 100 wide, so reading its
    // own width would give mobile on every row.
    auto* inner = new QWidget(&window);
    inner->resize(100, 100); // the widget's own width does not count
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 400);
        EXPECT_EQ(AppBreakpoints::breakpoint(inner), c.breakpoint);
        EXPECT_EQ(AppBreakpoints::isCompact(inner), c.compact);
        EXPECT_EQ(AppBreakpoints::isWide(inner), c.wide);
    }
}
