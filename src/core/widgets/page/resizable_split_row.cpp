/*
 * Lays out two panes by hand, either side by side with a drag handle between them or stacked. The
 * split is kept as a fraction of the usable width, so it survives resizes; a drag turns the new
 * left width back into a fraction, and arrange derives the geometry from it.
 */
#include "core/widgets/page/resizable_split_row.h"

#include "core/widgets/page/split_drag_handle.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// The floor of 0 covers rows narrower than the gap and handle together; drag relies on it to
// detect that there is nothing to divide.
double splitUsableWidth(double width, const SplitRowSettings& settings)
{
    return std::max(0.0, width - settings.gap - SplitDragHandle::handleWidth);
}

} // namespace

// Both panes must be non-null, and minFraction must not exceed maxFraction, because std::clamp is
// undefined for reversed bounds.
ResizableSplitRow::ResizableSplitRow(QWidget* left, QWidget* right, SplitRowSettings settings, QWidget* parent)
    : QWidget(parent)
    , m_left(left)
    , m_right(right)
    , m_settings(settings)
    , m_handle(new SplitDragHandle(this))
    , m_fraction(std::clamp(settings.initialFraction, settings.minFraction, settings.maxFraction))
{
    setObjectName(QStringLiteral("resizableSplitRow"));
    m_left->setParent(this);
    m_right->setParent(this);
    connect(m_handle, &SplitDragHandle::dragged, this, &ResizableSplitRow::drag);
}

double ResizableSplitRow::leftWidthFor(double width, double fraction, const SplitRowSettings& settings)
{
    const double usable = splitUsableWidth(width, settings);
    return std::clamp(fraction * usable, settings.minFraction * usable, settings.maxFraction * usable);
}

void ResizableSplitRow::drag(double dx)
{
    const double usable = splitUsableWidth(width(), m_settings);
    if (usable <= 0)
        return;
    // `dx` is added to the current left width, so it must be the step since the previous signal,
    // not the distance since the press. With 800 usable, a left width of 400 and a step of 40, the
    // fraction becomes 440 / 800 = 0.55.
    m_fraction = std::clamp((m_leftWidth + dx) / usable, m_settings.minFraction, m_settings.maxFraction);
    arrange();
}

int ResizableSplitRow::paneHeight(QWidget* pane, int width) const
{
    // heightForWidth is asked only of panes that support it, since QWidget returns -1 otherwise.
    return pane->hasHeightForWidth() ? pane->heightForWidth(width) : pane->sizeHint().height();
}

void ResizableSplitRow::arrange()
{
    const int w = width();
    if (!isSideBySide()) {
        m_handle->hide();
        const int top = paneHeight(m_left, w);
        m_left->setGeometry(0, 0, w, top);
        // The left pane takes the height it wants at full width and the right one gets the rest,
        // down to 0 when the row is too short.
        m_right->setGeometry(0, top + m_settings.gap, w, std::max(0, height() - top - m_settings.gap));
        return;
    }
    m_leftWidth = leftWidthFor(w, m_fraction, m_settings);
    // Only the geometry uses the rounded width; m_leftWidth stays as computed for the next drag.
    const int left = int(std::lround(m_leftWidth));
    m_left->setGeometry(0, 0, left, height());
    m_handle->setGeometry(left, 0, SplitDragHandle::handleWidth, height());
    m_handle->show();
    const int rightX = left + SplitDragHandle::handleWidth;
    m_right->setGeometry(rightX, 0, std::max(0, w - rightX), height());
}

void ResizableSplitRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

QSize ResizableSplitRow::sizeHint() const
{
    const QSize left = m_left->sizeHint();
    const QSize right = m_right->sizeHint();
    return { left.width() + SplitDragHandle::handleWidth + right.width(), std::max(left.height(), right.height()) };
}

QSize ResizableSplitRow::minimumSizeHint() const
{
    // A minimum width of 0 lets the row shrink regardless of what its panes ask for.
    if (isSideBySide())
        return { 0, std::max(m_left->minimumSizeHint().height(), m_right->minimumSizeHint().height()) };
    return { 0, paneHeight(m_left, width()) + m_settings.gap + m_right->minimumSizeHint().height() };
}

} // namespace oravela

#include "moc_resizable_split_row.cpp"
