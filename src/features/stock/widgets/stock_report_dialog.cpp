/*
 * Shows a stock report with period, filters, key figures and an item tree whose rows unfold into
 * lots, and a second tab with the movements. A change of period or a refresh goes through load(),
 * which fetches into m_report; a change of filter only goes through redraw(), which works on the
 * items already there. The table, the figures and the exports take their rows from shownItems(),
 * so they agree. Rebuilding the table discards its rows, so unfolded items, fetched lots and
 * running lot requests are remembered by item id and put back afterwards.
 */
#include "features/stock/widgets/stock_report_dialog.h"

#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/stock/stock_date_field.h"
#include "features/stock/stock_movements_history_view.h"
#include "features/stock/widgets/stock_report_tags_delegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Holds the item's id on the first cell of its row. Unfolding and lot answers find their item
// through it, since row numbers change with each filter or reload.
constexpr int stockReportIdRole = Qt::UserRole + 1;

QCoro::Task<StockReportReply> fetchStockReport(bool kitsTab, StockReportRange range)
{
    const StockRegisterApi& api = readProvider(stockRegisterApiProvider);
    // The summary request is narrowed only by the kit flag; the period goes to the items request
    // alone.
    StockListFilter filter;
    filter.isKit = kitsTab;
    const QJsonObject summary = co_await api.getStockReportSummary(filter);
    // The range carries date-times, but the items request takes whole days; an open end stays
    // nullopt.
    const std::optional<QDate> start = range.start ? std::optional(range.start->date()) : std::nullopt;
    const std::optional<QDate> end = range.end ? std::optional(range.end->date()) : std::nullopt;
    const QJsonObject answer = co_await api.getStockReportItems(kitsTab, start, end);
    // An answer without a readable period_days counts as 30 days, the number the first preset also
    // stands for.
    const std::optional<qint64> days = readCount(answer, u"period_days");
    co_return StockReportReply { summary, readList(answer, u"items"), days ? int(*days) : 30 };
}

// The tags an item's status cell shows as pills: {label, colour name} each.
QVariantList stockReportTags(const QJsonObject& item)
{
    QVariantList tags;
    // `hidden` is the key of the ordinary state, which earns no pill. An item with quantity key
    // "normal" and a labelled expiry key other than "none" gets one pill, for the expiry. A tag
    // that is missing, is not an object or has no label is skipped too.
    const auto add = [&tags, &item](QStringView key, QStringView hidden) {
        const QJsonObject tag = item.value(key).toObject();
        const QString label = tag.value(u"label").toString();
        if (item.value(key).isObject() && tag.value(u"key").toString() != hidden && !label.isEmpty())
            tags.append(QStringList { label, tag.value(u"color").toString() });
    };
    add(u"quantity_tag", u"normal");
    add(u"expiry_tag", u"none");
    return tags;
}

QStandardItem* stockReportTagsCell(const QJsonObject& item)
{
    const QVariantList tags = stockReportTags(item);
    QStringList labels;
    for (const QVariant& tag : tags)
        labels.append(tag.toStringList().value(0));
    // The joined labels are the cell's plain text and tooltip, such as "A · B" for two tags, while
    // the delegate gets label and colour apart through its own role.
    const QString text = labels.join(QStringLiteral(" · "));
    auto* cell = new QStandardItem(text);
    cell->setEditable(false);
    cell->setToolTip(text);
    cell->setData(tags, StockReportTagsDelegate::TagsRole);
    return cell;
}

QStandardItem* stockReportCell(const QString& text, const QColor& color = {})
{
    auto* cell = new QStandardItem(text);
    cell->setEditable(false);
    cell->setToolTip(text);
    // The default colour is invalid and leaves the cell with the view's own text colour.
    if (color.isValid())
        cell->setForeground(color);
    return cell;
}

std::optional<QString> stockReportChosen(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toString();
}

} // namespace

