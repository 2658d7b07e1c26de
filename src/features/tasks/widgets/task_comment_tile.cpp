/*
 * Fills the whole widget with a half-transparent rounded rectangle behind its child labels and
 * buttons, reading the colour from the theme colours at each paint instead of storing it.
 */
#include "features/tasks/widgets/task_comment_tile.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

TaskCommentTile::TaskCommentTile(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("taskCommentTile"));
}

void TaskCommentTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(appColors().borderSoft, 0.5));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

} // namespace oravela
