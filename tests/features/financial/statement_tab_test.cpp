// The income statement tab and the expense report as a manager reads them: each category's colour dot, the
// result, the classes and what is still to pay.

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/elided_label.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/widgets/expense_report_section.h"
#include "features/financial/widgets/financial_statement_tab.h"

#include "financial_screen_fixture.h"
#include "screenshot.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The tests hand JSON statements straight to the statement tab or the expense report and read back
// what the labels show. No request is involved: setStatement fills the widget, settleLayouts lets
// it take its final shape, and labels are then found by text or object name. The two helpers below
// look at visible labels, so the widget has to be shown before they are used.
class StatementTabTest : public FinancialScreenFixture
{
};

// The label showing `text`, none when the tab shows none.
const QLabel* statementLabelOf(const QWidget* tab, const QString& text)
{
    // The whole text has to match, leading spaces included: "  Fixas" with its two spaces is a
    // sub-line and differs from "Fixas". A hidden label with the right text is passed over, so it
    // counts as absent.
    for (const QLabel* label : tab->findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisible())
            return label;
    }
    return nullptr;
}

// The amount on the right of the row labelled `text`, empty when there is no such row.
QString statementAmountOf(const QWidget* tab, const QString& text)
{
    // The amount is taken to be the last label under the row's parent, so a label added to a row
    // after its amount would be read in its place.
    const QLabel* label = statementLabelOf(tab, text);
    return label ? label->parentWidget()->findChildren<QLabel*>().last()->text() : QString();
}

} // namespace

TEST_F(StatementTabTest, CategoryDotsShowTheirColourGreyWhenUnreadableAndNothingWithout)
{
    // Three colours to tell apart: one that can be read, one without its "#", and none at all.
    const QJsonArray categories { QJsonObject { { "name", "Consultas" }, { "color", "#10b981" }, { "percent", 50 } },
        QJsonObject { { "name", "Exames" }, { "color", "10b981" }, { "percent", 30 } },
        QJsonObject { { "name", "Outros" }, { "percent", 20 } } };
    // The negative profit of -150000 cents is what turns the result's title into "Prejuízo
    // líquido". With no executed_costs in the statement, the attendance card has to stay away.
    const QJsonObject dre { { "revenue", QJsonObject { { "total_cents", 10000 }, { "categories", categories } } },
        { "result", QJsonObject { { "gross_profit_cents", -150000 }, { "gross_margin_percent", -12.5 } } } };
    auto* tab = show(new FinancialStatementTab);
    tab->setStatement(dre);
    settleLayouts();
    // Kept as QVariant and not as QColor, because an invalid variant is how a dot without a colour
    // is told from one with a fallback colour.
    QList<QVariant> dots;
    for (const QLabel* dot : tab->findChildren<QLabel*>(QStringLiteral("statementDot")))
        dots.append(dot->property("color"));
    // An ASSERT, as the lines below index the list. The category without a colour still has its
    // label, so three are expected.
    ASSERT_EQ(dots.size(), 3);
    // The value is in the order alpha, red, green, blue, so #10b981 comes back fully opaque as
    // 0xFF10B981.
    EXPECT_EQ(dots[0].value<QColor>().rgba(), 0xFF10B981);
    EXPECT_EQ(dots[1].value<QColor>().rgba(), 0xFF9E9E9E) << "a colour without its \"#\" cannot be read";
    EXPECT_FALSE(dots[2].isValid()) << "no colour, no dot";
    EXPECT_TRUE(shows(tab, QStringLiteral("Prejuízo líquido")));
    EXPECT_TRUE(shows(tab, QStringLiteral("-12.5%")));
    EXPECT_FALSE(shows(tab, QStringLiteral("Custo dos atendimentos")));
}

TEST_F(StatementTabTest, TheExpenseReportListsItsClassesAndDotsAsTheCategoriesDo)
{
    // "red" stands for a colour that cannot be read here, even though it is a colour name, and
    // gives the same grey as a value without "#".
    const QJsonArray categories { QJsonObject {
                                      { "name", "Aluguel" }, { "color", "#ef4444" }, { "amount_cents", 30000 } },
        QJsonObject { { "name", "Energia" }, { "color", "red" }, { "amount_cents", 15000 } },
        QJsonObject { { "name", "Taxas" }, { "amount_cents", 5000 } } };
    // The classes sent add up to 20000 + 10000 + 0 = 30000 of 50000, which leaves 20000 without a
    // class; that is where the "Sem classe" row comes from. The investment class, at zero, gets no
    // row.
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
    // Muted ink marks the rows without a colour. Three classes are shown (fixed, variable, none),
    // then Aluguel, Energia and Taxas at 30000, 15000 and 5000. Taxas has no colour and is muted
    // here, whereas the statement tab leaves such a dot without one.
    const QRgb muted = appColors().inkMuted.rgba();
    // The classes first (no colour), then the categories by amount.
    EXPECT_EQ(dots, (QList<QRgb> { muted, muted, muted, 0xFFEF4444, 0xFF9E9E9E, muted }));
    // Texts are gathered from both kinds of label, so a class is found whichever kind draws it.
    QStringList texts;
    for (const QLabel* label : report->findChildren<QLabel*>())
        texts.append(label->text());
    for (const ElidedLabel* label : report->findChildren<ElidedLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Sem classe")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Investimento")));
}

