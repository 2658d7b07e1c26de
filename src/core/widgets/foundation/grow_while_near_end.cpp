/*
 * Fills a column step by step from a loop that runs through the event queue. A resize, a show or a
 * scroll calls schedule(), which queues one check(); that asks for more while the end is near and
 * queues the next check after each success.
 */
#include "core/widgets/foundation/grow_while_near_end.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

namespace oravela {

GrowWhileNearEnd::GrowWhileNearEnd(QWidget* column, std::function<bool()> addMore)
    : QObject(column)
    , m_column(column)
    , m_addMore(std::move(addMore))
{
    column->installEventFilter(this);
}

void GrowWhileNearEnd::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // A turn later, once the layout placed what was added.
    QTimer::singleShot(0, this, [this] {
        // Cleared before check(), which may need to schedule again.
        m_scheduled = false;
        check();
    });
}

bool GrowWhileNearEnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_column && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        schedule();
    return QObject::eventFilter(watched, event);
}

bool GrowWhileNearEnd::nearEnd()
{
    // A hidden column stops the loop; its Show event starts it again.
    if (!m_column->isVisible())
        return false;
    QScrollArea* area = nullptr;
    for (QWidget* up = m_column->parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QScrollArea*>(up);
    if (!area)
        return true; // nothing scrolls, so everything shows
    if (area->verticalScrollBar() != m_bar) {
        if (m_bar)
            disconnect(m_bar, nullptr, this, nullptr);
        m_bar = area->verticalScrollBar();
        connect(m_bar, &QScrollBar::valueChanged, this, &GrowWhileNearEnd::schedule);
    }
    const QWidget* viewport = area->viewport();
    // With a viewport 600 high, a column bottom at 1100 still grows and one at 1200 does not.
    const int bottom = m_column->mapTo(viewport, QPoint(0, m_column->height())).y();
    return bottom < 2 * viewport->height();
}

void GrowWhileNearEnd::check()
{
    if (nearEnd() && m_addMore())
        schedule();
}

} // namespace oravela

#include "moc_grow_while_near_end.cpp"
