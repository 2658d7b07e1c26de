/*
 * Edits one PaymentSplit through its controls and shows what the split costs and yields. Each
 * choice is written into m_split first, then the parts that depend on it are rebuilt from there:
 * fillDestinations for the destination list, showExtras for the card selectors, showBadges for the
 * fee line, and last changed() tells the owner. The amount is the exception: it lives only in the
 * text field and is parsed on demand by cents(). References, paid day and manage entry come in
 * through setters, which refresh the same parts without emitting changed() themselves.
 */
#include "features/payments/widgets/payment_split_row.h"

#include "core/json/json_read.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/utils/payment_methods.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The method keys double as option values, so chooseMethod can store the picked value in
// m_split.method as it comes.
QList<AppSelectOption> splitMethodOptions()
{
    QList<AppSelectOption> options;
    for (const PaymentMethod& method : paymentMethods(PaymentMethodSet::paymentSplits))
        options.append({ method.key, method.label });
    return options;
}

QString splitMoney(qint64 cents) { return formatFinancialCents(cents); }

// Null and empty text both become "no value", so picking "Não informada", whose value is a null
// QVariant, clears the field it is stored in.
std::optional<QString> optionalText(const QVariant& value)
{
    return value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
}

QString accountName(const QJsonObject& account)
{
    const QString name = readText(account, u"name");
    return name.isEmpty() ? QStringLiteral("Conta") : name;
}

} // namespace

