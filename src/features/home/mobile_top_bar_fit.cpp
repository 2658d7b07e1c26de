/*
 * Hands out the bar's width in a fixed priority, each step taking only what the earlier ones left.
 */
#include "features/home/mobile_top_bar_fit.h"

namespace oravela {

MobileTopBarFit mobileTopBarFit(bool timeClockShortcutShown, int width)
{
    MobileTopBarFit fit;
    int used = 224 + (timeClockShortcutShown ? 48 : 0);
    if (width - used >= 32) {
        fit.mark = TopBarBrandMark::seal;
        used += 32;
    }
    if (timeClockShortcutShown && width - used >= 76) {
        fit.timeClockLabel = true;
        used += 76;
    }
    if (width - used >= 48) {
        fit.newTask = true;
        used += 48;
    }
    // At width 360 without the shortcut, 224 + 32 + 48 = 304 is used and 56 remains, so the seal
    // stays.
    if (fit.mark == TopBarBrandMark::seal && width - used >= 99)
        fit.mark = TopBarBrandMark::wordmark;
    return fit;
}

} // namespace oravela
