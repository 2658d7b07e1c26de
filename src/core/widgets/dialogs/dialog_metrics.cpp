/*
 * Works out dialog sizes from the window size alone. The breakpoints split windows into compact,
 * middle and wide, and a form dialog's width passes through the wide rule first and then the
 * general limit. The overloads taking a widget look up its window's width and hand over to the
 * integer ones.
 */
#include "core/widgets/dialogs/dialog_metrics.h"

#include "core/theme/app_breakpoints.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

bool compact(int windowWidth) { return windowWidth < AppBreakpoints::compactBelow; }

bool wide(int windowWidth) { return windowWidth >= AppBreakpoints::wideFrom; }

} // namespace

double DialogMetrics::wideDialogWidth(int windowWidth, double width, double maxWide)
{
    if (!wide(windowWidth))
        return width;
    // The cap is applied last, so it wins even over a larger request: with 760 and 1100, a 1000 px
    // window gives 880 and a 1300 px one gives 1100, not 1144.
    return std::min(maxWide, std::max(width, 0.88 * windowWidth));
}

double DialogMetrics::dialogWidth(int windowWidth, double width)
{
    // Below 24 px the margins exceed the window, so the width stops at 0.
    if (compact(windowWidth))
        return std::max(0, windowWidth - 2 * compactSideMargin);
    return std::min(width, double(windowWidth - windowMargin));
}

double DialogMetrics::dialogHeight(int windowHeight, int windowWidth, double fraction)
{
    if (compact(windowWidth))
        return windowHeight;
    return windowHeight * fraction;
}

QMargins DialogMetrics::dialogInsetPadding(int windowWidth, int padding)
{
    if (compact(windowWidth))
        return { compactSideMargin, 0, compactSideMargin, 0 };
    return { padding, padding, padding, padding };
}

int DialogMetrics::formDialogWidth(int windowWidth, double base, double cap)
{
    // `base` and `cap` count only on wide windows; others start from 420.
    double width = baseWidth;
    if (wide(windowWidth))
        width = wideDialogWidth(windowWidth, base, cap);
    return int(std::floor(dialogWidth(windowWidth, width)));
}

double DialogMetrics::dialogWidth(const QWidget* context, double width)
{
    return dialogWidth(AppBreakpoints::screenWidth(context), width);
}

int DialogMetrics::formDialogWidth(const QWidget* context, double base, double cap)
{
    return formDialogWidth(AppBreakpoints::screenWidth(context), base, cap);
}

} // namespace oravela
