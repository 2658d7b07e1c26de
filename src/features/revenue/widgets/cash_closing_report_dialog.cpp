/*
 * Shows the clinic's cash closing for a day or a range as two views, receipts taken or sales made,
 * and exports what is on screen as PDF, Excel or CSV. The view, period and professional are held
 * as members; a change to one of them calls load(), which asks the financial report API and stores
 * the answer in m_data. redraw() then rebuilds the controls and the body from those members alone,
 * so a handler changes state first and leaves the widgets to it. An export sets m_exporting, which
 * disables the controls until it ends. The pickers and the export are coroutines that check the
 * dialog still exists after each wait before touching it.
 */
#include "features/revenue/widgets/cash_closing_report_dialog.h"

#include "core/api/financial_report/financial_report_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/layout_items.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/revenue/cash_closing_report_dialog.h"
#include "features/revenue/models/cash_closing_rules.h"
#include "features/revenue/widgets/revenue_fields.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Day first, for text on screen only; the periods sent to the API are written as ISO dates
// instead.
const QString cashClosingShort = QStringLiteral("dd/MM/yyyy");

QDate cashClosingToday() { return readProvider(clinicClockProvider).today(); }

// A value that does not parse as a date gives "-", so a row is still shown when its day is
// missing.
QString cashClosingDayText(const QJsonValue& value)
{
    const std::optional<QDate> day = parseServiceDate(value);
    return day ? day->toString(cashClosingShort) : QStringLiteral("-");
}

// The amount is held in whole cents, and a missing one counts as 0 rather than leaving the cell
// blank.
QString cashClosingAmount(const QJsonObject& row)
{
    return formatCents(jsonWholePart(row.value(u"amount_cents")).value_or(0));
}

// Text made only of spaces counts as empty and gives the fallback, since it is trimmed before the
// test.
QString cashClosingTextOr(const QJsonObject& row, QStringView key, const QString& fallback)
{
    const QString text = readText(row, key).trimmed();
    return text.isEmpty() ? fallback : text;
}

// Accepts a quantity sent as text or as a number. Text is shown as it came; a row with neither
// counts as one unit.
QString cashClosingQuantity(const QJsonObject& row)
{
    const QJsonValue quantity = row.value(u"quantity");
    if (quantity.isString())
        return quantity.toString();
    // Whole numbers are printed without decimals: 2.0 equals its whole part and gives "2", while
    // 1.5 does not match and falls through to be printed as "1.5".
    const std::optional<qint64> whole = jsonWholePart(quantity);
    if (whole && double(*whole) == quantity.toDouble())
        return QString::number(*whole);
    return quantity.isDouble() ? QString::number(quantity.toDouble()) : QStringLiteral("1");
}

