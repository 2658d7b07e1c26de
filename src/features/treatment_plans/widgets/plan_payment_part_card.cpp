/*
 * Edits one part of a plan's payment in place, either as a one-line summary or as open fields with
 * a row for each instalment. Handlers write to the part first, then bring the instalment rows and
 * the texts up to date, and then emit changed. The schedule is not stored: it is simulated again
 * from the part whenever it is needed. Rows are replaced when their number or dates may change,
 * but only refilled while an amount is being typed, so the field in use survives.
 */
#include "features/treatment_plans/widgets/plan_payment_part_card.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"
#include "core/utils/payment_methods.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace oravela {

namespace {

const QDate partFirstPickableDay(2020, 1, 1);
const QDate partLastPickableDay(2100, 1, 1);

QString partDayText(const std::optional<QString>& day) { return day ? planDateText(*day) : QString(); }

// The card sale is tested before the instalment plan, so its wording wins. A part that is neither
// and has no date reads "Sem data".
QString partDateButtonText(const PlanPaymentPart& part, const PlanSplitContext& context)
{
    const QString day = partDayText(part.startDate);
    if (isPlanCardSale(part, context))
        return day.isEmpty() ? QStringLiteral("Data da venda") : QStringLiteral("Venda ") + day;
    if (isPlanInstallmentPlan(part, context))
        return day.isEmpty() ? QStringLiteral("Data da 1ª parcela") : QStringLiteral("Início ") + day;
    return day.isEmpty() ? QStringLiteral("Sem data") : QStringLiteral("Vence ") + day;
}

// Kept in its place while hidden: what follows it in a wrapping row stays under the pointer.
void keepPartPlaceWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// As wide as its longest label, so the fields after it do not move as its label changes.
void fitPartDateButton(QPushButton* button)
{
    const QString day = QStringLiteral("00/00/0000");
    // These repeat the wordings of partDateButtonText: a label changed or added there must be
    // changed here too, or it may not fit the fixed width.
    const QStringList labels { QStringLiteral("Data da venda"), QStringLiteral("Venda ") + day,
        QStringLiteral("Data da 1ª parcela"), QStringLiteral("Início ") + day, QStringLiteral("Sem data"),
        QStringLiteral("Vence ") + day };
    // Measured in its final style.
    button->ensurePolished();
    int widest = 0;
    for (const QString& label : labels) {
        button->setText(label);
        widest = std::max(widest, button->sizeHint().width());
    }
    // The button still carries the last label measured at this point; refreshTexts puts the real
    // one in before the open card is handed over.
    button->setFixedWidth(widest);
}

// Gives the chosen day as ISO text, or no value when the picker is dismissed. The current day is
// taken by value because the coroutine goes on after its caller has returned.
QCoro::Task<std::optional<QString>> pickPartDay(QWidget* context, std::optional<QString> current, QDate today)
{
    const QDate parsed = current ? QDate::fromString(*current, Qt::ISODate) : QDate();
    // A missing or unreadable day, such as "2024-02-30", opens the picker on today instead.
    auto picking
        = showAppDatePicker(context, partFirstPickableDay, parsed.isValid() ? parsed : today, partLastPickableDay);
    const std::optional<QDate> chosen = co_await std::move(picking);
    if (!chosen)
        co_return std::nullopt;
    co_return chosen->toString(Qt::ISODate);
}

} // namespace

