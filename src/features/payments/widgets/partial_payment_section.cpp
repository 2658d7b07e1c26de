/*
 * Offers to turn the unpaid rest of a payment into new instalments, with optional interest. The
 * reconcile switch opens the details and seeds a first row; the mode switch chooses between one
 * row that follows the balance and several edited by hand. User edits end in changed(), after
 * which interest() and balance() give the current input, and refresh() brings the new figures back
 * into the texts. The balance with interest is not computed here but asked from the callback each
 * time it is needed. Once seeded, the list keeps at least one row, and exactly one in simple mode.
 */
#include "features/payments/widgets/partial_payment_section.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_rules.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/payments/widgets/balance_installment_row.h"
#include "features/payments/widgets/payment_callout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QString balanceMoney(qint64 cents) { return formatFinancialCents(cents); }

// Plain text keeps the caption literal, and word wrap lets the long subtitle break on a narrow
// section.
QLabel* switchCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

PartialPaymentSection::PartialPaymentSection(QDate today, std::function<qint64()> balanceWithInterest, QWidget* parent)
    : QWidget(parent)
    , m_today(today)
    , m_balanceWithInterest(std::move(balanceWithInterest))
    , m_callout(new PaymentCallout(appColors().gold700, QStringLiteral("warning_amber"), QString(), this))
    , m_reconcile(new AppSwitch(this))
    , m_details(new QWidget(this))
    , m_interestType(new AppSelectField(QStringLiteral("Juros"), this))
    , m_interest(new QLineEdit(this))
    , m_interestPercent(new QLineEdit(this))
    , m_withInterest(new QLabel(this))
    , m_hybrid(new AppSwitch(this))
    , m_rowsLayout(new QVBoxLayout)
    , m_add(makeOutlinedButton(QStringLiteral("Adicionar parcela"), this))
    , m_mismatch(new QLabel(this))
{
    setObjectName(QStringLiteral("partialPaymentSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_callout);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* reconcileRow = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->addWidget(switchCaption(QStringLiteral("Reconciliar saldo restante"), content));
    QLabel* subtitle = switchCaption(
        QStringLiteral("Cria nova(s) parcela(s) com o que faltou; esta fecha pelo valor pago."), content);
    subtitle->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(subtitle);
    reconcileRow->addLayout(texts, 1);
    m_reconcile->setObjectName(QStringLiteral("reconcileBalance"));
    m_reconcile->setCheckable(true);
    reconcileRow->addWidget(m_reconcile, 0, Qt::AlignVCenter);
    column->addLayout(reconcileRow);

    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->addWidget(buildInterestRow());
    m_withInterest->setObjectName(QStringLiteral("balanceWithInterest"));
    m_withInterest->setStyleSheet(QStringLiteral("font-weight: 600;"));
    details->addWidget(m_withInterest);
    details->addWidget(buildModeRow());
    // The rows' layout was created without a parent; adding it here gives it one and fixes the
    // rows' place between the mode switch and the add button.
    details->addLayout(m_rowsLayout);
    // m_add is held as a plain QWidget, so the casts rely on makeOutlinedButton() giving a
    // QPushButton.
    static_cast<QPushButton*>(m_add)->setIcon(themedIcon(u"add", appColors().sage700));
    connect(static_cast<QPushButton*>(m_add), &QPushButton::clicked, this, &PartialPaymentSection::appendInstallment);
    details->addWidget(m_add, 0, Qt::AlignLeft);
    m_mismatch->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
    details->addWidget(m_mismatch);
    column->addWidget(m_details);
    // content was built without a parent; addChild() makes the callout its owner and puts it under
    // the warning text.
    m_callout->addChild(content);
    m_details->hide();
    // Has to come after buildModeRow(), since showRows() writes to the two mode labels, which are
    // null until then.
    showRows();

    // Rows are seeded only the first time: switching off and on again finds the earlier rows and
    // keeps them. balance() still returns those rows while the switch is off, so callers have to
    // look at reconcile() too.
    connect(m_reconcile, &AppSwitch::toggled, this, [this](bool on) {
        if (on && m_rows.isEmpty())
            seed();
        showRows();
        Q_EMIT changed();
    });
    // Going to several instalments keeps the present row as the first one. Going back drops
    // whatever was typed and starts again from a single row with the whole balance.
    connect(m_hybrid, &AppSwitch::toggled, this, [this](bool hybrid) {
        if (!hybrid)
            seed();
        showRows();
        Q_EMIT changed();
    });
}

QWidget* PartialPaymentSection::buildInterestRow()
{
    auto* row = new QWidget(m_details);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_interestType->setObjectName(QStringLiteral("interestType"));
    m_interestType->setOptions(
        { { false, QStringLiteral("R$ (valor)") }, { true, QStringLiteral("% (porcentagem)") } });
    // The starting type has to agree with the frame hidden below: amount shown, percentage hidden.
    m_interestType->setValue(false);
    layout->addWidget(m_interestType, 1);
    // A percentage is typed as a plain number (5 is 5 %), an amount in the money mask: two inputs, one shown.
    m_interest->setObjectName(QStringLiteral("interestAmount"));
    installInputFormatter(m_interest, AppMasks::currency());
    m_interestPercent->setObjectName(QStringLiteral("interestPercent"));
    installInputFormatter(m_interestPercent, AppMasks::decimal());
    for (QLineEdit* input : { m_interest, m_interestPercent }) {
        input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(input, &QLineEdit::textChanged, this, &PartialPaymentSection::interestChanged);
    }
    auto* amountFrame = new AppFieldFrame(QStringLiteral("Juros (R$)"), m_interest, row);
    auto* percentFrame = new AppFieldFrame(QStringLiteral("Juros (%)"), m_interestPercent, row);
    percentFrame->hide();
    layout->addWidget(amountFrame, 1);
    layout->addWidget(percentFrame, 1);
    connect(
        m_interestType, &AppSelectField::valueChanged, this, [this, amountFrame, percentFrame](const QVariant& value) {
            // The frame in view tells which type was in force, so choosing the same type again
            // carries nothing. isHidden() is used because it reflects the frame's own flag,
            // whereas isVisible() would also be false whenever a parent is hidden.
            const bool percent = value.toBool();
            // What was typed stays and is read in the other way: 5,00 of interest becomes 5 %, and back.
            if (percent != !percentFrame->isHidden())
                carryInterest(percent);
            // interest() reads this value, so it is settled before interestChanged() runs at the
            // end and the balance is asked for again.
            m_interestType->setValue(percent);
            amountFrame->setVisible(!percent);
            percentFrame->setVisible(percent);
            interestChanged();
        });
    return row;
}

QWidget* PartialPaymentSection::buildModeRow()
{
    auto* row = new QWidget(m_details);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_simpleLabel = new QLabel(QStringLiteral("Simples"), row);
    m_simpleLabel->setObjectName(QStringLiteral("balanceModeSimple"));
    layout->addWidget(m_simpleLabel);
    m_hybrid->setObjectName(QStringLiteral("hybridBalance"));
    m_hybrid->setCheckable(true);
    layout->addWidget(m_hybrid);
    m_hybridLabel = new QLabel(QStringLiteral("Híbrido (várias parcelas)"), row);
    m_hybridLabel->setObjectName(QStringLiteral("balanceModeHybrid"));
    layout->addWidget(m_hybridLabel);
    layout->addStretch(1);
    return row;
}

bool PartialPaymentSection::reconcile() const { return m_reconcile->isChecked(); }

// Gives the text of the input in force as typed, without parsing it; the other input may still
// hold an older text.
InterestInput PartialPaymentSection::interest() const
{
    const bool percent = m_interestType->value().toBool();
    return { percent, percent ? m_interestPercent->text() : m_interest->text() };
}

QList<BalanceDraft> PartialPaymentSection::balance() const
{
    QList<BalanceDraft> balance;
    for (const BalanceInstallmentRow* row : m_rows)
        balance.append(row->installment());
    return balance;
}

void PartialPaymentSection::setAccounts(const JsonList& accounts)
{
    // Kept for the rows created later, which get the accounts in addInstallment().
    m_accounts = accounts;
    for (BalanceInstallmentRow* row : std::as_const(m_rows))
        row->setAccounts(accounts);
}

void PartialPaymentSection::refresh(qint64 leftCents, qint64 allocatedCents)
{
    // Asked once, so that the row, the caption and the comparison below show the same figure.
    const qint64 withInterest = m_balanceWithInterest();
    // In the simple mode the one instalment is the balance, so it moves with the splits.
    if (reconcile() && !m_hybrid->isChecked() && m_rows.size() == 1)
        m_rows.first()->setAmountCents(withInterest);
    m_callout->setText(QStringLiteral("Faltam ") + balanceMoney(leftCents));
    m_withInterest->setText(QStringLiteral("Saldo com juros: ") + balanceMoney(withInterest));
    // In simple mode the row has just taken the balance, so the caller's sum is ignored and no
    // mismatch can show. In hybrid mode, 8000 cents allocated against a balance of 10000 shows the
    // line, and 10000 against 10000 hides it.
    const qint64 allocated = m_hybrid->isChecked() ? allocatedCents : withInterest;
    m_mismatch->setText(
        QStringLiteral("Parcelas somam %1 de %2.").arg(balanceMoney(allocated), balanceMoney(withInterest)));
    m_mismatch->setVisible(m_hybrid->isChecked() && allocated != withInterest);
}

void PartialPaymentSection::seed()
{
    // deleteLater() acts once control is back in the event loop, so the old rows are hidden now to
    // avoid standing beside the new one.
    for (BalanceInstallmentRow* row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    // The list is emptied before the new row is added, or showRows() and balance() would still
    // count rows about to be deleted.
    m_rows.clear();
    // The first instalment takes the whole balance with interest and falls due 30 days from today:
    // 10 March gives 9 April.
    addInstallment({ QStringLiteral("pix"), std::nullopt, m_balanceWithInterest(), m_today.addDays(30) });
}

// Emits nothing itself: seed() and appendInstallment() also use it while their change is still
// under way, and changed() follows once that is finished.
void PartialPaymentSection::addInstallment(const BalanceDraft& installment)
{
    auto* row = new BalanceInstallmentRow(installment, m_today, m_details);
    row->setAccounts(m_accounts);
    // List and layout grow in the same order, so the last entry of m_rows is the lowest row on
    // screen.
    m_rows.append(row);
    m_rowsLayout->addWidget(row);
    connect(row, &BalanceInstallmentRow::changed, this, &PartialPaymentSection::changed);
    connect(row, &BalanceInstallmentRow::removeRequested, this, [this, row] { removeInstallment(row); });
    showRows();
}

void PartialPaymentSection::appendInstallment()
{
    const qint64 total = m_balanceWithInterest();
    qint64 allocated = 0;
    for (const BalanceDraft& installment : balance())
        allocated += installment.cents;
    // The new date counts from the last row's due date, or from today when that row has none:
    // after 9 April comes 9 May.
    const std::optional<QDate> lastDue = m_rows.isEmpty() ? std::nullopt : m_rows.last()->installment().dueDate;
    // The new row proposes what is still unallocated: with a total of 10000 and rows of 6000 it
    // gets 4000, and with rows of 12000 it gets 0 rather than -2000. The upper bound is raised to
    // zero for a negative total because std::clamp needs it not to be below the lower one.
    addInstallment({ QStringLiteral("pix"), std::nullopt,
        std::clamp<qint64>(total - allocated, 0, std::max<qint64>(total, 0)), lastDue.value_or(m_today).addDays(30) });
    Q_EMIT changed();
}

void PartialPaymentSection::removeInstallment(BalanceInstallmentRow* row)
{
    // The last row stays, as reconciling needs an instalment to hold the balance.
    if (m_rows.size() < 2)
        return;
    m_rows.removeOne(row);
    row->hide();
    // The row is the sender of the signal being handled, so it must outlive this call; a direct
    // delete would destroy it in the middle of its own emission.
    row->deleteLater();
    showRows();
    Q_EMIT changed();
}

// Derives the whole look from the two switches and the number of rows, so it can be called after
// any change, in any number.
void PartialPaymentSection::showRows()
{
    const bool hybrid = m_hybrid->isChecked();
    // The side of the mode switch in force reads in semi-bold.
    m_simpleLabel->setStyleSheet(hybrid ? QString() : QStringLiteral("font-weight: 600;"));
    m_hybridLabel->setStyleSheet(hybrid ? QStringLiteral("font-weight: 600;") : QString());
    m_details->setVisible(reconcile());
    m_add->setVisible(hybrid);
    for (BalanceInstallmentRow* row : std::as_const(m_rows)) {
        row->setEditable(hybrid);
        // With two rows both can be removed; when one goes, the other loses the option, in line
        // with the limit in removeInstallment().
        row->setRemovable(hybrid && m_rows.size() > 1);
    }
}

void PartialPaymentSection::carryInterest(bool toPercent)
{
    // Without the blockers, setText() would run interestChanged() halfway through the switch,
    // while the type is not settled. The caller runs it once afterwards.
    const QSignalBlocker amountBlocker(m_interest);
    const QSignalBlocker percentBlocker(m_interestPercent);
    if (toPercent) {
        // An amount of 12.5 is written as "12,50", with the Brazilian decimal comma; a text that
        // does not parse leaves the percentage empty.
        const std::optional<double> amount = AppMasks::parseCurrency(m_interest->text());
        m_interestPercent->setText(
            amount ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(*amount, 'f', 2) : QString());
        return;
    }
    const std::optional<Percent> percent = parsePercent(m_interestPercent->text().trimmed());
    setMaskedText(m_interest, percent ? AppMasks::formatCurrency(percent->value()) : QString());
}

void PartialPaymentSection::interestChanged()
{
    // In simple mode the row is replaced as a whole, so its due date and payment method return to
    // the seeded ones. In hybrid mode the typed rows stay, and refresh() shows the difference from
    // the new balance.
    if (reconcile() && !m_hybrid->isChecked())
        seed();
    Q_EMIT changed();
}

} // namespace oravela

#include "moc_partial_payment_section.cpp"
