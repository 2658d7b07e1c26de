#include "core/widgets/page/page_shimmer.h"

#include "core/theme/app_colors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace oravela {

PageShimmer::PageShimmer(Shape shape, QSize size, QWidget* parent)
    : QWidget(parent)
    , m_shape(shape)
    , m_size(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each pulse frame fills the whole block itself, so the card underneath is not painted again per frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (shape == Shape::circle) {
        setFixedSize(size);
    } else {
        // Bars keep their height and give up width on narrow windows rather than overflow the card.
        setFixedHeight(size.height());
        setMinimumWidth(std::min(size.width(), 24));
        setMaximumWidth(size.width());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
}

bool PageShimmer::isPulsing() const { return m_animation && m_animation->state() == QAbstractAnimation::Running; }

void PageShimmer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const AppColorsExt& colors = appColors();
    painter.fillRect(rect(), colors.surface);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.borderSoft);
    if (m_shape == Shape::circle)
        painter.drawEllipse(rect());
    else
        painter.drawRoundedRect(rect(), 6, 6);
}

// The animation is made on first show and runs only while the block is visible, back and forth.
void PageShimmer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(1100);
        m_animation->setEasingCurve(QEasingCurve::InOutQuad);
        m_animation->setStartValue(0.45);
        m_animation->setEndValue(1.0);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_opacity = value.toDouble();
            update();
        });
        connect(m_animation, &QVariantAnimation::finished, this, [this] {
            m_animation->setDirection(m_animation->direction() == QAbstractAnimation::Forward
                    ? QAbstractAnimation::Backward
                    : QAbstractAnimation::Forward);
            m_animation->start();
        });
    }
    m_animation->start();
}

void PageShimmer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_animation)
        m_animation->stop();
}

} // namespace oravela

#include "moc_page_shimmer.cpp"
