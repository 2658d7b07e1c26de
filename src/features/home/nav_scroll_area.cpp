#include "features/home/nav_scroll_area.h"

#include <QScrollArea>

namespace oravela {

QScrollArea* navScrollArea(QWidget* list, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes through the entries (each scrolled into view); the list itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(list);
    // setWidget turns the widget's background on.
    list->setAutoFillBackground(false);
    return scroll;
}

} // namespace oravela
