// The filter chip row on its own: arrows only where chips lie beyond an edge, a step of 70 % of the
// visible width that stops at the ends, a choice made from outside brought to the middle, and what a tap
// on the chosen chip or on the "all" chip reports.

#include "features/agenda/widgets/agenda_filter_chip_row.h"

#include "agenda_page_driver.h"
#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QKeySequence>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Fixture for one chip row on a bare host widget, without the agenda page around it. showRow()
// builds the row, the choices it reports land in reported, and the tests compare that list and the
// scroll bar with the row's own answers. GoogleTest makes a new fixture object per test, so
// reported starts empty.
class AgendaFilterChipRowTest : public ScreenTest
{
protected:
    AgendaFilterChipRow* showRow(int optionCount, int width)
    {
        auto* box = show(new QWidget);
        auto* row = new AgendaFilterChipRow(QStringLiteral("people"), "Profissional", "Todos", box);
        QList<AgendaChipOption> options;
        for (int i = 0; i < optionCount; ++i)
            options.append({ QStringLiteral("Profissional %1").arg(i, 2, 10, QChar('0')), QColor(Qt::blue) });
        // Covers both label cases at once: option 00 gets no label and has to fall back to its
        // name, the others are upper-cased, so a chip reporting its label instead of its name
        // would be noticed.
        row->setOptions(options,
            [](const QString& name) { return name.endsWith("00") ? std::nullopt : std::optional(name.toUpper()); });
        row->setOnSelected([this](const std::optional<QString>& name) { reported.push_back(name); });
        // No layout holds the row, so its size is set by hand; the height is asked for after
        // setOptions(), once the options are known.
        row->setGeometry(0, 0, width, row->sizeHint().height());
        row->show();
        settleLayouts();
        return row;
    }

    static QScrollBar* bar(AgendaFilterChipRow* row) { return row->findChild<QScrollArea*>()->horizontalScrollBar(); }

    std::vector<std::optional<QString>> reported;
};

} // namespace

TEST_F(AgendaFilterChipRowTest, ArrowsStepSeventyPercentAndStopAtTheEnds)
{
    AgendaFilterChipRow* fits = showRow(2, 900);
    EXPECT_FALSE(agendaChipArrowLeft(fits)->isVisible());
    EXPECT_FALSE(agendaChipArrowRight(fits)->isVisible());

    AgendaFilterChipRow* row = showRow(14, 500);
    EXPECT_TRUE(agendaAllChip(row)->isChecked());
    EXPECT_EQ(row->scrollOffset(), 0);
    EXPECT_FALSE(agendaChipArrowLeft(row)->isVisible());
    ASSERT_TRUE(agendaChipArrowRight(row)->isVisible());
    // Measured before the click, because the left arrow that the step brings up takes room from
    // the viewport.
    const int viewport = row->findChild<QScrollArea*>()->viewport()->width();
    agendaChipArrowRight(row)->click();
    ASSERT_TRUE(waitUntil([&] { return row->scrollOffset() == std::min(int(viewport * 0.7), bar(row)->maximum()); }));
    EXPECT_TRUE(agendaChipArrowLeft(row)->isVisible());
    // The cap of 20 clicks ends the loop if the right arrow stays visible; the two checks after it
    // then fail instead of the test hanging.
    for (int i = 0; i < 20 && agendaChipArrowRight(row)->isVisible(); ++i) {
        const int width = row->findChild<QScrollArea*>()->viewport()->width(); // narrower once the left arrow shows
        // Taken before the click, from the present offset: at offset 300 with a viewport of 401,
        // int(280.7) is 280 and the target 580, or the maximum if that is smaller.
        const int target = std::min(row->scrollOffset() + int(width * 0.7), bar(row)->maximum());
        agendaChipArrowRight(row)->click();
        // The end moves in when the right arrow hides and the viewport widens.
        ASSERT_TRUE(waitUntil([&] { return row->scrollOffset() == std::min(target, bar(row)->maximum()); }));
    }
    EXPECT_EQ(row->scrollOffset(), bar(row)->maximum());
    EXPECT_FALSE(agendaChipArrowRight(row)->isVisible());
}

