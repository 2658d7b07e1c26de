/*
 * Lays out the charge as rows of caption and value, then keeps the money figures in step with the
 * draft. The constructor writes the fixed rows from the entry and leaves total, paid, discount and
 * remaining empty, so showFigures must run before the box says anything about money and again
 * after each change to the draft.
 */
#include "features/payments/widgets/payment_summary_box.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "domain/financial/financial_entry.h"

#include <QGridLayout>
#include <QLabel>

namespace oravela {

namespace {

// Takes the first text that isn't empty: budget name, description, then a fixed wording. An
// instalment number of 3 adds " - Parcela 3".
QString referenceText(const QJsonObject& entry)
{
    QString text = readText(entry, u"budget_name");
    if (text.isEmpty())
        text = readText(entry, u"description");
    if (text.isEmpty())
        text = QStringLiteral("Pagamento avulso");
    if (const std::optional<qint64> number = jsonWholePart(entry.value(u"installment_number")))
        text += QStringLiteral(" - Parcela %1").arg(*number);
    return text;
}

// Replaces the label's whole style sheet, so each call has to give colour and weight together; one
// without `bold` drops an earlier bold.
void paint(QLabel* label, const QColor& colour, bool bold = false)
{
    label->setStyleSheet(
        QStringLiteral("color: %1; %2").arg(colour.name(), bold ? QStringLiteral("font-weight: 700;") : QString()));
}

} // namespace

PaymentSummaryBox::PaymentSummaryBox(const QJsonObject& entry, QWidget* parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("paymentSummary"));
    // Without this attribute a QWidget subclass doesn't paint the background its style sheet asks
    // for.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#paymentSummary { background: %1; border-radius: 10px; }")
                      .arg(appColors().gold50.name()));
    m_grid->setContentsMargins(14, 12, 14, 12);
    m_grid->setVerticalSpacing(6);
    m_grid->setColumnStretch(1, 1);
    paint(addRow(QStringLiteral("Referente"), referenceText(entry)), appColors().ink, true);
    const QString patient = readText(entry, u"patient_name");
    if (!patient.isEmpty())
        addRow(QStringLiteral("Paciente"), patient);
    const std::optional<QDate> due = financialDueDate(entry);
    addRow(QStringLiteral("Vencimento"), due ? financialDateText(*due) : QStringLiteral("—"));
    m_total = addRow(QStringLiteral("Valor total"));
    m_total->setObjectName(QStringLiteral("summaryTotal"));
    m_paid = addRow(QStringLiteral("Já pago"));
    paint(m_paid, appColors().success);
    m_discount = addRow(QStringLiteral("Desconto"));
    // addRow returns only the value label, so the caption is fetched from the last row. This must
    // stay right after the discount row is added, or it picks up another caption.
    m_discountLabel = qobject_cast<QLabel*>(m_grid->itemAtPosition(m_grid->rowCount() - 1, 0)->widget());
    paint(m_discount, appColors().gold700);
    m_remaining = addRow(QStringLiteral("Restante"));
    m_remaining->setObjectName(QStringLiteral("summaryRemaining"));
}

QLabel* PaymentSummaryBox::addRow(const QString& label, const QString& value)
{
    // Qt reports one row even for an empty grid, so the first line lands in row 1 and row 0 stays
    // empty.
    const int row = m_grid->rowCount();
    auto* caption = new QLabel(label, this);
    caption->setTextFormat(Qt::PlainText);
    caption->setProperty("textRole", QStringLiteral("muted"));
    auto* text = new QLabel(value, this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->addWidget(caption, row, 0);
    m_grid->addWidget(text, row, 1);
    return text;
}

void PaymentSummaryBox::showFigures(const RegisterPaymentDraft& draft)
{
    const RegisterPaymentOpening& opening = draft.opening;
    // Without value the total is what was typed; one paid up or beyond keeps its own amount until then.
    const bool typed = opening.startedZeroed && draft.remainingCents > 0;
    // The stored discount is added back: 20000 open with 1000 stored gives a total of 21000.
    const qint64 total = (typed ? draft.remainingCents : opening.amountCents) + opening.storedDiscountCents;
    m_total->setText(formatFinancialCents(total));
    m_paid->setText(formatFinancialCents(opening.paidCents));
    const qint64 discount = opening.storedDiscountCents + draft.discountCents();
    m_discount->setText(formatFinancialCents(discount));
    m_discount->setVisible(discount > 0);
    m_discountLabel->setVisible(discount > 0);
    const qint64 payable = draft.payableCents();
    // An overpaid charge shows zero, not a negative figure; at zero or below the colour turns to
    // success.
    m_remaining->setText(formatFinancialCents(std::max<qint64>(payable, 0)));
    paint(m_remaining, payable > 0 ? appColors().gold700 : appColors().success, true);
}

} // namespace oravela

#include "moc_payment_summary_box.cpp"
