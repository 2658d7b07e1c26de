#pragma once

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

namespace oravela {

// One colour to pick: a circle (palette swatches) or a rounded square (presets). The chosen one has a
// 2 px primary-coloured border and a check mark in a colour readable on it; an invalid colour is the
// "no colour" swatch with its reset symbol.
class ColorSwatchButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Shape { circle, roundedSquare };

    ColorSwatchButton(const QColor& color, Shape shape, int size, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    // A brand colour's look: the chosen colour ringed in the text colour with its check in the brand
    // foreground, and "no colour" a blocked sign (its ring stays primary).
    void setBrandMarks(bool brand);
    bool hasBrandMarks() const { return m_brandMarks; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    Shape m_shape;
    bool m_chosen = false;
    bool m_brandMarks = false;
    // 0 plain, 1 chosen; a preset glides between the two looks.
    double m_mark = 0;
    QVariantAnimation* m_glide = nullptr;
};

} // namespace oravela