// The part is edited through the pointer and never copied back, so it must stay valid for as long
// as the card can be used.
PlanPaymentPartCard::PlanPaymentPartCard(PlanPaymentPart* part, const PlanSplitContext& context, QWidget* parent)
    : QWidget(parent)
    , m_part(part)
    , m_context(context)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("planPaymentPart"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void PlanPaymentPartCard::setBankAccounts(const JsonList& accounts)
{
    // Kept before the field is looked for: a card without the field only remembers the list, and
    // buildFieldsRow passes it in again when it makes one.
    m_accounts = accounts;
    if (!m_account)
        return;
    // The null value stands for no account, and the field's handler turns it back into an empty
    // bankAccountId.
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Não definir") } };
    for (const QJsonObject& account : accounts)
        options.append({ jsonIdAsString(account.value(u"id")).value_or(QString()),
            readText(account, u"name", readText(account, u"bank_name", QStringLiteral("Conta"))) });
    m_account->setOptions(options);
    m_account->setValue(m_part->bankAccountId ? QVariant(*m_part->bankAccountId) : QVariant());
}

void PlanPaymentPartCard::rebuild()
{
    // This can run inside a click on "Editar parte" or "Concluir parte", buttons that belong to
    // the old content, so that content is handed to retirePlanContent and not deleted here.
    retirePlanContent(m_content);
    // A part without an amount stays open even when it is not marked as expanded, so there is no
    // summary of an empty part. "Concluir parte" follows the same limit of one cent.
    const bool collapsed = !m_part->expanded && m_part->amountCents > 0;
    m_content = collapsed ? buildCollapsed() : buildExpanded();
    m_layout->addWidget(m_content);
    m_content->show();
}

QWidget* PlanPaymentPartCard::buildCollapsed()
{
    QWidget* card = makePlanCard(QStringLiteral("planPaymentPartCollapsed"), this);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 8, 8);
    auto* check = new QLabel(card);
    check->setPixmap(themedIcon(u"check_circle", appColors().success).pixmap(20, 20));
    row->addWidget(check);
    // One line: a long summary ends in "…" and shows whole as its tooltip.
    auto* text = new ElidedLabel(planPartSummary(*m_part, m_context), card);
    text->setObjectName(QStringLiteral("planPaymentPartSummary"));
    row->addWidget(text, 1);
    auto* edit = new AppIconButton(AppIconKind::draw, QStringLiteral("Editar parte"), card);
    connect(edit, &AppIconButton::clicked, this, [this] {
        m_part->expanded = true;
        rebuild();
    });
    row->addWidget(edit);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), card);
    connect(remove, &AppIconButton::clicked, this, &PlanPaymentPartCard::removeRequested);
    row->addWidget(remove);
    return card;
}

QWidget* PlanPaymentPartCard::buildExpanded()
{
    QWidget* card = makePlanCard(QStringLiteral("planPaymentPartOpen"), this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(buildFieldsRow(card));
    m_note = makeWrappedLabel({}, card, "caption");
    column->addWidget(m_note);
    m_installments = new QWidget(card);
    // The layout installs itself on the widget it is given, which is why it is reached through
    // layout() from here on.
    new QVBoxLayout(m_installments);
    m_installments->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_installments);
    m_conclude = makePlanIconButton(QStringLiteral("Concluir parte"), QStringLiteral("check"), true, card);
    connect(m_conclude, &QPushButton::clicked, this, [this] {
        m_part->expanded = false;
        rebuild();
        Q_EMIT changed();
    });
    column->addWidget(m_conclude, 0, Qt::AlignRight);
    // These two come last because they fill the note, the rows and the button made above; earlier
    // they would find nothing to write to.
    rebuildInstallments();
    refreshTexts();
    return card;
}

