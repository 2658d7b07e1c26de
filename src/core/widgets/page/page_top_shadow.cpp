/*
 * Paints a fading gradient band whose strength is m_opacity: setShown starts an animation towards
 * 1 or 0, each step stores the opacity and requests a repaint, and paintEvent scales the shadow's
 * alpha by it.
 */
#include "core/widgets/page/page_top_shadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

namespace oravela {

PageTopShadow::PageTopShadow(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("pageTopShadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setDuration(150);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
}

void PageTopShadow::setShown(bool shown)
{
    const double target = shown ? 1.0 : 0.0;
    m_animation->stop();
    if (m_opacity == target)
        return;
    // Starting from the current opacity lets a reversal in mid-fade continue without a jump:
    // hiding at 0.4 runs from 0.4 to 0.
    m_animation->setStartValue(m_opacity);
    m_animation->setEndValue(target);
    m_animation->start();
}

void PageTopShadow::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0)
        return;
    // The palette's shadow colour is black unless a style changes it.
    QColor top = palette().color(QPalette::Shadow);
    // Half shown, the top edge has an alpha of 0.05.
    top.setAlphaF(float(0.10 * m_opacity));
    QColor bottom = top;
    bottom.setAlpha(0);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    QPainter painter(this);
    painter.fillRect(rect(), gradient);
}

} // namespace oravela

#include "moc_page_top_shadow.cpp"
