// Fonts scaled for smaller or larger painted texts, whichever unit the theme set them in.

#include "core/theme/pixel_font.h"

#include <gtest/gtest.h>

using namespace oravela;

TEST(ScaledFont, ScalesPixelsRoundedAndPointsAndKeepsTheSmallest)
{
    struct Case
    {
        int pixels; // 0: the font is set in points
        double points;
        double factor;
        int smallest;
        int expectedPixels;
        double expectedPoints;
    };
    const Case cases[] = {
        { 14, 0, 0.9, 1, 13, 0 }, // 12.6 rounds up
        { 14, 0, 0.86, 9, 12, 0 },
        { 14, 0, 1.25, 1, 18, 0 }, // 17.5 rounds away from zero
        { 10, 0, 0.5, 9, 9, 0 },
        { 0, 10, 0.85, 1, 0, 8.5 },
        { 0, 10, 0.5, 9, 0, 6.75 }, // 9 px are 6.75 points
        { 0, 12, 1.5, 1, 0, 18 },
    };
    for (const Case& c : cases) {
        QFont font;
        font.setWeight(QFont::DemiBold);
        if (c.pixels > 0)
            font.setPixelSize(c.pixels);
        else
            font.setPointSizeF(c.points);
        const QFont scaled = scaledFont(font, c.factor, c.smallest);
        EXPECT_EQ(scaled.pixelSize(), c.expectedPixels > 0 ? c.expectedPixels : -1) << c.pixels << " × " << c.factor;
        if (c.expectedPoints > 0)
            EXPECT_DOUBLE_EQ(scaled.pointSizeF(), c.expectedPoints) << c.points << " × " << c.factor;
        else
            EXPECT_LT(scaled.pointSizeF(), 0);
        EXPECT_EQ(scaled.weight(), QFont::DemiBold);
    }
}
