#pragma once

#include <QMargins>

class QWidget;

namespace oravela {

// Sizes of dialogs by the window they open over: compact windows (below 600 px) give a dialog their
// width less 12 px on either side, so the page still shows at its edges; wide windows (960 px and more)
// give form dialogs 88 % of theirs.
struct DialogMetrics
{
    static constexpr int baseWidth = 420;
    static constexpr int wideBaseWidth = 760;
    static constexpr int wideCap = 1100;
    static constexpr int windowMargin = 64;
    static constexpr int compactSideMargin = 12;

    // The requested width on windows that are not wide; else 88 % of the window, at least the request
    // and at most `maxWide`.
    static double wideDialogWidth(int windowWidth, double width, double maxWide = wideCap);
    // The window less both side margins on compact windows; else the request, at most the window width − 64.
    static double dialogWidth(int windowWidth, double width);
    // The window height on compact windows; else `fraction` of it.
    static double dialogHeight(int windowHeight, int windowWidth, double fraction = 0.8);
    // The side margins alone on compact windows; else `padding` on every side.
    static QMargins dialogInsetPadding(int windowWidth, int padding = 24);
    // The width of a form dialog with these caller values.
    static int formDialogWidth(int windowWidth, double base = wideBaseWidth, double cap = wideCap);

    // The same decisions for the window of `context`.
    static double dialogWidth(const QWidget* context, double width);
    static int formDialogWidth(const QWidget* context, double base = wideBaseWidth, double cap = wideCap);
};

} // namespace oravela
