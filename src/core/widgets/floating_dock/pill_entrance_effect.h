#pragma once

#include <QGraphicsEffect>

class QVariantAnimation;

namespace oravela {

// A new pill rises into place as it fades in, so the eye catches where the minimised window went.
class PillEntranceEffect : public QGraphicsEffect
{
    Q_OBJECT

public:
    static constexpr int durationMs = 220;
    static constexpr int rise = 40;

    explicit PillEntranceEffect(QObject* parent = nullptr);

    // 0 as it starts, 1 once in place.
    qreal progress() const { return m_progress; }
    bool isRunning() const;

protected:
    void draw(QPainter* painter) override;

private:
    QVariantAnimation* m_animation;
    qreal m_progress = 0;
};

} // namespace oravela
