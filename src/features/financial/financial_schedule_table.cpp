/*
 * Shows the entries of a financial period as a wide table or, when the room is too narrow, as a
 * list of cards over the same model. Inputs, filters and sorting all lead to refresh(), which
 * works out the visible indexes and hands them to the model; showAroundRows() then brings the
 * header, filters, ticks and empty message in line. layOut() picks the page by width and sizes the
 * columns. Clicks, keys and menu choices end in the page's callbacks or in navigation: the table
 * itself changes no entry and no selection.
 */
#include "features/financial/financial_schedule_table.h"

#include "core/async/while_alive.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/widgets/schedule_appointment_dialog.h"
#include "features/financial/widgets/schedule_card_delegate.h"
#include "features/financial/widgets/schedule_cell_delegate.h"
#include "features/financial/widgets/schedule_check_box.h"
#include "features/financial/widgets/schedule_filter_row.h"
#include "features/financial/widgets/schedule_filters_dialog.h"
#include "features/financial/widgets/schedule_header_row.h"
#include "features/financial/widgets/schedule_painting.h"
#include "features/financial/widgets/schedule_row_keys.h"
#include "features/financial/widgets/schedule_table_model.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

void goToSchedulePath(const QString& path) { readProvider(appRouterProvider).go(path); }

QLabel* scheduleEmptyLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("scheduleEmpty"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setProperty("textRole", QStringLiteral("muted"));
    label->setContentsMargins(0, 32, 0, 32);
    label->hide();
    return label;
}

// Reduces the page's callbacks to whether each is set, which is what decides the offers drawn in a
// row and, unlike the functions themselves, can be compared. The clock stays null where no
// provider scope is current.
ScheduleRowContext scheduleRowContext(const FinancialScheduleInputs& inputs, QDate today)
{
    return { inputs.isIncome, bool(inputs.onCharge), bool(inputs.onLinkPlan), today,
        ProviderScope::hasCurrent() ? &readProvider(clinicClockProvider) : nullptr, bool(inputs.onShowReceipt) };
}

// Tells setInputs() whether rows already shown would be drawn the same. A member added to the
// context has to be compared here too, or rows kept from before would go on showing its old value.
bool sameScheduleRowContext(const ScheduleRowContext& a, const ScheduleRowContext& b)
{
    return a.isIncome == b.isIncome && a.chargeOffered == b.chargeOffered && a.linkPlanOffered == b.linkPlanOffered
        && a.today == b.today && a.clock == b.clock && a.receiptOffered == b.receiptOffered;
}

// Compares the buffers, not the entries, so it costs the same for any length. Equal entries in
// another buffer count as a different list, which costs a refresh and nothing else. The previous
// list must still be held during the comparison, or its address could have been reused.
bool sameScheduleList(const JsonList& a, const JsonList& b)
{
    return a.size() == b.size() && a.constData() == b.constData();
}

// One height serves all rows, so a single appointment or plan link makes every row taller. With a
// font 16 high, two lines and the padding make 48, raised to the minimum of 52; an appointment
// makes it 66, and a plan link as well makes it 92.
int scheduleRowHeight(const ScheduleTableModel& model, const QFont& font)
{
    const int lines = 2 * QFontMetrics(font).height() + 16;
    const int extra = (model.anyAppointment() ? 18 : 0) + (model.anyLinkPlan() ? 26 : 0);
    return std::max(52, lines + extra);
}

} // namespace

