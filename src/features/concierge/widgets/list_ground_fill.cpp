#include "features/concierge/widgets/list_ground_fill.h"

#include "core/theme/app_colors.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace oravela {

ListGroundFill::ListGroundFill(QWidget* viewport)
    : QObject(viewport)
{
    viewport->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport->installEventFilter(this);
}

bool ListGroundFill::eventFilter(QObject* watched, QEvent* event)
{
    // Filters run before the view's own painting: the ground goes down first, the cards over it.
    if (event->type() == QEvent::Paint) {
        auto* viewport = static_cast<QWidget*>(watched);
        QPainter painter(viewport);
        painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), appColors().background);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_list_ground_fill.cpp"
