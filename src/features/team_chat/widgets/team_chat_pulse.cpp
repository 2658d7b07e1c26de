/*
 * Fades a widget out and back in a loop, through an opacity effect driven by an animation.
 * setActive() starts and stops it; with reduced motion the widget stays at full opacity.
 */
#include "features/team_chat/widgets/team_chat_pulse.h"

#include "core/widgets/foundation/motion_preference.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

namespace oravela {

TeamChatPulse::TeamChatPulse(QWidget* target)
    : QObject(target)
    , m_effect(new QGraphicsOpacityEffect(target))
    , m_animation(new QVariantAnimation(this))
{
    m_effect->setOpacity(1.0);
    // A disabled effect is bypassed when the target is drawn, so an idle pulse leaves its painting
    // alone.
    m_effect->setEnabled(false);
    target->setGraphicsEffect(m_effect);
    m_animation->setStartValue(1.0);
    // Opacity falls from 1.0 to 0.35 at 600 ms and is back at 1200 ms, so the endless loop joins
    // without a jump.
    m_animation->setKeyValueAt(0.5, 0.35);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1200);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_effect->setOpacity(value.toDouble()); });
}

void TeamChatPulse::setActive(bool active)
{
    if (active && !motionReduced()) {
        m_effect->setEnabled(true);
        if (m_animation->state() != QAbstractAnimation::Running)
            m_animation->start();
        return;
    }
    m_animation->stop();
    m_effect->setOpacity(1.0);
    m_effect->setEnabled(false);
}

bool TeamChatPulse::isRunning() const { return m_animation->state() == QAbstractAnimation::Running; }

double TeamChatPulse::opacity() const { return m_effect->isEnabled() ? m_effect->opacity() : 1.0; }

} // namespace oravela
#include "moc_team_chat_pulse.cpp"
