#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <array>

namespace oravela {

// A 4 × 5 colour matrix, row by row for the output R, G, B and A: four weights of the input channels
// and an offset in 0…255 units.
using ColorMatrix = std::array<double, 20>;

struct ColorPreset
{
    QString label;
    ColorMatrix matrix;
};

ColorMatrix identityColorMatrix();
ColorMatrix brightnessColorMatrix(double offset);
ColorMatrix contrastColorMatrix(double factor);
ColorMatrix saturationColorMatrix(double factor);
// `second` applied after `first`: compose(second, first).
ColorMatrix composeColorMatrix(const ColorMatrix& after, const ColorMatrix& before);

// "Original", "P&B", "Sépia", "Vívido", "Quente" and "Frio", in that order.
const QList<ColorPreset>& colorPresets();

// What a picture goes through: the preset, then saturation, contrast and brightness. The sliders run from
// -1 to 1; an index outside the presets reads as "Original".
struct ColorAdjustment
{
    int preset = 0;
    double brightness = 0;
    double contrast = 0;
    double saturation = 0;
};
ColorMatrix adjustmentMatrix(const ColorAdjustment& adjustment);

// The picture with the matrix applied to its un-premultiplied channels, each result kept within 0…255.
QImage applyColorMatrix(const QImage& image, const ColorMatrix& matrix);

} // namespace oravela