// The label has no parent yet; the layout it is added to gives it one.
QLabel* cashClosingLabel(const QString& text, const QString& style = {})
{
    auto* label = new QLabel(text);
    // Patient, service and item names come from data, so text that looks like markup must be shown
    // literally, which QLabel's automatic format would not guarantee.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// One receipt or sale on a compact window: the patient and the amount, a line of what it was, a small line
// of when and how.
QWidget* cashClosingEntry(const QJsonObject& row, const QString& what, const QString& when)
{
    auto* entry = new QWidget;
    entry->setObjectName(QStringLiteral("cashClosingEntry"));
    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->addWidget(cashClosingLabel(cashClosingTextOr(row, u"patient_name", QStringLiteral("-")),
                       QStringLiteral("font-weight: 700;")),
        1);
    top->addWidget(cashClosingLabel(cashClosingAmount(row), QStringLiteral("font-weight: 700;")));
    column->addLayout(top);
    column->addWidget(cashClosingLabel(what));
    column->addWidget(
        cashClosingLabel(when, QStringLiteral("font-size: 12px; color: %1;").arg(appColors().inkMuted.name())));
    column->addWidget(new DividerLine(entry));
    return entry;
}

// Builds a read-only table tall enough for all its rows, so it needs no vertical scrolling of its
// own. The cells of a row are matched to the headers by position alone.
QTableWidget* cashClosingTable(const QStringList& headers, const QList<QStringList>& rows)
{
    auto* table = new QTableWidget(int(rows.size()), int(headers.size()));
    table->setObjectName(QStringLiteral("cashClosingTable"));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(true);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < rows.size(); ++row) {
        // value() gives an empty string past the end of a row, so a row shorter than the headers
        // leaves blank cells instead of failing.
        for (int column = 0; column < headers.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(rows.at(row).value(column)));
    }
    // Columns are sized before rows because word wrap makes a row's height depend on the width of
    // its columns.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    // The fixed height is the header, a few spare pixels, each row's measured height and room for
    // a horizontal scroll bar, so that bar does not cover the last row when the columns are too
    // wide. It has to be worked out after the rows are resized.
    int height = table->horizontalHeader()->sizeHint().height() + 4;
    for (int row = 0; row < rows.size(); ++row)
        height += table->rowHeight(row);
    table->setFixedHeight(height + table->horizontalScrollBar()->sizeHint().height());
    return table;
}

} // namespace

// Opens on today's date with every control built but mostly empty; their texts, items and enabled
// states are filled in by redrawControls().
CashClosingReportDialog::CashClosingReportDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Fechamento de caixa"))
{
    setObjectName(QStringLiteral("cashClosingReport"));
    const QDate today = cashClosingToday();
    m_from = today;
    m_to = today;
    m_views = new AppSegmentedBar({}, AppSegmentedBarOptions { .fullWidth = true });
    m_views->setObjectName(QStringLiteral("cashClosingViews"));
    fields()->addFullWidthField(m_views);
    m_chips = new QWidget;
    new FlowLayout(m_chips);
    fields()->addFullWidthField(m_chips);
    fields()->addFullWidthField(buildPeriodRow());
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("cashClosingBody"));
    m_bodyColumn = new QVBoxLayout(m_body);
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    fields()->addFullWidthField(m_body);
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, [this] { closeWith(true); });
    m_export = makeFilledButton(QStringLiteral("Exportar"));
    m_export->setObjectName(QStringLiteral("cashClosingExport"));
    m_export->setIcon(themedIcon(u"download", Qt::white));
    connect(m_export, &QPushButton::clicked, this, [this] { runExport(); });
    setActions({ close, m_export });
    // Must stay last: load() redraws at once, and that uses the views, chips, period row, body and
    // export button created above.
    load();
}

// Builds the day button, the range text and the professional field side by side. The button and
// the range text are never shown together: redrawControls() picks one by the period key.
QWidget* CashClosingReportDialog::buildPeriodRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    m_day = makeOutlinedButton(QString());
    m_day->setObjectName(QStringLiteral("cashClosingDay"));
    m_day->setIcon(themedIcon(u"calendar_month", appColors().sage700));
    connect(m_day, &QPushButton::clicked, this, [this] { chooseDay(); });
    m_range = cashClosingLabel({});
    m_range->setObjectName(QStringLiteral("cashClosingRange"));
    m_professionalField = new AppSelectField(QStringLiteral("Agenda / profissional"));
    m_professionalField->setObjectName(QStringLiteral("cashClosingProfessional"));
    m_professionalField->setMinimumWidth(240);
    connect(m_professionalField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // The "Todas as agendas" option carries a null value; null and empty both become nullopt,
        // which means no filter.
        setProfessional(value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional(value.toString()));
    });
    line->addWidget(m_day);
    line->addWidget(m_range, 1);
    line->addWidget(m_professionalField);
    return row;
}

