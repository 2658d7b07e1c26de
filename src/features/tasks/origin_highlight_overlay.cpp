/*
 * Draws the marks held by the shared OriginHighlight over the parent widget. Each change of the
 * holder leads to render(), which settles size and visibility, and paintEvent then reads the
 * holder again, so the layer keeps no copy of the origin. A click or Escape only empties the
 * holder; its signal comes back to render(), which hides the layer. The event filter on the parent
 * supplies the resizes and the key, and event() moves it along when the parent changes.
 */
#include "features/tasks/origin_highlight_overlay.h"

#include "core/state/provider_scope.h"
#include "features/tasks/models/annotation_stroke.h"
#include "features/tasks/origin_highlight.h"
#include "features/tasks/widgets/anno_painter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace oravela {

namespace {

const QString closeHint = QString::fromUtf8("Marcação da tarefa — toque para fechar");

} // namespace

OriginHighlightOverlay::OriginHighlightOverlay(QWidget* parent)
    : QWidget(parent)
    , m_holder(readProvider(originHighlightProvider))
{
    setObjectName(QStringLiteral("originHighlightOverlay"));
    connect(&m_holder, &Notifier::changed, this, &OriginHighlightOverlay::render);
    if (parent)
        parent->installEventFilter(this);
    // The holder may already carry an origin by now, and no signal would announce it.
    render();
}

bool OriginHighlightOverlay::event(QEvent* event)
{
    // At this event parentWidget() is still the old parent, the last chance to take the filter off
    // it; ParentChange below already sees the new one.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        coverParent();
    }
    return QWidget::event(event);
}

bool OriginHighlightOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        coverParent();
    // Escape that nothing on the page took puts the marks away too: the keyboard's way of the click.
    if (watched == parentWidget() && event->type() == QEvent::KeyPress && isVisible()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_holder.set(std::nullopt);
        // The key is used up here, so the parent doesn't act on it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OriginHighlightOverlay::coverParent()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

void OriginHighlightOverlay::render()
{
    const std::optional<QJsonObject>& origin = m_holder.origin();
    const bool shown = origin && originMarks(*origin).drawable();
    // Sized before it is shown, so the first paint already scales the marks to the whole parent.
    if (shown)
        coverParent();
    setVisible(shown);
    update();
}

void OriginHighlightOverlay::paintEvent(QPaintEvent*)
{
    const std::optional<QJsonObject>& origin = m_holder.origin();
    if (!origin)
        return;
    const OriginMarks marks = originMarks(*origin);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 66));
    // Scaled anew from the capture's canvas on each paint, so the marks follow a resize.
    AnnoPainter(scaledStrokes(marks.strokes, marks.canvas, size())).paint(painter, size());

    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    const QSize text = painter.fontMetrics().size(Qt::TextSingleLine, closeHint);
    // The 28 pixels are 14 of padding on each side: a text 300 wide in a layer 1000 wide gives a
    // pill 328 wide starting at 336.
    const QRectF label(QPointF((width() - text.width() - 28) / 2.0, 12), QSizeF(text.width() + 28, text.height() + 16));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(label, 10, 10);
    painter.fillPath(pill, QColor(0, 0, 0, 222));
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, closeHint);
}

// Accepting the press keeps it from the widgets below and brings the matching release here, where
// the marks are cleared.
void OriginHighlightOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void OriginHighlightOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_holder.set(std::nullopt);
}

} // namespace oravela

#include "moc_origin_highlight_overlay.cpp"
