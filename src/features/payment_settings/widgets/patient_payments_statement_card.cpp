/*
 * Loads a clinic's balance, statement entries and split transfers for a chosen number of days and
 * draws them as one card. The first display, the period field, the refresh button and a finished
 * refund all go through load(), which starts the fetch and draws at once; loaded() then turns the
 * answer or the failure into m_shown, m_balance and m_error, and draws again. render() works only
 * from those fields and m_loading, throwing the old body away each time. Amounts stay whole cents
 * in qint64 until formatCents turns them into text.
 */
#include "features/payment_settings/widgets/patient_payments_statement_card.h"

#include "core/api/error_texts.h"
#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/api/payment_account/payment_account_api.h"
#include "core/api/request_failure.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/responsive_row.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/payment_settings/widgets/payment_settings_parts.h"
#include "features/payment_settings/widgets/refund_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// A missing key, or a value jsonWholePart gets nothing from, counts as 0. A gap in an answer
// therefore shows as a zero amount or a hidden badge and does not fail the card.
qint64 wholeCents(const QJsonObject& record, QStringView key) { return jsonWholePart(record.value(key)).value_or(0); }

// Sends three requests side by side and joins their answers into one StatementLoad. It is all or
// nothing: if one request fails, the whole load throws and the other answers are dropped.
QCoro::Task<StatementLoad> fetchStatementLoad(int period)
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    // Today is the clinic clock's day, the same clock dayText uses, so the range and the dates on
    // the rows agree whatever zone this computer is set to.
    const QDate today = clock.today();
    const QString end = today.toString(QStringLiteral("yyyy-MM-dd"));
    // The period is subtracted from today and the end is today itself: with 7 on the 10th, start
    // is the 3rd and end the 10th.
    const QString start = today.addDays(-period).toString(QStringLiteral("yyyy-MM-dd"));
    const PatientPaymentSettingsApi& settings = readProvider(patientPaymentSettingsApiProvider);
    // A QCoro task starts running when it is created, so the three requests are under way before
    // the first co_await. Awaiting each one where it is created would run them one after another.
    QCoro::Task<qint64> balanceTask = readProvider(paymentAccountApiProvider).getPatientPaymentBalance();
    QCoro::Task<QJsonObject> statementTask = settings.getPatientPaymentStatement(start, end);
    QCoro::Task<QJsonObject> splitsTask = settings.getPatientPaymentSplits(start, end);
    StatementLoad load;
    load.period = period;
    // Holds the first failure in await order: balance, then statement, then splits. That order
    // decides what loaded() sees: if the balance fails with 500 and the statement with 409, the
    // 500 is rethrown and the load does not count as a conflict.
    std::exception_ptr failure;
    QJsonObject statement;
    QJsonObject splits;
    // Each task has its own try so that a failure here still lets the other two be awaited to
    // their end before anything is thrown.
    try {
        auto awaitedBalanceCents = co_await std::move(balanceTask);
        load.balanceCents = std::move(awaitedBalanceCents);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedStatement = co_await std::move(statementTask);
        statement = std::move(awaitedStatement);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        auto awaitedSplits = co_await std::move(splitsTask);
        splits = std::move(awaitedSplits);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    load.entries = readList(statement, u"items");
    load.summary = readMap(splits, u"summary");
    load.splits = readList(splits, u"items");
    // Strict comparison: only a JSON true counts. A missing key, the number 1 or the text "true"
    // leaves the flag off; the other flags read below follow the same rule.
    load.truncated = splits.value(u"truncated") == QJsonValue(true);
    co_return load;
}

// Rethrows to reach the exception's type, the only way to look inside an exception_ptr. The
// pointer must not be null, which holds because loaded() asks only after it has found an error.
bool isConflict(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return failure.status() == 409;
    } catch (...) {
        return false;
    }
}

// A failed request gets the service's message or the fallback sentence; any other exception gets a
// prefix naming the load and passes through friendlyNoticeText. Needs a non-null error, like
// isConflict.
QString statementErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        return messageFromError(error, QStringLiteral("Não foi possível carregar o extrato."));
    } catch (...) {
        return friendlyNoticeText(QStringLiteral("Erro ao carregar o extrato: ") + messageFromError(error));
    }
}

