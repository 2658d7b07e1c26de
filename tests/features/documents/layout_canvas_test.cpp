// The page a document editor sits on: paper, margins and bands read from the print template the way the
// template builder and the PDF lay them out, and the page breaks drawn over the text.

#include "features/documents/document_layout_canvas.h"
#include "features/documents/models/page_layout_measures.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"

#include <QJsonObject>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Checks the page geometry in `PageLayoutMeasures` as plain numbers first, then a real
// `DocumentLayoutCanvas` that uses it around a text editor. Templates speak in millimetres, paper
// sizes in points and the canvas in pixels, so expected values are worked out here on their own:
// millimetres become points at 72 per 25.4, and points become pixels through the page's scale. The
// numeric tests need no window, while the canvas test has to wait for the widget to lay itself out
// before its measures mean anything.
double canvasMm(double mm, double scale) { return mm * 72.0 / 25.4 * scale; }

} // namespace

TEST(PageLayoutMeasures, PaperMarginsAndScale)
{
    const struct
    {
        const char* name;
        std::optional<QJsonObject> layout;
        // The space offered to the page, in pixels: 0 and 1200 both end at the 780 maximum passed
        // to `of`, while 500 is narrower and becomes the page's width.
        int available;
        double width;
        double paperWidth;
        double paperHeight;
        double marginTopMm;
    } cases[] = {
        { "no template: a4 portrait, 20 mm", std::nullopt, 0, 780, 595, 842, 20 },
        { "a wide space is capped", QJsonObject {}, 1200, 780, 595, 842, 20 },
        { "a narrow space scales down", QJsonObject {}, 500, 500, 595, 842, 20 },
        { "letter is drawn as a4", QJsonObject { { "paper_size", "letter" } }, 0, 780, 595, 842, 20 },
        { "upper-case sizes are read", QJsonObject { { "paper_size", "A5" } }, 0, 780, 420, 595, 20 },
        { "a5 landscape", QJsonObject { { "paper_size", "a5" }, { "orientation", "landscape" } }, 0, 780, 595, 420,
            20 },
        { "margins to the whole millimetre", QJsonObject { { "margin_top", 12.6 } }, 0, 780, 595, 842, 13 },
        { "a margin that is text falls back", QJsonObject { { "margin_top", "12" } }, 0, 780, 595, 842, 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PageLayoutMeasures page = PageLayoutMeasures::of(c.layout, c.available, 780);
        EXPECT_DOUBLE_EQ(page.pageWidth, c.width);
        EXPECT_EQ(page.paperPoints, QSizeF(c.paperWidth, c.paperHeight));
        // Pixels per point, taken from the width alone: a4 at 780 gives 780 / 595, about 1.311,
        // and the narrower a5 gives 780 / 420, about 1.857.
        const double scale = c.width / c.paperWidth;
        EXPECT_DOUBLE_EQ(page.scale, scale);
        EXPECT_DOUBLE_EQ(page.marginTop, canvasMm(c.marginTopMm, scale));
        // The fixed 20 is the bottom margin, which no case changes. Without bands the body is the
        // paper less both margins: for a4 at 780 about 1103.8 - 74.3 - 74.3 = 955.2 pixels.
        EXPECT_DOUBLE_EQ(page.bodyHeight, c.paperHeight * scale - canvasMm(c.marginTopMm, scale) - canvasMm(20, scale));
    }
}

TEST(PageLayoutMeasures, BandsFollowTheTemplatesOwnImageKeys)
{
    const double scale = 780.0 / 595;
    // Takes the values by copy and adds the two keys a header needs, so each case lists only what
    // it changes and every one of them shows a header.
    const auto options = [](QJsonObject values) {
        values.insert("show_header_image", true);
        values.insert("header_image_url", "https://cdn.oravela.dev/h.png");
        return QJsonObject { { "options", values } };
    };
    const struct
    {
        const char* name;
        QJsonObject layout;
        // Height over width of the loaded image, empty while it is not known. At 0.25 and half the
        // width between the margins, about 240.8 points, the band is about 60.2 points high.
        std::optional<double> ratio;
        // The percentage works on a base of 60 points but stops at double: 250 would give 150 and
        // 120 is expected. The full band with ratio 0.5 would be 297.5 points high, so the 90 mm
        // limit, about 255.1 points, decides.
        double height; // points before scaling
        double width; // pixels
    } cases[] = {
        { "base height", options({}), std::nullopt, 60, 780 - 2 * canvasMm(20, scale) },
        { "a share of the base height", options({ { "header_image_height_pct", 250 } }), std::nullopt, 120,
            780 - 2 * canvasMm(20, scale) },
        { "kept ratio on a full band, capped at 90 mm",
            options({ { "header_image_keep_ratio", true }, { "header_image_align", "full" } }), 0.5, 90 * 72.0 / 25.4,
            780 },
        { "kept ratio unknown until the image loads",
            options({ { "header_image_keep_ratio", true }, { "header_image_height_pct", 50 } }), std::nullopt, 30,
            780 - 2 * canvasMm(20, scale) },
        { "kept ratio on half the width",
            options({ { "header_image_keep_ratio", true }, { "header_image_width_pct", 50 } }), 0.25,
            (595 - 2 * 20 * 72.0 / 25.4) * 0.5 * 0.25, (780 - 2 * canvasMm(20, scale)) * 0.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PageLayoutMeasures page = PageLayoutMeasures::of(c.layout, 0, 780, c.ratio);
        ASSERT_TRUE(page.header.shown);
        EXPECT_NEAR(page.header.height, c.height * scale, 1e-6);
        EXPECT_NEAR(page.header.box.width(), c.width, 1e-6);
        EXPECT_FALSE(page.footer.shown);
    }
    // An address made of spaces counts as none, so the band is hidden even with its flag on, and
    // its height must be 0 as well.
    const PageLayoutMeasures blank = PageLayoutMeasures::of(
        QJsonObject { { "options", QJsonObject { { "show_header_image", true }, { "header_image_url", "  " } } } }, 0,
        780);
    EXPECT_FALSE(blank.header.shown);
    EXPECT_EQ(blank.header.height, 0);
    // The flag has to be the JSON boolean; the text "true" leaves the band hidden although an
    // address is given.
    const PageLayoutMeasures notExactlyTrue = PageLayoutMeasures::of(
        QJsonObject { { "options", QJsonObject { { "show_footer_image", "true" }, { "footer_image_url", "x" } } } }, 0,
        780);
    EXPECT_FALSE(notExactlyTrue.footer.shown);
}

TEST(PageLayoutMeasures, BreaksAtEveryWholePage)
{
    EXPECT_TRUE(pageBreakOffsets(500, 400).isEmpty());
    // A break is drawn only where text goes on after it: 1500 fills three pages of 500 exactly and
    // gets no mark at its end, while one more pixel adds the one at 1500.
    EXPECT_EQ(pageBreakOffsets(500, 1500), (QList<double> { 500, 1000 }));
    EXPECT_EQ(pageBreakOffsets(500, 1501), (QList<double> { 500, 1000, 1500 }));
    // A page without height gives no breaks, since stepping by 0 would never reach the end of the
    // text.
    EXPECT_TRUE(pageBreakOffsets(0, 1500).isEmpty());
}

namespace {

// Fixes the window size, so that the width the canvas gets does not vary between runs.
class LayoutCanvasTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
    }
};

} // namespace

