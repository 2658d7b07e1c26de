// The income statement tab as a manager reads it: each category's colour dot and the result in its colour.

#include "core/theme/app_colors.h"
#include "features/financial/widgets/financial_statement_tab.h"

#include "financial_screen_fixture.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>

using namespace oravela;
using namespace oravela::tests;

namespace {

class StatementTabTest : public FinancialScreenFixture
{
};

} // namespace

TEST_F(StatementTabTest, CategoryDotsShowTheirColourGreyWhenUnreadableAndNothingWithout)
{
    const QJsonArray categories { QJsonObject { { "name", "Consultas" }, { "color", "#10b981" }, { "percent", 50 } },
        QJsonObject { { "name", "Exames" }, { "color", "10b981" }, { "percent", 30 } },
        QJsonObject { { "name", "Outros" }, { "percent", 20 } } };
    const QJsonObject dre { { "revenue", QJsonObject { { "total_cents", 10000 }, { "categories", categories } } },
        { "result", QJsonObject { { "gross_profit_cents", -150000 }, { "gross_margin_percent", -12.5 } } } };
    auto* tab = show(new FinancialStatementTab);
    tab->setStatement(dre);
    settleLayouts();
    QList<QVariant> dots;
    for (const QLabel* dot : tab->findChildren<QLabel*>(QStringLiteral("statementDot")))
        dots.append(dot->property("color"));
    ASSERT_EQ(dots.size(), 3);
    EXPECT_EQ(dots[0].value<QColor>().rgba(), 0xFF10B981);
    EXPECT_EQ(dots[1].value<QColor>().rgba(), 0xFF9E9E9E) << "a colour without its \"#\" cannot be read";
    EXPECT_FALSE(dots[2].isValid()) << "no colour, no dot";
    EXPECT_TRUE(shows(tab, QStringLiteral("Prejuízo líquido")));
    EXPECT_TRUE(shows(tab, QStringLiteral("-12.5%")));
    EXPECT_FALSE(shows(tab, QStringLiteral("Custo dos atendimentos")));
}