// The order matters: connectFilterSignals() needs the filter row that buildWide() makes, and
// setInputs() writes to the header, the delegate and the view. The cards are left to layOut().
FinancialScheduleTable::FinancialScheduleTable(FinancialScheduleInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_model(new ScheduleTableModel(this))
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("financialScheduleTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    buildWide();
    connectFilterSignals();
    setInputs(std::move(inputs));
}

FinancialScheduleTable::~FinancialScheduleTable() = default;

void FinancialScheduleTable::buildWide()
{
    m_wideScroll = new QScrollArea(m_stack);
    m_wideScroll->setObjectName(QStringLiteral("scheduleWide"));
    m_wideScroll->setFrameShape(QFrame::NoFrame);
    // layOut() gives the content its size, since the width follows from the columns rather than
    // from the scroll area.
    m_wideScroll->setWidgetResizable(false);
    m_wideScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_wideContent = new QWidget;
    // Put in place while still empty: a scroll area that does not resize its widget sizes a new one to its
    // hint, which would ask every filter and title for theirs only for layOut() to fix the size anyway.
    m_wideScroll->setWidget(m_wideContent);
    auto* column = new QVBoxLayout(m_wideContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new ScheduleHeaderRow(m_wideContent);
    column->addWidget(m_header);
    m_filterRow = new ScheduleFilterRow(m_wideContent);
    column->addWidget(m_filterRow);
    column->addWidget(new DividerLine(m_wideContent));
    m_view = new QTableView(m_wideContent);
    m_view->setObjectName(QStringLiteral("scheduleView"));
    // Hidden before the model comes: a shown header is measured for every column it gets.
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    m_view->setModel(m_model);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->setShowGrid(false);
    m_view->setFrameShape(QFrame::NoFrame);
    // Ticked rows are the page's `selectedIds`, passed to the model; the view's own selection
    // would be a second, unrelated one.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Kept on even for a few rows, so that the gutter layOut() subtracts from the width is there
    // whatever the number of rows.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setWordWrap(false);
    m_view->setMouseTracking(true);
    m_cellDelegate = new ScheduleCellDelegate(m_view, m_model, m_view);
    m_view->setItemDelegate(m_cellDelegate);
    column->addWidget(m_view, 1);
    m_wideEmpty = scheduleEmptyLabel(m_wideContent);
    column->addWidget(m_wideEmpty);
    column->addStretch(0);
    m_stack->addWidget(m_wideScroll);

    connect(m_cellDelegate, &ScheduleCellDelegate::zoneClicked, this, &FinancialScheduleTable::zoneClicked);
    watchRowKeys(m_view);
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& index) { rowClicked(index.row()); });
    connect(m_header, &ScheduleHeaderRow::sortClicked, this, [this](ScheduleSortKey key) {
        m_sort = m_sort.toggled(key);
        refresh();
    });
    connect(m_header, &ScheduleHeaderRow::toggleAllClicked, this, &FinancialScheduleTable::toggleAll);
}

// Called once, by layOut(), the first time the table is visible and too narrow. It fills in no
// state: showCompactState() has to follow, as the filters, ticks and rows were settled before
// these widgets existed.
void FinancialScheduleTable::buildCompact()
{
    m_compact = new QWidget(m_stack);
    m_compact->setObjectName(QStringLiteral("scheduleCompact"));
    auto* column = new QVBoxLayout(m_compact);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 4, 0, 8);
    bar->setSpacing(8);
    m_compactCheck = new ScheduleCheckBox(QStringLiteral("Marcar todas em aberto"), m_compact);
    m_compactCheck->setObjectName(QStringLiteral("scheduleCompactSelectAll"));
    bar->addWidget(m_compactCheck);
    m_compactSearch = new QLineEdit(m_compact);
    m_compactSearch->setObjectName(QStringLiteral("scheduleCompactSearch"));
    m_compactSearch->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 18), QLineEdit::LeadingPosition);
    bar->addWidget(m_compactSearch, 1);
    m_filtersButton = makeOutlinedButton(QStringLiteral("Filtros"), m_compact);
    m_filtersButton->setObjectName(QStringLiteral("scheduleFiltersButton"));
    m_filtersButton->setIcon(themedIcon(u"filter_alt", appColors().sage700));
    bar->addWidget(m_filtersButton);
    column->addLayout(bar);
    column->addWidget(new DividerLine(m_compact));
    m_list = new QListView(m_compact);
    m_list->setObjectName(QStringLiteral("scheduleList"));
    m_list->setModel(m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list measures one card and takes its size for all of them, which spares a size request
    // for each row.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    m_cardDelegate = new ScheduleCardDelegate(m_list, m_model, m_list);
    m_list->setItemDelegate(m_cardDelegate);
    column->addWidget(m_list, 1);
    m_compactEmpty = scheduleEmptyLabel(m_compact);
    column->addWidget(m_compactEmpty);
    m_stack->addWidget(m_compact);

    connect(m_cardDelegate, &ScheduleCardDelegate::zoneClicked, this, &FinancialScheduleTable::zoneClicked);
    watchRowKeys(m_list);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { rowClicked(index.row()); });
    connect(m_compactCheck, &ScheduleCheckBox::clicked, this, &FinancialScheduleTable::toggleAll);
    // textEdited and not textChanged: showCompactState() writes to this box with setText(), which
    // must not come back as a new search.
    connect(m_compactSearch, &QLineEdit::textEdited, this, &FinancialScheduleTable::setSearch);
    connect(m_filtersButton, &QPushButton::clicked, this, &FinancialScheduleTable::openCompactFilters);
    // Made after the page, the cards would come last in the window's Tab order: they go where the rows are.
    chainTabOrder({ m_view, m_compactCheck, m_compactSearch, m_filtersButton, m_list });
}

