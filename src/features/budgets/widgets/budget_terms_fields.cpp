/*
 * Builds the fields for discount and payment terms and gathers their edits into one changed()
 * signal. The select's value decides which discount field the getters read, so discountField() and
 * discountFrame() always match the kind chosen. Values are handed out as text, without parsing.
 * Visibility is a separate step: the owner calls updateVisibility() after placing the widgets and
 * whenever a choice changes.
 */
#include "features/budgets/widgets/budget_terms_fields.h"

#include "core/utils/app_masks.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/select/app_select_field.h"
#include "features/budgets/models/budget_record.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace oravela {

// The widgets are made without a parent and this QObject does not own them; they belong to
// whatever layout or widget the editor puts them in. The due date range is kept so that
// setValues() can widen it later.
BudgetTermsFields::BudgetTermsFields(QDate today, QDate firstDueFrom, QDate firstDueTo, QObject* parent)
    : QObject(parent)
    , m_firstDueFrom(firstDueFrom)
    , m_firstDueTo(firstDueTo)
{
    m_discountKind = new AppSelectField(QStringLiteral("Desconto"));
    m_discountKind->setObjectName(QStringLiteral("budgetDiscount"));
    m_discountKind->setOptions({ { QStringLiteral("none"), QStringLiteral("Sem desconto") },
        { QStringLiteral("value"), QStringLiteral("Valor fixo (R$)") },
        { QStringLiteral("percentage"), QStringLiteral("Percentual (%)") } });
    // Defaults such as this one and "cash" below are set before the connections at the end, so
    // construction emits no changed().
    m_discountKind->setValue(QStringLiteral("none"));
    // One field per kind: the amount takes the currency mask, the percentage digits and either decimal mark.
    m_discountValue = new QLineEdit;
    m_discountValue->setObjectName(QStringLiteral("budgetDiscountValue"));
    installInputFormatter(m_discountValue, AppMasks::currency());
    m_discountValueFrame = new AppFieldFrame(QStringLiteral("Desconto (R$)"), m_discountValue);
    m_discountPercent = new QLineEdit;
    m_discountPercent->setObjectName(QStringLiteral("budgetDiscountPercent"));
    // Limits the characters, not the form of the number: both "12,5" and "12.5" can be typed, and
    // so can an empty text.
    m_discountPercent->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), m_discountPercent));
    m_discountPercentFrame = new AppFieldFrame(QStringLiteral("Desconto (%)"), m_discountPercent);
    m_payment = new AppSelectField(QStringLiteral("Forma de pagamento"));
    m_payment->setObjectName(QStringLiteral("budgetPayment"));
    QList<AppSelectOption> payments;
    for (const BudgetCode& type : budgetPaymentTypes())
        payments.append({ type.code, type.label });
    m_payment->setOptions(payments);
    m_payment->setValue(QStringLiteral("cash"));
    m_installments = new QLineEdit;
    m_installments->setObjectName(QStringLiteral("budgetInstallments"));
    installInputFormatter(m_installments, AppMasks::digitsOnly());
    m_installmentsFrame = new AppFieldFrame(QStringLiteral("Número de parcelas"), m_installments);
    m_firstDue = new AppDateField(QStringLiteral("1º vencimento (opcional)"));
    m_firstDue->setObjectName(QStringLiteral("budgetFirstDue"));
    m_firstDue->setLimits(firstDueFrom, firstDueTo);
    m_firstDue->setInitialDate(today);
    m_firstDue->setCalendarKeptBesideClear(true);

    // An amount in reais means nothing as a percentage, so a new kind starts with both fields
    // empty and without old errors. Clearing a filled field already emits changed() through
    // textChanged; the explicit one covers the case where both were empty.
    connect(m_discountKind, &AppSelectField::valueChanged, this, [this] {
        m_discountValue->clear();
        m_discountPercent->clear();
        m_discountValueFrame->setErrorText({});
        m_discountPercentFrame->setErrorText({});
        Q_EMIT changed();
    });
    for (QLineEdit* edit : { m_discountValue, m_discountPercent, m_installments }) {
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(edit, &QLineEdit::textChanged, this, &BudgetTermsFields::changed);
    }
    connect(m_payment, &AppSelectField::valueChanged, this, &BudgetTermsFields::changed);
    connect(m_firstDue, &AppDateField::valueChanged, this, &BudgetTermsFields::changed);
}

// The kind must be set before the discount text: changing it runs the handler that clears both
// discount fields, and the stored discount would be lost. Since the signals are connected by now,
// loading values can emit changed() several times, with some fields still holding old values.
void BudgetTermsFields::setValues(BudgetDiscountKind kind, const QString& discountText, const QString& paymentType,
    const QString& installmentsText, QDate firstDueDate)
{
    // A kind without a code selects "Sem desconto".
    m_discountKind->setValue(budgetDiscountCode(kind).value_or(QStringLiteral("none")));
    if (kind == BudgetDiscountKind::value)
        setMaskedText(m_discountValue, discountText);
    else
        m_discountPercent->setText(discountText);
    m_payment->setValue(paymentType);
    m_installments->setText(installmentsText);
    // Widened before the date is set, so that the stored date lies within the limits. A date a
    // month before m_firstDueFrom becomes the new lower limit while the upper one stays; a date
    // inside the range changes neither. Starting from the constructor's range keeps repeated calls
    // from adding up. An invalid date, meaning none stored, leaves the limits alone.
    if (firstDueDate.isValid())
        m_firstDue->setLimits(std::min(m_firstDueFrom, firstDueDate), std::max(m_firstDueTo, firstDueDate));
    m_firstDue->setValue(firstDueDate);
}

// With no discount chosen the amount field is returned, so callers never get null, though
// updateVisibility() keeps that field hidden.
QLineEdit* BudgetTermsFields::discountField() const
{
    return discountKind() == BudgetDiscountKind::percentage ? m_discountPercent : m_discountValue;
}

AppFieldFrame* BudgetTermsFields::discountFrame() const
{
    return discountKind() == BudgetDiscountKind::percentage ? m_discountPercentFrame : m_discountValueFrame;
}

// The select holds the kind as a text code in a QVariant; it goes through JSON because
// budgetDiscountKind() takes that form.
BudgetDiscountKind BudgetTermsFields::discountKind() const
{
    return budgetDiscountKind(m_discountKind->value().toJsonValue());
}

QString BudgetTermsFields::discountText() const { return discountField()->text(); }

QString BudgetTermsFields::paymentType() const { return m_payment->value().toString(); }

QString BudgetTermsFields::installmentsText() const { return m_installments->text(); }

QDate BudgetTermsFields::firstDueDate() const { return m_firstDue->value(); }

bool BudgetTermsFields::takesInstallments() const { return isInstallmentPaymentType(paymentType()); }

// Neither the constructor nor the handlers here call this. With "Sem desconto" both discount
// frames are hidden; the instalment count and first due date show or hide together. Hiding does
// not clear them, so their getters still return what was entered.
void BudgetTermsFields::updateVisibility()
{
    m_discountValueFrame->setVisible(discountKind() == BudgetDiscountKind::value);
    m_discountPercentFrame->setVisible(discountKind() == BudgetDiscountKind::percentage);
    m_installmentsFrame->setVisible(takesInstallments());
    m_firstDue->setVisible(takesInstallments());
}

} // namespace oravela

#include "moc_budget_terms_fields.cpp"
