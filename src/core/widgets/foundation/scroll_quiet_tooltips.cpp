#include "core/widgets/foundation/scroll_quiet_tooltips.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QToolTip>

namespace oravela {

ScrollQuietTooltips::ScrollQuietTooltips(QWidget* area)
    : QObject(area)
    , m_area(area)
    , m_quietEnd(std::chrono::milliseconds(250))
{
    for (QAbstractScrollArea* scroller : area->findChildren<QAbstractScrollArea*>())
        watch(scroller);
    if (auto* self = qobject_cast<QAbstractScrollArea*>(area))
        watch(self);
}

ScrollQuietTooltips::~ScrollQuietTooltips()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void ScrollQuietTooltips::watch(QAbstractScrollArea* scroller)
{
    connect(scroller->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollQuietTooltips::onScroll);
    connect(scroller->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ScrollQuietTooltips::onScroll);
}

void ScrollQuietTooltips::onScroll()
{
    if (!m_quiet) {
        m_quiet = true;
        QToolTip::hideText();
        // Only while quiet: tooltip events of the whole program pass through this filter.
        QCoreApplication::instance()->installEventFilter(this);
    }
    m_quietEnd.call([this] {
        m_quiet = false;
        QCoreApplication::instance()->removeEventFilter(this);
    });
}

bool ScrollQuietTooltips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_area && watched->isWidgetType()
        && (watched == m_area || m_area->isAncestorOf(static_cast<QWidget*>(watched))))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_scroll_quiet_tooltips.cpp"
