// A tab chip keeps its label shaped between paints: a new label or font must paint as a chip made with it.

#include "core/widgets/navigation/app_tab_chip.h"

#include "kit_test.h"

#include <QImage>

using namespace oravela;
using oravela::tests::KitTest;

namespace {

using TabChipTest = KitTest;

QImage paintedChip(AppTabChip& chip)
{
    chip.resize(chip.sizeHint());
    return chip.grab().toImage();
}

TEST_F(TabChipTest, ANewLabelOrFontPaintsAsAChipMadeWithIt)
{
    AppTabChip chip(QStringLiteral("Agenda"), false, std::nullopt);
    const QImage first = paintedChip(chip);
    AppTabChip again(QStringLiteral("Agenda"), false, std::nullopt);
    EXPECT_EQ(paintedChip(again), first);

    chip.setText(QStringLiteral("Financeiro e convênios"));
    AppTabChip renamed(QStringLiteral("Financeiro e convênios"), false, std::nullopt);
    EXPECT_EQ(paintedChip(chip), paintedChip(renamed));
    EXPECT_NE(paintedChip(chip).size(), first.size());

    QFont larger = chip.font();
    larger.setPixelSize(17);
    chip.setFont(larger);
    renamed.setFont(larger);
    EXPECT_EQ(paintedChip(chip), paintedChip(renamed));

    // A label one line cannot show is drawn as a rectangle of text.
    chip.setText(QStringLiteral("Duas\nlinhas"));
    AppTabChip twoLines(QStringLiteral("Duas\nlinhas"), false, std::nullopt);
    twoLines.setFont(larger);
    EXPECT_EQ(paintedChip(chip), paintedChip(twoLines));
}

} // namespace