StockReportDialog::StockReportDialog(QWidget* context, StockReportArgs args)
    : AppFormDialog(
        context, QStringLiteral("Relatório de estoque"), Sizing { .requestedWidth = 1320, .heightFraction = 0.9 })
    , m_args(std::move(args))
{
    setObjectName(QStringLiteral("stockReportDialog"));
    m_tabs = new AppTabBar({ { QStringLiteral("Visão geral") }, { QStringLiteral("Movimentações") } });
    m_tabs->setObjectName(QStringLiteral("stockReportTabs"));
    m_pages = new QStackedWidget;
    m_pages->addWidget(buildOverview());
    connect(m_tabs, &AppTabBar::currentChanged, this, &StockReportDialog::showTab);
    fields()->addFullWidthField(m_tabs);
    fields()->addFullWidthField(m_pages);

    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    // Buttons in a QDialog are auto-default, so Enter pressed elsewhere in the dialog could
    // trigger one; it is turned off for each button of this dialog's action row.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_export = makeOutlinedButton(QStringLiteral("Exportar"));
    m_export->setObjectName(QStringLiteral("stockReportExport"));
    m_export->setIcon(themedIcon(u"download", appColors().sage700));
    m_export->setAutoDefault(false);
    auto* menu = new QMenu(m_export);
    // The member pointer lets one helper build all three entries. The handler is looked up and the
    // selection built when the entry is chosen, so an export takes the filters and rows of that
    // moment; an entry whose handler is empty does nothing.
    const auto entry
        = [this, menu](const QString& label, const QString& name, StockReportExport StockReportArgs::*run) {
              QAction* action = menu->addAction(label, this, [this, run] {
                  if (m_args.*run)
                      (m_args.*run)(exportSelection());
              });
              action->setObjectName(name);
          };
    entry(QStringLiteral("PDF / Imprimir"), QStringLiteral("stockReportPdf"), &StockReportArgs::onPrint);
    entry(QStringLiteral("Planilha (CSV)"), QStringLiteral("stockReportCsv"), &StockReportArgs::onExportCsv);
    entry(QStringLiteral("JSON"), QStringLiteral("stockReportJson"), &StockReportArgs::onExportJson);
    // Popped rather than attached, so the dialog's events keep flowing while it is open.
    connect(m_export, &QPushButton::clicked, menu,
        [this, menu] { menu->popup(m_export->mapToGlobal(QPoint(0, m_export->height()))); });
    QPushButton* refresh = makeFilledButton(QStringLiteral("Atualizar"));
    refresh->setObjectName(QStringLiteral("stockReportRefresh"));
    refresh->setIcon(appIcon(AppIconKind::refresh, Qt::white, 18));
    refresh->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, &StockReportDialog::load);
    setActions({ close, m_export, refresh });
    // Must come last: load() redraws at once, and redraw() touches the chips, date fields,
    // filters, cards and list made by buildOverview().
    load();
}

QWidget* StockReportDialog::buildOverview()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildPeriodRow());
    column->addWidget(buildFilterRow());
    // The order matters, as redraw() fills the cards by position: 0 items, 1 critical, 2 total
    // value.
    m_kpis = { new KpiCard(QStringLiteral("Itens"), QStringLiteral("0"), AppIconKind::description),
        new KpiCard(QStringLiteral("Críticos"), QStringLiteral("0"), AppIconKind::errorOutline),
        new KpiCard(QStringLiteral("Valor total"), QStringLiteral("R$ 0,00"), AppIconKind::palette) };
    const AppColorsExt& colors = appColors();
    m_kpis[1]->setLook({ colors.danger, {}, colors.danger, {} });
    m_kpis[2]->setLook({ colors.gold600, {}, colors.gold700, {} });
    for (KpiCard* card : m_kpis)
        card->setCompact(true);
    auto* kpis = new KpiRow(m_kpis);
    kpis->setObjectName(QStringLiteral("stockReportKpis"));
    column->addWidget(kpis);

    m_list = new QStackedWidget;
    auto* waiting = new QWidget;
    auto* waitingLayout = new QVBoxLayout(waiting);
    auto* spinner = new BusySpinner(28, appColors().sage500);
    spinner->setObjectName(QStringLiteral("stockReportLoading"));
    waitingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_model = new QStandardItemModel(this);
    m_view = new QTreeView;
    m_view->setObjectName(QStringLiteral("stockReportItems"));
    m_view->setModel(m_model);
    m_view->setUniformRowHeights(true);
    m_view->setAlternatingRowColors(true);
    m_view->setMinimumHeight(280);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 2 is "Status", where redrawItems() puts the cell that carries the tags; moving that
    // column means changing this number too.
    m_view->setItemDelegateForColumn(2, new StockReportTagsDelegate(m_view));
    connect(m_view, &QTreeView::expanded, this, &StockReportDialog::unfolded);
    // Folding forgets only that the row was open. Its lots stay in m_lots, so opening it again
    // needs no request.
    connect(m_view, &QTreeView::collapsed, this,
        [this](const QModelIndex& index) { m_unfolded.remove(index.data(stockReportIdRole).toString()); });
    auto* none = new QLabel(QStringLiteral("Nenhum item corresponde aos filtros"));
    none->setTextFormat(Qt::PlainText);
    none->setObjectName(QStringLiteral("stockReportNoItems"));
    none->setAlignment(Qt::AlignCenter);
    none->setProperty("textRole", QStringLiteral("muted"));
    // redrawItems() chooses these pages by index: 0 spinner, 1 tree, 2 the text for no items.
    m_list->addWidget(waiting);
    m_list->addWidget(m_view);
    m_list->addWidget(none);
    column->addWidget(m_list, 1);
    return page;
}

