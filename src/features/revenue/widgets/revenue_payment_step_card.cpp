/*
 * Edits the payment part of a revenue, either as one method with instalments or as a list of
 * splits, directly in a RevenuePaymentData owned elsewhere. A user's change is written to that
 * data first, then edited() redraws the card from it and emits changed(). The setters and reload()
 * redraw without emitting, so the owner is not told about its own updates. refresh() covers
 * everything except the split cards, which only rebuildSplits() recreates. Amounts are whole
 * cents, and dates are counted from the day given at construction.
 */
#include "features/revenue/widgets/revenue_payment_step_card.h"

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_picker_field.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/layout_items.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/revenue/widgets/revenue_fields.h"
#include "features/revenue/widgets/revenue_section_card.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString paymentDateFormat = QStringLiteral("dd/MM/yyyy");

// An invalid day means no date yet and gives empty text; 5 March 2024 gives "05/03/2024".
QString paymentDayText(QDate day) { return day.isValid() ? day.toString(paymentDateFormat) : QString(); }

// The first entry has a null value, so picking it clears the method.
QList<AppSelectOption> paymentMethodOptions(const QString& placeholder)
{
    QList<AppSelectOption> options { { QVariant(), placeholder } };
    for (const QString& code : revenueMethodCodes())
        options.append({ code, revenueMethodLabel(code) });
    return options;
}

