#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace oravela {

// The page change of the theme, drawn over the page that enters (already in place underneath): the
// page being left fades out over the page background in the first 30 % of the change (ease-in), then
// the new page fades in over the remaining 70 % (ease-out). No slide, no scale. Clicks go through to the
// new page; the overlay removes itself at the end, or as soon as the new page goes.
class FadeThroughOverlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr int durationMs = 300;

    // `leaving`: a picture of what was shown where `entering` now is.
    FadeThroughOverlay(QPixmap leaving, QWidget* entering);

    // The opacity at which each page shows at this moment of the change.
    qreal leavingOpacity() const;
    qreal enteringOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPixmap m_leaving;
    QPointer<QWidget> m_entering;
    QVariantAnimation* m_animation;
    qreal m_progress = 0;
};

} // namespace oravela