QWidget* PlanPaymentPartCard::buildFieldsRow(QWidget* parent)
{
    // Made in its card: the fields measure themselves in the dialog's font.
    auto* fields = new QWidget(parent);
    auto* flow = new FlowLayout(fields, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* method = new AppSelectField(QStringLiteral("Forma"), fields);
    method->setObjectName(QStringLiteral("planPaymentMethod"));
    QList<AppSelectOption> methods;
    for (const PaymentMethod& entry : paymentMethods(PaymentMethodSet::planPayments))
        methods.append({ entry.key, entry.label });
    method->setOptions(methods);
    method->setValue(m_part->method);
    method->setFixedWidth(190);
    connect(method, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_part->method = value.toString();
        // Another method may turn the part into a card sale or an instalment plan, or out of one,
        // so both the rows and the texts are worked out again.
        rebuildInstallments();
        refreshTexts();
        Q_EMIT changed();
    });
    flow->addWidget(method);
    m_account = new AppSelectField(QStringLiteral("Conta (opcional)"), fields);
    m_account->setObjectName(QStringLiteral("planPaymentAccount"));
    m_account->setFixedWidth(200);
    m_account->setManage(AppSelectManage { [this] { Q_EMIT manageAccountsRequested(); },
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("financial.write")),
        QStringLiteral("Gerenciar contas") });
    connect(m_account, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_part->bankAccountId = value.isNull() ? std::nullopt : std::optional(value.toString());
        Q_EMIT changed();
    });
    flow->addWidget(m_account);
    setBankAccounts(m_accounts);
    QLineEdit* count = makePlanDigitsEdit(QStringLiteral("planPaymentInstallments"), fields);
    count->setPlaceholderText(QStringLiteral("1"));
    // A count of 1 is shown as an empty field with "1" as its placeholder, and setCountText reads
    // an empty field as 1 again.
    count->setText(m_part->installments >= 2 ? QString::number(m_part->installments) : QString());
    auto* countFrame = new AppFieldFrame(QStringLiteral("Parcelas"), count, fields);
    countFrame->setFixedWidth(100);
    connect(count, &QLineEdit::textEdited, this, &PlanPaymentPartCard::setCountText);
    flow->addWidget(countFrame);
    m_frequency = new AppSelectField(QStringLiteral("Frequência"), fields);
    m_frequency->setObjectName(QStringLiteral("planPaymentFrequency"));
    QList<AppSelectOption> frequencies;
    for (const auto& [key, label] : planPaymentFrequencies())
        frequencies.append({ key, label });
    m_frequency->setOptions(frequencies);
    m_frequency->setValue(m_part->frequency);
    m_frequency->setFixedWidth(160);
    keepPartPlaceWhenHidden(m_frequency);
    connect(m_frequency, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_part->frequency = value.toString();
        // Days picked by hand belonged to the old frequency, so they give way to computed ones.
        // Amounts typed by hand are kept, since they do not depend on it.
        m_part->dateOverrides.clear();
        rebuildInstallments();
        refreshTexts();
        Q_EMIT changed();
    });
    flow->addWidget(m_frequency);
    m_date = makePlanIconButton(QString(), QStringLiteral("calendar_month"), false, fields);
    m_date->setObjectName(QStringLiteral("planPaymentDate"));
    fitPartDateButton(m_date);
    connect(m_date, &QPushButton::clicked, this, &PlanPaymentPartCard::pickStartDate);
    flow->addWidget(m_date);
    QLineEdit* amount = makePlanMoneyEdit(QStringLiteral("planPaymentAmount"), fields);
    if (m_part->amountCents >= 1)
        setPlanEditText(amount, formatCents(m_part->amountCents));
    auto* amountFrame = new AppFieldFrame(QStringLiteral("Valor"), amount, fields);
    amountFrame->setFixedWidth(160);
    // Listens to textEdited, which Qt emits for the user's typing and not for setText, so filling
    // the field from code does not come back here. Text that gives no amount counts as 0.
    connect(amount, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_part->amountCents = AppMasks::parseCurrencyCents(text).value_or(0);
        // No row has index -1, so every instalment field takes its new amount.
        syncInstallmentFields(-1);
        // Rows are not built while the amount is 0, so the first digit typed finds an empty layout
        // and builds them; later digits only refill the rows already there.
        if (m_installments && m_installments->layout()->count() == 0 && isPlanInstallmentPlan(*m_part, m_context))
            rebuildInstallments();
        refreshTexts();
        Q_EMIT changed();
    });
    flow->addWidget(amountFrame);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), fields);
    connect(remove, &AppIconButton::clicked, this, &PlanPaymentPartCard::removeRequested);
    flow->addWidget(remove);
    return fields;
}

void PlanPaymentPartCard::setCountText(const QString& text)
{
    bool ok = false;
    const int typed = text.trimmed().toInt(&ok);
    // The count is held between 1 and 60: an empty text or "0" gives 1, "12" gives 12 and "75"
    // gives 60.
    m_part->installments = std::clamp(ok ? typed : 1, 1, 60);
    // Both sets of overrides are keyed by instalment index. With another count the same index is a
    // different share of the amount, so neither set can be carried over.
    m_part->dateOverrides.clear();
    m_part->amountOverrides.clear();
    rebuildInstallments();
    refreshTexts();
    Q_EMIT changed();
}