PaymentSplitRow::PaymentSplitRow(const PaymentSplit& split, qint64 cents, bool isExpense, QWidget* parent)
    : QFrame(parent)
    , m_split(split)
    , m_isExpense(isExpense)
    , m_grid(new QGridLayout)
    , m_method(new AppSelectField(QStringLiteral("Forma"), this))
    , m_destination(new AppSelectField(QString(), this))
    , m_amount(new QLineEdit(this))
    , m_remove(new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), this, 20, 36))
    , m_extras(new QWidget(this))
    , m_badges(new QWidget(this))
    , m_badgeLayout(new FlowLayout(m_badges, 6, 6))
{
    setObjectName(QStringLiteral("paymentSplitRow"));
    // The selector names this object, so the border stays off child widgets that are QFrames too,
    // such as labels.
    setStyleSheet(QStringLiteral("QFrame#paymentSplitRow { border: 1px solid %1; border-radius: 10px; }")
                      .arg(appColors().border.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);
    layout->addLayout(m_grid);
    layout->addWidget(m_badges);

    m_method->setObjectName(QStringLiteral("splitMethod"));
    m_method->setOptions(splitMethodOptions());
    // Set before the connection below, so the opening value can't run chooseMethod, which would
    // wipe the destination, brand and instalments the split came with.
    m_method->setValue(m_split.method);
    connect(m_method, &AppSelectField::valueChanged, this, &PaymentSplitRow::chooseMethod);
    m_destination->setObjectName(QStringLiteral("splitDestination"));
    connect(m_destination, &AppSelectField::valueChanged, this, &PaymentSplitRow::chooseDestination);

    m_amount->setObjectName(QStringLiteral("splitAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installInputFormatter(m_amount, AppMasks::currency());
    // Filled before textChanged is connected, so the opening amount isn't announced as a change by
    // the user.
    setAmountCents(cents);
    connect(m_amount, &QLineEdit::textChanged, this, [this] {
        showBadges();
        Q_EMIT changed();
    });
    m_remove->setIconName(QStringLiteral("delete"));
    m_remove->setIconColor(appColors().danger);
    m_remove->setObjectName(QStringLiteral("splitRemove"));
    connect(m_remove, &AppIconButton::clicked, this, &PaymentSplitRow::removeRequested);

    // Must exist before arrange, which places the frame and not the bare input in the grid.
    m_amountFrame = new AppFieldFrame(QStringLiteral("Valor (R$)"), m_amount, this);
    // Passing m_extras as parent installs the layout on it; arrange, extraSelect and showExtras
    // all reach it through m_extras->layout().
    new QBoxLayout(QBoxLayout::LeftToRight, m_extras);
    m_extras->layout()->setContentsMargins(0, 0, 0, 0);
    // Starts in the wide form; resizeEvent switches over if the window turns out narrow.
    arrange(true);
    fillDestinations();
    showExtras();
    showBadges();
}

// An empty or unreadable amount counts as 0, which also hides the badges.
qint64 PaymentSplitRow::cents() const { return AppMasks::parseCurrencyCents(m_amount->text()).value_or(0); }

void PaymentSplitRow::setAmountCents(qint64 cents)
{
    setMaskedText(m_amount, cents >= 1 ? formatCents(cents) : QString());
}

// The destination list, the card selectors and the fee all read m_references, so all three are
// rebuilt. The choices already in m_split are left as they are.
void PaymentSplitRow::setReferences(const PaymentReferences& references, bool known)
{
    m_references = references;
    m_referencesKnown = known;
    fillDestinations();
    showExtras();
    showBadges();
}

// Looks the destination up in the references held at this moment, so setReferences has to come
// first. When nothing is taken over, the row stays untouched and no changed() goes out.
void PaymentSplitRow::takeDestinationOf(const QJsonObject& entry)
{
    if (!takeEntryDestination(m_split, entry, m_references, m_isExpense))
        return;
    fillDestinations();
    showExtras();
    showBadges();
    Q_EMIT changed();
}

// Only the badge with the day the money falls depends on this date, so the selectors needn't be
// rebuilt.
void PaymentSplitRow::setPaidAt(QDate paidAt)
{
    m_paidAt = paidAt;
    showBadges();
}

void PaymentSplitRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Rearranges only when the width class flips, not on each resize step.
    if (AppBreakpoints::isWide(this) != m_wide)
        arrange(!m_wide);
}

// Side by side on a wide window, one under the other on a narrow one.
void PaymentSplitRow::arrange(bool wide)
{
    m_wide = wide;
    // Takes the controls off the grid without deleting them, so their values and connections
    // survive the move. On the first call the grid holds none of them and this does nothing.
    for (QWidget* control : { static_cast<QWidget*>(m_method), static_cast<QWidget*>(m_destination), m_amountFrame,
             static_cast<QWidget*>(m_remove), m_extras })
        m_grid->removeWidget(control);
    // The cast relies on the constructor having given m_extras a QBoxLayout; another layout type
    // there would break it.
    static_cast<QBoxLayout*>(m_extras->layout())
        ->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide) {
        m_grid->addWidget(m_method, 0, 0);
        m_grid->addWidget(m_destination, 0, 1);
        m_grid->addWidget(m_amountFrame, 0, 2);
        m_grid->addWidget(m_remove, 0, 3, Qt::AlignVCenter);
        // Spans columns 0 to 2, below the three fields, and leaves the remove button's column
        // free.
        m_grid->addWidget(m_extras, 1, 0, 1, 3);
    } else {
        m_grid->addWidget(m_method, 0, 0);
        m_grid->addWidget(m_destination, 1, 0);
        m_grid->addWidget(m_extras, 2, 0);
        m_grid->addWidget(m_amountFrame, 3, 0);
        m_grid->addWidget(m_remove, 4, 0, Qt::AlignRight);
    }
    // On a wide window the three field columns share the width evenly. On a narrow one the stretch
    // has to go back to 0, or the now empty columns 1 and 2 would still claim their share.
    for (int column = 0; column < 3; ++column)
        m_grid->setColumnStretch(column, wide ? 1 : 0);
}

void PaymentSplitRow::setRemovable(bool removable) { m_remove->setVisible(removable); }

// Only fillDestinations hands the entry to the selector, and only for a card, so the list is
// filled again.
void PaymentSplitRow::setManage(std::optional<AppSelectManage> manage)
{
    m_manage = std::move(manage);
    fillDestinations();
}

// A new method drops the destination and the card details, since they were picked from what the
// old method offered, and puts the instalments back to 1. The fee payer is kept. A cleared
// selector counts as "pix".
void PaymentSplitRow::chooseMethod(const QVariant& value)
{
    m_split.method = value.isNull() ? QStringLiteral("pix") : value.toString();
    m_split.bankAccountId.reset();
    m_split.cardMachineId.reset();
    m_split.cardBrand.reset();
    m_split.rateLabel.reset();
    m_split.installments = 1;
    fillDestinations();
    showExtras();
    showBadges();
    Q_EMIT changed();
}

// Undoes the prefixes set in fillDestinations: "b:12" stores account 12 and clears the machine,
// "m:12" does the reverse, and the empty option clears both. So at most one of the two ids is set
// after a pick.
void PaymentSplitRow::chooseDestination(const QVariant& value)
{
    const QString text = value.toString();
    m_split.bankAccountId = text.startsWith(u"b:") ? std::optional<QString>(text.mid(2)) : std::nullopt;
    m_split.cardMachineId = text.startsWith(u"m:") ? std::optional<QString>(text.mid(2)) : std::nullopt;
    // Brand and rate label come from the lists of the machine chosen before, and another machine
    // may not have them.
    if (m_split.isCard()) {
        m_split.cardBrand.reset();
        m_split.rateLabel.reset();
    }
    showExtras();
    showBadges();
    Q_EMIT changed();
}

// Rebuilds the options from the method and the references, then selects what m_split holds. It
// changes neither, so it can be run again whenever one of them has changed.
void PaymentSplitRow::fillDestinations()
{
    const bool card = m_split.isCard();
    m_destination->frame()->setLabel(card
            ? (m_isExpense ? QStringLiteral("Maquininha") : QStringLiteral("Maquininha ou conta *"))
            : (m_isExpense ? QStringLiteral("Conta de destino") : QStringLiteral("Conta de destino *")));
    QList<AppSelectOption> options { { QVariant(),
        m_isExpense ? QStringLiteral("Não informada") : QStringLiteral("Selecione") } };
    QList<AppSelectOption> accounts;
    for (const QJsonObject& account : m_references.accounts) {
        // The prefix keeps account 5 and machine 5 apart in the one list; chooseDestination relies
        // on the same two letters.
        const QString id = QStringLiteral("b:") + jsonIdAsString(account.value(u"id")).value_or(QString());
        const QString bank = readText(account, u"bank_name");
        const QString label = card ? QStringLiteral("Conta ") + readText(account, u"name")
                                   : accountName(account) + (bank.isEmpty() ? QString() : QStringLiteral(" - ") + bank);
        accounts.append({ id, label });
    }
    QList<AppSelectOption> machines;
    for (const QJsonObject& machine : m_references.machines) {
        const QString id = QStringLiteral("m:") + jsonIdAsString(machine.value(u"id")).value_or(QString());
        const QString name = readText(machine, u"name");
        // A card may go to any machine. Of the other methods only pix offers machines, and only
        // those with a pix rate.
        if (card)
            machines.append({ id, name.isEmpty() ? QStringLiteral("Maquininha") : name });
        else if (m_split.method == u"pix" && machinePixRate(machine))
            machines.append({ id, QStringLiteral("Maquininha ") + name });
    }
    // The usual kind of destination comes first: machines for a card, accounts otherwise. The
    // other kind follows, except for a card expense, which offers machines alone.
    options += card ? machines : accounts;
    if (!card || !m_isExpense)
        options += card ? accounts : machines;
    m_destination->setOptions(options);
    m_destination->setManage(card ? m_manage : std::nullopt);
    // Should both ids be set, a card shows its machine and other methods show the account, in line
    // with the order of the list.
    const QVariant current = card ? (m_split.cardMachineId   ? QVariant(QString(u"m:" + *m_split.cardMachineId))
                                     : m_split.bankAccountId ? QVariant(QString(u"b:" + *m_split.bankAccountId))
                                                             : QVariant())
                                  : (m_split.bankAccountId        ? QVariant(QString(u"b:" + *m_split.bankAccountId))
                                          : m_split.cardMachineId ? QVariant(QString(u"m:" + *m_split.cardMachineId))
                                                                  : QVariant());
    m_destination->setValue(current);
    // Judged by what this method can reach: machines alone leave a cash split with nowhere to go.
    const bool nothingToOffer = m_referencesKnown && !splitHasDestinationOption(m_split.method, m_references);
    // Expenses don't get this hint, nor does a row whose references aren't loaded yet, where an
    // empty list proves nothing.
    m_destination->setHelperText(!m_isExpense && nothingToOffer
            ? QStringLiteral(
                "Nenhuma conta cadastrada. Cadastre em Financeiro › Configurações › Contas (basta o nome).")
            : QString(),
        3);
}

// Sets the value before the caller connects valueChanged, so filling the selector isn't taken for
// a choice. The selector belongs to m_extras and lasts until the next showExtras.
AppSelectField* PaymentSplitRow::extraSelect(
    const QString& label, QList<AppSelectOption> options, const QVariant& value)
{
    auto* select = new AppSelectField(label, m_extras);
    select->setOptions(std::move(options));
    select->setValue(value);
    m_extras->layout()->addWidget(select);
    return select;
}

// Deletes the old selectors on the spot, so it must not run from one of their own signals. That is
// why the handlers below call showBadges alone and leave the selectors standing.
void PaymentSplitRow::showExtras()
{
    while (QLayoutItem* item = m_extras->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<QJsonObject> machine = splitMachineOf(m_split, m_references.machines);
    m_extras->setVisible(m_split.isCard() && machine);
    // A card split paid into an account, or whose machine isn't in the references, has no
    // selectors.
    if (!m_split.isCard() || !machine)
        return;
    const JsonList brands = machineBrands(*machine);
    const QStringList labels = machineRateLabels(*machine);
    // A machine with brands asks for the brand and, for credit, the instalments and fee payer too.
    // One without brands falls back to its rate labels, if it has any; a machine with neither
    // leaves the box empty.
    if (!brands.isEmpty()) {
        QList<AppSelectOption> brandOptions { { QVariant(), QStringLiteral("Não informada") } };
        // The brand's name serves as both value and label, so m_split.cardBrand holds the name and
        // not an id.
        for (const QJsonObject& brand : brands)
            brandOptions.append({ readText(brand, u"name"), readText(brand, u"name") });
        auto* brand = extraSelect(
            QStringLiteral("Bandeira"), brandOptions, m_split.cardBrand ? QVariant(*m_split.cardBrand) : QVariant());
        brand->setObjectName(QStringLiteral("splitBrand"));
        connect(brand, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            m_split.cardBrand = optionalText(value);
            showBadges();
            Q_EMIT changed();
        });
        if (!m_split.isCredit())
            return;
        QList<AppSelectOption> counts;
        for (int count = 1; count <= 18; ++count)
            counts.append({ count, QStringLiteral("%1x").arg(count) });
        auto* installments = extraSelect(QStringLiteral("Parcelas"), counts, m_split.installments);
        installments->setObjectName(QStringLiteral("splitInstallments"));
        connect(installments, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            // A cleared selector counts as a single instalment, keeping the count at 1 or more.
            m_split.installments = value.isNull() ? 1 : value.toInt();
            showBadges();
            Q_EMIT changed();
        });
        auto* payer = extraSelect(QStringLiteral("Juros do"),
            { { QStringLiteral("seller"), QStringLiteral("Vendedor (desconta a taxa)") },
                { QStringLiteral("buyer"), QStringLiteral("Comprador (entra o valor cobrado)") } },
            m_split.feePayer);
        payer->setObjectName(QStringLiteral("splitFeePayer"));
        connect(payer, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            m_split.feePayer = value.isNull() ? QStringLiteral("seller") : value.toString();
            showBadges();
            Q_EMIT changed();
        });
    } else if (!labels.isEmpty()) {
        QList<AppSelectOption> options { { QVariant(), QStringLiteral("Não informada") } };
        for (const QString& label : labels)
            options.append({ label, label });
        auto* condition = extraSelect(
            QStringLiteral("Condição / taxa"), options, m_split.rateLabel ? QVariant(*m_split.rateLabel) : QVariant());
        condition->setObjectName(QStringLiteral("splitRateLabel"));
        connect(condition, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            m_split.rateLabel = optionalText(value);
            showBadges();
            Q_EMIT changed();
        });
    }
}