void FinancialScheduleTable::connectFilterSignals()
{
    bindChoiceFields(m_filterRow->choiceFields());
    connect(m_filterRow, &ScheduleFilterRow::searchEdited, this, &FinancialScheduleTable::setSearch);
    connect(m_filterRow, &ScheduleFilterRow::clearClicked, this, &FinancialScheduleTable::clearFilters);
}

// The same four filters in the wide row and in the compact dialog: a choice in either changes the table's.
void FinancialScheduleTable::bindChoiceFields(const ScheduleChoiceFields& fields)
{
    // The pointer to member lets one handler serve three filters: each field writes the member it
    // was bound to and leaves the others alone.
    const auto choose = [this](AppSelectField* field, std::optional<QString> ScheduleFilters::*filter) {
        connect(field, &AppSelectField::valueChanged, this, [this, filter](const QVariant& value) {
            changeFilters([&value, filter](ScheduleFilters& filters) { filters.*filter = scheduleFilterValue(value); });
        });
    };
    choose(fields.person, &ScheduleFilters::person);
    choose(fields.category, &ScheduleFilters::categoryId);
    choose(fields.method, &ScheduleFilters::paymentMethod);
    // The status goes through setStatus() because the page is told of it as well; the other three
    // filters stay inside the table.
    connect(fields.status, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { setStatus(scheduleFilterValue(value)); });
}

// Replaces all the inputs while the user's filters and sort stay. The reading in `m_read` runs
// parallel to the entries, one element each at the same index, and is shared so that a page can
// hand the same one again.
void FinancialScheduleTable::setInputs(FinancialScheduleInputs inputs)
{
    // The rows it shows handed again (the same list and reading): they stay, and only what is around them is
    // taken anew, unless they are drawn otherwise now.
    const bool sameRows = m_read && inputs.sharedRead == m_read && sameScheduleList(inputs.entries, m_inputs.entries);
    m_inputs = std::move(inputs);
    if (!sameRows) {
        // A reading of another length cannot belong to these entries: refresh() uses the same
        // index in both lists. A shared reading that fits is preferred, then the one given by
        // value, and failing both the entries are read here.
        const auto fits = [this](const std::vector<ScheduleRangeEntry>& read) {
            return read.size() == std::size_t(m_inputs.entries.size());
        };
        if (m_inputs.sharedRead && fits(*m_inputs.sharedRead))
            m_read = std::move(m_inputs.sharedRead);
        else if (fits(m_inputs.read))
            m_read = std::make_shared<const std::vector<ScheduleRangeEntry>>(std::move(m_inputs.read));
        else
            m_read = std::make_shared<const std::vector<ScheduleRangeEntry>>(scheduleRangeEntries(m_inputs.entries));
        m_people = schedulePersonOptions(*m_read);
        // The keys belong to the old entries. They are dropped here and read again by
        // readEntryKeys() when a filter first needs them.
        m_keys.clear();
        m_keysRead = false;
    }
    // `m_read` now holds the reading that counts, so the inputs give up theirs rather than keep a
    // second one alive.
    m_inputs.sharedRead = nullptr;
    m_inputs.read = {};
    m_header->setIncome(m_inputs.isIncome);
    m_cellDelegate->setIncome(m_inputs.isIncome);
    // The context includes today's date, so the same rows handed over after midnight are refreshed
    // and not merely kept.
    if (sameRows && sameScheduleRowContext(scheduleRowContext(m_inputs, financialToday()), m_context))
        showAroundRows();
    else
        refresh();
    // Needed even when the rows stay: the tick column may have come or gone, which changes the
    // widths and the minimum for the wide table.
    layOut();
}

