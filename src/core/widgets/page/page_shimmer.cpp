#include "core/widgets/page/page_shimmer.h"

#include "core/theme/app_colors.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace oravela {

namespace {

// The block's colour at `opacity`: the soft border colour laid over the card's surface. The two are close,
// so most animation steps give the same colour as the step before.
QRgb shadeAt(double opacity)
{
    const AppColorsExt& colors = appColors();
    const auto mix = [opacity](int under, int over) { return int(std::lround(under + (over - under) * opacity)); };
    const QColor& under = colors.surface;
    const QColor& over = colors.borderSoft;
    return qRgb(mix(under.red(), over.red()), mix(under.green(), over.green()), mix(under.blue(), over.blue()));
}

} // namespace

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
    painter.setPen(Qt::NoPen);
    m_shade = shadeAt(m_opacity);
    painter.setBrush(QColor(m_shade));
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
            // Only a step that changes the colour is painted: a few dozen a second rather than every step.
            if (shadeAt(m_opacity) != m_shade)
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