// Null and empty both become nullopt, so the data has a single form for nothing chosen.
// paymentValueOf() goes the other way when a select is filled.
std::optional<QString> paymentChosenText(const QVariant& value)
{
    if (value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

QVariant paymentValueOf(const std::optional<QString>& text) { return text ? QVariant(*text) : QVariant(); }

QLabel* paymentLabel(const QString& text, const QString& style = {})
{
    auto* label = new QLabel(text);
    // With plain text forced, a label shows characters such as "<" as they are and does not guess
    // at rich text.
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

} // namespace

// `data` is kept as a bare pointer and read in every handler, so it must outlive the card. The
// three build methods have to run before rebuildSplits() and refresh(), which use the widgets they
// create.
RevenuePaymentStepCard::RevenuePaymentStepCard(RevenuePaymentData* data, QDate today, QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_today(today)
{
    setObjectName(QStringLiteral("revenuePaymentStep"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new RevenueSectionCard(this);
    outer->addWidget(card);
    card->column()->addWidget(buildHeader());
    card->column()->addWidget(buildSimple());
    card->column()->addWidget(buildHybrid());
    rebuildSplits();
    refresh();
}

QWidget* RevenuePaymentStepCard::buildHeader()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(
        paymentLabel(QStringLiteral("Forma de Pagamento"), QStringLiteral("font-size: 16px; font-weight: 600;")));
    line->addStretch(1);
    m_simpleLabel = paymentLabel(QStringLiteral("Simples"));
    m_mode = new AppSwitch(row);
    m_mode->setObjectName(QStringLiteral("revenuePaymentMode"));
    m_mode->setAccessibleName(QStringLiteral("Híbrido"));
    m_hybridLabel = paymentLabel(QStringLiteral("Híbrido"));
    line->addWidget(m_simpleLabel);
    line->addWidget(m_mode);
    line->addWidget(m_hybridLabel);
    connect(m_mode, &QAbstractButton::toggled, this, [this](bool hybrid) {
        // Nothing to do when the switch only catches up with the data; going on would set the mode
        // again and report a change.
        if (hybrid == m_data->isHybrid())
            return;
        m_data->setMode(hybrid ? QStringLiteral("hybrid") : QStringLiteral("simple"), m_today);
        // The split cards show the list as it was when they were built and refresh() leaves them
        // alone, so they are built again after the mode change.
        rebuildSplits();
        edited();
    });
    return row;
}

QWidget* RevenuePaymentStepCard::buildSimple()
{
    m_simple = new QWidget;
    auto* column = new QVBoxLayout(m_simple);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* selects = new QHBoxLayout;
    m_method = new AppSelectField(QStringLiteral("Método"));
    m_method->setObjectName(QStringLiteral("revenuePaymentMethod"));
    m_method->setOptions(paymentMethodOptions(QStringLiteral("Selecione")));
    m_account = new AppSelectField(QStringLiteral("Conta Destino"));
    m_account->setObjectName(QStringLiteral("revenuePaymentAccount"));
    selects->addWidget(m_method, 1);
    selects->addWidget(m_account, 1);
    column->addLayout(selects);
    connect(m_method, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // The placeholder's null value arrives here as well and is stored as nullopt.
        m_data->method = paymentChosenText(value);
        edited();
    });
    connect(m_account, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_data->bankAccountId = paymentChosenText(value);
        edited();
    });

    m_installmentRow = new QWidget;
    auto* installments = new QHBoxLayout(m_installmentRow);
    installments->setContentsMargins(0, 0, 0, 0);
    m_installments = new QLineEdit;
    m_installments->setObjectName(QStringLiteral("revenuePaymentInstallments"));
    m_installments->setPlaceholderText(QStringLiteral("1x"));
    installRevenueInstallmentsFilter(m_installments);
    // textEdited fires for typing but not for setText(), so refresh() can write this field without
    // coming back here.
    connect(m_installments, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_data->installmentsText = text;
        edited();
    });
    m_firstDue
        = new AppPickerField(QStringLiteral("1º Vencimento"), QStringLiteral("Selecionar"), AppIconKind::calendar);
    m_firstDue->setObjectName(QStringLiteral("revenuePaymentFirstDue"));
    connect(m_firstDue, &AppPickerField::pickRequested, this, [this] {
        // A pick request is ignored while the card is disabled, so the data cannot change through
        // the calendar then.
        if (!isEnabled())
            return;
        // The calendar opens on the stored date, or on today while none is set, and allows days up
        // to 1095 after today.
        pickDate(m_data->firstDueDate.isValid() ? m_data->firstDueDate : m_today, 1095, [this](QDate day) {
            m_data->setFirstDueDate(day);
            edited();
        });
    });
    installments->addWidget(new AppFieldFrame(QStringLiteral("Parcelas"), m_installments), 1);
    installments->addWidget(m_firstDue, 1);
    column->addWidget(m_installmentRow);

    m_cardNote = makeWrappedLabel({}, m_simple, "caption");
    m_cardNote->setObjectName(QStringLiteral("card-installments-note"));
    column->addWidget(m_cardNote);
    m_schedule = new QFrame;
    m_schedule->setObjectName(QStringLiteral("revenueInstallmentSchedule"));
    // The border is tied to the object name because QLabel derives from QFrame: a plain QFrame
    // rule would also draw a box around every label inside. The split cards use the same form.
    m_schedule->setStyleSheet(QStringLiteral("QFrame#revenueInstallmentSchedule { border: 1px solid %1; "
                                             "border-radius: 8px; }")
                                  .arg(appColors().border.name()));
    auto* scheduleColumn = new QVBoxLayout(m_schedule);
    scheduleColumn->setContentsMargins(12, 8, 12, 8);
    auto* heading = new QHBoxLayout;
    heading->addWidget(
        paymentLabel(QStringLiteral("Cronograma de Parcelas"), QStringLiteral("font-size: 12px; font-weight: 700;")));
    heading->addStretch(1);
    heading->addWidget(paymentLabel(QStringLiteral("Datas editáveis"),
        QStringLiteral("font-size: 12px; color: %1;").arg(appColors().inkMuted.name())));
    scheduleColumn->addLayout(heading);
    m_scheduleRows = new QVBoxLayout;
    scheduleColumn->addLayout(m_scheduleRows);
    column->addWidget(m_schedule);
    return m_simple;
}

QWidget* RevenuePaymentStepCard::buildHybrid()
{
    m_hybrid = new QWidget;
    auto* column = new QVBoxLayout(m_hybrid);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_splitsPlace = new QWidget;
    m_splitColumn = new QVBoxLayout(m_splitsPlace);
    m_splitColumn->setContentsMargins(0, 0, 0, 0);
    m_splitColumn->setSpacing(10);
    column->addWidget(m_splitsPlace);
    m_addSplit = makeOutlinedButton(QStringLiteral("Adicionar forma de pagamento"));
    m_addSplit->setObjectName(QStringLiteral("revenueAddSplit"));
    m_addSplit->setIcon(themedIcon(u"add", appColors().ink));
    connect(m_addSplit, &QPushButton::clicked, this, [this] {
        RevenueSplit split;
        // A new split starts with today as its due date, which also gives its calendar a valid day
        // to open on.
        split.dueDate = m_today;
        m_data->splits.append(split);
        rebuildSplits();
        edited();
    });
    column->addWidget(m_addSplit, 0, Qt::AlignLeft);
    auto* totals = new QHBoxLayout;
    m_allocated = paymentLabel({}, QStringLiteral("font-size: 12px;"));
    m_allocated->setObjectName(QStringLiteral("revenueSplitsAllocated"));
    m_remaining = paymentLabel({}, QStringLiteral("font-size: 12px;"));
    m_remaining->setObjectName(QStringLiteral("revenueSplitsRemaining"));
    m_remaining->setAlignment(Qt::AlignCenter);
    m_total = paymentLabel({}, QStringLiteral("font-size: 12px;"));
    m_total->setObjectName(QStringLiteral("revenueSplitsTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(m_allocated, 1);
    totals->addWidget(m_remaining, 1);
    totals->addWidget(m_total, 1);
    column->addLayout(totals);
    return m_hybrid;
}

// Builds the form for one split and ties it to the data by position. The handlers keep `index`,
// not the `split` reference, because adding or removing entries can move the list's elements in
// memory. The index in turn holds only until the list changes, so each change of its length must
// be followed by rebuildSplits().
QWidget* RevenuePaymentStepCard::buildSplitCard(int index)
{
    const RevenueSplit& split = m_data->splits.at(index);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("revenueSplitCard"));
    card->setStyleSheet(
        QStringLiteral("QFrame#revenueSplitCard { border: 1px solid %1; border-radius: 8px; background: %2; }")
            .arg(appColors().border.name(), appColors().surface.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 8, 12, 12);
    auto* header = new QHBoxLayout;
    header->addWidget(paymentLabel(QStringLiteral("Forma de pagamento"),
        QStringLiteral("font-size: 12px; color: %1;").arg(appColors().inkMuted.name())));
    header->addStretch(1);
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover forma"), card, 18, 32);
    remove->setObjectName(QStringLiteral("revenueRemoveSplit"));
    remove->setIconName(QStringLiteral("delete"));
    connect(remove, &QAbstractButton::clicked, this, [this, index] {
        if (index >= m_data->splits.size())
            return;
        m_data->splits.removeAt(index);
        rebuildSplits();
        edited();
    });
    header->addWidget(remove);
    column->addLayout(header);

    auto* selects = new QHBoxLayout;
    auto* method = new AppSelectField(QStringLiteral("Método"));
    method->setObjectName(QStringLiteral("revenueSplitMethod"));
    method->setOptions(paymentMethodOptions(QStringLiteral("Método")));
    // The stored values are filled in before the handlers are connected further down, so building
    // a card does not count as an edit.
    method->setValue(paymentValueOf(split.method));
    auto* account = new AppSelectField(QStringLiteral("Conta destino"));
    account->setObjectName(QStringLiteral("revenueSplitAccount"));
    account->setOptions(accountOptions(QStringLiteral("Conta destino")));
    account->setValue(paymentValueOf(split.bankAccountId));
    selects->addWidget(method, 1);
    selects->addWidget(account, 1);
    column->addLayout(selects);

    auto* values = new QHBoxLayout;
    auto* amount = new QLineEdit;
    amount->setObjectName(QStringLiteral("revenueSplitAmount"));
    installInputFormatter(amount, AppMasks::currency());
    amount->setText(split.amountText);
    auto* date = new AppPickerField(QStringLiteral("Data"), QStringLiteral("Selecionar"), AppIconKind::calendar);
    date->setObjectName(QStringLiteral("revenueSplitDate"));
    date->setValueText(paymentDayText(split.dueDate));
    values->addWidget(new AppFieldFrame(QStringLiteral("Valor (R$)"), amount), 1);
    values->addWidget(date, 1);
    column->addLayout(values);

    // Only a card's count is stored (the machine charges it in instalments); for the other methods a typed
    // count would be dropped without a word, so none is asked.
    auto* installments = new QLineEdit;
    installments->setObjectName(QStringLiteral("revenueSplitInstallments"));
    installRevenueInstallmentsFilter(installments);
    installments->setText(split.installmentsText);
    auto* installmentsFrame = new AppFieldFrame(QStringLiteral("Parcelas"), installments);
    installmentsFrame->setFixedWidth(140);
    // An unset method compares unequal to "credit_card", so a new split hides the count until a
    // card is chosen.
    installmentsFrame->setVisible(split.method == u"credit_card");
    column->addWidget(installmentsFrame);

    connect(method, &AppSelectField::valueChanged, this, [this, index, installmentsFrame](const QVariant& value) {
        m_data->splits[index].method = paymentChosenText(value);
        // Only the visibility changes; the typed count stays in the data and shows again if the
        // user goes back to the card.
        installmentsFrame->setVisible(m_data->splits.at(index).method == u"credit_card");
        edited();
    });
    connect(account, &AppSelectField::valueChanged, this, [this, index](const QVariant& value) {
        m_data->splits[index].bankAccountId = paymentChosenText(value);
        edited();
    });
    // An amount is not stored directly like the other fields: it may have to be cut down to what
    // the total still allows.
    connect(amount, &QLineEdit::textEdited, this, [this, index, amount] { capSplitAmount(index, amount); });
    connect(installments, &QLineEdit::textEdited, this, [this, index](const QString& text) {
        m_data->splits[index].installmentsText = text;
        edited();
    });
    connect(date, &AppPickerField::pickRequested, this, [this, index, date] {
        if (!isEnabled() || index >= m_data->splits.size())
            return;
        // The limit here is 1825 days after today, as for the schedule rows, against 1095 for the
        // first due date.
        pickDate(m_data->splits.at(index).dueDate, 1825, [this, index, date](QDate day) {
            if (index >= m_data->splits.size())
                return;
            m_data->splits[index].dueDate = day;
            date->setValueText(paymentDayText(day));
            edited();
        });
    });
    return card;
}

// Stores the typed amount, but no more than the other splits leave of the total. With a total of
// 100000 cents, 60000 in other splits and 50000 typed here, 40000 is available, so the field is
// rewritten to 40000 cents and a notice tells the user.
void RevenuePaymentStepCard::capSplitAmount(int index, QLineEdit* edit)
{
    if (index >= m_data->splits.size())
        return;
    RevenueSplit& split = m_data->splits[index];
    // The text must be stored before the sum is taken: totalAllocatedCents() then includes this
    // split's new amount, and subtracting `own` leaves just the others.
    split.amountText = edit->text();
    const qint64 own = parseCurrencyCents(split.amountText);
    const qint64 available = m_totalCents - (m_data->totalAllocatedCents() - own);
    // When the other splits alone exceed the total, `available` is negative and the typed amount
    // stays; refreshTotals() then shows the excess. An `available` of 0 does cut the amount to
    // zero.
    if (available >= 0 && own > available) {
        split.amountText = formatCents(available);
        edit->setText(split.amountText);
        edit->setCursorPosition(int(edit->text().size()));
        AppNotice::info(this, QStringLiteral("Valor ajustado para o máximo disponível"));
    }
    edited();
}

// Throws the split cards away and builds one per entry of the list. After entry 1 of three is
// removed, the old entry 2 sits at position 1, and only new cards carry the matching index. It
// neither refreshes the totals nor emits, so callers do that next. Typing in a split does not lead
// here, which keeps the field and its caret in place.
void RevenuePaymentStepCard::rebuildSplits()
{
    qDeleteAll(m_splitCards);
    m_splitCards.clear();
    for (int index = 0; index < m_data->splits.size(); ++index) {
        QWidget* card = buildSplitCard(index);
        m_splitColumn->addWidget(card);
        m_splitCards.append(card);
    }
    // Forms built again are walked between the mode switch and the add button, not after everything else.
    QList<QWidget*> order { m_mode };
    for (QWidget* card : std::as_const(m_splitCards))
        order += tabStopsWithin(card);
    order.append(m_addSplit);
    chainTabOrder(order);
}

void RevenuePaymentStepCard::setBankAccounts(const JsonList& accounts)
{
    // The list is stored first because accountOptions() reads it, both for the simple select and
    // for the cards rebuilt below. The final refresh() shows the account held in the data again.
    m_accounts = accounts;
    m_account->setOptions(accountOptions(QStringLiteral("Selecione a conta")));
    rebuildSplits();
    refresh();
}

// Split amounts already typed are not cut when the total drops. With 100000 cents allocated, a
// change from 100000 to 80000 makes the totals line show 20000 cents as exceeded.
void RevenuePaymentStepCard::setTotalCents(qint64 cents)
{
    if (cents == m_totalCents)
        return;
    m_totalCents = cents;
    refresh();
}

// For use after the data was replaced from outside, such as by a template or draft. Both calls are
// needed, since refresh() alone would leave old split cards on screen.
void RevenuePaymentStepCard::reload()
{
    rebuildSplits();
    refresh();
}

void RevenuePaymentStepCard::edited()
{
    // The card is brought up to date before the signal, so whoever listens finds it already
    // matching the data.
    refresh();
    Q_EMIT changed();
}

// Copies the data into the widgets and never the other way round, so it can run any number of
// times. It also runs on each keystroke, which is why fields are written only when they differ.
void RevenuePaymentStepCard::refresh()
{
    const bool hybrid = m_data->isHybrid();
    {
        // setChecked() would otherwise emit toggled and enter the mode handler during a redraw.
        const QSignalBlocker block(m_mode);
        m_mode->setChecked(hybrid);
    }
    const QString active = QStringLiteral("font-weight: 700; color: %1;").arg(appColors().ink.name());
    const QString idle = QStringLiteral("color: %1;").arg(appColors().inkMuted.name());
    m_simpleLabel->setStyleSheet(hybrid ? idle : active);
    m_hybridLabel->setStyleSheet(hybrid ? active : idle);
    m_simple->setVisible(!hybrid);
    m_hybrid->setVisible(hybrid);
    showRevenueChoice(m_method, paymentValueOf(m_data->method));
    showRevenueChoice(m_account, paymentValueOf(m_data->bankAccountId));
    // Calling setText() with equal text would still move the caret to the end while the user types
    // in the middle.
    if (m_installments->text() != m_data->installmentsText)
        m_installments->setText(m_data->installmentsText);
    m_firstDue->setValueText(paymentDayText(m_data->firstDueDate));
    m_installmentRow->setVisible(isInstallmentCapableMethod(m_data->method));
    refreshSchedule();
    refreshTotals();
}

// Shows a note, a list of due dates or neither. Three instalments by credit card with
// cardReceivables set give the note; three by another method that allows instalments give three
// rows. A single payment or a total of zero gives neither.
void RevenuePaymentStepCard::refreshSchedule()
{
    // A count that cannot be read is treated as one payment.
    const int count = m_data->simpleInstallments().value_or(1);
    const bool card = m_data->cardReceivables && m_data->method == u"credit_card" && m_totalCents > 0;
    m_cardNote->setVisible(count > 1 && card);
    if (count > 1 && card) {
        m_cardNote->setText(QStringLiteral("Cartão em ") + QString::number(count)
            + QStringLiteral("x: o paciente passa o valor todo na maquininha de uma vez. Ao registrar o pagamento, as "
                             "parcelas da operadora aparecem em Receitas › A receber das maquininhas."));
    }
    const bool shows = count > 1 && !card && isInstallmentCapableMethod(m_data->method) && m_totalCents > 0;
    m_schedule->setVisible(shows);
    // The list is emptied before the rows are deleted, so it holds no pointers to pickers that are
    // gone. This happens even when the schedule is hidden, which leaves no old rows for the next
    // time.
    m_scheduleDates.clear();
    deleteLayoutItems(m_scheduleRows);
    if (!shows)
        return;
    // The same split the budget will carry.
    const QJsonArray parts = buildRevenuePaymentSplits(*m_data, m_totalCents, m_today);
    for (int index = 0; index < parts.size(); ++index) {
        const QJsonObject part = parts.at(index).toObject();
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        QLabel* name = paymentLabel(
            QStringLiteral("Parcela ") + QString::number(index + 1) + u'/' + QString::number(parts.size()),
            QStringLiteral("font-size: 12px; color: %1;").arg(appColors().inkMuted.name()));
        name->setFixedWidth(96);
        line->addWidget(name);
        auto* date
            = new AppPickerField(QStringLiteral("Vencimento"), QStringLiteral("Selecionar"), AppIconKind::calendar);
        date->setObjectName(QStringLiteral("revenueScheduleDate"));
        // The part carries its date as ISO text, so "2024-03-05" is parsed and shown as
        // "05/03/2024".
        date->setValueText(paymentDayText(QDate::fromString(readText(part, u"due_date"), Qt::ISODate)));
        connect(date, &AppPickerField::pickRequested, this, [this, index] {
            if (!isEnabled())
                return;
            pickDate(m_data->installmentDueDate(index, m_today), 1825, [this, index](QDate day) {
                // The new day is stored under the zero-based position, so row "1/3" writes key 0.
                // edited() then rebuilds all rows from the data, including this one.
                m_data->dueDateOverrides.insert(index, day);
                edited();
            });
        });
        line->addWidget(date, 1);
        QLabel* amount = paymentLabel(formatCents(readInt(part, u"amount_cents")), QStringLiteral("font-weight: 600;"));
        amount->setObjectName(QStringLiteral("revenueScheduleAmount"));
        line->addWidget(amount);
        m_scheduleRows->addWidget(row);
        m_scheduleDates.append(date);
    }
    const QList<QWidget*> firstDue = tabStopsWithin(m_firstDue);
    // The chain starts at the last stop inside the first due date picker, or at the picker itself
    // if it has none. Rows rebuilt on each refresh would otherwise come last in the tab order.
    QList<QWidget*> order { firstDue.isEmpty() ? m_firstDue : firstDue.last() };
    for (AppPickerField* date : std::as_const(m_scheduleDates))
        order += tabStopsWithin(date);
    chainTabOrder(order);
}

void RevenuePaymentStepCard::refreshTotals()
{
    const qint64 allocated = m_data->totalAllocatedCents();
    const qint64 remaining = m_totalCents - allocated;
    // Only the amounts are bold; they are the program's own text, so markup is safe.
    showOwnMarkup(m_allocated, QStringLiteral("Lançado: <b>%1</b>").arg(formatCentsBR(allocated)));
    showOwnMarkup(m_total, QStringLiteral("Total: <b>%1</b>").arg(formatCentsBR(m_totalCents)));
    // One cent either way counts as complete: three splits of 3333 cents against a total of 10000
    // leave 1 and show "✓ Completo", while 2 cents missing show "Faltam". An excess is negated so
    // that it appears as a positive amount.
    if (remaining > 1) {
        m_remaining->setText(QStringLiteral("Faltam: ") + formatCentsBR(remaining));
        m_remaining->setStyleSheet(
            QStringLiteral("font-size: 12px; font-weight: 700; color: %1;").arg(appColors().gold700.name()));
    } else if (remaining < -1) {
        m_remaining->setText(QStringLiteral("Excedido: ") + formatCentsBR(-remaining));
        m_remaining->setStyleSheet(
            QStringLiteral("font-size: 12px; font-weight: 700; color: %1;").arg(appColors().danger.name()));
    } else {
        m_remaining->setText(QStringLiteral("✓ Completo"));
        m_remaining->setStyleSheet(
            QStringLiteral("font-size: 12px; font-weight: 700; color: %1;").arg(appColors().success.name()));
    }
}

// Opens the calendar from 365 days before today to `lastDays` after it and calls `apply` with the
// chosen day. The arguments are taken by value because they must live in the coroutine while it is
// suspended. Callers drop the returned task; a QCoro task starts at once and runs on without it.
QCoro::Task<> RevenuePaymentStepCard::pickDate(QDate initial, int lastDays, std::function<void(QDate)> apply)
{
    QPointer<RevenuePaymentStepCard> self(this);
    QCoro::Task<std::optional<QDate>> picking
        = showAppDatePicker(this, m_today.addDays(-365), initial, m_today.addDays(lastDays));
    const std::optional<QDate> picked = co_await std::move(picking);
    // The card may have been destroyed while the calendar was open, and `apply` uses it, so the
    // guard comes first. A cancelled calendar changes nothing.
    if (!self || !picked)
        co_return;
    apply(*picked);
}

// Reads the accounts from the last setBankAccounts() call; before that the list holds just the
// placeholder. An account without a name is shown as "Conta".
QList<AppSelectOption> RevenuePaymentStepCard::accountOptions(const QString& placeholder) const
{
    QList<AppSelectOption> options { { QVariant(), placeholder } };
    for (const QJsonObject& account : m_accounts) {
        const std::optional<QString> id = jsonIdAsString(account.value(u"id"));
        options.append({ id ? QVariant(*id) : QVariant(), readText(account, u"name", QStringLiteral("Conta")) });
    }
    return options;
}

} // namespace oravela

#include "moc_revenue_payment_step_card.cpp"