// Choosing the view already shown does nothing, and neither does a click during an export. The
// chosen professional is kept across views: load() leaves it out for sales, and it applies again
// on returning to receipts.
void CashClosingReportDialog::setView(const QString& view)
{
    if (view == m_view || m_exporting)
        return;
    m_view = view;
    // The other view's figures would be read as this one's: nothing is shown until its answer.
    m_data.reset();
    load();
}

// Applies a period chip. "custom" only opens the range picker and leaves the key alone, so
// cancelling the picker keeps the earlier period and its chip selected.
void CashClosingReportDialog::changePeriod(const QString& key)
{
    if (m_exporting)
        return;
    if (key == u"custom") {
        chooseRange();
        return;
    }
    m_periodKey = key;
    // The current dates are passed as a copy along with today, so the call works from the old
    // period while both members are being replaced.
    std::tie(m_from, m_to) = cashClosingRange(key, cashClosingToday(), { m_from, m_to });
    // The professionals offered come from each period's answer, so a new period starts again from
    // all of them.
    m_professional.reset();
    load();
}

// The filter is applied by the API and not to rows already held, so a change needs a new load.
void CashClosingReportDialog::setProfessional(const std::optional<QString>& professional)
{
    m_professional = professional;
    load();
}

// Picks a single day, which becomes both ends of the period. The period key is left alone because
// the button that opens this is visible only while the key is "day".
QCoro::Task<> CashClosingReportDialog::chooseDay()
{
    QPointer<CashClosingReportDialog> self(this);
    const QDate today = cashClosingToday();
    QCoro::Task<std::optional<QDate>> picking = showAppDatePicker(this, QDate(2000, 1, 1), m_from, today.addDays(366));
    const std::optional<QDate> picked = co_await std::move(picking);
    // The dialog can be destroyed while the picker is open; self turns null then, and no member
    // may be used. An empty pick means it was cancelled, and the period stays as it was.
    if (!self || !picked)
        co_return;
    m_from = *picked;
    m_to = *picked;
    m_professional.reset();
    load();
}

// Picks a start and an end, offering the current period first. The key becomes "custom" only here,
// once a range has really been chosen.
QCoro::Task<> CashClosingReportDialog::chooseRange()
{
    QPointer<CashClosingReportDialog> self(this);
    const DateRangeDialogSettings settings { QStringLiteral("Período"), QDate(2000, 1, 1),
        cashClosingToday().addDays(366) };
    QCoro::Task<std::optional<DateRange>> picking
        = showCompactDateRangeDialog(this, DateRange { m_from, m_to }, settings);
    const std::optional<DateRange> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_periodKey = QStringLiteral("custom");
    m_from = picked->start;
    m_to = picked->end;
    m_professional.reset();
    load();
}

// Asks for the report of the current view and period. It redraws twice: at once, to show that
// loading has begun, and again when the request ends.
void CashClosingReportDialog::load()
{
    CashClosingPeriod period;
    period.from = m_from.toString(Qt::ISODate);
    period.to = m_to.toString(Qt::ISODate);
    period.view = m_view;
    // Sales have no professional filter, so the choice is sent for receipts only; runExport()
    // follows the same rule so that the file matches the screen.
    if (!sold())
        period.professional = m_professional;
    // The callback ignores the exception because redrawBody() learns of a failure from the status
    // of m_data.
    loadInto(this, m_data, readProvider(financialReportApiProvider).getFinancialCashClosing(period),
        [this](std::exception_ptr) { redraw(); });
    redraw();
}

void CashClosingReportDialog::redraw()
{
    redrawControls();
    redrawBody();
}

