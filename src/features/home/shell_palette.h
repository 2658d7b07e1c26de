#pragma once

#include <QColor>

namespace oravela {

// The colours of the shell's navigation: the panel's background (the theme's primary) and the accent
// that marks the chosen entry (the theme's secondary).
struct ShellPalette
{
    QColor panel;
    QColor accent;

    static ShellPalette current();
    // White at an opacity, for text and icons on the panel.
    static QColor white(double opacity);
};

} // namespace oravela
