#pragma once

#include "core/theme/app_colors.h"

#include <QColor>
#include <QString>

namespace oravela {

enum class BadgeTone { neutral, sage, gold, success, danger, info };

struct BadgeColors
{
    QColor fill;
    QColor text;
};

// The pill colours of a tone in the given colour set.
BadgeColors badgeColors(BadgeTone tone, const AppColorsExt& colors = appColors());
// The same for a pill drawn on `surface`: a tone whose fill is that surface's own colour (gold on a gold panel)
// would leave only its text, so its fill becomes the text colour at 12 %, as the other tones tint theirs.
BadgeColors badgeColorsOn(BadgeTone tone, const QColor& surface, const AppColorsExt& colors = appColors());

// A status colour sent by the service as a name ("red", "green", ...); exact, case-sensitive.
BadgeTone badgeToneFromColorName(const QString& name);

} // namespace oravela