// Empty when the value gives no clinic day; callers then leave the date out of the line, separator
// included.
QString dayText(const QJsonValue& value)
{
    const std::optional<QDate> day = serviceClinicDay(value, readProvider(clinicClockProvider));
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // QLabel guesses the format by default and would render text that looks like HTML as markup.
    // Names, descriptions and error messages come from outside, so they are shown literally.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* moneyLabel(qint64 cents, const QColor& color, bool bold, QWidget* parent)
{
    auto* label = plainLabel(formatCents(cents), parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: %2;").arg(color.name(), bold ? u"700" : u"400"));
    return label;
}

QWidget* splitMetric(const QString& label, qint64 cents, const QColor& color, const QString& iconName, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("splitMetric"));
    // The selector names the object because QLabel is itself a QFrame: a bare QFrame rule would
    // also draw a border and a white background around each text in the box.
    box->setStyleSheet(QStringLiteral("QFrame#splitMetric { background: white; border: 1px solid %1; border-radius: "
                                      "8px; }")
                           .arg(appColors().borderSoft.name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    row->addWidget(paymentIcon(iconName, color, 20, box));
    auto* texts = new QVBoxLayout;
    texts->addWidget(mutedPaymentText(label, 12, box));
    texts->addWidget(moneyLabel(cents, color, true, box));
    row->addLayout(texts, 1);
    return box;
}

// Only 1 takes the singular, so 0 would read as plural. With 2, "repasse exige" and "repasses
// exigem" give "2 repasses exigem", to which the caller adds the ending.
QString plural(qint64 count, const QString& one, const QString& many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

// The reconciliation's panel: its gold badges are told they stand on it, or their pills would melt into it.
QColor splitPanelColor() { return appColors().gold50; }

} // namespace

// Matches the status exactly, case included. A status not listed here, or an empty one, falls to
// neutral, so a new one from the service still gets a badge.
BadgeTone splitStatusTone(const QString& status)
{
    if (status == u"DONE")
        return BadgeTone::success;
    if (status == u"CANCELLED" || status == u"REFUNDED" || status == u"BLOCKED_BY_VALUE_DIVERGENCE")
        return BadgeTone::danger;
    if (status == u"PENDING" || status == u"PROCESSING" || status == u"PROCESSING_REFUND"
        || status == u"AWAITING_CREDIT")
        return BadgeTone::gold;
    return BadgeTone::neutral;
}

// Builds the fixed frame, title and controls, then starts the first load. reloadHost must hold a
// callable: refund() calls it unchecked, and an empty std::function throws when called.
PatientPaymentsStatementCard::PatientPaymentsStatementCard(QWidget* parent, std::function<QCoro::Task<>()> reloadHost)
    : QWidget(parent)
    , m_reloadHost(std::move(reloadHost))
{
    setObjectName(QStringLiteral("patientPaymentsStatement"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const PaymentSettingsCard card = makePaymentSettingsCard(this);
    outer->addWidget(card.card);
    m_column = card.column;
    QWidget* inside = card.column->parentWidget();
    auto* controls = new QWidget(inside);
    controls->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* controlsRow = new QHBoxLayout(controls);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    m_periodField = new AppSelectField(QString(), controls);
    m_periodField->setObjectName(QStringLiteral("statementPeriod"));
    m_periodField->setFixedWidth(180);
    m_periodField->setOptions({ { 7, QStringLiteral("Últimos 7 dias") }, { 30, QStringLiteral("Últimos 30 dias") },
        { 90, QStringLiteral("Últimos 90 dias") } });
    // Set before the signal is connected, so this initial choice cannot start a load of its own;
    // the call at the end of the constructor starts the first one.
    m_periodField->setValue(m_period);
    connect(m_periodField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // An invalid value would become 0 through toInt() and ask for today alone, so it is
        // ignored and the last period stands.
        if (!value.isValid())
            return;
        m_period = value.toInt();
        load();
    });
    controlsRow->addWidget(m_periodField);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), controls);
    connect(m_refresh, &QAbstractButton::clicked, this, &PatientPaymentsStatementCard::load);
    controlsRow->addWidget(m_refresh);
    // Below 600 px the controls go under the title.
    auto* header = new ResponsiveRow(
        { paymentCardTitle(QStringLiteral("receipt"), QStringLiteral("Saldo e extrato"), inside), controls }, inside);
    header->setObjectName(QStringLiteral("statementHeader"));
    header->setStackBelowWidth(600);
    m_column->addWidget(header);
    // Must stay last: load() draws at once, and render() uses m_column, m_periodField and
    // m_refresh.
    load();
}

// Starts a fetch for the period chosen at this moment and redraws without waiting for it. The
// answer arrives in loaded().
void PatientPaymentsStatementCard::load()
{
    // The spinner and the disabled controls are for a card with no entries to show. When entries
    // are there they stay visible during the reload, and the period field and refresh button stay
    // usable.
    if (!m_shown || m_shown->entries.isEmpty())
        m_loading = true;
    m_error.clear();
    loadInto(this, m_loads, fetchStatementLoad(m_period), [this](std::exception_ptr error) { loaded(error); });
    render();
}

// Settles one load. On a refresh of the same period that fails, m_shown survives and the
// reconciliation panel stays, while the error text takes the place of the entries. If 30 days were
// shown and 90 fails, m_shown is dropped and the panel goes too.
void PatientPaymentsStatementCard::loaded(std::exception_ptr error)
{
    if (!error) {
        m_shown = *m_loads.value();
        // Kept apart from m_shown so that the last known balance stays on the card when m_shown is
        // reset: it does not depend on the period.
        m_balance = m_shown->balanceCents;
    } else {
        // Another period's figures never stand under the chosen one.
        if (m_shown && m_shown->period != m_period)
            m_shown.reset();
        // A 409 is not shown as an error: the entries are emptied and m_error stays clear from
        // load(), so render() reaches the text for a period without movements.
        if (isConflict(error)) {
            if (m_shown)
                m_shown->entries.clear();
        } else {
            m_error = statementErrorText(error);
        }
    }
    // Cleared on success and failure alike, and before render(), which would otherwise draw the
    // spinner and leave the controls disabled.
    m_loading = false;
    render();
}

// Rebuilds everything under the header from the current fields. No widget inside the body outlives
// a call, so nothing may keep a pointer to one across it.
void PatientPaymentsStatementCard::render()
{
    m_periodField->setEnabled(!m_loading);
    m_refresh->setEnabled(!m_loading);
    delete m_body;
    auto* body = new QWidget(m_column->parentWidget());
    m_body = body;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (m_balance)
        column->addWidget(balanceBlock(body));
    // Left out while the spinner shows, so figures from an earlier load do not stand beside it.
    if (m_shown && !m_loading)
        column->addWidget(splitReconciliation(*m_shown, body));
    // The order of these branches matters: an error comes before the entries, so rows kept from an
    // earlier load are not listed as if they were current.
    if (m_loading) {
        column->addWidget(new BusySpinner(24, appColors().inkMuted, body), 0, Qt::AlignHCenter);
    } else if (!m_error.isEmpty()) {
        auto* error = plainLabel(m_error, body);
        error->setObjectName(QStringLiteral("statementError"));
        error->setWordWrap(true);
        error->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
        column->addWidget(error);
    } else if (!m_shown || m_shown->entries.isEmpty()) {
        column->addWidget(mutedPaymentText(QStringLiteral("Nenhuma movimentação no período."), 14, body));
    } else {
        for (const QJsonObject& entry : m_shown->entries)
            column->addWidget(entryRow(entry, body));
    }
    m_column->addWidget(body);
    // A child created after its parent is on screen starts hidden, so the new body is shown
    // explicitly.
    body->show();
}

// Call only when m_balance holds a value, as render() checks: it is dereferenced here without a
// test.
QWidget* PatientPaymentsStatementCard::balanceBlock(QWidget* parent) const
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(mutedPaymentText(QStringLiteral("Saldo disponível"), 12, block));
    auto* amount = plainLabel(formatCents(*m_balance), block);
    amount->setObjectName(QStringLiteral("statementBalance"));
    amount->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: 700;"));
    column->addWidget(amount);
    column->addWidget(
        mutedPaymentText(QStringLiteral("O dinheiro é da clínica e fica na conta dela. A taxa da Oravela, "
                                        "quando existe, já sai debitada em cada recebimento."),
            12, block));
    return block;
}

// Draws the summary badges, three totals and the split rows. The totals come from the service's
// summary and are not added up from the rows, so they can differ from the sum of the listed
// splits.
QWidget* PatientPaymentsStatementCard::splitReconciliation(const StatementLoad& load, QWidget* parent) const
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("splitReconciliation"));
    panel->setStyleSheet(QStringLiteral("QFrame#splitReconciliation { background: %1; border: 1px solid %2; "
                                        "border-radius: 10px; }")
                             .arg(splitPanelColor().name(), appColors().borderSoft.name()));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* titleRow = new QWidget(panel);
    auto* titleFlow = new FlowLayout(titleRow, 8, 6);
    auto* title = plainLabel(QStringLiteral("Conciliação de repasses"), titleRow);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    titleFlow->addWidget(title);
    // Both counts come from the summary, and a badge appears only above 0, so a missing count
    // hides it just as a zero does.
    const qint64 attention = wholeCents(load.summary, u"attention_count");
    if (attention > 0) {
        auto* badge = new AppBadge(plural(attention, QStringLiteral("repasse exige"), QStringLiteral("repasses exigem"))
                + QStringLiteral(" atenção"),
            BadgeTone::danger, themedIcon(u"error_outline", appColors().danger), titleRow);
        badge->setSurface(splitPanelColor());
        titleFlow->addWidget(badge);
    }
    const qint64 mismatches = wholeCents(load.summary, u"mismatch_count");
    if (mismatches > 0) {
        auto* badge = new AppBadge(
            plural(mismatches, QStringLiteral("divergência local"), QStringLiteral("divergências locais")),
            BadgeTone::gold, themedIcon(u"compare_arrows", appColors().gold700), titleRow);
        badge->setObjectName(QStringLiteral("splitMismatches"));
        badge->setSurface(splitPanelColor());
        titleFlow->addWidget(badge);
    }
    column->addWidget(titleRow);
    column->addWidget(
        mutedPaymentText(QStringLiteral("Cobrança confirmada → em processamento → repassado"), 12, panel));
    // Three equal boxes on one line, or each across the panel below 600 px.
    auto* metrics = new ResponsiveRow(
        { splitMetric(QStringLiteral("A transferir agora"), wholeCents(load.summary, u"to_send_cents"),
              appColors().gold700, QStringLiteral("schedule_send"), panel),
            splitMetric(QStringLiteral("Repassado no período"), wholeCents(load.summary, u"done_cents"),
                appColors().success, QStringLiteral("task_alt"), panel),
            splitMetric(QStringLiteral("Em processamento"), wholeCents(load.summary, u"processing_cents"),
                appColors().blue500, QStringLiteral("sync"), panel) },
        panel);
    metrics->setObjectName(QStringLiteral("splitMetrics"));
    metrics->setStackBelowWidth(600);
    metrics->setSideGap(8);
    column->addWidget(metrics);
    if (load.truncated) {
        auto* note = plainLabel(QStringLiteral("O período tem mais de 1.000 repasses. Os totais por status abaixo "
                                               "consideram os 1.000 mais recentes."),
            panel);
        note->setObjectName(QStringLiteral("splitsTruncated"));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().gold700.name()));
        column->addWidget(note);
    }
    if (!load.splits.isEmpty()) {
        auto* heading = plainLabel(QStringLiteral("Repasses recentes"), panel);
        heading->setProperty("textRole", QStringLiteral("caption"));
        column->addWidget(heading);
        for (const QJsonObject& split : load.splits)
            column->addWidget(splitRow(split, panel));
    }
    return panel;
}

