// The marks of a screen capture without widgets: the stored stroke format both ways, the defensive reading
// of stored origins, the arrow's head and the painter's outlines, and the ratio a capture is rendered at.

#include "core/device/screen_capture.h"
#include "features/tasks/models/annotation_stroke.h"
#include "features/tasks/widgets/anno_painter.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <cmath>
#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Lets a table row leave out or mistype single keys, which a stroke's own writer would not do. A
// repeated key keeps its last value, since insert replaces.
QJsonObject strokeJson(std::initializer_list<std::pair<QString, QJsonValue>> keys)
{
    QJsonObject json;
    for (const auto& [key, value] : keys)
        json.insert(key, value);
    return json;
}

// The columns of `image` (a row at `y`) that are not fully transparent.
QList<int> inkedColumns(const QImage& image, int y)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        // Coverage is judged by alpha and not by colour, so black ink counts, and so does a faint
        // pixel at a smoothed edge.
        if (qAlpha(image.pixel(x, y)) > 0)
            columns.append(x);
    }
    return columns;
}

QImage paintedStrokes(const QList<Stroke>& strokes, QSize size = { 100, 100 })
{
    QImage image(size, QImage::Format_ARGB32);
    // A QImage made from a size has undefined pixels. Without the fill, inkedColumns would count
    // leftovers and two paintings could not be compared.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    AnnoPainter(strokes).paint(painter, QSizeF(size));
    return image;
}

} // namespace

TEST(AnnotationStroke, WritesAndReadsBackEveryTool)
{
    Stroke pen { AnnoTool::pen, 0xFF43A047, 4.0, { { 1.5, 2 }, { 3, 4.25 }, { 5, 6 } }, std::nullopt };
    // The second point lies above and to the left of the first, so the round trip also shows that
    // corners are kept in drawn order and not sorted.
    Stroke rect { AnnoTool::rect, 0xFFFFFFFF, 4.0, { { 10, 10 }, { 2, 3 } }, std::nullopt };
    Stroke arrow { AnnoTool::arrow, 0xFF000000, 4.0, { { 0, 0 }, { 30, 40 } }, std::nullopt };
    Stroke text { AnnoTool::text, annoDefaultColor, 4.0, { { 7, 8 } }, QStringLiteral("Aqui") };
    for (const Stroke& stroke : { pen, rect, arrow, text }) {
        const QJsonObject json = stroke.toJson();
        EXPECT_EQ(Stroke::fromJson(json), stroke) << annoToolName(stroke.tool).toStdString();
    }
    const QJsonObject written = text.toJson();
    // QJsonObject::keys() comes back sorted, so this list is alphabetical and says nothing about
    // the order of writing.
    EXPECT_EQ(written.keys(), (QStringList { "color", "points", "text", "tool", "width" }));
    // The value is 0xFFE53935, above the largest signed 32-bit number, 2147483647. That is why it
    // is read with the 64-bit toInteger.
    EXPECT_EQ(written.value(u"color").toInteger(), 4293212469);
    // Points are stored flat, as x, y, x, y, so one point makes two numbers.
    EXPECT_EQ(written.value(u"points").toArray(), (QJsonArray { 7.0, 8.0 }));
    EXPECT_FALSE(pen.toJson().contains(u"text"));
}

