#pragma once

namespace oravela {

// Where the support-session indicator goes for one window width.
struct ImpersonationTopBar
{
    // A support session is shown and the window is at least 960 and less than 1280 wide: the shell drops
    // its time-clock shortcut and the chip its "Chamado" button.
    bool tight = false;
    bool showTicketButton = false;
    // The chip sits in the top bar; false below 600 wide during a support session (the strip shows).
    bool inTopBar = true;

    static ImpersonationTopBar resolve(bool supportSessionShown, int windowWidth);
};

} // namespace oravela