// Sets every control from the members, so it can be called at any time after construction. With
// m_exporting set, the controls are disabled and the export button reads "Gerando...".
void CashClosingReportDialog::redrawControls()
{
    const bool idle = !m_exporting;
    m_views->setItems({ { QStringLiteral("Faturado"), !sold(), [this] { setView(QStringLiteral("faturado")); } },
        { QStringLiteral("Vendido"), sold(), [this] { setView(QStringLiteral("vendido")); } } });
    m_views->setEnabled(idle);
    QLayout* flow = m_chips->layout();
    // The old chips must go first, or each redraw would add another four to the row.
    deleteLayoutItems(flow);
    const std::pair<QString, QString> keys[] = { { QStringLiteral("day"), QStringLiteral("Dia") },
        { QStringLiteral("days7"), QStringLiteral("7 dias") }, { QStringLiteral("month"), QStringLiteral("Mês") },
        { QStringLiteral("custom"), QStringLiteral("Personalizado") } };
    for (const auto& [key, label] : keys) {
        auto* chip = new AppTabChip(label, key == m_periodKey, std::nullopt, m_chips);
        chip->setEnabled(idle);
        connect(chip, &AppTabChip::clicked, this, [this, key] { changePeriod(key); });
        flow->addWidget(chip);
    }
    const bool day = m_periodKey == u"day";
    m_day->setVisible(day);
    m_day->setText(m_from.toString(cashClosingShort));
    m_day->setEnabled(idle);
    m_range->setVisible(!day);
    m_range->setText(m_from.toString(cashClosingShort) + QStringLiteral(" a ") + m_to.toString(cashClosingShort));
    m_professionalField->setVisible(!sold());
    m_professionalField->setEnabled(idle);
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todas as agendas") } };
    const QStringList names = readTexts(m_data.value().value_or(QJsonObject()), u"professionals");
    for (const QString& name : names)
        options.append({ name, name });
    // The chosen professional may be absent from the answer, or there may be no answer yet. It is
    // added as an option so that the field can still show the filter in force.
    if (m_professional && !names.contains(*m_professional))
        options.append({ *m_professional, *m_professional });
    // The options go in before the choice, which has to find its value among them.
    showRevenueOptions(m_professionalField, options);
    showRevenueChoice(m_professionalField, m_professional ? QVariant(*m_professional) : QVariant());
    m_export->setText(m_exporting ? QStringLiteral("Gerando...") : QStringLiteral("Exportar"));
    // Exporting needs a finished, successful load: figures still held while a new period loads, or
    // after a failure, are not enough.
    m_export->setEnabled(!m_data.isLoading() && m_data.status() != LoadStatus::failed && m_data.hasValue() && idle);
}

// Rebuilds the body for one of three states. A failure comes first and hides any figures still
// held; with no value there are only loading cards; otherwise the figures are shown, under a
// progress bar if a newer answer is on its way.
void CashClosingReportDialog::redrawBody()
{
    deleteLayoutItems(m_bodyColumn);
    if (m_data.status() == LoadStatus::failed) {
        auto* error = new ErrorState(QStringLiteral("Não foi possível carregar o relatório."));
        connect(error, &ErrorState::retryRequested, this, &CashClosingReportDialog::load);
        m_bodyColumn->addWidget(error);
        return;
    }
    if (!m_data.hasValue()) {
        m_bodyColumn->addWidget(LoadingState::cards(2));
        return;
    }
    const QJsonObject data = *m_data.value();
    if (m_data.isLoading()) {
        auto* progress = new QProgressBar;
        // A range of 0 to 0 makes the bar show movement without a percentage, as the progress of
        // the request is not known.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedHeight(3);
        m_bodyColumn->addWidget(progress);
    }
    const std::optional<QDate> served = cashClosingServiceDay(data.value(u"from"));
    // The answer carries the day it really starts from. If 01/01 was asked for and the answer
    // starts on 10/03, the line names 10/03 as the first day with history; an answer with no such
    // day adds nothing.
    if (served && *served != m_from) {
        m_bodyColumn->addWidget(cashClosingLabel(
            QStringLiteral("Histórico disponível a partir de ") + served->toString(cashClosingShort) + u'.',
            QStringLiteral("color: %1;").arg(appColors().gold700.name())));
    }
    // The total is read from the answer, so it does not depend on how many rows the body lists.
    QLabel* total = cashClosingLabel((sold() ? QStringLiteral("Total vendido: ") : QStringLiteral("Total: "))
            + formatCents(jsonWholePart(data.value(u"total_cents")).value_or(0)),
        QStringLiteral("font-size: 20px; font-weight: 700;"));
    total->setObjectName(QStringLiteral("cashClosingTotal"));
    m_bodyColumn->addWidget(total);
    m_bodyColumn->addWidget(sold() ? soldBody(data) : receiptsBody(data));
}