void PlanPaymentPartCard::rebuildInstallments()
{
    if (!m_installments)
        return;
    QLayout* layout = m_installments->layout();
    // takeAt hands over the layout item but leaves the widget alive, so each is disposed of
    // separately. The widget is deleted later because this may run from a click on one of its own
    // buttons, and hidden now so that it does not linger on screen meanwhile.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    // Forgotten before the early return below, so that refreshTexts and refreshTypedMarks do not
    // reach for rows that are on their way out.
    m_amountEdits.clear();
    m_undos.clear();
    m_footer = nullptr;
    m_sum = nullptr;
    m_evenly = nullptr;
    // Leaves the layout empty, which is the sign the amount handler looks for when it decides
    // whether rows must be built.
    if (!isPlanInstallmentPlan(*m_part, m_context) || m_part->amountCents <= 0)
        return;
    const QList<PlanInstallment> schedule = simulatePlanPart(*m_part, m_context);
    for (int index = 0; index < schedule.size(); ++index) {
        auto* line = new QWidget(m_installments);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(QStringLiteral("%1/%2").arg(index + 1).arg(schedule.size()), line));
        QLineEdit* amount = makePlanMoneyEdit(QStringLiteral("planInstallmentAmount"), line);
        amount->setFixedWidth(150);
        setPlanEditText(amount, formatCents(schedule.at(index).amountCents));
        connect(amount, &QLineEdit::textEdited, this, [this, index](const QString& text) {
            // The key counts from 0 while the label counts from 1: the row "2/3" stores under 1.
            // Emptying the field stores an amount of 0 and does not remove the override; the undo
            // button does that.
            m_part->amountOverrides.insert(index, AppMasks::parseCurrencyCents(text).value_or(0));
            // The other rows are refilled around the typed one, which is passed over so that its
            // text and cursor are left alone.
            syncInstallmentFields(index);
            refreshTexts();
            Q_EMIT changed();
        });
        m_amountEdits.append(amount);
        row->addWidget(amount);
        auto* undo = new AppIconButton(AppIconKind::colorReset, QStringLiteral("Voltar ao rateio automático"), line);
        connect(undo, &AppIconButton::clicked, this, [this, index] {
            // With its override gone the instalment returns to the automatic split, and the
            // rebuild refills this field along with the others.
            m_part->amountOverrides.remove(index);
            rebuildInstallments();
            refreshTexts();
            Q_EMIT changed();
        });
        keepPartPlaceWhenHidden(undo);
        undo->setVisible(m_part->amountOverrides.contains(index));
        m_undos.append(undo);
        row->addWidget(undo);
        QPushButton* day = makePlanIconButton(
            schedule.at(index).dueDate ? planDateText(*schedule.at(index).dueDate) : QStringLiteral("—"),
            QStringLiteral("event"), false, line);
        day->setObjectName(QStringLiteral("planInstallmentDate"));
        connect(day, &QPushButton::clicked, this, [this, index] { pickInstallmentDate(index); });
        row->addWidget(day);
        row->addStretch(1);
        layout->addWidget(line);
    }
    layout->addWidget(buildInstallmentsFooter());
    // Must follow the footer, whose visibility it sets; the footer is built even when no amount
    // was typed, so it can appear later without a rebuild.
    refreshTypedMarks();
}

// The sum of the instalments and "Dividir igualmente", shown while some instalment has an amount of its own.
QWidget* PlanPaymentPartCard::buildInstallmentsFooter()
{
    m_footer = new QWidget(m_installments);
    auto* row = new QHBoxLayout(m_footer);
    row->setContentsMargins(0, 0, 0, 0);
    m_sum = makeWrappedLabel({}, m_footer);
    m_sum->setObjectName(QStringLiteral("planInstallmentSum"));
    row->addWidget(m_sum, 1);
    m_evenly = makeTextButton(QStringLiteral("Dividir igualmente"), m_footer);
    connect(m_evenly, &QPushButton::clicked, this, [this] {
        // Only typed amounts are dropped; days picked for single instalments stay.
        m_part->amountOverrides.clear();
        rebuildInstallments();
        refreshTexts();
        Q_EMIT changed();
    });
    row->addWidget(m_evenly);
    return m_footer;
}

// Which instalments carry an amount of their own, shown in place: the fields being typed in stay as they are.
void PlanPaymentPartCard::refreshTypedMarks()
{
    for (int index = 0; index < m_undos.size(); ++index) {
        if (m_undos.at(index))
            m_undos.at(index)->setVisible(m_part->amountOverrides.contains(index));
    }
    // refreshTexts skips the sum while the footer is hidden, so the marks have to be refreshed
    // before the texts, as the handlers here do.
    if (m_footer)
        m_footer->setVisible(!m_part->amountOverrides.isEmpty());
}

