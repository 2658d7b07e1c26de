#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace oravela {

// The line icons of the widget kit, drawn in code so they take any colour and stay crisp at any size.
enum class AppIconKind {
    search,
    close,
    dropDown,
    chevronLeft,
    chevronRight,
    expandLess,
    expandMore,
    settings,
    calendar,
    clock,
    check,
    doneAll,
    arrowUp,
    arrowDown,
    arrowForward,
    palette,
    tune,
    filterOff,
    add,
    personAdd,
    colorReset,
    errorOutline,
};

QPixmap appIconPixmap(AppIconKind kind, const QColor& color, int size);
QIcon appIcon(AppIconKind kind, const QColor& color, int size);

} // namespace oravela