// One receipt for a narrow window. An amount below zero is a reversal: -5000 cents gets the
// "Estorno: " prefix, while 0 or a missing amount does not.
QWidget* CashClosingReportDialog::compactReceipt(const QJsonObject& receipt)
{
    const bool reversal = jsonWholePart(receipt.value(u"amount_cents")).value_or(0) < 0;
    return cashClosingEntry(receipt,
        (reversal ? QStringLiteral("Estorno: ") : QString())
            + cashClosingTextOr(receipt, u"service", QStringLiteral("-")) + QStringLiteral(" · ")
            + cashClosingTextOr(receipt, u"professional", QStringLiteral("-")),
        cashClosingDayText(receipt.value(u"date")) + u' ' + readText(receipt, u"recorded_time") + QStringLiteral(" · ")
            + cashClosingMethodLabel(readText(receipt, u"method")) + QStringLiteral(" · ")
            + cashClosingTextOr(receipt, u"received_by", QStringLiteral("Não registrado")));
}

// Lists the receipts as entries on a compact window or as a table on a wider one, then the totals
// by payment method and a note on the dates.
QWidget* CashClosingReportDialog::receiptsBody(const QJsonObject& data)
{
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    const JsonList receipts = readList(data, u"receipts");
    if (receipts.isEmpty())
        column->addWidget(cashClosingLabel(QStringLiteral("Nenhum recebimento no período.")));
    // Limits how many rows become widgets; mid() returns the whole list when it is shorter than
    // the limit.
    const JsonList shown = receipts.mid(0, cashClosingShownRows);
    if (!shown.isEmpty() && AppBreakpoints::isCompact(this)) {
        for (const QJsonObject& receipt : shown)
            column->addWidget(compactReceipt(receipt));
    } else if (!shown.isEmpty()) {
        QList<QStringList> rows;
        for (const QJsonObject& receipt : shown) {
            const bool reversal = jsonWholePart(receipt.value(u"amount_cents")).value_or(0) < 0;
            // The order of these cells must follow the headers given to the table below, since
            // nothing else ties a value to its column.
            rows.append({ cashClosingDayText(receipt.value(u"date")),
                cashClosingTextOr(receipt, u"recorded_time", QStringLiteral("-")),
                cashClosingTextOr(receipt, u"patient_name", QStringLiteral("-")),
                (reversal ? QStringLiteral("Estorno: ") : QString())
                    + cashClosingTextOr(receipt, u"service", QStringLiteral("-")),
                cashClosingTextOr(receipt, u"professional", QStringLiteral("-")),
                cashClosingMethodLabel(readText(receipt, u"method")),
                cashClosingTextOr(receipt, u"received_by", QStringLiteral("Não registrado")),
                cashClosingAmount(receipt) });
        }
        column->addWidget(
            cashClosingTable({ QStringLiteral("Data"), QStringLiteral("Hora do registro"), QStringLiteral("Paciente"),
                                 QStringLiteral("Serviço"), QStringLiteral("Agenda / profissional"),
                                 QStringLiteral("Forma"), QStringLiteral("Quem recebeu"), QStringLiteral("Valor") },
                rows));
    }
    // Takes the full count and not the shown one, so the text can tell that rows were left out.
    if (const std::optional<QString> more = cashClosingMoreText(false, receipts.size()))
        column->addWidget(cashClosingLabel(*more, QStringLiteral("color: %1;").arg(appColors().inkMuted.name())));
    column->addWidget(
        cashClosingLabel(QStringLiteral("Resumo por forma de pagamento"), QStringLiteral("font-weight: 600;")));
    // These sums come ready from the answer, so they are not reduced by the limit on listed rows.
    for (const QJsonObject& method : readList(data, u"by_method")) {
        auto* line = new QHBoxLayout;
        line->addWidget(cashClosingLabel(cashClosingMethodLabel(readText(method, u"method"))), 1);
        line->addWidget(cashClosingLabel(cashClosingAmount(method), QStringLiteral("font-weight: 600;")));
        column->addLayout(line);
    }
    column->addWidget(
        cashClosingLabel(QStringLiteral("Data é o dia da baixa; hora é a do registro. Baixas antigas ou "
                                        "automáticas sem usuário identificado aparecem como Não registrado."),
            QStringLiteral("font-size: 12px; color: %1;").arg(appColors().inkMuted.name())));
    return part;
}

