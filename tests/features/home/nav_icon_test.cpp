// Every navigation icon is a file of the icon registry and draws in the asked colour.

#include "core/widgets/foundation/icon_registry.h"
#include "features/home/nav_icon_painter.h"

#include "painted_pixels.h"

#include <gtest/gtest.h>

using namespace oravela;
using oravela::tests::isBlank;
using oravela::tests::paintedPixels;

TEST(NavIconTest, EveryNavigationIconDrawsInTheAskedColour)
{
    const QColor color(0x2E, 0x4A, 0x3B);
    for (int icon = int(NavIcon::dashboard); icon <= int(NavIcon::analytics); ++icon) {
        const QString name = navIconName(NavIcon(icon));
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(hasIcon(name));
        const auto pixels = paintedPixels(iconPixmap(name, color, 20, 1.0), color);
        EXPECT_GT(pixels.solid, 0);
        EXPECT_EQ(pixels.offColor, 0);
    }
    EXPECT_TRUE(isBlank(navIconPixmap(NavIcon::none, color, 20)));
}