TEST_F(LayoutCanvasTest, LongTextShowsTheBreaksWhereThePagesEnd)
{
    auto* text = new QPlainTextEdit;
    text->setFixedHeight(100);
    // Neither address yields a picture, as names under `.test` are reserved and the other is not
    // an image file, so both bands have to stand without one.
    const QJsonObject letterhead { { "paper_size", "a5" }, { "orientation", "landscape" },
        { "options",
            QJsonObject { { "show_header_image", true }, { "header_image_url", "https://invalid.test/h.png" },
                { "show_footer_image", true }, { "footer_image_url", "file:///etc/passwd" } } } };
    auto* canvas = show(new DocumentLayoutCanvas(text, letterhead));
    // The width is filled in only once the canvas has been laid out; a `bodyHeight` read earlier
    // would give a useless page height for the steps below.
    ASSERT_TRUE(waitUntil([canvas] { return canvas->measures().pageWidth > 0; }));
    EXPECT_TRUE(canvas->pageBreaks().isEmpty());
    const double page = canvas->measures().bodyHeight;
    // Ten pixels short of three pages, the text crosses the ends of the first and second page but
    // does not reach the third, hence exactly two breaks.
    text->setFixedHeight(int(page * 3) - 10);
    ASSERT_TRUE(waitUntil([canvas] { return canvas->pageBreaks().size() == 2; }));
    grabToPng(canvas, "layout_canvas");
    EXPECT_TRUE(canvas->measures().header.shown && canvas->measures().footer.shown)
        << "unloadable images keep their bands with the placeholder";
}
