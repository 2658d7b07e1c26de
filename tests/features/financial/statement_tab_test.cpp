// The income statement tab and the expense report as a manager reads them: each category's colour dot, the
// result, the classes and what is still to pay.

#include "core/theme/app_colors.h"
#include "features/financial/widgets/expense_report_section.h"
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

TEST_F(StatementTabTest, TheExpenseReportListsItsClassesAndDotsAsTheCategoriesDo)
{
    const QJsonArray categories { QJsonObject {
                                      { "name", "Aluguel" }, { "color", "#ef4444" }, { "amount_cents", 30000 } },
        QJsonObject { { "name", "Energia" }, { "color", "red" }, { "amount_cents", 15000 } },
        QJsonObject { { "name", "Taxas" }, { "amount_cents", 5000 } } };
    const QJsonObject expenses { { "total_cents", 50000 }, { "open_cents", 15000 }, { "open_count", 3 },
        { "categories", categories },
        { "by_classification",
            QJsonObject { { "fixed_cents", 20000 }, { "variable_cents", 10000 }, { "investment_cents", 0 } } } };
    auto* report = show(new ExpenseReportSection);
    report->setStatement(QJsonObject { { "expenses", expenses } });
    settleLayouts();
    QList<QRgb> dots;
    for (const QLabel* dot : report->findChildren<QLabel*>(QStringLiteral("expenseReportDot")))
        dots.append(dot->property("color").value<QColor>().rgba());
    const QRgb muted = appColors().inkMuted.rgba();
    // The classes first (no colour), then the categories by amount.
    EXPECT_EQ(dots, (QList<QRgb> { muted, muted, muted, 0xFFEF4444, 0xFF9E9E9E, muted }));
    QStringList texts;
    for (const QLabel* label : report->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Sem classe")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Investimento")));
}
