// A tab chip keeps its label shaped between paints: a new label or font must paint as a chip made with it.

#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/navigation/app_tab_chip.h"

#include "kit_test.h"
#include "wait_for.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace oravela;
using oravela::tests::KitTest;
using oravela::tests::waitUntil;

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

// A chip labelled with a name from the service ("Itaú & Cia", "Banco &Azul") shows it as written and no Alt
// key presses it, also after its label was changed.
TEST_F(TabChipTest, AnAmpersandInAChipsLabelIsNoShortcut)
{
    QList<QAbstractButton*> chips { place(new AppTabChip(QStringLiteral("Banco &Azul"), false, std::nullopt)),
        place(new AppActionChip(QStringLiteral("Ótica &Brasil"), AppIconKind::add)) };
    m_window.activateWindow();
    QCoreApplication::processEvents();
    for (QAbstractButton* chip : chips) {
        SCOPED_TRACE(chip->text().toStdString());
        QSignalSpy clicks(chip, &QAbstractButton::clicked);
        EXPECT_TRUE(chip->shortcut().isEmpty());
        QTest::keyClick(&m_window, chip->text().at(chip->text().indexOf(u'&') + 1).toLatin1(), Qt::AltModifier);
        chip->setText(QStringLiteral("Caixa &Dois"));
        QTest::keyClick(&m_window, 'd', Qt::AltModifier);
        QTest::keyClick(&m_window, 'd', Qt::AltModifier);
        // A shortcut presses its button a moment later (an animated click).
        EXPECT_FALSE(waitUntil([&clicks] { return clicks.count() > 0; }, std::chrono::milliseconds(1000)));
        EXPECT_TRUE(chip->shortcut().isEmpty());
    }
}