void PlanPaymentPartCard::syncInstallmentFields(int exceptIndex)
{
    const QList<PlanInstallment> schedule = simulatePlanPart(*m_part, m_context);
    // Bounded by both lists, because the rows come from an earlier simulation and the new schedule
    // may have another length.
    for (int index = 0; index < m_amountEdits.size() && index < schedule.size(); ++index) {
        if (index != exceptIndex && m_amountEdits.at(index))
            setPlanEditText(m_amountEdits.at(index), formatCents(schedule.at(index).amountCents));
    }
    refreshTypedMarks();
}

// Writes only labels, visibility and the button's state, never the fields being typed in, so it
// can run on each keystroke. The checks let it run when some of these widgets do not exist.
void PlanPaymentPartCard::refreshTexts()
{
    if (m_date)
        m_date->setText(partDateButtonText(*m_part, m_context));
    if (m_frequency)
        m_frequency->setVisible(isPlanInstallmentPlan(*m_part, m_context));
    if (m_note) {
        m_note->setVisible(isPlanCardSale(*m_part, m_context));
        m_note->setText(QStringLiteral("Cartão em %1x: o paciente passa o valor todo na maquininha de uma vez. Ao "
                                       "registrar o pagamento, as parcelas da operadora aparecem em Financeiro › "
                                       "Receitas › A receber das maquininhas.")
                            .arg(m_part->installments));
    }
    if (m_conclude)
        m_conclude->setEnabled(m_part->amountCents >= 1);
    // Asks isHidden and not isVisible: a footer whose window is not on screen yet is not visible,
    // but its sum must still be written.
    if (m_sum && m_footer && !m_footer->isHidden()) {
        qint64 sum = 0;
        for (const PlanInstallment& installment : simulatePlanPart(*m_part, m_context))
            sum += installment.amountCents;
        // Positive when the instalments fall short. For a part of 30000 cents, a sum of 28000
        // leaves 2000 and reads "faltam", while a sum of 31000 gives -1000 and reads "excede em"
        // with the sign dropped.
        const qint64 gap = m_part->amountCents - sum;
        m_sum->setProperty("textRole", gap == 0 ? QStringLiteral("muted") : QString());
        m_sum->setStyleSheet(
            gap == 0 ? QString() : QStringLiteral("color: %1; font-weight: 600;").arg(appColors().gold700.name()));
        m_sum->setText(gap == 0
                ? QStringLiteral("Soma das parcelas: ") + formatCents(sum)
                : QStringLiteral("Soma das parcelas %1 — %2 %3 para o valor da parte")
                      .arg(formatCents(sum), gap > 0 ? QStringLiteral("faltam") : QStringLiteral("excede em"),
                          formatCents(std::abs(gap))));
    }
}

void PlanPaymentPartCard::pickStartDate()
{
    whileAlive(this, pickPartDay(this, m_part->startDate, m_context.today), [this](std::optional<QString> day) {
        // Dismissing the picker changes nothing and emits nothing.
        if (!day)
            return;
        m_part->startDate = day;
        // A new start moves the whole schedule, so days picked for single instalments are dropped
        // and computed afresh; typed amounts stay.
        m_part->dateOverrides.clear();
        rebuildInstallments();
        refreshTexts();
        Q_EMIT changed();
    });
}

void PlanPaymentPartCard::pickInstallmentDate(int index)
{
    const QList<PlanInstallment> schedule = simulatePlanPart(*m_part, m_context);
    // An index beyond the present schedule has no day to start from, and the picker then opens on
    // today.
    const std::optional<QString> current = index < schedule.size() ? schedule.at(index).dueDate : std::nullopt;
    whileAlive(this, pickPartDay(this, current, m_context.today), [this, index](std::optional<QString> day) {
        if (!day)
            return;
        // Sets the day of this instalment alone and replaces an earlier choice for it. The choice
        // lasts until the start day, the count or the frequency changes.
        m_part->dateOverrides.insert(index, *day);
        rebuildInstallments();
        refreshTexts();
        Q_EMIT changed();
    });
}

} // namespace oravela

#include "moc_plan_payment_part_card.cpp"
