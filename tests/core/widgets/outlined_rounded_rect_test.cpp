// The card outline drawn as two fills must look like the stroked rounded rectangle it replaces.

#include "core/widgets/foundation/outlined_rounded_rect.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

struct OutlineCase
{
    const char* name;
    QPen pen;
    QBrush fill;
    qreal radius;
    qreal ratio;
};

QImage drawn(const OutlineCase& c, bool asFills)
{
    // The image grows with the ratio while the drawing coordinates stay the same: at ratio 2 it
    // has 360 x 180 pixels and the outline is still laid out in 180 x 90.
    QImage image(QSize(180, 90) * c.ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.ratio);
    image.fill(QColor(250, 248, 244));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the middle of a 1-pixel pen at 10.5, so its straight edges cover
    // the pixels from 10 to 11 exactly instead of blurring over two.
    const QRectF outline = QRectF(10, 10, 160, 70).adjusted(0.5, 0.5, -0.5, -0.5);
    if (asFills) {
        paintOutlinedRoundedRect(painter, outline, c.radius, c.pen, c.fill);
    } else {
        painter.setPen(c.pen);
        painter.setBrush(c.fill);
        painter.drawRoundedRect(outline, c.radius, c.radius);
    }
    return image;
}

// The largest difference in one channel, not the sum. The thin border (214, 208, 198) against
// white gives 41, 47 and 57, so 57, well past the limits below.
int channelGap(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
        std::abs(qAlpha(a) - qAlpha(b)) });
}

} // namespace

TEST(OutlinedRoundedRectTest, LooksLikeTheStrokedRoundedRectangle)
{
    const QColor border(214, 208, 198);
    const QColor surface(Qt::white);
    const OutlineCase cases[] = {
        { "thin border", QPen(border, 1), surface, 12, 1 },
        { "focus border", QPen(QColor(38, 110, 92), 1.5), surface, 12, 1 },
        { "on a high-density screen", QPen(border, 1), surface, 12, 2 },
        { "translucent border", QPen(QColor(0, 0, 0, 60), 1), surface, 12, 1 },
        { "no fill", QPen(border, 2), Qt::NoBrush, 6, 1 },
        { "dashed, left to the stroker", QPen(border, 1, Qt::DashLine), surface, 12, 1 },
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage stroked = drawn(c, false);
        const QImage filled = drawn(c, true);
        int worst = 0;
        int apart = 0;
        for (int y = 0; y < stroked.height(); ++y) {
            for (int x = 0; x < stroked.width(); ++x) {
                const int gap = channelGap(stroked.pixel(x, y), filled.pixel(x, y));
                worst = std::max(worst, gap);
                apart += gap > 24 ? 1 : 0;
            }
        }
        // Antialiased edges may differ by a shade; a ring a pixel off would differ all along the outline.
        EXPECT_LE(worst, 32);
        // At most one pixel in 200 may differ by more than 24: 81 of the 180 x 90 image, 324 at
        // ratio 2. The outline is over 400 pixels long, so a shifted ring goes past that.
        EXPECT_LE(apart, stroked.width() * stroked.height() / 200);
    }
}
