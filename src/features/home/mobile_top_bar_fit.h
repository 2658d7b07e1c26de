#pragma once

namespace oravela {

enum class TopBarBrandMark { none, seal, wordmark };

// What the narrow top bar has room for, besides its fixed actions.
struct MobileTopBarFit
{
    TopBarBrandMark mark = TopBarBrandMark::none;
    bool timeClockLabel = false;
    bool newTask = false;
    bool operator==(const MobileTopBarFit&) const = default;
};

MobileTopBarFit mobileTopBarFit(bool timeClockShortcutShown, int width);

} // namespace oravela