// The cards' part of refresh(), once they are made.
void FinancialScheduleTable::showCompactState()
{
    if (!m_compact)
        return;
    const bool ticks = m_inputs.selectedIds.has_value();
    m_cardDelegate->setIncome(m_inputs.isIncome);
    m_cardDelegate->setSelectionShown(ticks);
    m_compactSearch->setPlaceholderText(m_inputs.isIncome ? QStringLiteral("Buscar descrição ou paciente")
                                                          : QStringLiteral("Buscar descrição ou credor"));
    m_compactCheck->setVisible(ticks);
    m_compactCheck->setState(m_tick.state);
    m_compactCheck->setEnabled(m_tick.anyOpen);
    // Compared trimmed because the filter is stored trimmed: after typing \"ana \" the filter is
    // \"ana\", and writing that back would take away the space before the next word could be
    // typed.
    if (m_compactSearch->text().trimmed() != m_filters.search)
        m_compactSearch->setText(m_filters.search);
    const int active = m_filters.activeChoices();
    m_filtersButton->setText(active > 0 ? QStringLiteral("Filtros (%1)").arg(active) : QStringLiteral("Filtros"));
    const bool empty = m_shown.empty();
    m_compactEmpty->setText(emptyMessage());
    m_list->setVisible(!empty);
    m_compactEmpty->setVisible(empty);
}

// Says which page is on the stack now, while isCompact() says which one the width calls for. The
// two can differ until layOut() has run, so code that needs the visible view asks this one.
bool FinancialScheduleTable::compactShown() const { return m_compact && m_stack->currentWidget() == m_compact; }

// Pages may give the table content margins (their gutter): the room it has is inside them.
int FinancialScheduleTable::offeredWidth() const { return contentsRect().width(); }

// Narrower than its minimums, the wide table would hide its actions or its names: the cards show both.
bool FinancialScheduleTable::isCompact() const
{
    // The scroll bar's room is taken off first because the columns cannot use it: 1000 offered
    // with a bar of 14 leaves 986 to hold against the minimum, which itself depends on the tick
    // column.
    return offeredWidth() - scrollGutter() < scheduleWideMinimum(m_inputs.selectedIds.has_value());
}

int FinancialScheduleTable::scrollGutter() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
}

// Reads the keys at most once for each set of rows, and not at all while no filter is on.
void FinancialScheduleTable::readEntryKeys()
{
    if (m_keysRead)
        return;
    m_keys = scheduleEntryKeys(m_inputs.entries);
    m_keysRead = true;
}

// Rebuilds the rows after a change of entries, filters, sort or context. The model must have its
// new rows before the current row is restored and the row height is computed, as both ask the
// model.
void FinancialScheduleTable::refresh()
{
    const QDate today = financialToday();
    if (m_filters.any())
        readEntryKeys();
    // Holds positions in the entries, not copies. With entries A, B and C, a filter that drops B
    // and a sort that puts C first, the result is 2, 0: row 0 of the table is then entry 2 and
    // element 2 of the reading.
    m_shown = visibleScheduleIndexes(m_inputs.entries, *m_read, m_keys, m_filters, m_sort, today);
    // Gathered from the reading over the visible rows only, so an appointment that is filtered out
    // does not count towards the shape.
    ScheduleRowsShape shape;
    for (std::size_t row = 0; row < m_shown.size(); ++row) {
        const ScheduleRangeEntry& read = m_read->at(std::size_t(m_shown[row]));
        if (read.appointment)
            shape.appointmentRows.push_back(int(row));
        shape.anyLinkablePlan = shape.anyLinkablePlan || read.linkablePlan;
    }
    m_context = scheduleRowContext(m_inputs, today);
    // A reset drops the views' current rows: the keyboard's place stays on the same entry while it is shown.
    struct Current
    {
        QAbstractItemView* view;
        std::optional<QString> id;
        int column;
    };
    std::vector<Current> currents;
    // The list is still null until the cards are made, hence the check before asking for its
    // current index.
    for (QAbstractItemView* view :
        { static_cast<QAbstractItemView*>(m_view), static_cast<QAbstractItemView*>(m_list) }) {
        const QModelIndex current = view ? view->currentIndex() : QModelIndex();
        if (current.isValid())
            currents.push_back({ view, m_model->row(current.row()).id, current.column() });
    }
    m_model->setRows(m_inputs.entries, m_shown, m_context, shape);
    // Found again by id, since a new sort or filter moves the row numbers. An entry that has no id
    // or is no longer shown gets no current row back, and NoUpdate moves the keyboard's place
    // without selecting anything.
    for (const Current& current : currents) {
        const std::optional<int> row = current.id ? m_model->rowOfId(*current.id) : std::nullopt;
        if (row)
            current.view->selectionModel()->setCurrentIndex(
                m_model->index(*row, current.column), QItemSelectionModel::NoUpdate);
    }
    // Comes after setRows() because the height depends on what the model's present rows contain.
    m_view->verticalHeader()->setDefaultSectionSize(scheduleRowHeight(*m_model, m_view->font()));
    showAroundRows();
}

