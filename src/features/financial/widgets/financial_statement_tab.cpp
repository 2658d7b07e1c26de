/*
 * Draws the statement as a column of cards and exports it as a CSV. setStatement keeps the JSON in
 * m_dre, throws the old cards away and asks each card builder for a new one; the builders only
 * read m_dre, as the export does, so both show the same period. The static helpers make rows
 * without a parent, which statementCard then gathers under one title. Amounts stay whole cents
 * until a label formats them.
 */
#include "features/financial/widgets/financial_statement_tab.h"

#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/financial_settings_rules.h"
#include "features/financial/models/financial_statement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Plain text, because some labels carry names from the data: a category called "<b>A</b>" shows
// its tags instead of turning bold.
QLabel* statementLabel(const QString& text, const QString& style = {})
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// Each piece ends in a semicolon so that the result can follow another style. The weight counts
// only when bold is set: (true, {}, 600) gives "font-weight: 600;", while (false, {}, 600) gives
// an empty style, and statementLabel then sets none.
QString statementStyle(bool bold, const QColor& color = {}, int boldWeight = 700)
{
    QString style = bold ? QStringLiteral("font-weight: %1;").arg(boldWeight) : QString();
    if (color.isValid())
        style += QStringLiteral("color: %1;").arg(color.name());
    return style;
}

// The label comes first and takes the spare width, the amount comes second. resultCard relies on
// the amount being the last label of the row.
QWidget* statementAmountRow(const QString& label, qint64 cents, bool bold = false, const QColor& color = {})
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(statementLabel(label, statementStyle(bold, color)), 1);
    layout->addWidget(statementLabel(formatFinancialCents(cents), statementStyle(bold, color)));
    return row;
}

QWidget* statementCategoryRow(const QJsonObject& row)
{
    // A row without a level counts as 0: neither indented, as level 2 is by 16 pixels, nor
    // semi-bold, as level 1 is.
    const int level = static_cast<int>(jsonWholePart(row.value(u"_level")).value_or(0));
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(level == 2 ? 16 : 0, 1, 0, 1);
    auto* dot = new QLabel;
    dot->setFixedSize(10, 10);
    dot->setObjectName(QStringLiteral("statementDot"));
    // Without a colour the dot's place stays empty.
    if (const std::optional<QColor> color = financialCategoryColor(row.value(u"color"))) {
        // Keeps the colour on the dot as a value, readable without taking the style sheet apart.
        dot->setProperty("color", *color);
        // Written out as rgba because color.name() leaves the alpha out. A radius of 5 on a box of
        // 10 makes it round.
        dot->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, %4); border-radius: 5px")
                               .arg(color->red())
                               .arg(color->green())
                               .arg(color->blue())
                               .arg(color->alpha()));
    }
    layout->addWidget(dot);
    // A group's header is semi-bold, lighter than the blocks' totals.
    const QString style = QStringLiteral("font-size: 12px;") + statementStyle(level == 1, {}, 600);
    layout->addWidget(statementLabel(readText(row, u"name", QStringLiteral("—")), style), 1);
    // Percent and amount share one label, so they stay together at the right edge while the name
    // takes the rest of the row.
    layout->addWidget(statementLabel(statementPercentText(row.value(u"percent").toDouble()) + QStringLiteral("  ")
            + formatFinancialCents(statementRowCents(row)),
        style));
    return widget;
}

QFrame* statementDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1").arg(appColors().borderSoft.name()));
    return line;
}

// A widget rather than layout spacing, because a card's content is a list of widgets. The card's
// own spacing of 2 comes on both sides, so a gap of 4 parts its neighbours by 8 pixels.
QWidget* statementGap(int pixels)
{
    auto* gap = new QWidget;
    gap->setFixedHeight(pixels);
    return gap;
}

QLabel* statementHint(const QString& text)
{
    QLabel* hint = statementLabel(text, QStringLiteral("font-size: 12px; color: %1").arg(appColors().inkMuted.name()));
    hint->setWordWrap(true);
    return hint;
}

// Adding the rows to the column makes the body their parent, which ends the caller's ownership.
// They appear in the order of the list, below the title.
QWidget* statementCard(const QString& title, const QList<QWidget*>& rows)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(statementLabel(title, QStringLiteral("font-size: 16px; font-weight: 600")));
    for (QWidget* row : rows)
        column->addWidget(row);
    auto* card = new AppSurfaceCard;
    card->setContent(body);
    return card;
}

