#pragma once

#include <QRect>

namespace oravela {

// Where the floating select panel goes, in window coordinates: under its anchor (4 px below) when it
// fits there, else above it; between 260 px and the window's width; 160 to 376 px high at most. On
// compact windows it hangs at the top centre, as wide as the window allows.
struct SelectMenuLayout
{
    static constexpr int minWidth = 260;
    static constexpr int minHeight = 160;
    static constexpr int maxHeight = 376;
    static constexpr int margin = 8;
    static constexpr int gap = 4;

    int width = 0;
    int maxPanelHeight = 0;

    // The rule without knowing the panel's height yet.
    static SelectMenuLayout forAnchor(const QRect& anchor, const QSize& window, bool compact);
    // The panel's rectangle once its height (at most maxPanelHeight) is known.
    QRect place(const QRect& anchor, const QSize& window, int panelHeight, bool compact) const;
};

} // namespace oravela
