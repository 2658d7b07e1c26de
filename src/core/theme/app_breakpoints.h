#pragma once

class QWidget;

namespace oravela {

// Width classes of the window, in logical pixels.
enum class Breakpoint { mobile, tablet, desktop, wide };

// The class a width falls in (thresholds below).
Breakpoint breakpointForWidth(int width);

// Layout decisions by the width of the context's window (not of the widget itself), so that every part
// of a screen switches at the same moment.
struct AppBreakpoints
{
    static constexpr int compactBelow = 600;
    static constexpr int wideFrom = 960;

    static bool isCompact(const QWidget* context);
    static bool isWide(const QWidget* context);
    static int screenWidth(const QWidget* context);
    // The application's window, also for a widget inside a dialog (a window of its own over it).
    static const QWidget* applicationWindow(const QWidget* context);
    static Breakpoint breakpoint(const QWidget* context);
    // Desktop or wide.
    static bool isDesktop(const QWidget* context);
    static bool isMobile(const QWidget* context);
};

} // namespace oravela