QWidget* StockReportDialog::buildPeriodRow()
{
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* period = new QLabel(QStringLiteral("Período:"));
    period->setTextFormat(Qt::PlainText);
    row->addWidget(period);
    // redraw() finds the selected chip by position, taking the chip at index i to mean 30 * (i +
    // 1) days, so the presets must stay multiples of 30 in this order.
    const std::pair<int, QString> presets[] = { { 30, QStringLiteral("Últimos 30 dias") },
        { 60, QStringLiteral("60 dias") }, { 90, QStringLiteral("90 dias") } };
    for (const auto& [days, label] : presets) {
        auto* chip = new AppTabChip(label, days == 30, std::nullopt);
        chip->setObjectName(QStringLiteral("stockReportPreset%1").arg(days));
        connect(chip, &AppTabChip::clicked, this, [this, days] { setPreset(days); });
        m_presets.append(chip);
        row->addWidget(chip);
    }
    // Today comes from the clinic's clock, the same source load() uses for the period, and not
    // from the computer's own date.
    const QDate today = readProvider(clinicClockProvider).today();
    // The stock date fields' calendar: 1 January six years back to 1 January six years ahead.
    const QDate first(today.year() - 6, 1, 1);
    const QDate last(today.year() + 6, 1, 1);
    m_from = new StockDateField(
        QStringLiteral("De"), std::nullopt, first, last, [this](std::optional<QDate> day) { setCustomStart(day); });
    m_from->setObjectName(QStringLiteral("stockReportFrom"));
    m_to = new StockDateField(
        QStringLiteral("Até"), std::nullopt, first, last, [this](std::optional<QDate> day) { setCustomEnd(day); });
    m_to->setObjectName(QStringLiteral("stockReportTo"));
    m_from->setFixedWidth(170);
    m_to->setFixedWidth(170);
    row->addWidget(m_from);
    row->addWidget(m_to);
    row->addStretch();
    return strip;
}

AppChipSelect* StockReportDialog::filterChip(
    const QString& label, const QString& name, std::optional<QString> StockReportFilters::*field)
{
    auto* chip = new AppChipSelect(label);
    chip->setObjectName(name);
    chip->setLabelWhenEmpty(false);
    connect(chip, &AppChipSelect::valueChanged, this, [this, field](const QVariant& value) {
        // One field of a copy is changed and the whole set goes through setFilters(), so a chip
        // and the clear button take the same path to the redraw.
        StockReportFilters changed = m_filters;
        changed.*field = stockReportChosen(value);
        setFilters(changed);
    });
    return chip;
}

QWidget* StockReportDialog::buildFilterRow()
{
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_category
        = filterChip(QStringLiteral("Categoria"), QStringLiteral("stockReportCategory"), &StockReportFilters::category);
    // The null value of the first option stands for no filter.
    QList<AppSelectOption> categories { { QVariant(), QStringLiteral("Todas as categorias") } };
    // A category is filtered by its name, so the name is both value and label; stocks below use
    // their id as text for the value and show the name.
    for (const QJsonObject& category : m_args.stockCategories)
        categories.append({ category.value(u"name").toString(), category.value(u"name").toString() });
    m_category->setOptions(categories);
    m_location
        = filterChip(QStringLiteral("Estoque"), QStringLiteral("stockReportLocation"), &StockReportFilters::locationId);
    QList<AppSelectOption> locations { { QVariant(), QStringLiteral("Todos os estoques") } };
    for (const QJsonObject& location : m_args.stockLocations)
        locations.append(
            { jsonIdAsString(location.value(u"id")).value_or(QString()), location.value(u"name").toString() });
    m_location->setOptions(locations);
    // Status and expiry get no options here: these come from the loaded items, so redrawFilters()
    // sets them after each change.
    m_status
        = filterChip(QStringLiteral("Status"), QStringLiteral("stockReportStatus"), &StockReportFilters::quantityTag);
    m_expiry
        = filterChip(QStringLiteral("Validade"), QStringLiteral("stockReportExpiry"), &StockReportFilters::expiryTag);
    m_clearFilters = makeTextButton(QStringLiteral("Limpar filtros"));
    m_clearFilters->setObjectName(QStringLiteral("stockReportClearFilters"));
    m_clearFilters->setIcon(appIcon(AppIconKind::filterOff, appColors().inkSoft, 18));
    m_clearFilters->setAutoDefault(false);
    // An empty set clears all four filters with a single redraw.
    connect(m_clearFilters, &QPushButton::clicked, this, [this] { setFilters({}); });
    for (QWidget* widget : { static_cast<QWidget*>(m_category), static_cast<QWidget*>(m_location),
             static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_expiry), static_cast<QWidget*>(m_clearFilters) })
        row->addWidget(widget);
    row->addStretch();
    return strip;
}

