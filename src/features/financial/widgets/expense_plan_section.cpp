/*
 * Splits the total of a new expense into editable instalments. The form pushes its total and first
 * due date in, a proposed plan becomes one row per instalment, and the row fields then hold the
 * plan, so reading it parses them again. A hand edit freezes the rows against later changes of the
 * total or due date, which then only refresh the sum line. Typing a new count or ticking the box
 * again proposes a new plan and drops the edits.
 */
#include "features/financial/widgets/expense_plan_section.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/tab_chain.h"
#include "features/financial/widgets/financial_fields.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* planSubtitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("textRole", QStringLiteral("caption"));
    label->setWordWrap(true);
    return label;
}

// Cents become a decimal amount for the mask: 12345 gives 123.45.
QString planMoneyText(qint64 cents) { return AppMasks::formatCurrency(double(cents) / 100.0); }

} // namespace

// Members are initialised in the header's order, and the initialisers rely on it: m_body has to
// exist before the widgets it parents, and m_rowsBox before its layout. The switch stays outside
// m_body so that it remains on view when the body is hidden.
ExpensePlanSection::ExpensePlanSection(QWidget* parent)
    : QWidget(parent)
    , m_switch(new QCheckBox(QStringLiteral("É parcelada?"), this))
    , m_body(new QWidget(this))
    , m_count(new QLineEdit(QStringLiteral("2"), m_body))
    , m_hint(
          new QLabel(QStringLiteral("Informe valor total, vencimento da 1ª parcela e o número de parcelas."), m_body))
    , m_rowsBox(new QWidget(m_body))
    , m_rowsLayout(new QVBoxLayout(m_rowsBox))
    , m_sum(new QLabel(m_body))
{
    setObjectName(QStringLiteral("expensePlanSection"));
    m_switch->setObjectName(QStringLiteral("expenseInstallmentsSwitch"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_switch);
    layout->addWidget(
        planSubtitle(QStringLiteral("Divide o valor total em parcelas com data e valor editáveis"), this));
    layout->addWidget(m_body);

    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 8, 0, 0);
    body->setSpacing(8);
    m_count->setObjectName(QStringLiteral("expenseInstallmentCount"));
    // Zero to three digits pass, so the count can be cleared while typing and goes up to 999.
    m_count->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), m_count));
    m_count->setInputMethodHints(Qt::ImhDigitsOnly);
    m_count->setMaximumWidth(220);
    body->addWidget(new AppFieldFrame(QStringLiteral("Número de parcelas"), m_count, m_body));
    m_hint->setProperty("textRole", QStringLiteral("muted"));
    m_hint->setWordWrap(true);
    body->addWidget(m_hint);
    m_rowsBox->setObjectName(QStringLiteral("expensePlanRows"));
    m_rowsBox->setAttribute(Qt::WA_StyledBackground);
    // The name selector keeps the background on the box itself; a bare declaration would also
    // reach the fields inside it.
    m_rowsBox->setStyleSheet(QStringLiteral("QWidget#expensePlanRows { background: %1; border-radius: 10px; }")
                                 .arg(appColors().background.name()));
    m_rowsLayout->setContentsMargins(12, 10, 12, 10);
    m_rowsLayout->setSpacing(6);
    body->addWidget(m_rowsBox);
    m_sum->setObjectName(QStringLiteral("expensePlanSum"));
    body->addWidget(m_sum);
    // Matches the unticked box; from here on the toggled handler shows and hides the body.
    m_body->hide();

    // The rows are rebuilt before the section's own signal goes out, so a listener that asks for
    // rows() gets the fresh plan.
    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) {
        m_body->setVisible(on);
        if (on)
            rebuild();
        Q_EMIT toggled(on);
    });
    // textEdited fires for typing but not for setText, so a count set from code leaves the rows as
    // they are.
    connect(m_count, &QLineEdit::textEdited, this, [this] { rebuild(); });
}

bool ExpensePlanSection::isOn() const { return m_switch->isChecked(); }

// Goes through the check box, so a change runs the same handler as a click. Setting the state it
// already has does nothing, and no rebuild follows.
void ExpensePlanSection::setOn(bool on) { m_switch->setChecked(on); }

void ExpensePlanSection::setInputs(qint64 totalCents, std::optional<QDate> firstDue)
{
    // Both values are stored even while the section is off, because the rebuild on ticking reads
    // them.
    m_total = totalCents;
    m_firstDue = firstDue;
    // With hand edits only the comparison is redrawn: two rows of 50,00 stay as they are when the
    // total goes from 100,00 to 120,00.
    if (isOn() && !m_handEdited)
        rebuild();
    else
        showSum();
}