// Updates all that can change while the rows stay the same: selection, highlight, header, filters
// and the empty message. It relies on `m_shown` from the last refresh(), so a change of filter or
// sort has to go through that first.
void FinancialScheduleTable::showAroundRows()
{
    // Only a table that ticks rows shows the tick-all box: the others need no pass over the rows for it.
    const bool ticks = m_inputs.selectedIds.has_value();
    const QSet<QString> selected = m_inputs.selectedIds.value_or(QSet<QString>());
    m_model->setSelection(selected);
    m_model->setHighlighted(m_inputs.highlightedEntryId);

    m_tick = ticks ? scheduleTickState(m_inputs.entries, m_keys, m_shown, selected) : ScheduleTickState {};
    m_header->setSort(m_sort);
    m_header->setSelection(m_inputs.selectedIds.has_value(), m_tick.state, m_tick.anyOpen);
    const ScheduleFilterChoices choices = filterChoices();
    m_filterRow->showFilters(m_filters, choices);
    // An open filters dialog follows the table too, so a cleared or changed filter shows there at
    // once.
    if (m_filtersDialog)
        m_filtersDialog->showFilters(m_filters, choices);

    const bool empty = m_shown.empty();
    m_wideEmpty->setText(emptyMessage());
    m_view->setVisible(!empty);
    m_wideEmpty->setVisible(empty);
    showCompactState();
}

// Follows the order on screen, with filtered entries left out: for shown indexes 2, 0 it answers
// the third entry and then the first.
JsonList FinancialScheduleTable::visibleRows() const
{
    JsonList rows;
    rows.reserve(qsizetype(m_shown.size()));
    for (const qsizetype index : m_shown)
        rows.append(m_inputs.entries.at(index));
    return rows;
}

// With any filter set the message speaks of the filters, even if the period itself has no entries.
QString FinancialScheduleTable::emptyMessage() const
{
    if (m_filters.any())
        return QStringLiteral("Nenhum resultado com os filtros aplicados");
    return m_inputs.isIncome ? QStringLiteral("Nenhuma receita no período")
                             : QStringLiteral("Nenhuma despesa no período");
}

ScheduleFilterChoices FinancialScheduleTable::filterChoices() const
{
    return { m_people, m_inputs.categories, m_inputs.categoryManage };
}

void FinancialScheduleTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void FinancialScheduleTable::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The cards are made only once the table is shown too narrow for its columns.
    if (!m_compact && isCompact())
        layOut();
}