// The sales counterpart of receiptsBody(): the same row limit and choice of layout, but it reads
// "rows", has no summary by payment method, and marks no reversals.
QWidget* CashClosingReportDialog::soldBody(const QJsonObject& data)
{
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    const JsonList sales = readList(data, u"rows");
    if (sales.isEmpty())
        column->addWidget(cashClosingLabel(QStringLiteral("Nenhuma venda no período.")));
    const JsonList shown = sales.mid(0, cashClosingShownRows);
    if (!shown.isEmpty() && AppBreakpoints::isCompact(this)) {
        for (const QJsonObject& sale : shown) {
            // The quantity leads the item's name, so two units read as "2x " and then the item.
            column->addWidget(
                cashClosingEntry(sale, cashClosingQuantity(sale) + QStringLiteral("x ") + readText(sale, u"item"),
                    cashClosingDayText(sale.value(u"date")) + QStringLiteral(" · ")
                        + cashClosingTextOr(sale, u"source", QStringLiteral("-"))));
        }
    } else if (!shown.isEmpty()) {
        QList<QStringList> rows;
        for (const QJsonObject& sale : shown) {
            // As with receipts, the cells must keep the order of the headers below.
            rows.append({ cashClosingDayText(sale.value(u"date")),
                cashClosingTextOr(sale, u"patient_name", QStringLiteral("-")), readText(sale, u"category"),
                readText(sale, u"item"), cashClosingTextOr(sale, u"source", QStringLiteral("-")),
                cashClosingQuantity(sale), cashClosingAmount(sale) });
        }
        column->addWidget(cashClosingTable(
            { QStringLiteral("Data"), QStringLiteral("Paciente"), QStringLiteral("Categoria"), QStringLiteral("Item"),
                QStringLiteral("Origem"), QStringLiteral("Qtd."), QStringLiteral("Valor") },
            rows));
    }
    if (const std::optional<QString> more = cashClosingMoreText(true, sales.size()))
        column->addWidget(cashClosingLabel(*more, QStringLiteral("color: %1;").arg(appColors().inkMuted.name())));
    column->addWidget(
        cashClosingLabel(QStringLiteral("Venda conta no dia em que o orçamento, o plano, o atendimento ou "
                                        "a venda de produto foi lançado, pago ou não."),
            QStringLiteral("font-size: 12px; color: %1;").arg(appColors().inkMuted.name())));
    return part;
}

