/*
 * Checks the notice that reports attendances recorded without a value, split into those whose
 * activity has no price and those whose name matches no activity. Each test fills an
 * UnpricedActivities, builds the notice from it and reads it back through child widgets found by
 * object name, so renaming those children breaks the lookups. The first test goes on to click the
 * chips and compares what the two callbacks received. The second leaves one group at its default
 * count and gives the other a count without entries.
 */
#include "core/widgets/buttons/app_action_chip.h"
#include "features/financial/widgets/unpriced_activities_notice.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "widget_driver.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace oravela;
using namespace oravela::tests;

namespace {

class UnpricedActivitiesNoticeTest : public ScreenTest
{
protected:
    // Joins the visible text and the tooltip into one string, so a single comparison covers both
    // the cut name and the whole one. The order is that of the child tree, which the expected
    // lists rely on.
    static QStringList chipTexts(QWidget* notice)
    {
        QStringList texts;
        for (const AppActionChip* chip : notice->findChildren<AppActionChip*>(QStringLiteral("unpricedNoticeChip")))
            texts.append(chip->text() + QStringLiteral(" | ") + chip->toolTip());
        return texts;
    }

    static QStringList lines(QWidget* notice)
    {
        QStringList texts;
        for (const QLabel* line : notice->findChildren<QLabel*>(QStringLiteral("unpricedNoticeText")))
            texts.append(line->text());
        return texts;
    }
};

// Each group says how many attendances came in without value and offers a chip per activity or name; a name
// past 14 characters is cut on its chip only.
TEST_F(UnpricedActivitiesNoticeTest, EachGroupCountsItsAttendancesAndOffersAChipPerActivityOrName)
{
    QStringList priced;
    QStringList created;
    UnpricedActivities inputs;
    inputs.unpricedCount = 1;
    inputs.unpricedProcedures = { QJsonObject { { "id", "p7" }, { "label", "Limpeza" }, { "count", 1 } } };
    // A known activity is handed on by its id, here "p7", while an unmatched name has no id and is
    // handed on as text.
    inputs.onPriceProcedure = [&priced](const QString& id) { priced.append(id); };
    // The counts of the two names below, 2 and 1, add up to these 3.
    inputs.unmatchedCount = 3;
    inputs.unmatchedServices = { QJsonObject { { "label", "Avaliação geral" }, { "count", 2 } },
        QJsonObject { { "label", "Consulta extra" }, { "count", 1 } } };
    inputs.onCreateActivity = [&created](const QString& name) { created.append(name); };
    // At the top of a page, as the pending list holds it.
    auto* page = show(new QWidget);
    auto* column = new QVBoxLayout(page);
    auto* notice = new UnpricedActivitiesNotice(inputs, page);
    column->addWidget(notice);
    column->addStretch(1);
    notice->show();
    settleLayouts();

    const QStringList shown = lines(notice);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(
        shown.at(0).contains(QStringLiteral("1 atendimento entrou sem valor porque a atividade está sem preço.")));
    EXPECT_TRUE(shown.at(1).contains(
        QStringLiteral("3 atendimentos entraram sem valor com um nome que não é atividade cadastrada.")));
    // "Consulta extra" has 14 characters and stays whole; "Avaliação geral" has 15.
    EXPECT_EQ(chipTexts(notice),
        (QStringList { QStringLiteral("Limpeza · 1 | Cadastrar o preço de Limpeza"),
            QStringLiteral("Avaliação ger… · 2 | Cadastrar a atividade Avaliação geral"),
            QStringLiteral("Consulta extra · 1 | Cadastrar a atividade Consulta extra") }));
    const auto tags = notice->findChildren<QLabel*>(QStringLiteral("unpricedNoticeTag"));
    ASSERT_EQ(tags.size(), 2);
    for (const QLabel* tag : tags) {
        EXPECT_EQ(tag->property("iconName").toString(), QStringLiteral("sell_outlined"));
        EXPECT_FALSE(tag->pixmap().isNull());
    }
    grabToPng(page, "unpriced_activities_notice");

    const auto chips = notice->findChildren<AppActionChip*>(QStringLiteral("unpricedNoticeChip"));
    // The price group's chip comes first, so index 1 is the first unmatched name, the one whose
    // chip text was cut.
    chips.at(0)->click();
    chips.at(1)->click();
    EXPECT_EQ(priced, QStringList { QStringLiteral("p7") });
    EXPECT_EQ(created, QStringList { QStringLiteral("Avaliação geral") }) << "the whole name goes on";
}

TEST_F(UnpricedActivitiesNoticeTest, AGroupWithoutAttendancesIsLeftOutAndAnEmptyListShowsItsLineAlone)
{
    UnpricedActivities inputs;
    inputs.unmatchedCount = 2;
    auto* notice = show(new UnpricedActivitiesNotice(inputs));
    const QStringList shown = lines(notice);
    ASSERT_EQ(shown.size(), 1);
    // The line is markup, not bare text, which is why its wording is looked for inside it rather
    // than compared whole.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("<span")));
    EXPECT_TRUE(shown.first().contains(QStringLiteral("2 atendimentos entraram sem valor")));
    EXPECT_TRUE(chipTexts(notice).isEmpty());
}

} // namespace
