#pragma once

#include <QImage>
#include <QWidget>

namespace oravela {

// The saturation/value square of the colour dialog (4 wide to 3 high): the hue at full strength, white
// to the left, black to the bottom, and a round marker at the current colour. Pressing or dragging sets
// saturation and value, pinned to 0…1 at the edges; from the keyboard the arrows move the marker by 1 %, by
// 10 % with Shift.
class SaturationValuePicker : public QWidget
{
    Q_OBJECT

public:
    explicit SaturationValuePicker(QWidget* parent = nullptr);

    void setHsv(double hue, double saturation, double value);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 3 / 4; }
    QSize sizeHint() const override { return { 272, 204 }; }

Q_SIGNALS:
    void picked(double saturation, double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pickAt(const QPointF& point);

    double m_hue = 0;
    double m_saturation = 0;
    double m_value = 1;
    QImage m_field;
    double m_fieldHue = -1;
};

} // namespace oravela