// Asks for a format, then prints or saves the report for the view and filters on screen. It does
// nothing while another export runs or before there is an answer.
QCoro::Task<> CashClosingReportDialog::runExport()
{
    if (m_exporting || !m_data.hasValue())
        co_return;
    QPointer<CashClosingReportDialog> self(this);
    const QList<AppChoiceOption> options {
        { QStringLiteral("pdf"), AppIconKind::print, QStringLiteral("Imprimir / PDF"),
            QStringLiteral("No layout da clínica, pronto para imprimir ou enviar") },
        { QStringLiteral("xlsx"), AppIconKind::tableChart, QStringLiteral("Excel"),
            QStringLiteral("Planilha .xlsx, com os valores somáveis") },
        { QStringLiteral("csv"), AppIconKind::description, QStringLiteral("CSV"),
            QStringLiteral("Para a contabilidade ou outro sistema") },
    };
    QCoro::Task<std::optional<QVariant>> choosing = showAppChoiceDialog(this, options,
        QStringLiteral("O arquivo sai com o período e os filtros que estão na tela."), QStringLiteral("Exportar"));
    const std::optional<QVariant> chosen = co_await std::move(choosing);
    if (!self || !chosen)
        co_return;
    const QString format = chosen->toString();
    // The period is worked out from the answer as well as the chosen dates, and the request and
    // the file name both use the result.
    const std::pair<QDate, QDate> exported
        = cashClosingExportPeriod(m_data.value().value_or(QJsonObject()), m_from, m_to);
    const QDate from = exported.first;
    const QDate to = exported.second;
    // Copied into a local value, so the request keeps its view and filter whatever happens to the
    // dialog while it waits.
    CashClosingPeriod period { from.toString(Qt::ISODate), to.toString(Qt::ISODate), m_view,
        sold() ? std::nullopt : m_professional };
    // Set only after a format is chosen, so cancelling the choice leaves nothing to undo. While it
    // is true, setView() and changePeriod() return at once; the redraw disables the controls.
    m_exporting = true;
    redraw();
    // Any failure must be caught here, or the lines that clear m_exporting would be skipped and
    // the dialog would stay disabled.
    try {
        if (format == u"pdf") {
            PrintPreviewOptions preview;
            preview.showPrintTemplateSelector = false;
            const QString title = (sold() ? QStringLiteral("Vendas") : QStringLiteral("Fechamento de caixa")) + u' '
                + m_from.toString(cashClosingShort) + QStringLiteral(" a ") + m_to.toString(cashClosingShort);
            // The preview is given a function that fetches the PDF, not the bytes. The function
            // holds its own copy of the period and ignores its argument, as the template selector
            // is turned off. The export counts as running until the preview's task ends.
            QCoro::Task<> previewing = DocumentPrintPreviewDialog::show(
                this,
                [period](std::optional<QString>) {
                    return readProvider(financialReportApiProvider).getFinancialCashClosingPdf(period);
                },
                title, preview);
            co_await std::move(previewing);
        } else {
            const QString base = cashClosingFileBase(sold(), from, to);
            // Excel and CSV use the same call as the PDF, with the format as a second argument; it
            // also gives the file its extension, "xlsx" becoming ".xlsx".
            QCoro::Task<QByteArray> fetching
                = readProvider(financialReportApiProvider).getFinancialCashClosingPdf(period, format);
            const QByteArray bytes = co_await std::move(fetching);
            // Saved also when the dialog has closed meanwhile; only the notice needs it.
            saveDownloadOrNotice(self, bytes, { .name = base, .extension = u'.' + format });
        }
    } catch (...) {
        if (self)
            AppNotice::error(self, QStringLiteral("Não foi possível gerar o arquivo. Tente novamente."));
    }
    // Success and failure both arrive here. If the dialog is gone there is no state left to
    // restore.
    if (!self)
        co_return;
    m_exporting = false;
    redraw();
}

// Shows the report and finishes when the dialog's task does. The result is dropped: closing passes
// a value, but the report returns nothing to its caller.
QCoro::Task<> showCashClosingReportDialog(QWidget* context)
{
    QCoro::Task<std::optional<QVariant>> showing = runAppDialog(new CashClosingReportDialog(context), QString());
    co_await std::move(showing);
}

} // namespace oravela

#include "moc_cash_closing_report_dialog.cpp"