// One split: icon, title, a line of details, then amount and status. The title is the patient's
// name, else the description, else a fixed text.
QWidget* PatientPaymentsStatementCard::splitRow(const QJsonObject& split, QWidget* parent) const
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("splitRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    const bool attention = split.value(u"needs_attention") == QJsonValue(true);
    layout->addWidget(paymentIcon(attention ? QStringLiteral("error_outline") : QStringLiteral("north_east"),
                          attention ? appColors().danger : appColors().sage800, 18, row),
        0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    QString title = readText(split, u"patient_name");
    if (title.isEmpty())
        title = readText(split, u"description");
    auto* name = new ElidedLabel(title.isEmpty() ? QStringLiteral("Repasse Asaas") : title, row);
    texts->addWidget(name);
    QStringList parts;
    const QJsonValue credit = split.value(u"credit_date");
    // The credit date wins when it is non-empty text; null, missing or empty falls back to the
    // confirmed date. Text that cannot be read as a day does not fall back: the row then has no
    // date.
    const bool credited = credit.isString() && !credit.toString().isEmpty();
    const QString day = dayText(credited ? credit : split.value(u"confirmed_date"));
    if (!day.isEmpty())
        parts.append(day);
    const QString reason = readText(split, u"cancellation_reason_label");
    if (!reason.isEmpty())
        parts.append(reason);
    if (split.value(u"mismatch") == QJsonValue(true))
        parts.append(QStringLiteral("diferença de ") + formatCents(std::abs(wholeCents(split, u"difference_cents"))));
    if (!parts.isEmpty())
        texts->addWidget(mutedPaymentText(parts.join(QStringLiteral(" · ")), 12, row));
    layout->addLayout(texts, 1);
    auto* end = new QVBoxLayout;
    end->addWidget(moneyLabel(wholeCents(split, u"total_cents"), appColors().ink, true, row), 0, Qt::AlignRight);
    const QString statusLabel = readText(split, u"status_label");
    // Label and tone are read from separate fields: a split with status DONE but no label shows
    // the fallback text in the success tone.
    auto* badge = new AppBadge(statusLabel.isEmpty() ? QStringLiteral("Em análise") : statusLabel,
        splitStatusTone(readText(split, u"status")), {}, row);
    badge->setObjectName(QStringLiteral("splitStatus"));
    badge->setSurface(splitPanelColor());
    // Caps a long label from the service so the badge cannot squeeze the title column, which takes
    // the remaining width.
    badge->setMaximumWidth(190);
    end->addWidget(badge, 0, Qt::AlignRight);
    layout->addLayout(end);
    return row;
}

// One statement movement, with its amount, the balance after it and, where the service allows it,
// a refund button.
QWidget* PatientPaymentsStatementCard::entryRow(const QJsonObject& entry, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("statementRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    const qint64 value = wholeCents(entry, u"value_cents");
    // Zero counts as money in, so an entry whose value is missing shows as a zero amount with the
    // incoming arrow and tone.
    const bool moneyIn = value >= 0;
    const QColor tone = moneyIn ? appColors().success : appColors().danger;
    layout->addWidget(
        paymentIcon(moneyIn ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward"), tone, 20, row), 0,
        Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    const QString patient = readText(entry, u"patient_name");
    const QString description = readText(entry, u"description");
    QString title = patient.isEmpty() ? description : patient;
    auto* name = new ElidedLabel(title.isEmpty() ? QStringLiteral("Movimentação") : title, row);
    texts->addWidget(name);
    QStringList parts;
    const QString kind = readText(entry, u"type_label");
    if (!kind.isEmpty())
        parts.append(kind);
    const QString day = dayText(entry.value(u"date"));
    if (!day.isEmpty())
        parts.append(day);
    // The description joins the details only when the patient's name holds the title; without a
    // patient it is already the title and would appear twice.
    if (!patient.isEmpty() && !description.isEmpty())
        parts.append(description);
    if (!parts.isEmpty())
        texts->addWidget(mutedPaymentText(parts.join(QStringLiteral(" · ")), 12, row));
    layout->addLayout(texts, 1);
    auto* end = new QVBoxLayout;
    end->addWidget(moneyLabel(value, tone, true, row), 0, Qt::AlignRight);
    end->addWidget(
        mutedPaymentText(QStringLiteral("saldo ") + formatCents(wholeCents(entry, u"balance_cents")), 11, row), 0,
        Qt::AlignRight);
    layout->addLayout(end);
    if (entry.value(u"refundable") == QJsonValue(true)) {
        auto* refundButton = makeTextButton(QStringLiteral("Estornar"), row);
        // The entry is captured by value and copied again into the coroutine, because a reload can
        // delete this row and button while the dialog is still open.
        connect(refundButton, &QPushButton::clicked, this, [this, entry] { whileAlive(this, refund(entry), [] {}); });
        layout->addWidget(refundButton);
    }
    return row;
}

// Asks through the dialog, then refreshes this card and its host. It suspends twice, and the card
// may be destroyed during either wait, so self is tested after each before a member is touched.
QCoro::Task<> PatientPaymentsStatementCard::refund(QJsonObject entry)
{
    QPointer self(this);
    // The dialog gets a positive amount whatever the entry's sign: -12050 and 12050 both give
    // 12050 cents.
    const qint64 refundable = std::abs(wholeCents(entry, u"value_cents"));
    const QString chargeId = readText(entry, u"charge_id");
    const QString patientName = readText(entry, u"patient_name");
    auto asking = showRefundDialog(this, chargeId, refundable, patientName);
    const FormDialogEnd end = co_await std::move(asking);
    // Left after a lost answer the money may have gone back: the statement shows what the service holds, so the
    // row is not refunded a second time under a new key.
    if (!self || end == FormDialogEnd::left)
        co_return;
    // This only starts the card's own reload and returns at once; the host's reload runs beside it
    // and is the one awaited. An exception from the host's reload skips the notice.
    load();
    auto reloading = m_reloadHost();
    co_await std::move(reloading);
    // Every ending but left brings the reloads; the confirmation notice is for saved alone, and it
    // needs a living card as its anchor.
    if (self && end == FormDialogEnd::saved)
        AppNotice::info(this, QStringLiteral("Estorno solicitado."));
}

} // namespace oravela

#include "moc_patient_payments_statement_card.cpp"
