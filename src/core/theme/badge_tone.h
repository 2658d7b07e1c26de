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

// A status colour sent by the service as a name ("red", "green", ...); exact, case-sensitive.
BadgeTone badgeToneFromColorName(const QString& name);

} // namespace oravela