// Chooses between the cards and the wide table, then sizes the wide one. It runs on each resize
// and after new inputs, and may be repeated freely: the cards are built the first time and reused
// from then on.
void FinancialScheduleTable::layOut()
{
    if (isCompact()) {
        // Before it is shown the table has no width of its own yet: the cards wait until it does.
        if (!m_compact && !isVisible())
            return;
        if (!m_compact) {
            buildCompact();
            showCompactState();
        }
        m_stack->setCurrentWidget(m_compact);
        return;
    }
    m_stack->setCurrentWidget(m_wideScroll);
    const bool selection = m_inputs.selectedIds.has_value();
    // The rows' own scroll bar takes its room at the right, so the columns end where the titles do.
    const int gutter = scrollGutter();
    const ScheduleColumnWidths widths = scheduleColumnWidths(offeredWidth() - gutter, selection);
    // The content is as wide as the columns and the rows' scroll bar together. Columns of 1180
    // with a bar of 14 make 1194, so in a room of 1190 the table scrolls sideways.
    const int tableWidth = widths.total() + gutter;
    m_header->setWidths(widths);
    m_filterRow->setWidths(widths);
    // The order must be that of the model's columns, because the position in this list is used as
    // the column number.
    const QList<int> columns { widths.select, widths.due, widths.person, widths.category, widths.description,
        widths.method, widths.amount, widths.status, widths.actions };
    for (int column = 0; column < columns.size(); ++column)
        m_view->setColumnWidth(column, columns.at(column));
    m_view->setColumnHidden(ScheduleTableModel::selectColumn, !selection);
    // Decided here rather than left to the scroll area, which keeps a bar it once needed.
    const bool sideways = tableWidth > offeredWidth();
    m_wideScroll->setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The sideways bar takes its height from the content, or the last rows would lie under it. The
    // lower bound of 0 covers a table shorter than the bar.
    const int bar = sideways ? m_wideScroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_wideContent->setFixedSize(tableWidth, std::max(0, contentsRect().height() - bar));
}

void FinancialScheduleTable::setSearch(const QString& text)
{
    changeFilters([&text](ScheduleFilters& filters) { filters.search = text.trimmed(); });
}

// Every filter change except clearing passes here, so none is left without a refresh. `change`
// runs before this returns, which is why the callers' lambdas may capture their arguments by
// reference.
void FinancialScheduleTable::changeFilters(const std::function<void(ScheduleFilters&)>& change)
{
    change(m_filters);
    refresh();
}

// The page is told last: if it answers by handing in new inputs, the table already filters by the
// new status.
void FinancialScheduleTable::setStatus(const std::optional<QString>& label)
{
    changeFilters([&label](ScheduleFilters& filters) { filters.statusLabel = label; });
    if (m_inputs.onStatusFilterChanged)
        m_inputs.onStatusFilterChanged(label);
}

void FinancialScheduleTable::clearFilters()
{
    m_filterRow->searchBox()->clear();
    // Cleared directly because showCompactState() compares trimmed texts: a box holding only
    // spaces already equals the empty search and would keep them. clear() emits no textEdited, so
    // no search is started from here.
    if (m_compactSearch)
        m_compactSearch->clear();
    m_filters = {};
    refresh();
    // Reported even when no status was chosen before, so the page may hear \"none\" twice in a
    // row.
    if (m_inputs.onStatusFilterChanged)
        m_inputs.onStatusFilterChanged(std::nullopt);
}

// Works on the rows that pass the filters, not on the whole period. The new set goes to the page,
// and the ticks are drawn from the `selectedIds` it hands back.
void FinancialScheduleTable::toggleAll()
{
    if (!m_inputs.selectedIds || !m_inputs.onSelectionChanged)
        return;
    m_inputs.onSelectionChanged(scheduleToggledAll(visibleRows(), *m_inputs.selectedIds));
}

// Asks the page for the opposite of the present state: for an id already in the set the last
// argument is false, for any other it is true.
void FinancialScheduleTable::toggleEntry(const QString& id)
{
    if (!m_inputs.selectedIds || !m_inputs.onSelectionChanged)
        return;
    m_inputs.onSelectionChanged(scheduleWithSelected(*m_inputs.selectedIds, id, !m_inputs.selectedIds->contains(id)));
}

// Entry point for the painted parts of both views. The flag set here makes rowClicked() ignore the
// click that follows in the same event, and the deferred call takes it back before the action
// runs.
void FinancialScheduleTable::zoneClicked(int row, ScheduleHit hit, const QRect& zone)
{
    if (row >= m_model->rowCount())
        return;
    // The view reports the same release as a click on the row right after; that click is not an edit.
    m_zoneClick = true;
    // A copy, not a reference: by the time the timer fires the model may have been reset, and the
    // same row number could then mean another entry.
    const ScheduleRowView view = m_model->row(row);
    // Actions run once the view is done with the click: the page may hand the table new rows meanwhile.
    QTimer::singleShot(0, this, [this, hit, zone, view] {
        m_zoneClick = false;
        runPart(view, hit, zone);
    });
}

