/*
 * Ties a widget's fixed width to the viewport of the scroll area around it. watchViewport finds
 * that viewport and puts an event filter on it; each resize then sets the width again, and the
 * size hints report the same width with the child's own height.
 */
#include "core/widgets/page/bounded_page_width.h"

#include "core/widgets/foundation/single_child_layout.h"

#include <QAbstractScrollArea>
#include <QEvent>

#include <algorithm>

namespace oravela {

BoundedPageWidth::BoundedPageWidth(QWidget* child, int fallbackWidth, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_fallbackWidth(fallbackWidth)
{
    holdSingleChild(this, child);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    watchViewport();
}

// The pointer clears itself when the viewport is destroyed, so the width then falls back instead
// of reading a dead widget.
int BoundedPageWidth::boundedWidth() const { return m_viewport ? m_viewport->width() : m_fallbackWidth; }

QSize BoundedPageWidth::sizeHint() const
{
    const int height = m_child ? m_child->sizeHint().height() : 0;
    return { boundedWidth(), height };
}

QSize BoundedPageWidth::minimumSizeHint() const
{
    const int height = m_child ? m_child->minimumSizeHint().height() : 0;
    return { boundedWidth(), height };
}

bool BoundedPageWidth::event(QEvent* event)
{
    // The scroll area may be put around the widget after it was built: look again when it shows.
    if (event->type() == QEvent::ParentChange || (event->type() == QEvent::Show && !m_viewport))
        watchViewport();
    return QWidget::event(event);
}

bool BoundedPageWidth::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize) {
        // The fixed width is what binds the layout; the hints changed with it, so the parent
        // layout is told to ask again.
        setFixedWidth(boundedWidth());
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

// The nearest scroll area that encloses this widget is the one whose width bounds it.
void BoundedPageWidth::watchViewport()
{
    // The old viewport is let go first, or a widget moved to another scroll area would still
    // follow the former one.
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_viewport = nullptr;
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(ancestor)) {
            m_viewport = area->viewport();
            break;
        }
    }
    if (m_viewport)
        m_viewport->installEventFilter(this);
    // A negative fallback counts as 0, since a widget cannot take a negative width.
    setFixedWidth(std::max(0, boundedWidth()));
}

} // namespace oravela

#include "moc_bounded_page_width.cpp"
