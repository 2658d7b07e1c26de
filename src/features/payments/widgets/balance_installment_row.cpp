/*
 * Edits one instalment draft and reports each edit to its owner through changed(). Method, account
 * and due day are written into m_installment as they change, while the amount stays in its line
 * edit and is parsed when installment() is called. The owner can push an amount in without hearing
 * changed() back, which keeps its own recalculation from looping. The account field follows the
 * method, and the layout direction follows the window's width.
 */
#include "features/payments/widgets/balance_installment_row.h"

#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/utils/payment_methods.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/window_resize_watcher.h"
#include "core/widgets/select/app_select_field.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace oravela {

namespace {

// Every method that is not a card counts as paid into an account, so a newly added method shows
// the account field unless isCardPaymentMethod knows it.
bool paidIntoAccount(const QString& method) { return !isCardPaymentMethod(method); }

} // namespace

BalanceInstallmentRow::BalanceInstallmentRow(const BalanceDraft& installment, QDate today, QWidget* parent)
    : QWidget(parent)
    , m_installment(installment)
    , m_method(new AppSelectField(QStringLiteral("Forma"), this))
    , m_account(new AppSelectField(QStringLiteral("Conta"), this))
    , m_amount(new QLineEdit(this))
    , m_due(new AppDateField(QStringLiteral("Vencimento"), this))
    , m_remove(new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), this, 20, 36))
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    setObjectName(QStringLiteral("balanceInstallmentRow"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    QList<AppSelectOption> methods;
    for (const PaymentMethod& method : paymentMethods(PaymentMethodSet::paymentSplits))
        methods.append({ method.key, method.label });
    m_method->setOptions(methods);
    // The value is set before the handler is connected, so filling the row does not emit
    // changed().
    m_method->setValue(m_installment.method);
    connect(m_method, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // A draft must have a method, so a cleared selection falls back to pix. The draft is
        // updated before changed() goes out, because a listener that calls installment() has to
        // see the new value.
        m_installment.method = value.isNull() ? QStringLiteral("pix") : value.toString();
        showAccount();
        Q_EMIT changed();
    });
    connect(m_account, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // The null value belongs to the "Não informada" option and is stored as no account at all,
        // not as an empty id.
        m_installment.bankAccountId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        Q_EMIT changed();
    });
    m_amount->setObjectName(QStringLiteral("balanceAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_amount, AppMasks::currency());
    setAmountCents(m_installment.cents);
    // Nothing is stored here; a listener gets the new amount by calling installment(), which reads
    // the field.
    connect(m_amount, &QLineEdit::textChanged, this, [this] { Q_EMIT changed(); });
    m_due->setObjectName(QStringLiteral("balanceDue"));
    m_due->setHint(QStringLiteral("Em aberto"));
    m_due->setClearTip(QStringLiteral("Deixar sem vencimento (em aberto)"));
    const auto [first, last] = paymentDateLimits(today, true);
    m_due->setLimits(first, last);
    // The draft holds a missing day as an empty optional and the date field holds it as an invalid
    // QDate. This line converts one way and the handler below converts back.
    m_due->setValue(m_installment.dueDate.value_or(QDate()));
    connect(m_due, &AppDateField::valueChanged, this, [this](QDate day) {
        m_installment.dueDate = day.isValid() ? std::optional<QDate>(day) : std::nullopt;
        Q_EMIT changed();
    });
    m_remove->setIconName(QStringLiteral("delete"));
    m_remove->setIconColor(appColors().danger);
    connect(m_remove, &AppIconButton::clicked, this, &BalanceInstallmentRow::removeRequested);
    // The order of this list is the order on screen. The four fields share the width equally
    // through a stretch of 1, and the remove button keeps its own size with 0.
    for (QWidget* field : { static_cast<QWidget*>(m_method), static_cast<QWidget*>(m_account),
             static_cast<QWidget*>(new AppFieldFrame(QStringLiteral("Valor (R$)"), m_amount, this)),
             static_cast<QWidget*>(m_due) })
        m_layout->addWidget(field, 1);
    m_layout->addWidget(m_remove, 0, Qt::AlignVCenter);
    showAccount();
    // The window's width decides: side by side, the fields keep the row from narrowing with it.
    new WindowResizeWatcher(this, [this] { arrange(); });
    // The layout was created left to right, so this first call changes something only on a narrow
    // window.
    arrange();
}

// The layout's direction is itself the state; no separate flag has to be kept in step with it.
bool BalanceInstallmentRow::isSideBySide() const { return m_layout->direction() == QBoxLayout::LeftToRight; }

// Side by side on a wide window, one under the other on a narrow one.
void BalanceInstallmentRow::arrange()
{
    const bool wide = AppBreakpoints::isWide(this);
    // Resizes that do not cross the width limit stop here, so the layout is not redone on each of
    // them.
    if (wide == isSideBySide())
        return;
    m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The button's alignment has to change with the direction: centred on the height of a row, but
    // at the right edge below a column.
    m_layout->setAlignment(m_remove, wide ? Qt::AlignVCenter : Qt::AlignRight);
}

// The cents in m_installment are only the starting value and go stale once the amount is edited,
// so the copy takes them from the text. An unreadable amount gives 0.
BalanceDraft BalanceInstallmentRow::installment() const
{
    BalanceDraft installment = m_installment;
    installment.cents = AppMasks::parseCurrencyCents(m_amount->text()).value_or(0);
    return installment;
}

// A negative balance is shown as zero, so -500 cents becomes the text for 0. When the text is
// already right nothing is written, which leaves the cursor where the user had it.
void BalanceInstallmentRow::setAmountCents(qint64 cents)
{
    const QString text = formatCents(std::max<qint64>(cents, 0));
    if (text == m_amount->text())
        return;
    // Set by the section, which redraws after it: no change signal back into it.
    const QSignalBlocker quiet(m_amount);
    setMaskedText(m_amount, text);
}

// May be called after the row is built: the chosen id is held in m_installment, so the selection
// is applied again once the options exist.
void BalanceInstallmentRow::setAccounts(const JsonList& accounts)
{
    m_accounts = accounts;
    showAccount();
}

// Only the amount is locked; method, account and due day stay open to change. Read-only text can
// still be selected and copied.
void BalanceInstallmentRow::setEditable(bool editable) { m_amount->setReadOnly(!editable); }

void BalanceInstallmentRow::setRemovable(bool removable) { m_remove->setVisible(removable); }

// Rebuilds the whole option list and then selects the draft's account again, so the options must
// be set before the value.
void BalanceInstallmentRow::showAccount()
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Não informada") } };
    for (const QJsonObject& account : m_accounts) {
        const QString name = readText(account, u"name");
        options.append({ jsonIdAsString(account.value(u"id")).value_or(QString()),
            name.isEmpty() ? QStringLiteral("Conta") : name });
    }
    m_account->setOptions(options);
    m_account->setValue(m_installment.bankAccountId ? QVariant(*m_installment.bankAccountId) : QVariant());
    // A card method only hides the field. The chosen account stays in the draft, so going back to
    // another method finds it again.
    m_account->setVisible(paidIntoAccount(m_installment.method));
}

} // namespace oravela

#include "moc_balance_installment_row.cpp"