// The expense block's sub-lines and the attendance-cost card appear only with figures to show, with the amounts
// the service sent (the non-deductible part worked out only beside an operating deductible part).
TEST_F(StatementTabTest, SubLinesAndTheAttendanceCostShowOnlyWithTheirFigures)
{
    // Each case is a statement with the amounts, texts and absences expected of it. In the first,
    // the part that is not deductible is 100000 - 30000 = 70000 and the 1 that was sent is
    // ignored. In the second there are no operating figures, so the 100 sent is shown, not 500 -
    // 200 = 300.
    const struct
    {
        const char* name;
        const char* dre;
        // Row label and its amount in cents; indented labels are the sub-lines.
        QList<std::pair<const char*, qint64>> rows;
        QStringList texts;
        // Labels that must not be visible. The attendance cases show that the counts decide: a
        // count of 0 hides the card despite a total of 9000, and an unpriced count of 0 hides its
        // line despite 5000 cents.
        QStringList absent;
    } cases[] = {
        { "operating deductible part",
            R"({"expenses":{"operating_total_cents":100000,"operating_deductible_cents":30000,
                "non_deductible_cents":1}})",
            { { "  Dedutíveis fiscalmente", 30000 }, { "  Não dedutíveis", 70000 } }, {},
            { "Por classificação", "Custo dos atendimentos" } },
        { "parts as sent", R"({"expenses":{"total_cents":500,"deductible_cents":200,"non_deductible_cents":100}})",
            { { "Total de despesas", 500 }, { "  Dedutíveis fiscalmente", 200 }, { "  Não dedutíveis", 100 } }, {},
            {} },
        { "fixed only", R"({"expenses":{"total_cents":500,"by_classification":{"fixed_cents":300}}})",
            { { "  Fixas", 300 } }, { "Por classificação" },
            { "  Dedutíveis fiscalmente", "  Não dedutíveis", "  Variáveis" } },
        { "one attendance without a cost",
            R"({"executed_costs":{"count":1,"total_cents":0,"unpriced_total_cents":5000,"unpriced_count":0}})",
            { { "1 atendimento realizado", 0 } },
            { "Para ver o custo, informe o Custo estrutural por minuto em Configurações › Precificação e os insumos e "
              "honorários no cadastro de cada atividade." },
            { "1 atendimento sem valor custou" } },
        { "attendances, two unpriced",
            R"({"executed_costs":{"count":3,"total_cents":9000,"structure_cents":6000,"supplies_cents":2000,
                "fees_cents":1000,"unpriced_total_cents":5000,"unpriced_count":2}})",
            { { "3 atendimentos realizados", 9000 }, { "  Hora clínica", 6000 }, { "  Insumos", 2000 },
                { "  Honorários", 1000 }, { "2 atendimentos sem valor custaram", 5000 } },
            { "Estimativa pelo cadastro das atividades (custo por minuto, insumos e honorários). Não entra no "
              "resultado acima: aluguel, equipe e compra de insumo já estão nas despesas." },
            {} },
        { "no attendance", R"({"executed_costs":{"count":0,"total_cents":9000}})", {}, {},
            { "Custo dos atendimentos" } },
    };
    // One tab serves all the cases in turn, so each statement also has to clear what the one
    // before it showed.
    auto* tab = show(new FinancialStatementTab);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tab->setStatement(QJsonDocument::fromJson(c.dre).object());
        settleLayouts();
        // The expected text goes through formatFinancialCents, so the check is about the amount
        // and does not repeat the currency format.
        for (const auto& [label, cents] : c.rows)
            EXPECT_EQ(statementAmountOf(tab, QString::fromUtf8(label)), formatFinancialCents(cents)) << label;
        for (const QString& text : c.texts)
            EXPECT_TRUE(statementLabelOf(tab, text)) << text.toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(statementLabelOf(tab, text)) << text.toStdString();
    }
}

// Block totals and the result are bold, a group's header semi-bold, the margin plain in the result's colour.
TEST_F(StatementTabTest, TheResultIsBoldAndTheMarginPlainInItsColour)
{
    // The parent name puts Energia under a header of its own, Utilidades, which gives the test a
    // group header and a plain row to compare.
    const QJsonArray categories { QJsonObject {
        { "name", "Energia" }, { "parent_name", "Utilidades" }, { "amount_cents", 4000 }, { "percent", 40 } } };
    auto* tab = show(new FinancialStatementTab);
    // A profit of exactly zero is not a loss: the title stays "Resultado líquido" and the colour
    // is the one for success.
    tab->setStatement(
        QJsonObject { { "revenue", QJsonObject { { "total_cents", 10000 }, { "categories", categories } } },
            { "result", QJsonObject { { "gross_profit_cents", 0 }, { "gross_margin_percent", 0 } } } });
    settleLayouts();
    const auto weight = [tab](const QString& text) {
        const QLabel* label = statementLabelOf(tab, text);
        // A label that is not found gives Thin, a weight none of the checks expects, so a missing
        // row fails instead of passing unnoticed.
        return label ? label->font().weight() : QFont::Thin;
    };
    EXPECT_EQ(weight(QStringLiteral("Total de receitas")), QFont::Bold);
    EXPECT_EQ(weight(QStringLiteral("Resultado líquido")), QFont::Bold);
    EXPECT_EQ(weight(QStringLiteral("Utilidades")), QFont::DemiBold);
    EXPECT_EQ(weight(QStringLiteral("Energia")), QFont::Normal);
    EXPECT_EQ(weight(QStringLiteral("Margem líquida")), QFont::Normal);
    // The margin's value is a label apart from its title and is found by its text; a margin of 0
    // is written with one decimal.
    const QLabel* margin = statementLabelOf(tab, QStringLiteral("0.0%"));
    ASSERT_TRUE(margin);
    EXPECT_EQ(margin->font().weight(), QFont::Normal);
    // The colour is read from the label's palette, where it has to be set for this check to see
    // it.
    EXPECT_EQ(margin->palette().color(QPalette::WindowText), appColors().success);
    grabToPng(tab, "financial_statement_result");
}
