#pragma once

#include "core/theme/badge_tone.h"

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>

class QPainter;

namespace oravela {

// The kit's pill: a rounded label in a tone's colours, painted the same by AppBadge and by the table and
// card delegates.
namespace badgePill {

QFont font(QFont base);
// The size of a pill showing all of `label` (and an icon before it).
QSize size(const QFont& base, const QString& label, bool withIcon = false);
QSize minimumSize(const QFont& base, bool withIcon = false);
// The label ends in an ellipsis when `pill` is too narrow; the icon takes the text colour.
void paint(QPainter& painter, const QRect& pill, const QString& label, const BadgeColors& colors, const QFont& base,
    const QIcon& icon = {});
// The pill colours of a free colour (a status colour sent by the service).
BadgeColors colorsFor(const QColor& color);

} // namespace badgePill

} // namespace oravela
