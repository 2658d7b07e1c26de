/*
 * Checks that text becomes an opaque colour when six hex digits are left after the outer blanks
 * and the # are taken away, and that a colour prints back as # with upper-case digits. One table
 * drives both readers. For a refused text tryParseHexColor must return nothing, while
 * parseHexColor must return defaultHexColor.
 */
#include "core/utils/color_text.h"

#include <gtest/gtest.h>

using namespace oravela;

TEST(HexColor, ParsesSixDigitsOrFallsBack)
{
    struct Case
    {
        std::optional<QString> text;
        std::optional<QRgb> parsed; // nothing: invalid
    };
    // The # is dropped even from the middle, so "2#2c55e" reads as 22C55E. "+22C55" and "22 C55"
    // have six characters but not six hex digits, so both are refused.
    const Case cases[] = {
        { QStringLiteral("7e9a8a"), 0xFF7E9A8A },
        { QStringLiteral("#7E9A8A"), 0xFF7E9A8A },
        { QStringLiteral("  #7e9a8a  "), 0xFF7E9A8A },
        { QStringLiteral("# 7e9a8a"), 0xFF7E9A8A },
        { QStringLiteral("#14b8a6"), 0xFF14B8A6 },
        { QStringLiteral("2#2c55e"), 0xFF22C55E },
        { QStringLiteral("7e9a8"), std::nullopt },
        { QStringLiteral("zz9a8a"), std::nullopt },
        { QStringLiteral("#GGGGGG"), std::nullopt },
        { QStringLiteral("#7e9a8a00"), std::nullopt },
        { QStringLiteral("#FF22c55e"), std::nullopt },
        { QStringLiteral("#22C55E0"), std::nullopt },
        { QStringLiteral("+22C55"), std::nullopt },
        { QStringLiteral("-22C55"), std::nullopt },
        { QStringLiteral("22 C55"), std::nullopt },
        { QStringLiteral("#fff"), std::nullopt },
        { QStringLiteral("#"), std::nullopt },
        { QString(), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<absent>")).toStdString());
        const auto tried = tryParseHexColor(c.text);
        EXPECT_EQ(tried.has_value(), c.parsed.has_value());
        if (tried && c.parsed) {
            EXPECT_EQ(tried->rgba(), *c.parsed);
        }
        EXPECT_EQ(parseHexColor(c.text).rgba(), c.parsed.value_or(defaultHexColor));
    }
}

TEST(HexColor, PrintsUpperCaseWithoutAlpha)
{
    // Alpha is left out, so 0x807E9A8A prints like its opaque twin, and 0xFF00000A keeps its
    // leading zeros.
    EXPECT_EQ(colorToHex(QColor::fromRgba(0xFF7E9A8A)), u"#7E9A8A");
    EXPECT_EQ(colorToHex(QColor::fromRgba(0x807E9A8A)), u"#7E9A8A");
    EXPECT_EQ(colorToHex(QColor::fromRgba(0xFF00000A)), u"#00000A");
    EXPECT_EQ(tryParseHexColor(colorToHex(QColor::fromRgba(0xFF14B8A6)))->rgba(), 0xFF14B8A6);
}
