#pragma once

#include "features/settings/models/brand_colors.h"

#include <QList>
#include <QWidget>

class QLineEdit;

namespace oravela {

class ColorSwatchButton;

// The brand colour's choices in one wrapping row: no colour, the palette, and a field for six hexadecimal
// digits. It shows the colour it is given and tells each accepted choice; the caller saves it.
class BrandColorPicker : public QWidget
{
    Q_OBJECT

public:
    explicit BrandColorPicker(QWidget* parent = nullptr);

    // Marks the colour; the field follows unless it already reads it.
    void setColor(const BrandColor& color);
    const BrandColor& color() const { return m_color; }
    QLineEdit* hexField() const { return m_hex; }
    ColorSwatchButton* noColorButton() const { return m_none; }
    const QList<ColorSwatchButton*>& swatches() const { return m_swatches; }

Q_SIGNALS:
    void colorChosen(const BrandColor& color);

private:
    BrandColor m_color;
    ColorSwatchButton* m_none = nullptr;
    QList<ColorSwatchButton*> m_swatches;
    QLineEdit* m_hex = nullptr;
};

} // namespace oravela
