// Texts drawn from kept layouts must land on the pixels drawOneLineText puts them on, from the first time on,
// whatever font, pen, alignment or device they come in, and the kept layouts stay bounded.

#include "core/widgets/data/one_line_text.h"
#include "core/widgets/data/shaped_line_cache.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <gtest/gtest.h>

using namespace oravela;

namespace {

using LineDraw = std::function<int(QPainter&, const QRect&, Qt::Alignment, const QString&)>;

struct DrawnLines
{
    QImage image;
    QList<int> advances;
};

int drawPlainLine(QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text)
{
    return drawOneLineText(painter, area, alignment, text);
}

LineDraw drawKeptLine(ShapedLineCache& kept)
{
    return [&kept](QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text) {
        return kept.draw(painter, area, alignment, text);
    };
}

QImage blankImage(QSize size, int dotsPerMeter)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    return image;
}

// A column of lines, drawn twice over (the second pass from what the first kept), in an image of
// `dotsPerMeter`.
DrawnLines drawLines(const LineDraw& draw, int dotsPerMeter = 3780)
{
    DrawnLines drawn { blankImage(QSize(240, 560), dotsPerMeter), {} };
    QPainter painter(&drawn.image);
    const QFont plain = painter.font();
    QFont bold = plain;
    bold.setBold(true);
    QFont small = plain;
    small.setPixelSize(11);
    const struct
    {
        QFont font;
        QColor pen;
        Qt::Alignment alignment;
        QString text;
        int width;
    } lines[] = {
        { plain, Qt::black, Qt::AlignLeft | Qt::AlignVCenter, "Dra. Ana Souza", 200 },
        { bold, Qt::black, Qt::AlignLeft | Qt::AlignVCenter, "Dra. Ana Souza", 200 },
        { small, Qt::black, Qt::AlignLeft | Qt::AlignVCenter, "Dra. Ana Souza", 200 },
        { plain, Qt::blue, Qt::AlignRight | Qt::AlignVCenter, "Dra. Ana Souza", 200 },
        { plain, Qt::darkGray, Qt::AlignCenter, "12/03/2026", 200 },
        { plain, Qt::black, Qt::AlignCenter, "—", 200 },
        { plain, Qt::black, Qt::AlignLeft | Qt::AlignVCenter, "Uma categoria longa demais para a coluna", 60 },
        { plain, Qt::black, Qt::AlignRight | Qt::AlignVCenter, "Uma categoria longa demais para a coluna", 60 },
        { plain, Qt::red, Qt::AlignLeft | Qt::AlignVCenter, "Duas\tcolunas", 200 },
        { plain, Qt::red, Qt::AlignLeft | Qt::AlignVCenter, "Duas\nlinhas", 200 },
        { bold, Qt::black, Qt::AlignLeft | Qt::AlignBottom, "Pago", 200 },
        { plain, Qt::black, Qt::AlignLeft | Qt::AlignVCenter, "", 200 },
        { small, Qt::black, Qt::AlignRight | Qt::AlignVCenter, "R$ 1.250,00", 0 },
    };
    int y = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& line : lines) {
            painter.setFont(line.font);
            painter.setPen(line.pen);
            // A width of 0: exactly the text's own.
            const int width = line.width > 0 ? line.width : painter.fontMetrics().horizontalAdvance(line.text);
            drawn.advances.append(draw(painter, QRect(4, y, width, 20), line.alignment, line.text));
            y += 20;
        }
    }
    return drawn;
}

} // namespace

TEST(ShapedLineCache, DrawsAsOneLineTextDoesFromTheFirstTimeOn)
{
    const DrawnLines expected = drawLines(drawPlainLine);
    ShapedLineCache kept;
    const DrawnLines drawn = drawLines(drawKeptLine(kept));
    EXPECT_EQ(drawn.advances, expected.advances);
    EXPECT_TRUE(drawn.image == expected.image);
    EXPECT_GT(kept.size(), 0);
}

// A layout shaped for one device is not drawn on another of a different resolution.
TEST(ShapedLineCache, DrawsOnADeviceOfAnotherResolutionAsOneLineTextDoes)
{
    ShapedLineCache kept;
    for (const int dotsPerMeter : { 3780, 7560, 3780 }) {
        SCOPED_TRACE(dotsPerMeter);
        const DrawnLines expected = drawLines(drawPlainLine, dotsPerMeter);
        const DrawnLines drawn = drawLines(drawKeptLine(kept), dotsPerMeter);
        EXPECT_EQ(drawn.advances, expected.advances);
        EXPECT_TRUE(drawn.image == expected.image);
    }
}

// Thousands of texts of their own (names scrolled past) keep no more than the bound, and what is drawn after
// starting over is still right.
TEST(ShapedLineCache, KeepsNoMoreLayoutsThanItsBound)
{
    ShapedLineCache kept;
    QImage image = blankImage(QSize(200, 20), 3780);
    QPainter painter(&image);
    qsizetype most = 0;
    for (int i = 0; i < 3 * ShapedLineCache::capacity; ++i) {
        kept.draw(
            painter, QRect(0, 0, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Paciente %1").arg(i));
        most = std::max(most, kept.size());
    }
    painter.end();
    EXPECT_LE(most, ShapedLineCache::capacity);
    EXPECT_GE(most, ShapedLineCache::capacity / 2);
    EXPECT_TRUE(drawLines(drawKeptLine(kept)).image == drawLines(drawPlainLine).image);
}
