#pragma once

#include <QColor>

namespace oravela {

// The accent colours (the sage preset) of one brightness, on top of the app colour set.
struct AccentPalette
{
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor tertiary;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor focus;
    QColor shadowBase;

    static const AccentPalette& light();
    static const AccentPalette& dark();
};

} // namespace oravela
