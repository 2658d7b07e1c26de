/*
 * Turns a widget into the width of its application window and answers layout questions from that
 * number. A null context counts as width 0, hence compact and mobile.
 */
#include "core/theme/app_breakpoints.h"

#include <QWidget>

namespace oravela {

// Tested from the widest down, so the first match wins: 719 is tablet, 720 desktop.
Breakpoint breakpointForWidth(int width)
{
    if (width >= 1200)
        return Breakpoint::wide;
    if (width >= 720)
        return Breakpoint::desktop;
    if (width >= 600)
        return Breakpoint::tablet;
    return Breakpoint::mobile;
}

const QWidget* AppBreakpoints::applicationWindow(const QWidget* context)
{
    if (!context)
        return nullptr;
    const QWidget* window = context->window();
    // window() stops at a dialog, so the climb goes on through its parent.
    while (window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

int AppBreakpoints::screenWidth(const QWidget* context)
{
    const QWidget* window = applicationWindow(context);
    return window ? window->width() : 0;
}

bool AppBreakpoints::isCompact(const QWidget* context) { return screenWidth(context) < compactBelow; }

// Not the same as Breakpoint::wide: at 1000 px this is true while `breakpoint` says desktop.
bool AppBreakpoints::isWide(const QWidget* context) { return screenWidth(context) >= wideFrom; }

Breakpoint AppBreakpoints::breakpoint(const QWidget* context) { return breakpointForWidth(screenWidth(context)); }

bool AppBreakpoints::isDesktop(const QWidget* context)
{
    const Breakpoint current = breakpoint(context);
    return current == Breakpoint::desktop || current == Breakpoint::wide;
}

bool AppBreakpoints::isMobile(const QWidget* context) { return breakpoint(context) == Breakpoint::mobile; }

} // namespace oravela