// Appends to the rows already there, so the caller puts its total and divider first. An empty list
// leaves one hint in place of the categories, so the card doesn't end on a bare divider.
void statementAddGrouped(QList<QWidget*>& rows, const JsonList& categories, const QString& empty)
{
    if (categories.isEmpty()) {
        rows.append(statementHint(empty));
        return;
    }
    for (const QJsonObject& row : groupStatementRows(categories))
        rows.append(statementCategoryRow(row));
}

} // namespace

FinancialStatementTab::FinancialStatementTab(QWidget* parent)
    : QWidget(parent)
    , m_cards(new QVBoxLayout)
{
    setObjectName(QStringLiteral("financialStatement"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton* exportButton = makeTextButton(QStringLiteral("Exportar planilha"));
    exportButton->setObjectName(QStringLiteral("statementExport"));
    connect(exportButton, &QPushButton::clicked, this, [this] { exportSheet(); });
    layout->addWidget(exportButton, 0, Qt::AlignRight);
    m_cards->setSpacing(12);
    // The cards have a layout of their own, so setStatement can empty it without touching the
    // export button above or the stretch below, which keeps the cards at the top.
    layout->addLayout(m_cards);
    layout->addStretch(1);
}

void FinancialStatementTab::setStatement(const QJsonObject& dre)
{
    m_dre = dre;
    // takeAt hands over the layout item alone, and deleting that leaves its widget alive, so the
    // card is deleted as well; otherwise it would stay on the tab beneath the new ones.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The list is in drawing order. The five builders have all run before the first card is added,
    // and only executedCostsCard may return null.
    for (QWidget* card : { revenueCard(), expensesCard(), investmentsCard(), resultCard(), executedCostsCard() }) {
        if (!card)
            continue;
        m_cards->addWidget(card);
        // A widget added to a parent already in sight would otherwise appear only at a later turn
        // of the event loop.
        card->show();
    }
}

QWidget* FinancialStatementTab::revenueCard() const
{
    const FinancialStatementFigures figures = financialStatementFigures(m_dre);
    QList<QWidget*> rows { statementAmountRow(QStringLiteral("Total de receitas"), figures.revenue, true),
        statementDivider() };
    statementAddGrouped(rows, statementRevenueRows(m_dre), QStringLiteral("Nenhuma receita no período."));
    return statementCard(QStringLiteral("Receitas"), rows);
}

QWidget* FinancialStatementTab::expensesCard() const
{
    const FinancialStatementFigures f = financialStatementFigures(m_dre);
    QList<QWidget*> rows { statementAmountRow(QStringLiteral("Total de despesas"), f.expenses, true) };
    // These two rows come as a pair: with 50000 cents deductible and 0 not, both are drawn and the
    // second shows zero. Only when neither is above zero are they left out.
    if (f.deductible > 0 || f.nonDeductible > 0) {
        rows.append(statementGap(4));
        rows.append(statementAmountRow(QStringLiteral("  Dedutíveis fiscalmente"), f.deductible));
        rows.append(statementAmountRow(QStringLiteral("  Não dedutíveis"), f.nonDeductible));
    }
    // Here each row stands for itself: with 30000 cents fixed and 0 variable, the heading and
    // "Fixas" are drawn and "Variáveis" is not.
    if (f.fixed > 0 || f.variable > 0) {
        rows.append(statementDivider());
        rows.append(statementHint(QStringLiteral("Por classificação")));
        rows.append(statementGap(4));
        if (f.fixed > 0)
            rows.append(statementAmountRow(QStringLiteral("  Fixas"), f.fixed));
        if (f.variable > 0)
            rows.append(statementAmountRow(QStringLiteral("  Variáveis"), f.variable));
    }
    rows.append(statementDivider());
    statementAddGrouped(rows, statementExpenseRows(m_dre), QStringLiteral("Nenhuma despesa no período."));
    return statementCard(QStringLiteral("Despesas"), rows);
}

// Drawn even without investments, since the hint then tells how an expense gets in here.
QWidget* FinancialStatementTab::investmentsCard() const
{
    QList<QWidget*> rows { statementAmountRow(QStringLiteral("Total de investimentos"),
                               financialStatementFigures(m_dre).investments, true),
        statementDivider() };
    statementAddGrouped(rows, statementInvestmentRows(m_dre),
        QStringLiteral("Nenhum investimento no período. Para uma despesa entrar aqui, lance com a Classe "
                       "\"Investimento\"."));
    return statementCard(QStringLiteral("Investimentos"), rows);
}

QWidget* FinancialStatementTab::resultCard() const
{
    const FinancialStatementFigures f = financialStatementFigures(m_dre);
    // Zero counts as a profit: a result of 0 reads "Resultado líquido" in the success colour, and
    // -1 cent reads "Prejuízo líquido" in the danger colour.
    const bool profit = f.result >= 0;
    const QColor color = profit ? appColors().success : appColors().danger;
    // Built as an amount row for its layout and colour; the 0 is a placeholder that the next line
    // replaces with the percentage, because the row itself can format only cents.
    QWidget* margin = statementAmountRow(QStringLiteral("Margem líquida"), 0, false, color);
    margin->findChildren<QLabel*>().last()->setText(statementPercentText(f.margin));
    return statementCard(QStringLiteral("Resultado"),
        { statementAmountRow(QStringLiteral("Receitas"), f.revenue),
            statementAmountRow(QStringLiteral("(-) Despesas"), f.expenses),
            statementAmountRow(QStringLiteral("(-) Investimentos"), f.investments), statementDivider(),
            statementAmountRow(profit ? QStringLiteral("Resultado líquido") : QStringLiteral("Prejuízo líquido"),
                f.result, true, color),
            margin });
}

// Returns null when the count is zero or missing, and setStatement then leaves the card out.
QWidget* FinancialStatementTab::executedCostsCard() const
{
    const QJsonObject costs = m_dre.value(u"executed_costs").toObject();
    const qint64 count = jsonWholePart(costs.value(u"count")).value_or(0);
    if (count == 0)
        return nullptr;
    // Reads a missing or unreadable figure as 0. It serves the unpriced count below too, which is
    // a number of attendances and not an amount.
    const auto cents = [&costs](QStringView key) { return jsonWholePart(costs.value(key)).value_or(0); };
    const QString done
        = count == 1 ? QStringLiteral("%1 atendimento realizado") : QStringLiteral("%1 atendimentos realizados");
    QList<QWidget*> rows { statementAmountRow(done.arg(count), cents(u"total_cents"), true), statementDivider(),
        statementAmountRow(QStringLiteral("  Hora clínica"), cents(u"structure_cents")),
        statementAmountRow(QStringLiteral("  Insumos"), cents(u"supplies_cents")),
        statementAmountRow(QStringLiteral("  Honorários"), cents(u"fees_cents")) };
    const qint64 unpriced = cents(u"unpriced_count");
    // Needs both a cost and a count: 3 unpriced attendances that cost 0 add no line.
    if (cents(u"unpriced_total_cents") >= 1 && unpriced > 0) {
        rows.append(statementDivider());
        // The singular has its number in the text, so only the plural takes an argument. The cost
        // is shown in the danger colour.
        rows.append(
            statementAmountRow(unpriced == 1 ? QStringLiteral("1 atendimento sem valor custou")
                                             : QStringLiteral("%1 atendimentos sem valor custaram").arg(unpriced),
                cents(u"unpriced_total_cents"), false, appColors().danger));
    }
    rows.append(statementGap(8));
    // Attendances with a total of 0 mean that no cost was worked out, for instance 12 done and 0
    // cents: the hint then says where to enter the costs instead of explaining the estimate.
    rows.append(statementHint(cents(u"total_cents") != 0
            ? QStringLiteral("Estimativa pelo cadastro das atividades (custo por minuto, insumos e honorários). Não "
                             "entra no resultado acima: aluguel, equipe e compra de insumo já estão nas despesas.")
            : QStringLiteral("Para ver o custo, informe o Custo estrutural por minuto em Configurações › Precificação "
                             "e os insumos e honorários no cadastro de cada atividade.")));
    return statementCard(QStringLiteral("Custo dos atendimentos"), rows);
}

bool FinancialStatementTab::exportSheet()
{
    const QByteArray bytes = dreCsvBytes(m_dre);
    // The extension is passed on its own, so the last four characters, the length of ".csv", come
    // off the name; it has to be at least that long. A result without a value becomes false.
    return saveDownloadOrNotice(this, bytes,
        { .name = statementFileName(m_dre).chopped(4),
            .extension = QStringLiteral(".csv"),
            .failureContext = QStringLiteral("Não foi possível exportar o DRE") })
        .has_value();
}

} // namespace oravela

#include "moc_financial_statement_tab.cpp"
