#pragma once

#include <QString>

namespace oravela {

struct AccentPalette;
struct AppColorsExt;

// The one application style sheet, generated from the colour set and the accent palette. Every widget of
// the program takes its look from here (plus the palette), never from a style sheet of its own.
//
// Selectors the kit and the screens use:
//   QFrame[appCard="true"]                      a card: surface fill, 1 px border, 10 px corners
//   QPushButton[variant="filled"|"primary"|"text"|"danger"]   (no variant: outlined button)
//   QPushButton[variant="menuItem"][danger="true"]  an entry of a small action menu (red when danger)
//   QLabel[textRole="title"|"subtitle"|"muted"|"caption"|"danger"]
//   any input with [error="true"]               error border
//   QFrame#appNoticeCard[noticeKind="info"|"success"|"warning"|"error"]
// Change one of these properties on a live widget through setStyleProperty (app_theme.h), or call
// refreshStyle(widget) after setProperty.
QString appStyleSheet(const AppColorsExt& colors, const AccentPalette& accent);

} // namespace oravela
