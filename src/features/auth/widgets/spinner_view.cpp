/*
 * Shows a spinner of fixed size whose timer follows the widget's visibility. Showing starts the
 * animation, each tick schedules a repaint, and hiding stops it, so a hidden view uses no timer.
 */
#include "features/auth/widgets/spinner_view.h"

#include "core/theme/app_colors.h"
#include "features/auth/widgets/spinner_animation.h"

#include <QPainter>

namespace oravela {

SpinnerView::SpinnerView(int size, QWidget* parent)
    : QWidget(parent)
    , m_spinner(new SpinnerAnimation(this))
{
    setFixedSize(size, size);
    connect(m_spinner, &SpinnerAnimation::ticked, this, qOverload<>(&QWidget::update));
}

void SpinnerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The 4 px inset leaves a size of 40 with a 32 px ring box.
    m_spinner->paint(painter, QRectF(rect()).adjusted(4, 4, -4, -4), appColors().sage600, 3);
}

void SpinnerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_spinner->setRunning(true);
}

void SpinnerView::hideEvent(QHideEvent* event)
{
    m_spinner->setRunning(false);
    QWidget::hideEvent(event);
}

} // namespace oravela

#include "moc_spinner_view.cpp"
