/*
 * Turns two amounts in cents into a shaded stack of price rows. The constructor sets up the empty
 * layout, and setTotals refills it on every call, so it can be called again whenever a budget
 * changes. The same call also rebuilds the plain text that text() returns, which keeps rows and
 * text in step.
 */
#include "features/budgets/widgets/budget_totals_box.h"

#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/data/pricing_section.h"

#include <QVBoxLayout>

namespace oravela {

BudgetTotalsBox::BudgetTotalsBox(QString finalLabel, QWidget* parent)
    : QFrame(parent)
    , m_finalLabel(std::move(finalLabel))
    , m_rows(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("budgetTotalsBox"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this box, so the background and rounded corners do not spread to the rows
    // inside it.
    setStyleSheet(
        QStringLiteral("#budgetTotalsBox { background: %1; border-radius: 10px; }").arg(appColors().sage50.name()));
    m_rows->setContentsMargins(14, 10, 14, 10);
    m_rows->setSpacing(6);
}

void BudgetTotalsBox::setTotals(qint64 subtotalCents, qint64 finalCents, BudgetDiscountKind kind)
{
    // takeAt gives up the layout item but not its widget, so both are deleted here; otherwise old
    // rows would stay visible as children of the box.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QList<PriceRow*> rows { new PriceRow(
        QStringLiteral("Subtotal"), formatCents(subtotalCents), false, std::nullopt, this) };
    // A discount row needs both a kind and a real reduction: 35000 and 30000 cents give "- " and
    // the text of 5000, while equal amounts give no row.
    if (kind != BudgetDiscountKind::none && finalCents < subtotalCents) {
        auto* discount = new PriceRow(QStringLiteral("Desconto"),
            QStringLiteral("- ") + formatCents(subtotalCents - finalCents), false, {}, this);
        // A style sheet, not the palette: the theme's label colours would win over a palette.
        discount->valueText()->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
        rows.append(discount);
    }
    rows.append(new PriceRow(m_finalLabel, formatCents(finalCents), true, std::nullopt, this));
    for (PriceRow* row : rows) {
        m_rows->addWidget(row);
        // Shown at once: the box may be on screen already.
        row->show();
    }
    m_text = budgetTotalsText(subtotalCents, finalCents, kind, m_finalLabel);
}

} // namespace oravela

#include "moc_budget_totals_box.cpp"
