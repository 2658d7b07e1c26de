/*
 * Shows one expense of a batch as a row of fields and holds what is chosen for its payment. The
 * amounts live only in the text of the three money edits and are parsed back to cents on each
 * read, while method and account are kept in members that the select fields' handlers update.
 * Editing the fine or interest rewrites the total, and a changed total renews the note and emits
 * totalChanged. The wide and compact layouts place the same fields, so everything else works alike
 * for both.
 */
#include "features/financial/widgets/bulk_pay_row.h"

#include "core/json/json_read.h"
#include "core/utils/app_masks.h"
#include "core/utils/payment_methods.h"
#include "core/widgets/fields/captioned_field.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/models/expense_payment_rules.h"
#include "features/financial/widgets/financial_fields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLineEdit* bulkMoneyEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(edit, AppMasks::currency());
    return edit;
}

// The formatter takes whole currency units, so 12345 cents go in as 123.45.
QString bulkMoney(qint64 cents) { return AppMasks::formatCurrency(double(cents) / 100.0); }

// Text that yields no amount counts as 0 cents, so it adds nothing to the total.
qint64 bulkCents(const QLineEdit* edit) { return AppMasks::parseCurrencyCents(edit->text()).value_or(0); }

QString bulkDueText(const QJsonObject& entry)
{
    const std::optional<QDate> due = financialDueDate(entry);
    return due ? financialShortDateText(*due) : QStringLiteral("—");
}

} // namespace

// The member order matters: m_entry is declared first, and the balance, method and account are
// read from it, not from the parameter that was moved out.
BulkPayRow::BulkPayRow(QJsonObject entry, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
    , m_baseCents(expenseOpenCents(m_entry))
    , m_method(expensePaymentMethodOf(m_entry))
    , m_accountId(jsonIdAsString(m_entry.value(u"bank_account_id")))
    , m_methodField(new AppSelectField(QString(), this))
    , m_accountField(new AppSelectField(QString(), this))
    , m_fine(bulkMoneyEdit(QStringLiteral("bulkFine"), this))
    , m_interest(bulkMoneyEdit(QStringLiteral("bulkInterest"), this))
    , m_total(bulkMoneyEdit(QStringLiteral("bulkTotal"), this))
    , m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("bulkPayRow"));
    // A QWidget subclass paints a style sheet background only with this attribute; without it the
    // fill of setStriped would not show.
    setAttribute(Qt::WA_StyledBackground);
    m_methodField->setObjectName(QStringLiteral("bulkMethod"));
    m_methodField->setOptions(paymentMethodChoices(PaymentMethodSet::expensePayment));
    m_accountField->setObjectName(QStringLiteral("bulkAccount"));
    // Until the real list is set, "no account" is the one option. m_accountId already holds the
    // expense's own account, and setAccountOptions selects it again when the list arrives.
    setAccountOptions({ labeledValueOption(QStringLiteral("Não informada"), QVariant()) });
    setMethod(m_method);
    setMaskedText(m_total, bulkMoney(m_baseCents));
    m_note->setWordWrap(true);
    // The note may carry the service's reason for a refusal.
    m_note->setTextFormat(Qt::PlainText);
    m_note->setObjectName(QStringLiteral("bulkRowNote"));
    if (compact)
        buildCompact();
    else
        buildWide();
    // The handlers are connected below, after the starting values are in place, so the first note
    // has to be asked for here.
    showNote();

    connect(m_methodField, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_method = value.isNull() ? QString() : value.toString(); });
    connect(m_accountField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_accountId
            = value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
    });
    // textEdited follows the user's edits and not setText, so filling these fields from code
    // leaves the total alone.
    connect(m_fine, &QLineEdit::textEdited, this, &BulkPayRow::recomputeTotal);
    connect(m_interest, &QLineEdit::textEdited, this, &BulkPayRow::recomputeTotal);
    // textChanged also covers text set by code, so the note and the signal follow recomputeTotal
    // as well as typing.
    connect(m_total, &QLineEdit::textChanged, this, [this] {
        showNote();
        Q_EMIT totalChanged();
    });
}

QString BulkPayRow::entryId() const { return financialEntryId(m_entry).value_or(QString()); }

qint64 BulkPayRow::fineCents() const { return bulkCents(m_fine); }

qint64 BulkPayRow::interestCents() const { return bulkCents(m_interest); }

qint64 BulkPayRow::totalCents() const { return bulkCents(m_total); }

// Writes the member as well as the field, so method() does not depend on the field's signal. An
// empty method clears the selection.
void BulkPayRow::setMethod(const QString& method)
{
    m_method = method;
    m_methodField->setValue(method.isEmpty() ? QVariant() : QVariant(method));
}

void BulkPayRow::setAccountId(const std::optional<QString>& accountId)
{
    m_accountId = accountId;
    m_accountField->setValue(accountId ? QVariant(*accountId) : QVariant());
}

