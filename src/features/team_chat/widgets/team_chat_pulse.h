#pragma once

#include <QObject>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class QWidget;

namespace oravela {

// Makes a widget throb (full opacity to 35 % and back, 600 ms each way) while active; still when the
// motion preference asks for it.
class TeamChatPulse : public QObject
{
    Q_OBJECT

public:
    explicit TeamChatPulse(QWidget* target);

    void setActive(bool active);
    bool isRunning() const;
    double opacity() const;

private:
    QGraphicsOpacityEffect* m_effect;
    QVariantAnimation* m_animation;
};

} // namespace oravela
