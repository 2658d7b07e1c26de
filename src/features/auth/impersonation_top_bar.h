#pragma once

namespace oravela {

// Where the support-session indicator goes for one window width.
struct ImpersonationTopBar
{
    // Medium widths cannot fit everything next to the support indicator: some extras step aside.
    bool tight = false;
    bool showTicketButton = false;
    // The chip sits in the top bar; false below 600 wide during a support session (the strip shows).
    bool inTopBar = true;

    static ImpersonationTopBar resolve(bool supportSessionShown, int windowWidth);
};

} // namespace oravela
