#pragma once

#include <QRect>
#include <QWidget>

class QVariantAnimation;

namespace oravela {

// The pill-shaped track of the segmented bar with the highlight that slides (220 ms, ease-out cubic)
// behind the selected segment.
class SegmentedTrack : public QWidget
{
    Q_OBJECT

public:
    SegmentedTrack(bool dark, QWidget* parent = nullptr);

    // Moves the highlight to `rect` (sliding when one was already shown and `slide` is set); an empty rect
    // removes it.
    void setHighlight(const QRect& rect, bool slide = true);
    QRect highlight() const { return m_target; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_dark;
    QRect m_target;
    QRectF m_shown;
    QVariantAnimation* m_animation;
};

} // namespace oravela