void StockReportDialog::showTab(int index)
{
    // The movements load only once someone looks at them.
    if (index == 1 && m_pages->count() == 1) {
        // A page count of 1 means only the overview exists. The view made here stays in the stack,
        // so later visits find a count of 2 and reuse it.
        StockMovementsHistoryArgs history;
        history.categories = m_args.stockCategories;
        history.stocks = m_args.stockLocations;
        history.places = m_args.physicalLocations;
        auto* view = new StockMovementsHistoryView(std::move(history));
        view->setObjectName(QStringLiteral("stockReportMovements"));
        m_pages->addWidget(view);
    }
    // Comes after the page is added, since index 1 does not exist before the first visit to the
    // movements.
    m_pages->setCurrentIndex(index);
}

void StockReportDialog::setPreset(int days)
{
    // A preset replaces the whole period, so days chosen earlier do not linger behind it.
    m_period = { days, std::nullopt, std::nullopt };
    load();
}

void StockReportDialog::setCustomStart(std::optional<QDate> day)
{
    // A custom day switches the preset off but leaves the other end alone. Choosing "De" right
    // after a preset gives a start and no end, since setPreset() emptied both. Clearing the field
    // does not bring the preset back.
    m_period.presetDays.reset();
    m_period.customStart = day;
    load();
}

void StockReportDialog::setCustomEnd(std::optional<QDate> day)
{
    m_period.presetDays.reset();
    m_period.customEnd = day;
    load();
}

void StockReportDialog::setFilters(const StockReportFilters& filters)
{
    // No request is needed: the filters apply to items already in m_report.
    m_filters = filters;
    redraw();
}

void StockReportDialog::load()
{
    // The range is worked out from the clock on each load, so a refresh of "Últimos 30 dias" after
    // midnight moves along with the clinic's day.
    const StockReportRange range = stockReportRange(m_period, stockReportClinicNow(readProvider(clinicClockProvider)));
    loadInto(this, m_report, fetchStockReport(m_args.kitsTab, range), [this](std::exception_ptr error) {
        if (error)
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar relatório"), error));
        redraw();
    });
    // Shows the new period and the waiting state at once; the callback above redraws again when
    // the answer or an error arrives.
    redraw();
}

JsonList StockReportDialog::shownItems() const
{
    // Filtered afresh on every call and not stored, so the result cannot lag behind m_report or
    // m_filters. Without a report the list is empty.
    return m_report.hasValue() ? filterStockReportItems(m_report.value()->items, m_filters) : JsonList();
}

StockReportExportSelection StockReportDialog::exportSelection() const
{
    const StockReportRange range = stockReportRange(m_period, stockReportClinicNow(readProvider(clinicClockProvider)));
    StockReportExportSelection selection;
    selection.reportItems = shownItems();
    // Before a report has loaded, an export gets no rows, 30 days and a default summary.
    selection.periodDays = m_report.hasValue() ? m_report.value()->periodDays : 30;
    if (m_report.hasValue())
        selection.reportSummary = m_report.value()->summary;
    selection.categoryName = m_filters.category;
    selection.locationId = m_filters.locationId;
    selection.quantityTag = m_filters.quantityTag;
    selection.expiryTag = m_filters.expiryTag;
    selection.periodStart = range.start;
    selection.periodEnd = range.end;
    return selection;
}

