// A large surface card draws its frame from the picture of a small one; it must look like the frame a card too
// small for that picture paints whole, corner for corner and along its sides.

#include "core/widgets/data/app_surface_card.h"

#include <QImage>

#include <cstdlib>
#include <gtest/gtest.h>

using namespace oravela;

namespace {

QImage drawnCard(QSize size)
{
    AppSurfaceCard card;
    card.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 248, 244));
    card.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Both pictures' pixels differ by at most one level per channel (the picture is laid over the page whole
// instead of outline by outline).
bool alike(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
        && std::abs(qBlue(a) - qBlue(b)) <= 1;
}

} // namespace

TEST(SurfaceCardFrame, ALargeCardLooksLikeOnePaintedWhole)
{
    const QImage large = drawnCard({ 320, 220 });
    // Too low for the picture: this one paints its outlines itself.
    const QImage whole = drawnCard({ 320, 40 });
    const int half = whole.height() / 2;
    int unlike = 0;
    for (int x = 0; x < large.width(); ++x) {
        for (int y = 0; y < half; ++y) {
            unlike += !alike(large.pixel(x, y), whole.pixel(x, y));
            unlike += !alike(large.pixel(x, large.height() - half + y), whole.pixel(x, whole.height() - half + y));
        }
        // The sides between the corners repeat the low card's middle row.
        for (int y = 30; y < large.height() - 30; y += 7)
            unlike += !alike(large.pixel(x, y), whole.pixel(x, half));
    }
    EXPECT_EQ(unlike, 0);
    EXPECT_NE(large.pixel(1, large.height() / 2), large.pixel(large.width() / 2, large.height() / 2))
        << "the border shows along the side";
}