// Carries out one part of a row, for the mouse and for the keyboard's menu alike. It works on the
// snapshot it is given, and checks each callback now because the inputs may have been replaced
// since the click.
void FinancialScheduleTable::runPart(const ScheduleRowView& view, ScheduleHit hit, const QRect& zone)
{
    const QJsonObject& entry = view.entry;
    switch (hit) {
    case ScheduleHit::checkbox:
        if (view.id)
            toggleEntry(*view.id);
        break;
    case ScheduleHit::patient:
        if (view.patientRoute)
            goToSchedulePath(*view.patientRoute);
        break;
    case ScheduleHit::origin:
        openOrigin(entry);
        break;
    case ScheduleHit::appointment:
        if (view.appointment && view.appointment->route)
            goToSchedulePath(*view.appointment->route);
        break;
    case ScheduleHit::linkPlan:
        if (m_inputs.onLinkPlan)
            m_inputs.onLinkPlan(entry);
        break;
    case ScheduleHit::primary: {
        // The main button has two meanings: a row whose primary action is the receipt shows it,
        // any other registers a payment.
        const ScheduleEntryAction& action = view.actions.primary == SchedulePrimaryAction::receipt
            ? m_inputs.onShowReceipt
            : m_inputs.onRegisterPayment;
        if (action)
            action(entry);
        break;
    }
    // Attaching has no callback of its own and goes through the one for registering a payment.
    case ScheduleHit::attach:
        if (m_inputs.onRegisterPayment)
            m_inputs.onRegisterPayment(entry);
        break;
    case ScheduleHit::charge:
        if (m_inputs.onCharge)
            m_inputs.onCharge(entry);
        break;
    case ScheduleHit::menu:
        showRowMenu(view, zone, false);
        break;
    case ScheduleHit::none:
        break;
    }
}

// Opens the entry for editing, from a click beside the painted parts or from the row keys. The
// entry is copied and the call deferred as in zoneClicked(); `onEdit` is checked again later
// because the page may have changed it in between.
void FinancialScheduleTable::rowClicked(int row)
{
    if (m_zoneClick || row < 0 || row >= m_model->rowCount() || !m_inputs.onEdit)
        return;
    const QJsonObject entry = m_model->row(row).entry;
    QTimer::singleShot(0, this, [this, entry] {
        if (m_inputs.onEdit)
            m_inputs.onEdit(entry);
    });
}

// The painted parts answer only the mouse: from the keyboard, Space ticks the current row and the menu key
// (or Shift+F10) opens its menu with those parts first.
void FinancialScheduleTable::watchRowKeys(QAbstractItemView* view)
{
    // Answers whether the row took the key: false when the page keeps no selection, or when the
    // row cannot be ticked or has no id.
    const auto space = [this](int row) {
        if (row >= m_model->rowCount())
            return false;
        const ScheduleRowView& shown = m_model->row(row);
        if (!m_inputs.selectedIds || !shown.selectable || !shown.id)
            return false;
        toggleEntry(*shown.id);
        return true;
    };
    const auto menu = [this, view](int row) {
        if (row >= m_model->rowCount())
            return;
        const ScheduleRowView shown = m_model->row(row);
        // The menu opens under its painted button, as it does for the mouse. When that part has no
        // rectangle, the one the view gives the row's first column is used.
        const QRect button = partRect(shown.id.value_or(QString()), ScheduleHit::menu);
        showRowMenu(shown, button.isEmpty() ? view->visualRect(m_model->index(row, 0)) : button, true);
    };
    new ScheduleRowKeys(view, space, menu, [this](int row) { rowClicked(row); });
}