TEST_F(AgendaFilterChipRowTest, AChoiceFromOutsideIsCentredAndTapsReportTheChoice)
{
    AgendaFilterChipRow* row = showRow(14, 500);
    EXPECT_EQ(agendaChip(row, "Profissional 00")->text(), "Profissional 00") << "no label: the value itself";
    EXPECT_EQ(agendaChip(row, "Profissional 03")->text(), "PROFISSIONAL 03");

    row->setSelected(QStringLiteral("Profissional 09"));
    QToolButton* chosen = agendaChip(row, "Profissional 09");
    const QWidget* viewport = row->findChild<QScrollArea*>()->viewport();
    // A chip near the end of the row cannot reach the middle, so resting at the maximum counts as
    // well.
    ASSERT_TRUE(waitUntil([&] {
        const int centre = chosen->mapTo(viewport, chosen->rect().center()).x();
        return std::abs(centre - viewport->width() / 2) <= 2 || row->scrollOffset() == bar(row)->maximum();
    }));
    // Rules out a row with nothing to scroll, where offset 0 equals maximum 0 and the wait passes
    // at once.
    EXPECT_GT(row->scrollOffset(), 0);
    EXPECT_TRUE(chosen->isChecked());
    EXPECT_FALSE(agendaAllChip(row)->isChecked());

    QTest::mouseClick(chosen, Qt::LeftButton);
    QTest::mouseClick(agendaChip(row, "Profissional 02"), Qt::LeftButton);
    QTest::mouseClick(agendaAllChip(row), Qt::LeftButton);
    // Tapping the chosen chip clears the choice, hence the first nullopt. Three taps give three
    // entries, so setSelected() itself reported nothing.
    const std::vector<std::optional<QString>> expected { std::nullopt, QString("Profissional 02"), std::nullopt };
    EXPECT_EQ(reported, expected);
}

// Names come from the clinic's records: an "&" shows as written, is no shortcut, and the chip reports the name.
TEST_F(AgendaFilterChipRowTest, ANameWithAnAmpersandShowsAsWrittenAndIsReportedAsStored)
{
    auto* box = show(new QWidget);
    auto* row = new AgendaFilterChipRow(QStringLiteral("meeting_room"), "Sala", "Todas", box);
    const QList<AgendaChipOption> options { { QStringLiteral("Sala Azul & Verde"), QColor(Qt::blue) },
        { QStringLiteral("Dra. Ana & Bia"), QColor(Qt::red), {}, true } };
    row->setOnSelected([this](const std::optional<QString>& name) { reported.push_back(name); });
    row->setOptions(options, {});
    row->setGeometry(0, 0, 700, row->sizeHint().height());
    row->show();
    settleLayouts();
    // Set again as every load does: the chips stay and so do their labels.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const char* name : { "Sala Azul & Verde", "Dra. Ana & Bia" }) {
            // Looked up by the optionName property, which keeps the single "&"; only the button
            // text has it doubled.
            QToolButton* chip = agendaChip(row, QString::fromUtf8(name));
            ASSERT_TRUE(chip);
            EXPECT_EQ(chip->text(), QString::fromUtf8(name).replace("&", "&&")) << "a button shows a doubled & as one";
            EXPECT_TRUE(QKeySequence::mnemonic(chip->text()).isEmpty()) << "no shortcut letter";
        }
        row->setOptions(options, {});
    }
    QTest::mouseClick(agendaChip(row, "Sala Azul & Verde"), Qt::LeftButton);
    // Exactly one entry, although setOptions() has run three times by now: setting the options
    // again must not make a tap report twice.
    EXPECT_EQ(reported, std::vector<std::optional<QString>> { QString("Sala Azul & Verde") });
}

TEST_F(AgendaFilterChipRowTest, DraggingTheChipsWithTheMouseScrollsThemWithoutChoosing)
{
    AgendaFilterChipRow* row = showRow(14, 500);
    QToolButton* chip = agendaChip(row, "Profissional 01");
    // The pointer moves over the screen while the chip moves with the row under it.
    const QPoint pressed = chip->mapToGlobal(chip->rect().center());
    // Converted anew for each event: once the row has scrolled by 40, the chip lies 40 px further
    // left, and a local position worked out beforehand would be off by that much.
    const auto onChip = [chip](QPoint global) { return chip->mapFromGlobal(global); };
    QTest::mousePress(chip, Qt::LeftButton, {}, onChip(pressed));
    QTest::mouseMove(chip, onChip(pressed - QPoint(40, 0)));
    QTest::mouseMove(chip, onChip(pressed - QPoint(80, 0)));
    QTest::mouseRelease(chip, Qt::LeftButton, {}, onChip(pressed - QPoint(80, 0)));
    // The whole travel of 80 px counts, including the part before the press was recognised as a
    // drag.
    EXPECT_EQ(row->scrollOffset(), 80);
    EXPECT_TRUE(reported.empty());
    EXPECT_FALSE(chip->isChecked());
    EXPECT_TRUE(agendaChipArrowLeft(row)->isVisible());
}
