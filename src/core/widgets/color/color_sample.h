#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace oravela {

// A rounded square showing one colour with the theme's thin border; without a colour it shows only the
// border. Used as the swatch of colour fields and the preview of the colour dialogs.
class ColorSample : public QWidget
{
public:
    ColorSample(int side, qreal cornerRadius, QWidget* parent = nullptr);

    void setColor(const std::optional<QColor>& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_cornerRadius;
    std::optional<QColor> m_color;
};

} // namespace oravela