TEST(AnnotationStroke, ReadsStoredObjectsDefensively)
{
    struct Case
    {
        const char* name;
        QJsonObject json;
        std::optional<Stroke> expected;
    };
    const QJsonArray twoPoints { 1, 2, 3, 4 };
    const Stroke redPen { AnnoTool::pen, annoDefaultColor, 4.0, { { 1, 2 }, { 3, 4 } }, std::nullopt };
    // Tool and points decide whether a mark is readable at all; a bad colour, width or text only
    // falls back to its default. An odd last number is dropped, so 1, 2, 3 gives the point (1, 2).
    // 4294967296 is one more than 32 bits hold, and 4280191205.7 is cut to 4280191205, which is
    // 0xFF1E88E5.
    const Case cases[] = {
        { "unknown tool", strokeJson({ { "tool", "circle" }, { "points", twoPoints } }), std::nullopt },
        { "one number", strokeJson({ { "tool", "pen" }, { "points", QJsonArray { 10 } } }), std::nullopt },
        { "no points", strokeJson({ { "tool", "pen" } }), std::nullopt },
        { "odd count", strokeJson({ { "tool", "pen" }, { "points", QJsonArray { 1, 2, 3 } } }),
            Stroke { AnnoTool::pen, annoDefaultColor, 4.0, { { 1, 2 } }, std::nullopt } },
        { "no colour nor width", strokeJson({ { "tool", "pen" }, { "points", twoPoints } }), redPen },
        { "negative colour", strokeJson({ { "tool", "pen" }, { "points", twoPoints }, { "color", -5 } }), redPen },
        { "colour over 32 bits", strokeJson({ { "tool", "pen" }, { "points", twoPoints }, { "color", 4294967296.0 } }),
            redPen },
        { "colour as text", strokeJson({ { "tool", "pen" }, { "points", twoPoints }, { "color", "red" } }), redPen },
        { "width as text", strokeJson({ { "tool", "pen" }, { "points", twoPoints }, { "width", "4" } }), redPen },
        { "points with text", strokeJson({ { "tool", "pen" }, { "points", QJsonArray { 1, "2", 3, 4 } } }),
            std::nullopt },
        { "points not a list", strokeJson({ { "tool", "pen" }, { "points", "1,2" } }), std::nullopt },
        { "text not a string", strokeJson({ { "tool", "text" }, { "points", QJsonArray { 5, 6 } }, { "text", 12 } }),
            Stroke { AnnoTool::text, annoDefaultColor, 4.0, { { 5, 6 } }, std::nullopt } },
        { "colour truncated",
            strokeJson({ { "tool", "rect" }, { "points", twoPoints }, { "color", 4280191205.7 }, { "width", 2.5 } }),
            Stroke { AnnoTool::rect, 0xFF1E88E5, 2.5, { { 1, 2 }, { 3, 4 } }, std::nullopt } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stroke::fromJson(c.json), c.expected) << c.name;
}

TEST(AnnotationStroke, AStoredListKeepsTheReadableMarksUpToTheBound)
{
    QJsonArray stored { "not an object", QJsonObject { { "tool", "circle" } },
        Stroke { AnnoTool::arrow, 0xFF000000, 4.0, { { 0, 0 }, { 9, 9 } }, std::nullopt }.toJson() };
    // Of the three entries only the arrow is readable. The other two are skipped without spoiling
    // the rest of the list.
    EXPECT_EQ(strokesFromJson(stored).size(), 1);
    EXPECT_TRUE(strokesFromJson(QJsonValue("strokes")).isEmpty());
    QJsonArray many;
    for (int index = 0; index < annoMaxStrokes + 20; ++index)
        many.append(QJsonObject { { "tool", "pen" }, { "points", QJsonArray { index, index } } });
    EXPECT_EQ(strokesFromJson(many).size(), annoMaxStrokes);
    QJsonArray endless;
    // This makes 2 × annoMaxPoints + 2 numbers, which is exactly one point over the bound. Such a
    // mark is refused whole, whereas a list with too many marks is cut to its first
    // annoMaxStrokes.
    for (int index = 0; index < 2 * annoMaxPoints + 2; ++index)
        endless.append(index);
    EXPECT_FALSE(Stroke::fromJson(QJsonObject { { "tool", "pen" }, { "points", endless } }));
}

TEST(AnnotationStroke, TheArrowHeadOpensHalfARadianEitherSide)
{
    struct Case
    {
        double width;
        double length;
    };
    // The lengths for widths 4 and 10 agree with 8 plus twice the width. Width 1 would give 10 by
    // that sum, yet 12 is expected, so a thin arrow keeps a visible head.
    for (const Case c : { Case { 4.0, 16 }, Case { 1.0, 12 }, Case { 10.0, 28 } }) {
        const QList<QLineF> head = arrowHeadLines({ 0, 0 }, { 100, 0 }, c.width);
        ASSERT_EQ(head.size(), 2);
        for (const QLineF& line : head) {
            EXPECT_EQ(line.p1(), QPointF(100, 0));
            EXPECT_NEAR(line.length(), c.length, 1e-9) << c.width;
            // The shaft runs along the x axis, so the end of a head line is off it by length ×
            // sin(0.5): about 7.67 for a length of 16.
            EXPECT_NEAR(std::abs(line.p2().y()), c.length * std::sin(0.5), 1e-9);
            EXPECT_LT(line.p2().x(), 100);
        }
        // The two comparisons must differ, so one line ends above the shaft and the other below,
        // whichever comes first.
        EXPECT_NE(head.at(0).p2().y() > 0, head.at(1).p2().y() > 0) << "one on each side";
    }
}

TEST(AnnotationStroke, ARectangleReadsTheSameFromEitherCorner)
{
    const Stroke down { AnnoTool::rect, 0xFF000000, 4.0, { { 20, 30 }, { 70, 80 } }, std::nullopt };
    const Stroke up { AnnoTool::rect, 0xFF000000, 4.0, { { 70, 80 }, { 20, 30 } }, std::nullopt };
    EXPECT_EQ(paintedStrokes({ down }), paintedStrokes({ up }));
    // Row 55 lies between the top at 30 and the bottom at 80, so it crosses just the two vertical
    // sides. A 4-pixel line centred on x 20 covers 18 to 21, and one on 70 covers 68 to 71. A
    // filled rectangle would ink far more columns.
    EXPECT_EQ(inkedColumns(paintedStrokes({ down }), 55).size(), 8) << "two 4-pixel sides";
    const Stroke dot { AnnoTool::pen, 0xFF000000, 4.0, { { 50, 50 } }, std::nullopt };
    EXPECT_TRUE(inkedColumns(paintedStrokes({ dot }), 50).isEmpty()) << "a single sample draws nothing";
}

TEST(ScreenCaptureRatio, KeepsTheWindowsRatioWithinOneAndTwo)
{
    struct Case
    {
        qreal window;
        qreal rendered;
    };
    // 0.8 and 0 are raised to 1, 3 is lowered to 2, and 1.5 passes unchanged.
    for (const Case c : { Case { 0.8, 1 }, Case { 1, 1 }, Case { 1.5, 1.5 }, Case { 3, 2 }, Case { 0, 1 } })
        EXPECT_EQ(ScreenCapture::captureRatio(c.window), c.rendered) << c.window;
}
