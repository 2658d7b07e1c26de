/*
 * Derives the layout flags from the session flag and the window width, keeping no state.
 */
#include "features/auth/impersonation_top_bar.h"

namespace oravela {

ImpersonationTopBar ImpersonationTopBar::resolve(bool supportSessionShown, int windowWidth)
{
    ImpersonationTopBar bar;
    // In a support session, 959 shows the ticket button, 960 hides it and 1280 shows it again.
    bar.tight = supportSessionShown && windowWidth >= 960 && windowWidth < 1280;
    bar.showTicketButton = !bar.tight && windowWidth >= 600;
    bar.inTopBar = !supportSessionShown || windowWidth >= 600;
    return bar;
}

} // namespace oravela
