#include "core/widgets/navigation/horizontal_drag_scroll_view.h"

#include "core/theme/app_colors.h"
#include "core/widgets/navigation/horizontal_edge_fade.h"
#include "core/widgets/page/page_gutter_scope.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace oravela {

namespace {

constexpr int kEdgeWidth = 28;

// A press is taken back from the widget under the mouse by a release far outside it: buttons then
// neither click nor stay down.
void cancelPress(QWidget* target)
{
    const QPointF outside(-100000, -100000);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, outside, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

HorizontalDragScrollView::HorizontalDragScrollView(QWidget* parent)
    : QScrollArea(parent)
    , m_frame(new QWidget)
    , m_leftFade(new HorizontalEdgeFade(Qt::LeftEdge, this))
    , m_rightFade(new HorizontalEdgeFade(Qt::RightEdge, this))
    , m_animation(new QPropertyAnimation(horizontalScrollBar(), "value", this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab goes to the controls of the row, each scrolled into view; the row itself is no stop.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(m_frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    setWidget(m_frame);
    // After setWidget(), which fills the row with the window colour: the row shows what lies behind the strip
    // (a card's surface as well as a page's background).
    m_frame->setAutoFillBackground(false);
    m_frame->installEventFilter(this);
    watchForDrags(viewport());

    m_leftFade->setObjectName(QStringLiteral("horizontal-overflow-left"));
    m_rightFade->setObjectName(QStringLiteral("horizontal-overflow-right"));
    for (HorizontalEdgeFade* fade : { m_leftFade, m_rightFade }) {
        fade->hide();
        fade->setColor(&AppColorsExt::surface);
    }
    m_animation->setEasingCurve(QEasingCurve::OutCubic);

    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &HorizontalDragScrollView::updateOverflow);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &HorizontalDragScrollView::updateOverflow);
}

HorizontalDragScrollView::~HorizontalDragScrollView() = default;

void HorizontalDragScrollView::setContent(QWidget* content)
{
    delete m_content;
    m_content = content;
    m_frame->layout()->addWidget(content);
    m_frame->layout()->setAlignment(content, m_reverse ? Qt::AlignRight : Qt::Alignment());
    // A row put into a strip not shown yet is not hidden: it is measured now and shows with the strip's first
    // frame, polished once there. Put into a strip in view (chips set again on a page in view), a layout would
    // show it only on a later turn of the event loop, measured as empty until then: it is shown now, as is a
    // row its owner hid.
    if (content->isHidden())
        content->show();
    watchForDrags(content);
    m_startedAtEnd = false;
    layoutContent();
    updateGeometry();
}

void HorizontalDragScrollView::setInsets(const QMargins& insets)
{
    m_insets = insets;
    applyInsets();
}

void HorizontalDragScrollView::setBleed(bool bleed)
{
    m_bleed = bleed;
    applyInsets();
}

QMargins HorizontalDragScrollView::effectiveInsets() const
{
    if (m_insets)
        return *m_insets;
    const int gutter = m_bleed ? std::max(0, PageGutterScope::maybeOf(this).value_or(0)) : 0;
    return { gutter, 0, gutter, 0 };
}

void HorizontalDragScrollView::applyInsets()
{
    const QMargins insets = effectiveInsets();
    if (m_frame->layout()->contentsMargins() == insets)
        return;
    m_frame->layout()->setContentsMargins(insets);
    layoutContent();
    updateGeometry();
}

bool HorizontalDragScrollView::event(QEvent* event)
{
    // The page's gutter is read again when it changes or the strip lands under another page.
    if (m_bleed && (event->type() == PageGutterScope::changedEventType() || event->type() == QEvent::ParentChange))
        applyInsets();
    return QScrollArea::event(event);
}

void HorizontalDragScrollView::setReverse(bool reverse)
{
    m_reverse = reverse;
    m_startedAtEnd = false;
    m_frame->layout()->setAlignment(m_content, reverse ? Qt::AlignRight : Qt::Alignment());
    layoutContent();
}

void HorizontalDragScrollView::setFadeMask(bool fadeMask)
{
    m_fadeMask = fadeMask;
    m_leftFade->setObjectName(
        fadeMask ? QStringLiteral("horizontal-overflow-mask-left") : QStringLiteral("horizontal-overflow-left"));
    m_rightFade->setObjectName(
        fadeMask ? QStringLiteral("horizontal-overflow-mask-right") : QStringLiteral("horizontal-overflow-right"));
    // The mask lets the page behind the row show through; the page background stands in for it.
    for (HorizontalEdgeFade* fade : { m_leftFade, m_rightFade })
        fade->setColor(fadeMask ? &AppColorsExt::background : &AppColorsExt::surface);
}

void HorizontalDragScrollView::setEdgeMarksEnabled(bool enabled)
{
    m_edgeMarks = enabled;
    updateOverflow();
}

int HorizontalDragScrollView::offset() const { return horizontalScrollBar()->value(); }

int HorizontalDragScrollView::maximumOffset() const { return horizontalScrollBar()->maximum(); }

void HorizontalDragScrollView::scrollToOffset(int target, int durationMs)
{
    const int clamped = std::clamp(target, 0, maximumOffset());
    m_animation->stop();
    if (durationMs <= 0) {
        horizontalScrollBar()->setValue(clamped);
        return;
    }
    m_animation->setDuration(durationMs);
    m_animation->setStartValue(offset());
    m_animation->setEndValue(clamped);
    m_animation->start();
}

QSize HorizontalDragScrollView::sizeHint() const
{
    return { m_frame->sizeHint().width(), m_frame->sizeHint().height() };
}

QSize HorizontalDragScrollView::minimumSizeHint() const { return { 0, m_frame->sizeHint().height() }; }

void HorizontalDragScrollView::layoutContent()
{
    const QSize hint = m_frame->sizeHint();
    const QSize view = viewport()->size();
    m_frame->resize(std::max(hint.width(), view.width()), std::max(view.height(), hint.height()));
    if (m_reverse && !m_startedAtEnd && maximumOffset() > 0) {
        horizontalScrollBar()->setValue(maximumOffset());
        m_startedAtEnd = true;
    }
    updateOverflow();
}

void HorizontalDragScrollView::updateOverflow()
{
    const int value = horizontalScrollBar()->value();
    const bool left = value > horizontalScrollBar()->minimum();
    const bool right = value < horizontalScrollBar()->maximum();
    m_leftFade->setVisible(m_edgeMarks && left);
    m_rightFade->setVisible(m_edgeMarks && right);
    m_leftFade->raise();
    m_rightFade->raise();
    if (left == m_canScrollLeft && right == m_canScrollRight)
        return;
    m_canScrollLeft = left;
    m_canScrollRight = right;
    Q_EMIT overflowChanged(left, right);
}

void HorizontalDragScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    const QRect view = viewport()->geometry();
    m_leftFade->setGeometry(view.left(), view.top(), kEdgeWidth, view.height());
    m_rightFade->setGeometry(view.right() + 1 - kEdgeWidth, view.top(), kEdgeWidth, view.height());
    layoutContent();
}

bool HorizontalDragScrollView::pageCanScrollVertically() const
{
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(ancestor);
        if (area && !qobject_cast<HorizontalDragScrollView*>(area))
            return area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum();
    }
    return false;
}

