#pragma once

#include <QWidget>

class QVariantAnimation;

namespace oravela {

// Support's answer on its way: a left-hand bubble of three dots that hop one after another (900 ms a
// round), still when the motion preference asks for it.
class SupportTypingBubble : public QWidget
{
    Q_OBJECT

public:
    explicit SupportTypingBubble(QWidget* parent = nullptr);

    bool isAnimating() const;
    // How far dot `index` (0 to 2) is lifted, in pixels, at the round's point `phase` (0 to 1).
    static double dotLift(double phase, int index);

protected:
    QSize sizeHint() const override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_animation;
    double m_phase = 0;
};

} // namespace oravela
