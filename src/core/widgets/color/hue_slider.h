#pragma once

#include <QWidget>

namespace oravela {

// A hue slider from 0 to 360 over a rainbow track 16 px high, with a round thumb. From the keyboard the arrows
// move it by one degree, Page Up and Page Down by 15, Home and End to either end.
class HueSlider : public QWidget
{
    Q_OBJECT

public:
    explicit HueSlider(QWidget* parent = nullptr);

    void setHue(double hue);
    double hue() const { return m_hue; }
    QSize sizeHint() const override { return { 272, 24 }; }

Q_SIGNALS:
    void hueChanged(double hue);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pickAt(double x);
    void choose(double hue);

    double m_hue = 0;
};

} // namespace oravela