void HorizontalDragScrollView::wheelEvent(QWheelEvent* event)
{
    const int deltaY = event->pixelDelta().y() != 0 ? event->pixelDelta().y() : event->angleDelta().y();
    if (deltaY == 0) {
        QScrollArea::wheelEvent(event);
        return;
    }
    if (maximumOffset() == 0 || pageCanScrollVertically()) {
        event->ignore();
        return;
    }
    m_animation->stop();
    horizontalScrollBar()->setValue(std::clamp(offset() - deltaY, 0, maximumOffset()));
    event->accept();
}

void HorizontalDragScrollView::watchForDrags(QObject* object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watchForDrags(child);
}

bool HorizontalDragScrollView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && event->type() == QEvent::LayoutRequest) {
        layoutContent();
        // A part of the row shown or hidden since changes its height: the strip's own layout has to hear of it,
        // or a row that was empty when placed stays 0 px tall.
        if (const int height = m_frame->sizeHint().height(); height != m_hintHeight) {
            m_hintHeight = height;
            updateGeometry();
        }
    }
    if (event->type() == QEvent::ChildAdded)
        watchForDrags(static_cast<QChildEvent*>(event)->child());
    return handleDragEvent(watched, event) || QScrollArea::eventFilter(watched, event);
}

bool HorizontalDragScrollView::handleDragEvent(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_pressTarget = qobject_cast<QWidget*>(watched);
        m_pressGlobal = mouse->globalPosition().toPoint();
        m_pressOffset = offset();
        m_dragging = false;
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressTarget || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const int dx = mouse->globalPosition().toPoint().x() - m_pressGlobal.x();
        if (!m_dragging && std::abs(dx) >= QApplication::startDragDistance() && maximumOffset() > 0) {
            m_dragging = true;
            m_animation->stop();
            if (m_pressTarget != viewport() && m_pressTarget != m_frame) {
                m_cancellingPress = true;
                cancelPress(m_pressTarget);
                m_cancellingPress = false;
            }
        }
        if (!m_dragging)
            return false;
        horizontalScrollBar()->setValue(std::clamp(m_pressOffset - dx, 0, maximumOffset()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_cancellingPress)
            return false;
        const bool wasDragging = m_dragging;
        m_dragging = false;
        m_pressTarget = nullptr;
        return wasDragging;
    }
    default:
        return false;
    }
}

} // namespace oravela

#include "moc_horizontal_drag_scroll_view.cpp"
