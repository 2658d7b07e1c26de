/*
 * Keeps a strip of the viewport's right margin free for the control and places the control there
 * by hand. A resize of the field, a layout request from the control and setTrailing all lead to
 * placeTrailing.
 */
#include "core/widgets/fields/trailing_text_area.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace oravela {

namespace {

// Room between the text and the control, and between the control and the field's edge.
constexpr int trailingGap = 4;

} // namespace

TrailingTextArea::TrailingTextArea(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

void TrailingTextArea::setTrailing(QWidget* control)
{
    if (m_trailing)
        m_trailing->removeEventFilter(this);
    m_trailing = control;
    if (control) {
        control->setParent(this);
        control->installEventFilter(this);
        control->show();
    }
    placeTrailing();
}

void TrailingTextArea::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    placeTrailing();
}

bool TrailingTextArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_trailing && event->type() == QEvent::LayoutRequest)
        placeTrailing();
    return QPlainTextEdit::eventFilter(watched, event);
}

void TrailingTextArea::placeTrailing()
{
    const QSize size = m_trailing ? m_trailing->sizeHint() : QSize();
    const QMargins margins(0, 0, m_trailing ? size.width() + trailingGap : 0, 0);
    // New margins resize the viewport, which comes back here through resizeEvent; setting them
    // only when they differ ends that loop.
    if (viewportMargins() != margins)
        setViewportMargins(margins);
    if (!m_trailing)
        return;
    // Beside the scroll bar when one shows, so the two never overlap.
    const int scrollBar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    const QRect inside = contentsRect();
    const int x = inside.right() - scrollBar - trailingGap - size.width() + 1;
    // Leaves trailingGap below the control, or centres it in a field too low for that. With a
    // bottom of 99, a height of 100 and a control 24 high, y is 99 - 16 - 12 + 1 = 72.
    const int y
        = inside.bottom() - std::min(inside.height(), size.height() + 2 * trailingGap) / 2 - size.height() / 2 + 1;
    m_trailing->setGeometry(x, std::max(inside.top(), y), size.width(), size.height());
    m_trailing->raise();
}

} // namespace oravela

#include "moc_trailing_text_area.cpp"
