// The text of a kit table cell: drawn from one layout, it must land on the same pixels as a text drawn in
// the cell's rectangle, elided the same way, for every alignment.

#include "core/widgets/data/kit_cell_delegate.h"

#include "kit_test.h"

#include <QImage>
#include <QPainter>

using namespace oravela;
using oravela::tests::KitTest;

namespace {

// Makes drawCellText public for the test. It is called on the class itself, so no delegate, model
// or view is needed.
class CellTextProbe : public KitCellDelegate
{
public:
    using KitCellDelegate::drawCellText;
};

using CellTextTest = KitTest;

// A fresh white cell. The drawn and expected images both start from it, so a difference between
// them can come only from the text.
QImage blankCell()
{
    QImage image(QSize(160, 40), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

TEST_F(CellTextTest, DrawsWhereARectangleOfTextWouldForEveryAlignmentAndCut)
{
    struct Case
    {
        const char* name;
        QString text;
        Qt::Alignment alignment;
        Qt::TextElideMode mode;
        // Zero or less means the text's own measured width, worked out in the loop.
        int width;
    };
    const QString longName = QStringLiteral("Maria Aparecida da Conceição Albuquerque");
    const Case cases[] = {
        { "fits, left", QStringLiteral("Insumo 12"), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight, 140 },
        { "fits, right", QStringLiteral("R$ 1.250,00"), Qt::AlignRight | Qt::AlignVCenter, Qt::ElideRight, 140 },
        { "fits, centred", QStringLiteral("12/03/2026"), Qt::AlignCenter, Qt::ElideRight, 137 },
        { "fits, top", QStringLiteral("Ágil"), Qt::AlignLeft | Qt::AlignTop, Qt::ElideRight, 140 },
        { "fits, bottom right", QStringLiteral("7"), Qt::AlignRight | Qt::AlignBottom, Qt::ElideRight, 140 },
        { "cut at the end", longName, Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight, 90 },
        { "cut in the middle, right", longName, Qt::AlignRight | Qt::AlignVCenter, Qt::ElideMiddle, 101 },
        { "exactly the text's width", QStringLiteral("Consultório 1"), Qt::AlignRight | Qt::AlignVCenter,
            Qt::ElideRight, -1 },
        { "two lines", QStringLiteral("Linha um\nLinha dois"), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight, 140 },
        { "empty", QString(), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight, 140 },
    };
    QFont font = QFont();
    font.setPixelSize(13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The width is measured with the very font used for drawing, which gives the boundary
        // case: text that fills its area exactly must not be elided.
        const int width = c.width > 0 ? c.width : QFontMetrics(font).horizontalAdvance(c.text);
        // The area sits off the image's corner, so an offset lost in drawing would move the
        // pixels. With the widest case it ends at 6 + 140 = 146 of 160 across and 3 + 34 = 37 of
        // 40 down, inside the image.
        const QRect area(6, 3, width, 34);
        QImage drawn = blankCell();
        QImage expected = blankCell();
        {
            // The inner block ends the painter before its image is compared.
            QPainter painter(&drawn);
            painter.setFont(font);
            painter.setPen(Qt::black);
            CellTextProbe::drawCellText(painter, area, c.alignment, c.text, c.mode);
        }
        {
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // The reference result: Qt elides the text to the same width and places it in the
            // rectangle itself.
            painter.drawText(area, int(c.alignment), painter.fontMetrics().elidedText(c.text, c.mode, area.width()));
        }
        EXPECT_EQ(drawn, expected);
        // Guards against two equally blank images passing as a match. With text, the blank
        // comparison must be false; for the empty case it must be true, so the two sides always
        // have to differ.
        EXPECT_NE(drawn == blankCell(), !c.text.isEmpty());
    }
}

} // namespace
