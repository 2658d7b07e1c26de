/*
 * Builds colour effects as matrices and applies them to pictures. Each effect, preset or slider,
 * is a 4 × 5 matrix, so adjustmentMatrix can merge a whole chain into one and applyColorMatrix
 * needs a single pass over the pixels. Values are rounded and clamped only in that pass, so a
 * bright intermediate result is not cut off between steps.
 */
#include "features/marketing/models/color_matrix.h"

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

constexpr double lumaRed = 0.2126;
constexpr double lumaGreen = 0.7152;
constexpr double lumaBlue = 0.0722;

ColorMatrix fromRows(std::array<double, 5> r, std::array<double, 5> g, std::array<double, 5> b)
{
    ColorMatrix m {};
    std::copy(r.begin(), r.end(), m.begin());
    std::copy(g.begin(), g.end(), m.begin() + 5);
    std::copy(b.begin(), b.end(), m.begin() + 10);
    // Index 18 is the alpha weight of the alpha row (3 * 5 + 3). The rest of that row stays zero,
    // so these matrices leave transparency unchanged.
    m[18] = 1;
    return m;
}

int clampedChannel(double value) { return int(std::lround(std::clamp(value, 0.0, 255.0))); }

} // namespace

ColorMatrix identityColorMatrix() { return fromRows({ 1, 0, 0, 0, 0 }, { 0, 1, 0, 0, 0 }, { 0, 0, 1, 0, 0 }); }

ColorMatrix brightnessColorMatrix(double offset)
{
    return fromRows({ 1, 0, 0, 0, offset }, { 0, 1, 0, 0, offset }, { 0, 0, 1, 0, offset });
}

ColorMatrix contrastColorMatrix(double factor)
{
    // The offset keeps mid-grey 128 fixed while other values move away from it or towards it. With
    // a factor of 1.4 it is -51.2, so 128 stays 128 and 200 becomes 228.8.
    const double offset = (1 - factor) * 128;
    return fromRows({ factor, 0, 0, 0, offset }, { 0, factor, 0, 0, offset }, { 0, 0, factor, 0, offset });
}

ColorMatrix saturationColorMatrix(double factor)
{
    // The luma weights add up to 1, so each row does too and greys keep their value. A factor of 0
    // gives the "P&B" preset, 1 the identity.
    const double u = 1 - factor;
    return fromRows({ lumaRed * u + factor, lumaGreen * u, lumaBlue * u, 0, 0 },
        { lumaRed * u, lumaGreen * u + factor, lumaBlue * u, 0, 0 },
        { lumaRed * u, lumaGreen * u, lumaBlue * u + factor, 0, 0 });
}

ColorMatrix composeColorMatrix(const ColorMatrix& after, const ColorMatrix& before)
{
    ColorMatrix m {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            // Column 4 holds offsets: the offset of `before` is scaled by the weights of `after`,
            // and then the own offset of `after` is added. Contrast 1.4 after brightness 10 gives
            // 1.4 * 10 - 51.2 = -37.2.
            double sum = j == 4 ? after[i * 5 + 4] : 0;
            for (int k = 0; k < 4; ++k)
                sum += after[i * 5 + k] * before[k * 5 + j];
            m[i * 5 + j] = sum;
        }
    }
    return m;
}

const QList<ColorPreset>& colorPresets()
{
    static const QList<ColorPreset> presets {
        { QStringLiteral("Original"), identityColorMatrix() },
        { QStringLiteral("P&B"),
            fromRows({ lumaRed, lumaGreen, lumaBlue, 0, 0 }, { lumaRed, lumaGreen, lumaBlue, 0, 0 },
                { lumaRed, lumaGreen, lumaBlue, 0, 0 }) },
        { QStringLiteral("Sépia"),
            fromRows({ 0.393, 0.769, 0.189, 0, 0 }, { 0.349, 0.686, 0.168, 0, 0 }, { 0.272, 0.534, 0.131, 0, 0 }) },
        { QStringLiteral("Vívido"),
            fromRows({ 1.3937, -0.3576, -0.0361, 0, 0 }, { -0.1063, 1.1424, -0.0361, 0, 0 },
                { -0.1063, -0.3576, 1.4639, 0, 0 }) },
        { QStringLiteral("Quente"), fromRows({ 1.06, 0, 0, 0, 10 }, { 0, 1.02, 0, 0, 4 }, { 0, 0, 0.94, 0, 0 }) },
        { QStringLiteral("Frio"), fromRows({ 0.94, 0, 0, 0, 0 }, { 0, 1, 0, 0, 2 }, { 0, 0, 1.08, 0, 10 }) },
    };
    return presets;
}

ColorMatrix adjustmentMatrix(const ColorAdjustment& adjustment)
{
    // At full travel brightness shifts by 60 either way, contrast scales from 0.6 to 1.4 and
    // saturation from 0.4 to 1.6. A slider at 0 gives the identity.
    const ColorMatrix brightness = brightnessColorMatrix(60 * adjustment.brightness);
    const ColorMatrix contrast = contrastColorMatrix(1 + 0.4 * adjustment.contrast);
    const ColorMatrix saturation = saturationColorMatrix(1 + 0.6 * adjustment.saturation);
    const QList<ColorPreset>& presets = colorPresets();
    const ColorMatrix& preset = adjustment.preset >= 0 && adjustment.preset < presets.size()
        ? presets[adjustment.preset].matrix
        : presets.front().matrix;
    // The innermost matrix acts first. The order matters: with brightness before contrast, the
    // shift would be scaled as well.
    return composeColorMatrix(composeColorMatrix(brightness, composeColorMatrix(contrast, saturation)), preset);
}

QImage applyColorMatrix(const QImage& image, const ColorMatrix& m)
{
    // Premultiplied channels would shift the offsets of translucent pixels.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        // The non-const scanLine detaches shared pixel data, so the caller's image is not changed
        // even when the conversion had nothing to do.
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // All four inputs are read before the pixel is overwritten, as each output row needs
            // them.
            const double in[4] { double(qRed(line[x])), double(qGreen(line[x])), double(qBlue(line[x])),
                double(qAlpha(line[x])) };
            int channel[4];
            for (int row = 0; row < 4; ++row) {
                const double* w = &m[row * 5];
                channel[row] = clampedChannel(w[0] * in[0] + w[1] * in[1] + w[2] * in[2] + w[3] * in[3] + w[4]);
            }
            line[x] = qRgba(channel[0], channel[1], channel[2], channel[3]);
        }
    }
    return out;
}

} // namespace oravela