// Builds the menu anew each time, since its items depend on the entry. popup() returns at once, so
// the actions capture copies of the row and entry, and the menu deletes itself when closed. `zone`
// is in the coordinates of the shown view's viewport.
void FinancialScheduleTable::showRowMenu(const ScheduleRowView& row, const QRect& zone, bool fromKeyboard)
{
    const QJsonObject& entry = row.entry;
    const QList<ScheduleMenuItem> pageItems
        = m_inputs.menuItemsFor ? m_inputs.menuItemsFor(entry) : QList<ScheduleMenuItem>();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("scheduleRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (fromKeyboard) {
        for (const ScheduleZone& part :
            scheduleKeyboardParts(row, m_inputs.isIncome, m_inputs.selectedIds.has_value())) {
            QAction* action = menu->addAction(part.tooltip);
            if (part.hit == ScheduleHit::checkbox) {
                action->setCheckable(true);
                action->setChecked(row.id && m_inputs.selectedIds && m_inputs.selectedIds->contains(*row.id));
            }
            // Leads to the same runPart() as a mouse click, so a part behaves alike however it is
            // reached.
            connect(action, &QAction::triggered, this, [this, row, hit = part.hit, zone] { runPart(row, hit, zone); });
        }
        if (!menu->isEmpty())
            menu->addSeparator();
    }
    for (const ScheduleMenuItem& item : scheduleMenuItems(m_inputs.canDelete, pageItems)) {
        if (item.isDivider()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.text);
        // Edit and delete have callbacks of their own; any other value goes to the page with the
        // entry. An edit or delete whose callback is not set does nothing and is not passed on as
        // a page action.
        connect(action, &QAction::triggered, this, [this, entry, value = item.value] {
            if (value == scheduleEditValue && m_inputs.onEdit)
                m_inputs.onEdit(entry);
            else if (value == scheduleDeleteValue && m_inputs.onDelete)
                m_inputs.onDelete(entry);
            else if (value != scheduleEditValue && value != scheduleDeleteValue && m_inputs.onMenuAction)
                m_inputs.onMenuAction(entry, value);
        });
    }
    QWidget* viewport = compactShown() ? m_list->viewport() : m_view->viewport();
    menu->popup(viewport->mapToGlobal(zone.bottomLeft()));
}

// A plan is opened by its route straight away. Other origins show the appointment sheet first, if
// one can be made from the entry, and navigation follows only when the dialog answers with a
// route.
void FinancialScheduleTable::openOrigin(const QJsonObject& entry)
{
    const ScheduleOrigin origin = scheduleOriginOf(entry);
    if (origin.kind == ScheduleOrigin::Kind::plan) {
        goToSchedulePath(origin.route);
        return;
    }
    const std::optional<ScheduleAppointmentSheet> sheet
        = scheduleAppointmentSheet(entry, readProvider(clinicClockProvider));
    if (!sheet)
        return;
    whileAlive(this, showScheduleAppointmentDialog(this, *sheet), [](std::optional<QString> route) {
        if (route)
            goToSchedulePath(*route);
    });
}

void FinancialScheduleTable::openCompactFilters()
{
    auto* dialog = new ScheduleFiltersDialog(this, m_inputs.isIncome);
    m_filtersDialog = dialog;
    // Filled before its fields are bound, so setting the present filters cannot be taken for
    // choices of the user.
    dialog->showFilters(m_filters, filterChoices());
    bindChoiceFields(dialog->choiceFields());
    connect(dialog, &ScheduleFiltersDialog::clearClicked, this, &FinancialScheduleTable::clearFilters);
    // The pointer is dropped once the dialog has ended, after which showAroundRows() no longer
    // updates it.
    whileAlive(this, runAppDialog(dialog, ScheduleFiltersDialog::dialogKey),
        [this](std::optional<QVariant>) { m_filtersDialog = nullptr; });
}

QWidget* FinancialScheduleTable::rowsViewport() const
{
    return compactShown() ? m_list->viewport() : m_view->viewport();
}

// Finds a painted part in the view now shown, in that view's viewport coordinates. Cards have all
// their parts under one index, whereas the wide table spreads them over its columns, so each is
// asked in turn. The result is empty when the entry is not among the shown rows or its row lacks
// the part.
QRect FinancialScheduleTable::partRect(const QString& entryId, ScheduleHit hit) const
{
    const std::optional<int> row = m_model->rowOfId(entryId);
    if (!row)
        return {};
    QList<ScheduleZone> zones;
    if (compactShown()) {
        zones = m_cardDelegate->zones(m_model->index(*row, 0));
    } else {
        for (int column = 0; column < ScheduleTableModel::columnCount_; ++column)
            zones.append(m_cellDelegate->zones(m_model->index(*row, column)));
    }
    for (const ScheduleZone& zone : zones) {
        if (zone.hit == hit)
            return zone.rect;
    }
    return {};
}

} // namespace oravela

#include "moc_financial_schedule_table.cpp"
