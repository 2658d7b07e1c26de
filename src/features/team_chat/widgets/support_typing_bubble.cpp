/*
 * Shows three dots that hop one after another inside a bubble shaped like a message. A looping
 * animation moves m_phase from 0 to 1 and asks for a repaint, and paintEvent turns the phase into
 * a height for each dot through dotLift. Showing and hiding the widget starts and stops the loop,
 * so no frames are produced while it is out of sight.
 */
#include "features/team_chat/widgets/support_typing_bubble.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/motion_preference.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oravela {

namespace {

constexpr int dotRadius = 4;
constexpr int dotGap = 6;
constexpr int padding = 12;
constexpr int lift = 4;
// Level with support's bubbles in the thread above, which keep no room for an avatar.
constexpr int leftEdge = 9;

} // namespace

SupportTypingBubble::SupportTypingBubble(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("supportChatTyping"));
    setAccessibleName(QStringLiteral("Suporte digitando"));
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(900);
    // -1 repeats until stop() is called.
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toDouble();
        update();
    });
}

bool SupportTypingBubble::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

double SupportTypingBubble::dotLift(double phase, int index)
{
    // Each dot gets one third of the cycle, 300 ms, and rests outside it. At phase 0.5 dot 1 has t
    // = 0.5 and is 4 px up, while dot 0 is clamped to 1 and dot 2 to 0, both at rest. At phases 0
    // and 1 all dots rest, so the loop restarts without a jump.
    const double t = std::clamp(3 * phase - index, 0.0, 1.0);
    return lift * std::sin(std::numbers::pi * t);
}

QSize SupportTypingBubble::sizeHint() const
{
    // Comes to 78 by 40 px. The bubble's width, 60 px, is worked out again in paintEvent, so the
    // two sums must change together.
    return { 2 * padding + 3 * 2 * dotRadius + 2 * dotGap + 2 * leftEdge, 2 * dotRadius + 2 * 10 + lift + 8 };
}

void SupportTypingBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bubble(leftEdge, 4, 2 * padding + 3 * 2 * dotRadius + 2 * dotGap, height() - 8);
    // Rounded 10 px, the corner towards the sender 6 px.
    QPainterPath path;
    path.addRoundedRect(bubble, 10, 10);
    // Cuts the 10 px square at the bottom left and fills it with a 12 px square of smaller
    // rounding, large enough to overlap the rest and leave no gap.
    QPainterPath corner;
    corner.addRect(QRectF(bubble.left(), bubble.bottom() - 10, 10, 10));
    QPainterPath small;
    small.addRoundedRect(QRectF(bubble.left(), bubble.bottom() - 12, 12, 12), 6, 6);
    path = path.subtracted(corner).united(small);
    painter.fillPath(path, blendColor(appColors().surface, appColors().ink, 0.06));
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(appColors().ink, 0.5));
    // Resting dots sit 2 px below the middle and rise to 2 px above it, so the hop is centred in
    // the bubble.
    const double baseline = bubble.center().y() + lift / 2.0;
    for (int i = 0; i < 3; ++i) {
        const double x = bubble.left() + padding + dotRadius + i * (2 * dotRadius + dotGap);
        painter.drawEllipse(QPointF(x, baseline - dotLift(m_phase, i)), dotRadius, dotRadius);
    }
}

void SupportTypingBubble::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // With reduced motion the loop never starts and m_phase stays 0, so three still dots are
    // drawn.
    if (!motionReduced())
        m_animation->start();
}

void SupportTypingBubble::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
    // Puts the dots back at rest, so the next showing does not begin with a frame from the middle
    // of a hop.
    m_phase = 0;
}

} // namespace oravela

#include "moc_support_typing_bubble.cpp"