// Works the fee out afresh from m_split, the typed amount and the references, so it has to run
// after any of them changes. Without a fee, or with an amount of 0, the whole line is hidden.
void PaymentSplitRow::showBadges()
{
    while (QLayoutItem* item = m_badgeLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const qint64 amount = cents();
    const std::optional<SplitFee> fee = splitFee(m_split, amount, m_references);
    m_badges->setVisible(fee && amount > 0);
    if (!fee || amount <= 0)
        return;
    const auto badge = [this](const QString& text, BadgeTone tone) {
        m_badgeLayout->addWidget(new AppBadge(text, tone, {}, m_badges));
    };
    // When the buyer bears the interest no fee figure is shown. Otherwise the badge gives the rate
    // if there is one, and the fee in money if not.
    if (fee->buyerPays)
        badge(QStringLiteral("juros do comprador"), BadgeTone::gold);
    else
        badge(
            QStringLiteral("taxa ") + (fee->rate ? rateText(*fee->rate) : splitMoney(fee->feeCents)), BadgeTone::gold);
    badge(QStringLiteral("líquido ") + splitMoney(fee->netCents), BadgeTone::success);
    const std::optional<QDate> expected = splitExpectedAt(m_split, m_paidAt, m_references.machines);
    // Money that arrives on the day of payment needs no date badge.
    if (expected && *expected != m_paidAt)
        badge(QStringLiteral("cai em ") + financialDateText(*expected), BadgeTone::neutral);
    // Only a card sale through a machine gets this badge; a card split that goes straight to an
    // account doesn't.
    if (m_split.isCard() && m_split.cardMachineId)
        badge(QStringLiteral("fica Em análise até o repasse cair"), BadgeTone::sage);
}

} // namespace oravela

#include "moc_payment_split_row.cpp"
