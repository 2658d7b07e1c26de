/*
 * Works out the panel's geometry in two steps: forAnchor gives the width and height cap before the
 * content is measured, then place turns the measured height into a rectangle.
 */
#include "core/widgets/select/select_menu_layout.h"

#include <algorithm>

namespace oravela {

SelectMenuLayout SelectMenuLayout::forAnchor(const QRect& anchor, const QSize& window, bool compact)
{
    SelectMenuLayout layout;
    if (compact) {
        layout.width = std::max(0, window.width() - 2 * margin);
        layout.maxPanelHeight = std::min(maxHeight, int(0.45 * window.height()));
        return layout;
    }
    layout.width = std::clamp(anchor.width(), minWidth, std::max(minWidth, window.width() - 16));
    const int below = window.height() - (anchor.bottom() + 1) - margin - gap;
    const int above = anchor.top() - margin - gap;
    // The roomier side sets the cap. For an anchor at 500 to 539 in a window 600 high, below is 48
    // and above 488, capped to 376; place then puts a full panel at 500 - 4 - 376 = 120.
    layout.maxPanelHeight = std::clamp(std::max(below, above), minHeight, maxHeight);
    return layout;
}

QRect SelectMenuLayout::place(const QRect& anchor, const QSize& window, int panelHeight, bool compact) const
{
    const int height = std::min(panelHeight, maxPanelHeight);
    if (compact)
        return { margin, margin, width, height };
    const int below = window.height() - (anchor.bottom() + 1) - margin - gap;
    const int top = height <= below ? anchor.bottom() + 1 + gap : std::max(margin, anchor.top() - gap - height);
    const int left = std::clamp(anchor.left(), margin, std::max(margin, window.width() - width - margin));
    return { left, top, width, height };
}

} // namespace oravela
