/*
 * Turns mouse input into strokes and paints them over the image. A press only records its
 * position; the first move beyond the drag distance starts a stroke there, later moves extend it,
 * and the release commits it or, without a drag, asks for a text when the text tool is chosen. The
 * stroke in progress is kept apart from the committed list, so strokesChanged is emitted only once
 * it is finished.
 */
#include "features/tasks/widgets/annotation_canvas.h"

#include "features/tasks/widgets/anno_painter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

AnnotationCanvas::AnnotationCanvas(QImage image, QList<Stroke> strokes, QWidget* parent)
    : QWidget(parent)
    , m_image(std::move(image))
    , m_strokes(std::move(strokes))
{
    setObjectName(QStringLiteral("annotationCanvas"));
    setCursor(Qt::CrossCursor);
}

void AnnotationCanvas::addText(QPointF at, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    Stroke stroke;
    stroke.tool = AnnoTool::text;
    stroke.color = m_color;
    stroke.points = { at };
    stroke.text = trimmed;
    m_strokes.append(stroke);
    update();
    Q_EMIT strokesChanged();
}

void AnnotationCanvas::undo()
{
    // With nothing to remove, no signal goes out, so listeners hear only of real changes.
    if (m_strokes.isEmpty())
        return;
    m_strokes.removeLast();
    update();
    Q_EMIT strokesChanged();
}

void AnnotationCanvas::clear()
{
    if (m_strokes.isEmpty())
        return;
    m_strokes.clear();
    update();
    Q_EMIT strokesChanged();
}

void AnnotationCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), m_image);
    // The unfinished stroke joins a copy of the list, which shows it on top without making it
    // count as committed.
    QList<Stroke> shown = m_strokes;
    if (m_current)
        shown.append(*m_current);
    AnnoPainter(std::move(shown)).paint(painter, size());
}

void AnnotationCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedAt = event->position();
    m_panning = false;
}

void AnnotationCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAt)
        return;
    if (!m_panning) {
        // The distance is horizontal plus vertical travel: with a threshold of 10, a move of (6,4)
        // already counts as a drag.
        if ((event->position() - *m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        m_panning = true;
        // The stroke starts at the press and not at the current position, otherwise the first
        // pixels of the drag would be missing from it.
        startStroke(*m_pressedAt);
    }
    extendStroke(event->position());
}

void AnnotationCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressedAt)
        return;
    const QPointF pressed = *m_pressedAt;
    // The press is forgotten before any signal is emitted, so a slot that runs during the emission
    // finds no press pending.
    m_pressedAt.reset();
    if (m_panning) {
        m_panning = false;
        endStroke();
    } else if (m_tool == AnnoTool::text) {
        Q_EMIT textRequested(pressed);
    }
}

void AnnotationCanvas::startStroke(QPointF at)
{
    if (m_tool == AnnoTool::text)
        return;
    Stroke stroke;
    stroke.tool = m_tool;
    stroke.color = m_color;
    // Rectangles and arrows hold two points from the start because extendStroke() overwrites the
    // last one; a pen stroke begins with one and grows.
    stroke.points = m_tool == AnnoTool::pen ? QList<QPointF> { at } : QList<QPointF> { at, at };
    m_current = stroke;
    update();
}

void AnnotationCanvas::extendStroke(QPointF to)
{
    if (!m_current)
        return;
    if (m_current->tool == AnnoTool::pen) {
        // At the limit further points are dropped but the stroke stays active, so the release
        // still commits what was drawn up to there.
        if (m_current->points.size() < annoMaxPoints)
            m_current->points.append(to);
    } else {
        m_current->points.last() = to;
    }
    update();
}

void AnnotationCanvas::endStroke()
{
    if (!m_current)
        return;
    m_strokes.append(*m_current);
    m_current.reset();
    update();
    Q_EMIT strokesChanged();
}

} // namespace oravela

#include "moc_annotation_canvas.cpp"
