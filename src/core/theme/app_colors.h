#pragma once

#include "core/theme/app_breakpoints.h"

#include <QColor>

namespace oravela {

// The system's own colour set. The theme carries a light and a dark version; screens and kit widgets
// read the current one through appColors() instead of hard-coding colours.
struct AppColorsExt
{
    QColor sage50;
    QColor sage100;
    QColor sage300;
    QColor sage500;
    QColor sage600;
    QColor sage700;
    QColor sage800;
    QColor sage900;
    QColor gold50;
    QColor gold200;
    QColor gold400;
    QColor gold500;
    QColor gold600;
    QColor gold700;
    QColor ink;
    QColor inkSoft;
    QColor inkMuted;
    QColor surface;
    QColor background;
    QColor border;
    QColor borderSoft;
    QColor danger;
    QColor success;
    QColor info;
    QColor blue50;
    QColor blue500;
    QColor blue700;
    QColor blue900;

    static const AppColorsExt& light();
    static const AppColorsExt& dark();

    // Member-wise blend towards `other` at fraction t (0 = this set, 1 = other); itself without `other`.
    AppColorsExt lerp(const AppColorsExt* other, double t) const;

    bool operator==(const AppColorsExt&) const = default;
};

// One colour of the set, named rather than taken: read through appColors() when drawing, it follows a
// change of theme.
using AppThemeColor = QColor AppColorsExt::*;

// The colour set of the theme in force (dark or light); the light set when no theme is applied.
const AppColorsExt& appColors();

} // namespace oravela