void StockReportDialog::redraw()
{
    // With index 1 the chip is selected when presetDays is 60. An empty presetDays equals no
    // number, so custom days leave all chips unselected.
    for (qsizetype i = 0; i < m_presets.size(); ++i)
        m_presets[i]->setSelected(m_period.presetDays == 30 * (i + 1));
    // While a preset is on, both date fields are shown empty: the period is described either by a
    // chip or by the days, not by both.
    m_from->setValue(m_period.presetDays ? std::nullopt : m_period.customStart);
    m_to->setValue(m_period.presetDays ? std::nullopt : m_period.customEnd);
    redrawFilters();
    const JsonList loaded = m_report.hasValue() ? m_report.value()->items : JsonList();
    const JsonList shown = shownItems();
    const StockReportKpis kpis = stockReportKpis(shown, loaded);
    m_kpis[0]->setValue(kpis.items);
    m_kpis[1]->setValue(kpis.critical);
    m_kpis[2]->setValue(kpis.totalValue);
    redrawItems();
}

void StockReportDialog::redrawFilters()
{
    // The options come from all loaded items and not from the shown ones; otherwise choosing one
    // status would remove the others from its own list.
    const JsonList loaded = m_report.hasValue() ? m_report.value()->items : JsonList();
    m_status->setOptions(stockReportStatusOptions(loaded));
    m_expiry->setOptions(stockReportExpiryOptions(loaded));
    const auto shownValue = [](const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); };
    m_category->setValue(shownValue(m_filters.category));
    m_location->setValue(shownValue(m_filters.locationId));
    m_status->setValue(shownValue(m_filters.quantityTag));
    m_expiry->setValue(shownValue(m_filters.expiryTag));
    m_clearFilters->setVisible(m_filters.any());
}

void StockReportDialog::redrawItems()
{
    if (!m_report.hasValue()) {
        // Without a report the spinner shows only while a read is running; after a failed one the
        // page for no items takes its place.
        m_list->setCurrentIndex(m_report.isLoading() ? 0 : 2);
        return;
    }
    const JsonList shown = shownItems();
    m_list->setCurrentIndex(shown.isEmpty() ? 2 : 1);
    // The headings name the days the service reported, which need not equal the preset: with
    // custom days there is no preset at all.
    const QString days = QString::number(m_report.value()->periodDays);
    // clear() drops the headings along with the rows, so they are set again on each rebuild.
    m_model->clear();
    m_model->setHorizontalHeaderLabels({ QStringLiteral("Item"), QStringLiteral("Categoria"), QStringLiteral("Status"),
        QStringLiteral("Atual"), QStringLiteral("Entrou (") + days + QStringLiteral(" d)"),
        QStringLiteral("Saiu (") + days + QStringLiteral(" d)"), QStringLiteral("Média de uso (7 d)"),
        QStringLiteral("Valor médio"), QStringLiteral("Valor total") });
    const AppColorsExt& colors = appColors();
    for (const QJsonObject& item : shown) {
        const StockReportMetrics metrics = stockReportMetrics(item, m_args.stockUnits);
        const QString name = item.value(u"name").toString();
        QStandardItem* title = stockReportCell(name.isEmpty() ? QStringLiteral("—") : name);
        title->setData(jsonIdAsString(item.value(u"id")).value_or(QString()), stockReportIdRole);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        // Unfolding shows the lots; the placeholder keeps the arrow until they arrive.
        title->appendRow(stockReportCell(QString()));
        m_model->appendRow({ title, stockReportCell(item.value(u"category").toString().trimmed(), colors.inkMuted),
            stockReportTagsCell(item), stockReportCell(metrics.current),
            stockReportCell(metrics.entries, colors.success), stockReportCell(metrics.exits, colors.danger),
            stockReportCell(metrics.weeklyUsage), stockReportCell(metrics.averageCost),
            stockReportCell(metrics.total) });
        // Called after appendRow(), because fillLots() finds the item through the model and needs
        // a valid index for the view. For lots already fetched it fills them in without a request,
        // and for a running one it puts the spinner back.
        fillLots(m_model->rowCount() - 1);
    }
    // The item's name keeps its width on narrow windows; the figures scroll sideways instead.
    QHeaderView* header = m_view->header();
    header->setStretchLastSection(true);
    // One width for each of the nine headings, in their order; a new column needs an entry here,
    // or the loop below reads past the array. Together they take 1205 pixels, under the 1320 the
    // dialog asks for.
    const int widths[] = { 230, 130, 120, 80, 115, 105, 145, 170, 110 };
    // A heading wider than its column ("Média de uso (7 d)") widens it rather than losing its period.
    for (int column = 0; column < m_model->columnCount(); ++column)
        header->resizeSection(column, std::max(widths[column], header->sectionSizeHint(column)));
    // Expanding emits the same signal as a user's click and so runs unfolded(). That returns early
    // for lots fetched or on their way, but asks again for an open item whose last read failed.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (m_unfolded.contains(index.data(stockReportIdRole).toString()))
            m_view->expand(index);
    }
}

