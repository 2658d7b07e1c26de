#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace oravela {

// An editor's floating window on its way between expanded and minimised: a picture of the window, scaled
// around its bottom-right corner (to 0.85 minimised) and faded, drawn where the window stands. The live
// window stays hidden meanwhile (a live editor cannot be drawn scaled) and comes back at the end of a
// restore. Clicks go through. With motion reduced, or the dock not shown, the window changes at once.
class FloatingWindowTransition : public QWidget
{
    Q_OBJECT

public:
    static constexpr int durationMs = 220;
    static constexpr qreal minimisedScale = 0.85;

    FloatingWindowTransition(QWidget* window, QWidget* dock);

    void run(bool minimising);
    bool isRunning() const;
    // How the picture is drawn now: 1 and 1 expanded, 0.85 and 0 minimised.
    qreal scale() const;
    qreal opacity() const;

Q_SIGNALS:
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void finish();

    QPointer<QWidget> m_window;
    QPixmap m_picture;
    QVariantAnimation* m_animation;
    // 0 at the start of the change, 1 at its end.
    qreal m_progress = 0;
    bool m_minimising = false;
};

} // namespace oravela
