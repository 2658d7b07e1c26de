#pragma once

#include <QRgb>
#include <QWidget>

class QVariantAnimation;

namespace oravela {

// A placeholder block of the loading skeletons: a rounded bar or a circle in the soft border colour whose
// opacity pulses between 0.45 and 1 while it is shown. It sits on a card's surface and paints that colour
// around its shape.
class PageShimmer : public QWidget
{
    Q_OBJECT

public:
    enum class Shape { bar, circle };

    PageShimmer(Shape shape, QSize size, QWidget* parent = nullptr);

    double opacity() const { return m_opacity; }
    bool isPulsing() const;
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Shape m_shape;
    QSize m_size;
    double m_opacity = 1;
    // The colour last painted (0 before the first paint).
    QRgb m_shade = 0;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace oravela
