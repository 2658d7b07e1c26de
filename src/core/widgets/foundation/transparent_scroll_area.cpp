#include "core/widgets/foundation/transparent_scroll_area.h"

#include <QFrame>
#include <QScrollArea>
#include <QString>
#include <QWidget>

namespace oravela {

QScrollArea* makeTransparentScrollArea(QWidget* content, const QString& objectName, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    const QString contentName = objectName + QStringLiteral("Content");
    content->setObjectName(contentName);
    content->setStyleSheet(u'#' + contentName + QStringLiteral(" { background: transparent; }"));
    scroll->setWidget(content);
    return scroll;
}

} // namespace oravela
