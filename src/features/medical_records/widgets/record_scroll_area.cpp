/*
 * Builds a frameless, see-through vertical scroll area and fills it with content.
 */
#include "features/medical_records/widgets/record_scroll_area.h"

#include <QScrollArea>

namespace oravela {

QScrollArea* makeRecordScrollArea(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

void setRecordScrollContent(QScrollArea* scroll, QWidget* content)
{
    // QScrollArea::setWidget() takes ownership and switches the content's background filling on,
    // so it must be switched off afterwards.
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
}

} // namespace oravela