void BulkPayRow::setAccountOptions(const QList<AppSelectOption>& options)
{
    m_accountField->setOptions(options);
    m_accountField->setValue(m_accountId ? QVariant(*m_accountId) : QVariant());
}

// The error stays until it is replaced or cleared here; editing the amounts does not remove it.
void BulkPayRow::setError(const std::optional<QString>& error)
{
    m_error = error;
    showNote();
}

void BulkPayRow::setStriped(bool striped)
{
    const QColor fill = striped ? appColors().background : appColors().surface;
    // The selector names the row itself, which keeps the fill from spreading to the child fields.
    // It has to match the object name set in the constructor.
    setStyleSheet(QStringLiteral("QWidget#bulkPayRow { background: %1; }").arg(fill.name()));
}

void BulkPayRow::buildWide()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    // A cell takes exactly its column's width: the description's 220 is a widget of 212 plus a gap
    // of 8. The columns add up to BulkPayColumns::tableWidth, 1110, so a changed width must be
    // carried into that sum.
    const auto cell = [line](QWidget* widget, int width, Qt::Alignment alignment = {}) {
        widget->setFixedWidth(width - 8);
        line->addWidget(widget, 0, alignment);
        line->addSpacing(8);
    };
    cell(buildDescription(this), BulkPayColumns::description);
    cell(new QLabel(bulkDueText(m_entry), this), BulkPayColumns::due);
    auto* value = new QLabel(formatFinancialCents(m_baseCents), this);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setStyleSheet(QStringLiteral("font-weight: 600;"));
    cell(value, BulkPayColumns::value);
    cell(m_methodField, BulkPayColumns::method);
    cell(m_accountField, BulkPayColumns::account);
    cell(m_fine, BulkPayColumns::fine);
    cell(m_interest, BulkPayColumns::interest);
    cell(m_total, BulkPayColumns::total);
    line->addStretch(1);
    layout->addLayout(line);
    layout->addWidget(m_note);
}

void BulkPayRow::buildCompact()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->addWidget(buildDescription(this), 1);
    auto* right = new QVBoxLayout;
    auto* value = new QLabel(formatFinancialCents(m_baseCents), this);
    value->setAlignment(Qt::AlignRight);
    value->setStyleSheet(QStringLiteral("font-weight: 600;"));
    right->addWidget(value);
    auto* due = new QLabel(QStringLiteral("Venc. ") + bulkDueText(m_entry), this);
    due->setProperty("textRole", QStringLiteral("caption"));
    right->addWidget(due, 0, Qt::AlignRight);
    top->addLayout(right);
    layout->addLayout(top);
    auto* selects = new QHBoxLayout;
    selects->addWidget(captionedField(QStringLiteral("Forma"), m_methodField, this), 1);
    selects->addWidget(captionedField(QStringLiteral("Conta de origem"), m_accountField, this), 1);
    layout->addLayout(selects);
    auto* money = new QHBoxLayout;
    money->addWidget(captionedField(QStringLiteral("Multa"), m_fine, this), 3);
    money->addWidget(captionedField(QStringLiteral("Juros"), m_interest, this), 3);
    money->addWidget(captionedField(QStringLiteral("Total pago"), m_total, this), 4);
    layout->addLayout(money);
    layout->addWidget(m_note);
}

QWidget* BulkPayRow::buildDescription(QWidget* parent) const
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString description = readText(m_entry, u"description");
    auto* title = new ElidedLabel(description.isEmpty() ? QStringLiteral("—") : description, box);
    title->setMaxLines(2);
    layout->addWidget(title);
    const QString supplier = readText(m_entry, u"supplier");
    if (!supplier.isEmpty()) {
        auto* holder = new ElidedLabel(supplier, box);
        holder->setColor(appColors().inkMuted);
        layout->addWidget(holder);
    }
    return box;
}

// Starts from the balance and not from the current total, so repeated edits do not pile up: a
// balance of 10000 cents with a fine of 200 and interest of 50 gives 10250. A total typed by hand
// is overwritten.
void BulkPayRow::recomputeTotal() { setMaskedText(m_total, bulkMoney(m_baseCents + fineCents() + interestCents())); }

void BulkPayRow::showNote()
{
    // An error outranks the partial payment note. Once it is cleared, the note is worked out
    // afresh from the current total.
    if (m_error) {
        m_note->setText(*m_error);
        m_note->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(appColors().danger.name()));
        m_note->show();
        return;
    }
    // The total is held against the open balance alone, without fine and interest. With nothing to
    // say the label is hidden and takes no room in the layout.
    const std::optional<QString> partial = bulkPartialNote(totalCents(), m_baseCents);
    m_note->setText(partial.value_or(QString()));
    m_note->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(appColors().gold700.name()));
    m_note->setVisible(partial.has_value());
}

} // namespace oravela

#include "moc_bulk_pay_row.cpp"
