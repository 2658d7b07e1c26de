/*
 * Shows one of two messages about the amount already paid, chosen by comparing it with the final
 * value. The owner calls setAmounts() whenever either amount changes; each call sets visibility,
 * colours, icon and text afresh, so no earlier state matters.
 */
#include "features/budgets/widgets/budget_paid_note.h"

#include "core/theme/app_colors.h"
#include "core/utils/money_text.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

BudgetPaidNote::BudgetPaidNote(QWidget* parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("budgetEditPaid"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    // Stays out of sight until setAmounts() is given a paid amount above zero.
    hide();
}

void BudgetPaidNote::setAmounts(qint64 finalCents, qint64 paidCents)
{
    setVisible(paidCents > 0);
    // Equality is allowed: with 10000 cents paid, a final value of 10000 keeps the blue note and
    // 9999 turns it red.
    const bool below = finalCents < paidCents;
    const AppColorsExt& colors = appColors();
    const QColor tone = below ? colors.danger : colors.blue500;
    // The selector names this object because QLabel is a QFrame too: a rule by that class would
    // also draw the border around the icon and the text.
    setStyleSheet(QStringLiteral("#budgetEditPaid { background: %1; border: 1px solid %2; border-radius: 8px; }")
                      .arg(below ? colors.danger.lighter(185).name() : colors.blue50.name(), tone.name()));
    m_icon->setPixmap(themedIcon(below ? u"error_outline" : u"info", tone).pixmap(18, 18));
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name()));
    m_text->setText(below
            ? QStringLiteral("O valor final não pode ficar abaixo do já pago (%1).").arg(formatCents(paidCents))
            : QStringLiteral("Já pago: %1. O valor final não pode ficar abaixo disso.").arg(formatCents(paidCents)));
}

QString BudgetPaidNote::text() const { return m_text->text(); }

} // namespace oravela

#include "moc_budget_paid_note.cpp"