// Replaces the child rows of one item according to its state: a blank line under a spinner while
// loading, the lots or a "no lots" text once fetched, and a blank placeholder before that. At
// least one child remains in each case, so the row can still be unfolded.
void StockReportDialog::fillLots(int row)
{
    QStandardItem* title = m_model->item(row, 0);
    const QString id = title->data(stockReportIdRole).toString();
    QStringList lines;
    const bool loading = m_lotsLoading.contains(id);
    if (loading)
        lines = { QString() };
    else if (m_lots.contains(id)) {
        // Row n of the model is item n of the filtered list, because redrawItems() appends them in
        // that order; sorting the model would break this match. A row beyond the list gives an
        // empty object, whose unit falls back to "un".
        const QJsonObject item = m_report.hasValue()
            ? filterStockReportItems(m_report.value()->items, m_filters).value(row)
            : QJsonObject();
        const QString unit
            = item.value(u"unit").toString().isEmpty() ? QStringLiteral("un") : item.value(u"unit").toString();
        lines = stockReportLotLines(m_lots.value(id), unit);
        if (lines.isEmpty())
            lines = { QStringLiteral("Nenhum lote com saldo.") };
    } else
        lines = { QString() };
    // The old lines go first, since this runs several times for the same row: placeholder,
    // spinner, then lots.
    title->removeRows(0, title->rowCount());
    for (const QString& line : lines)
        title->appendRow(stockReportCell(line, appColors().inkSoft));
    // A lot line has text only in the first column, so it is spread across all nine instead of
    // being cut at that column's width. The rows must already exist for this.
    for (int child = 0; child < title->rowCount(); ++child)
        m_view->setFirstColumnSpanned(child, title->index(), true);
    // The spinner sits on the blank line made for it above. The view owns it and drops it when the
    // next call removes that row.
    if (loading) {
        auto* spinner = new BusySpinner(16, appColors().sage500);
        spinner->setObjectName(QStringLiteral("stockReportLotsLoading"));
        m_view->setIndexWidget(title->child(0)->index(), spinner);
    }
}

void StockReportDialog::unfolded(const QModelIndex& index)
{
    const QString id = index.data(stockReportIdRole).toString();
    // Recorded before the early return, so items whose lots are already cached are also reopened
    // after a rebuild.
    m_unfolded.insert(id);
    if (m_lots.contains(id) || m_lotsLoading.contains(id))
        return;
    // Marked before fillLots(), which draws the spinner only for ids in this set. The mark also
    // keeps folding and unfolding again from sending a second request.
    m_lotsLoading.insert(id);
    fillLots(index.row());
    // The table may be rebuilt while the lots are on their way, so the row is searched by id and
    // neither the index nor its row number is kept. If a filter has hidden the item, nothing
    // matches and the cached lots appear when it is shown again.
    const auto refill = [this, id] {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_model->item(row, 0)->data(stockReportIdRole).toString() == id)
                fillLots(row);
        }
    };
    whileAlive(
        this, readProvider(stockApiProvider).getStockLots(id, true),
        [this, id, refill](JsonList lots) {
            // The loading mark must go before refill(), since fillLots() checks it first and would
            // draw the spinner again.
            m_lotsLoading.remove(id);
            m_lots.insert(id, std::move(lots));
            refill();
        },
        [this, id, refill](std::exception_ptr error) {
            // Not cached: the next unfolding asks again.
            m_lotsLoading.remove(id);
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar lotes"), error));
            // The id is now in neither set, so the spinner gives way to the blank placeholder
            // line.
            refill();
        });
}

QCoro::Task<> showStockReportDialog(QWidget* context, StockReportArgs args)
{
    // `context` is used only here, before the wait, and `args` is taken by value, so the caller
    // need not keep either for this coroutine while the dialog is open.
    auto* dialog = new StockReportDialog(context, std::move(args));
    co_await runAppDialog(dialog, QStringLiteral("stock_report"));
}

} // namespace oravela

#include "moc_stock_report_dialog.cpp"
