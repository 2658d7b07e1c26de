/*
 * Draws a three-quarter arc that a timer keeps turning. Showing and hiding the widget start and
 * stop that timer, so callers drive the spinner through its visibility alone. Each tick advances
 * the shared angle and asks for a repaint, which reads it.
 */
#include "core/widgets/foundation/busy_spinner.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace oravela {

BusySpinner::BusySpinner(int size, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("busySpinner"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // 360 / 8 makes 45 ticks a turn, about 0.72 s at 16 ms each.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

BusySpinner* BusySpinner::inside(QPushButton* button)
{
    auto* spinner = new BusySpinner(18, currentAccent().onSecondary, button);
    spinner->hide();
    // The button must have no layout yet: Qt refuses a second one, and nothing would centre the
    // spinner.
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return spinner;
}

bool BusySpinner::isTurning() const { return m_timer->isActive(); }

void BusySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, 2.5, Qt::SolidLine, Qt::RoundCap));
    const QRectF arc = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Qt takes sixteenths of a degree, counter-clockwise, so the minus sign makes the growing
    // angle turn clockwise.
    painter.drawArc(arc, -m_angle * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void BusySpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

} // namespace oravela

#include "moc_busy_spinner.cpp"
