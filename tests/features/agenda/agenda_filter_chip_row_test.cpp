// The filter chip row on its own: arrows only where chips lie beyond an edge, a step of 70 % of the
// visible width that stops at the ends, a choice made from outside brought to the middle, and what a tap
// on the chosen chip or on the "all" chip reports.

#include "features/agenda/widgets/agenda_filter_chip_row.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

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
        row->setOptions(options,
            [](const QString& name) { return name.endsWith("00") ? std::nullopt : std::optional(name.toUpper()); });
        row->setOnSelected([this](const std::optional<QString>& name) { reported.push_back(name); });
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
    EXPECT_FALSE(fits->leftArrow()->isVisible());
    EXPECT_FALSE(fits->rightArrow()->isVisible());

    AgendaFilterChipRow* row = showRow(14, 500);
    EXPECT_TRUE(row->allChip()->isChecked());
    EXPECT_EQ(row->scrollOffset(), 0);
    EXPECT_FALSE(row->leftArrow()->isVisible());
    ASSERT_TRUE(row->rightArrow()->isVisible());
    const int viewport = row->findChild<QScrollArea*>()->viewport()->width();
    row->rightArrow()->click();
    ASSERT_TRUE(waitUntil([&] { return row->scrollOffset() == std::min(int(viewport * 0.7), bar(row)->maximum()); }));
    EXPECT_TRUE(row->leftArrow()->isVisible());
    for (int i = 0; i < 20 && row->rightArrow()->isVisible(); ++i) {
        const int width = row->findChild<QScrollArea*>()->viewport()->width(); // narrower once the left arrow shows
        const int target = std::min(row->scrollOffset() + int(width * 0.7), bar(row)->maximum());
        row->rightArrow()->click();
        // The end moves in when the right arrow hides and the viewport widens.
        ASSERT_TRUE(waitUntil([&] { return row->scrollOffset() == std::min(target, bar(row)->maximum()); }));
    }
    EXPECT_EQ(row->scrollOffset(), bar(row)->maximum());
    EXPECT_FALSE(row->rightArrow()->isVisible());
}

TEST_F(AgendaFilterChipRowTest, AChoiceFromOutsideIsCentredAndTapsReportTheChoice)
{
    AgendaFilterChipRow* row = showRow(14, 500);
    EXPECT_EQ(row->chipOf("Profissional 00")->text(), "Profissional 00") << "no label: the value itself";
    EXPECT_EQ(row->chipOf("Profissional 03")->text(), "PROFISSIONAL 03");

    row->setSelected(QStringLiteral("Profissional 09"));
    QToolButton* chosen = row->chipOf("Profissional 09");
    const QWidget* viewport = row->findChild<QScrollArea*>()->viewport();
    ASSERT_TRUE(waitUntil([&] {
        const int centre = chosen->mapTo(viewport, chosen->rect().center()).x();
        return std::abs(centre - viewport->width() / 2) <= 2 || row->scrollOffset() == bar(row)->maximum();
    }));
    EXPECT_GT(row->scrollOffset(), 0);
    EXPECT_TRUE(chosen->isChecked());
    EXPECT_FALSE(row->allChip()->isChecked());

    QTest::mouseClick(chosen, Qt::LeftButton);
    QTest::mouseClick(row->chipOf("Profissional 02"), Qt::LeftButton);
    QTest::mouseClick(row->allChip(), Qt::LeftButton);
    const std::vector<std::optional<QString>> expected { std::nullopt, QString("Profissional 02"), std::nullopt };
    EXPECT_EQ(reported, expected);
}
