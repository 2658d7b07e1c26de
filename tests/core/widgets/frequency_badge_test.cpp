// Frequency pills and price rows: labels and colours by key, the service's own label, and no pill at all
// without a key.

#include "core/theme/app_colors.h"
#include "core/widgets/data/frequency_badge.h"
#include "core/widgets/data/pricing_section.h"

#include "kit_test.h"
#include "screenshot.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace oravela;
using oravela::tests::KitTest;

namespace {

using FrequencyTest = KitTest;

// Checks the frequency pill and the price rows both by their properties and by the pixels they
// draw. Badges are placed on the test page, pending events or layouts are settled, and only then
// are label, colour, width and visibility read. The colour test grabs a whole pricing section and
// counts pixels near the expected colour inside one label's rectangle. Some tests also save a
// picture, which is not compared with anything.
TEST_F(FrequencyTest, LabelAndColourByKey)
{
    const AppColorsExt& colors = appColors();
    // The service's own label wins over the text for the key. A key without an entry, such as
    // "daily", is shown as it stands, in the muted ink colour.
    const struct
    {
        std::optional<QString> key;
        std::optional<QString> serviceLabel;
        QString label;
        QColor color;
    } cases[] = {
        { QStringLiteral("weekly"), QStringLiteral("Toda semana"), QStringLiteral("Toda semana"), QColor(0xC26E3D) },
        { QStringLiteral("triweekly"), std::nullopt, QStringLiteral("A cada 21 dias"), QColor(0xA9912F) },
        { QStringLiteral("single"), std::nullopt, QStringLiteral("Único"), colors.inkSoft },
        { QStringLiteral("monthly"), std::nullopt, QStringLiteral("Mensal"), colors.info },
        { QStringLiteral("annual"), std::nullopt, QStringLiteral("Anual"), colors.success },
        { QStringLiteral("daily"), std::nullopt, QStringLiteral("daily"), colors.inkMuted },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        auto* badge = place(new FrequencyBadge(c.key, c.serviceLabel));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(badge->label(), c.label);
        EXPECT_EQ(badge->color(), c.color);
        EXPECT_TRUE(badge->isVisible());
        // The kit's pill text: 12 px, semi-bold.
        EXPECT_EQ(badge->font().pixelSize(), 12);
        EXPECT_EQ(badge->font().weight(), QFont::DemiBold);
    }
    // A missing key and a key holding a null string count alike as no key, and the service label
    // alone does not bring the pill back. The hint of 0 by 0 keeps a hidden pill from asking for
    // room.
    for (const std::optional<QString>& none : { std::optional<QString>(), std::optional(QString()) }) {
        auto* badge = place(new FrequencyBadge(none, QStringLiteral("Semanal")));
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(badge->isVisible());
        EXPECT_EQ(badge->sizeHint(), QSize(0, 0));
    }
}

TEST_F(FrequencyTest, PillIsWideEnoughForItsWholeLabel)
{
    // The last key is an unknown one, so its long raw text becomes the label and tries the width
    // beyond the built-in wordings.
    for (const char* key : { "single", "weekly", "biweekly", "triweekly", "monthly", "bimonthly", "quarterly",
             "semiannual", "annual", "a_cada_quarenta_e_cinco_dias" }) {
        SCOPED_TRACE(key);
        auto* badge = place(new FrequencyBadge(QString::fromLatin1(key), std::nullopt));
        tests::settleLayouts();
        // The text area is the pill less its 10 px padding on each side, as painted.
        const int textWidth = badge->width() - 20;
        // elidedText gives the text back unchanged only if it fits the width, so equality means no
        // ellipsis would be drawn.
        EXPECT_EQ(badge->fontMetrics().elidedText(badge->label(), Qt::ElideRight, textWidth), badge->label());
        EXPECT_GE(textWidth, badge->fontMetrics().horizontalAdvance(badge->label()));
    }
    QWidget row;
    auto* pills = new QHBoxLayout(&row);
    for (const char* key : { "weekly", "monthly", "annual", "daily" })
        pills->addWidget(new FrequencyBadge(QString::fromLatin1(key), std::nullopt));
    row.show();
    tests::grabToPng(&row, QStringLiteral("frequency_badges"));
}

TEST_F(FrequencyTest, TotalRowUsesTheLargerType)
{
    PriceRow line(QStringLiteral("Subtotal"), QStringLiteral("R$ 100,00"));
    PriceRow total(QStringLiteral("Total"), QStringLiteral("R$ 90,00"), true, QColor(Qt::darkGreen));
    // Only the third argument makes a row a total. The amount must use the same font as its label,
    // so the two cannot drift apart in size.
    EXPECT_GT(total.labelText()->font().pixelSize(), line.labelText()->font().pixelSize());
    EXPECT_EQ(total.valueText()->font(), total.labelText()->font());
}

// How many pixels of `area` in `image` are close to `color`.
int pixelsNear(const QImage& image, const QRect& area, const QColor& color)
{
    int count = 0;
    // QRect's bottom and right are the last row and column inside it, hence the inclusive
    // comparisons. The area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The comparison applies to the whole sum, so each pixel adds 0 or 1. The limit of 60
            // across the three channels accepts slightly blended glyph edges: for the accent 125,
            // 90, 155, a pixel 135, 100, 165 differs by 30 and counts, while white differs by 395
            // and does not.
            count += std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green())
                    + std::abs(pixel.blue() - color.blue())
                < 60;
        }
    }
    return count;
}

// Drawn as the program shows them: the heading in the accent colour and a total's amount in its own colour.
TEST_F(FrequencyTest, SectionHeadingAndGivenValueColourAreDrawnInThoseColours)
{
    const QColor accent(0x7D, 0x5A, 0x9B);
    const QColor valueColor(0x2E, 0x7D, 0x32);
    auto* section = place(new PricingSection(QStringLiteral("PAGAMENTO"), accent));
    auto* total = new PriceRow(QStringLiteral("Total"), QStringLiteral("R$ 90,00"), true, valueColor);
    section->addRow(total);
    // Taken after the row was added, so that the hint includes it and the grab does not cut it
    // off.
    section->setFixedHeight(section->sizeHint().height());
    tests::settleLayouts();
    const QImage image = section->grab().toImage();
    QLabel* title = nullptr;
    for (QLabel* label : section->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("PAGAMENTO"))
            title = label;
    }
    ASSERT_TRUE(title);
    // The label's own rectangle starts at 0, 0, so mapTo moves it to where the label lies in the
    // picture of the section.
    EXPECT_GT(pixelsNear(image, QRect(title->mapTo(section, QPoint()), title->size()), accent), 10);
    const QRect value(total->valueText()->mapTo(section, QPoint()), total->valueText()->size());
    EXPECT_GT(pixelsNear(image, value, valueColor), 10);
    tests::grabToPng(section, QStringLiteral("pricing_section_total"));
}

} // namespace