int ExpensePlanSection::count() const { return wholeNumberOr(m_count->text(), 0); }

// An amount that does not parse counts as 0 cents rather than dropping its row, so positions in
// the list keep matching the rows on screen.
QList<ExpenseInstallment> ExpensePlanSection::rows() const
{
    QList<ExpenseInstallment> plan;
    for (const Row& row : m_rows)
        plan.append({ AppMasks::parseCurrencyCents(row.amount->text()).value_or(0), row.date->value() });
    return plan;
}

QList<qint64> ExpensePlanSection::rowCents() const
{
    QList<qint64> cents;
    for (const ExpenseInstallment& row : rows())
        cents.append(row.cents);
    return cents;
}

// The pointers belong to the current rows. A rebuild deletes the fields, so don't keep them past a
// change of the inputs or the count.
QList<QLineEdit*> ExpensePlanSection::amountEdits() const
{
    QList<QLineEdit*> edits;
    for (const Row& row : m_rows)
        edits.append(row.amount);
    return edits;
}

QList<AppDateField*> ExpensePlanSection::dateEdits() const
{
    QList<AppDateField*> edits;
    for (const Row& row : m_rows)
        edits.append(row.date);
    return edits;
}

// Reached from the check box, the count field and setInputs(), but not from the row fields, so no
// field is deleted while its own edit signal is running.
void ExpensePlanSection::rebuild()
{
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        // Deleting the line takes its amount and date fields with it. The layout item is handed
        // over by takeAt and has to be freed separately.
        delete item->widget();
        delete item;
    }
    // The stored pointers dangle by now and must go before showSum() reads the rows.
    m_rows.clear();
    m_handEdited = false;
    const QList<ExpenseInstallment> plan = proposeExpenseInstallments(m_total, count(), m_firstDue);
    for (int index = 0; index < plan.size(); ++index)
        addRow(index, plan.at(index));
    // Rows made now would otherwise be walked after the dialog's buttons.
    keepTabStopsInPlace(m_rowsBox);
    // When the proposal is empty, the hint takes the place of the rows and says what to fill in.
    m_hint->setVisible(m_rows.isEmpty());
    m_rowsBox->setVisible(!m_rows.isEmpty());
    showSum();
}

void ExpensePlanSection::addRow(int index, const ExpenseInstallment& installment)
{
    auto* line = new QWidget(m_rowsBox);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* ordinal = new QLabel(QStringLiteral("%1ª").arg(index + 1), line);
    ordinal->setMinimumWidth(32);
    // Level with the input under the field's label.
    ordinal->setContentsMargins(0, 18, 0, 0);
    layout->addWidget(ordinal);
    auto* amount = new QLineEdit(line);
    amount->setObjectName(QStringLiteral("expensePlanAmount"));
    amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(amount, AppMasks::currency());
    // The proposed values go in before the connections below, so filling a row does not count as a
    // hand edit.
    setMaskedText(amount, planMoneyText(installment.cents));
    layout->addWidget(new AppFieldFrame(QStringLiteral("Valor (R$)"), amount, line), 1);
    auto* date = new AppDateField(QStringLiteral("Vencimento"), line);
    date->setObjectName(QStringLiteral("expensePlanDate"));
    date->setHint(QStringLiteral("Não definida"));
    date->setLimits(QDate(2020, 1, 1), QDate(2100, 1, 1));
    date->setValue(installment.dueDate);
    layout->addWidget(date, 1);
    m_rowsLayout->addWidget(line);
    m_rows.append({ amount, date });

    connect(amount, &QLineEdit::textEdited, this, &ExpensePlanSection::markEdited);
    // Every instalment keeps a due day.
    keepDayOnClear(date, [this](QDate) { markEdited(); });
}

void ExpensePlanSection::markEdited()
{
    // Stays set until rebuild() clears it, even if the amounts are put back as they were.
    m_handEdited = true;
    showSum();
}

// Compares the amounts as they stand in the fields, not as proposed, with the form's total;
// without rows there is nothing to compare.
void ExpensePlanSection::showSum()
{
    if (m_rows.isEmpty()) {
        m_sum->hide();
        return;
    }
    const ExpensePlanSumLine line = expensePlanSumLine(rowCents(), m_total);
    m_sum->setText(line.text);
    m_sum->setStyleSheet(
        QStringLiteral("color: %1;").arg((line.mismatch ? appColors().danger : appColors().inkMuted).name()));
    m_sum->show();
}

} // namespace oravela

#include "moc_expense_plan_section.cpp"
