// A text drawn from the kept layouts lands on the same pixels as the one-line drawing itself, the first time
// and when drawn again, in another room or in another font than the one it was kept for.

#include "core/widgets/data/one_line_text.h"
#include "core/widgets/data/one_line_text_cache.h"

#include "kit_test.h"

#include <QImage>
#include <QPainter>

#include <functional>

using namespace oravela;
using oravela::tests::KitTest;

namespace {

using OneLineTextCacheTest = KitTest;

// One drawing request. Both ways of drawing get the same list of these, so a difference between
// the two images comes from how the text is drawn.
struct Stroke
{
    QString text;
    QRect area;
    Qt::Alignment alignment;
    QFont font;
};

// `strokes` drawn one over another in black on white, each by `draw`, with the advances it answered.
QImage drawn(
    const QList<Stroke>& strokes, const std::function<int(QPainter&, const Stroke&)>& draw, QList<int>& advances)
{
    // The image is larger than the widest area used (x 6 to 206, y 3 to 37) and is compared whole,
    // so ink that spills out of an area counts as a difference too.
    QImage image(QSize(220, 40), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (const Stroke& stroke : strokes) {
        // Neither drawing call takes a font: the painter's own is the one they work with, so it
        // has to be set before each stroke.
        painter.setFont(stroke.font);
        advances.append(draw(painter, stroke));
    }
    return image;
}

} // namespace

TEST_F(OneLineTextCacheTest, DrawsAsTheOneLineDrawingFirstAndAgain)
{
    QFont plain;
    plain.setPixelSize(13);
    // An underline leaves the glyph widths as they are, so a plain layout wrongly reused for this
    // font would still give the right advance and show only in the pixels.
    QFont underlined = plain;
    underlined.setUnderline(true);
    QFont bold = plain;
    bold.setBold(true);
    const QString name = QStringLiteral("Maria Aparecida da Conceição");
    const QRect wide(6, 3, 200, 34);
    const QRect narrow(6, 3, 70, 34);
    struct Case
    {
        const char* name;
        QList<Stroke> strokes;
    };
    // Order matters inside a case, since each stroke meets what the ones before it left in the
    // cache. The long name is drawn in 70 pixels, then 200, 50 and 70 again, so a cut made for one
    // width must not be reused for another.
    const Case cases[] = {
        { "fits, each alignment, twice",
            { { QStringLiteral("01/01/26"), wide, Qt::AlignCenter, plain },
                { QStringLiteral("01/01/26"), wide, Qt::AlignCenter, plain },
                { QStringLiteral("R$ 10,00"), wide, Qt::AlignRight | Qt::AlignVCenter, plain },
                { QStringLiteral("R$ 10,00"), wide, Qt::AlignRight | Qt::AlignVCenter, plain } } },
        { "cut, then whole, then cut narrower",
            { { name, narrow, Qt::AlignLeft | Qt::AlignVCenter, plain },
                { name, wide, Qt::AlignLeft | Qt::AlignVCenter, plain },
                { name, QRect(6, 3, 50, 34), Qt::AlignLeft | Qt::AlignVCenter, plain },
                { name, narrow, Qt::AlignLeft | Qt::AlignVCenter, plain } } },
        { "the same text in other fonts",
            { { QStringLiteral("Categoria 0"), wide, Qt::AlignLeft | Qt::AlignVCenter, plain },
                { QStringLiteral("Categoria 0"), wide, Qt::AlignLeft | Qt::AlignVCenter, underlined },
                { QStringLiteral("Categoria 0"), wide, Qt::AlignLeft | Qt::AlignVCenter, bold } } },
        { "a break and an empty text",
            { { QStringLiteral("Linha um\nLinha dois"), wide, Qt::AlignLeft | Qt::AlignVCenter, plain },
                { QString(), wide, Qt::AlignLeft | Qt::AlignVCenter, plain } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cache starts each case with nothing kept. The strokes of one case share it, which
        // is what lets a repeated stroke meet a kept layout.
        OneLineTextCache lines;
        QList<int> keptAdvances;
        const QImage kept = drawn(
            c.strokes,
            [&lines](QPainter& painter, const Stroke& stroke) {
                return lines.draw(painter, stroke.area, stroke.alignment, stroke.text);
            },
            keptAdvances);
        QList<int> plainAdvances;
        const QImage expected = drawn(
            c.strokes,
            [](QPainter& painter, const Stroke& stroke) {
                return drawOneLineText(painter, stroke.area, stroke.alignment, stroke.text);
            },
            plainAdvances);
        EXPECT_EQ(kept, expected);
        // Compared apart from the pixels: a wrong advance would not change this image.
        EXPECT_EQ(keptAdvances, plainAdvances);
    }
}
