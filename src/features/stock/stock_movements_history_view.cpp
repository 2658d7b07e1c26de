/*
 * Shows stock movements under a strip of filters, as a table on wide windows and as a list of
 * entries on narrow ones, and exports them. A filter control stores its choice in a member and
 * calls load(), which asks the service and puts the answer in m_load; redraw() then fills both
 * models from it and picks the page to show. Changing the level of detail only redraws, since the
 * rows are already there. The CSV and JSON exports write the loaded rows, while the PDF export
 * sends the filters to the service again.
 */
#include "features/stock/stock_movements_history_view.h"

#include "core/async/load_into.h"
#include "core/async/release_on_thread.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/filter_strip.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "core/widgets/page/loading_state.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/stock/stock_date_field.h"
#include "features/stock/widgets/stock_history_cell_delegate.h"
#include "features/stock/widgets/stock_history_compact_delegate.h"
#include "features/stock/widgets/stock_history_compact_model.h"
#include "features/stock/widgets/stock_history_general_filters.h"
#include "features/stock/widgets/stock_history_table_model.h"
#include "features/stock/widgets/stock_history_user_box.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Indexes into m_body: the constructor must add the pages in this order, or redraw() and
// resizeEvent() show the wrong one.
enum BodyPage { waitingPage = 0, tablePage = 1, emptyPage = 2, compactPage = 3 };

// Puts a muted caption above a control. The box takes over the control through its layout but has
// no parent itself, so the caller must place it in one.
QWidget* captioned(const QString& caption, QWidget* control)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* label = new QLabel(caption);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(label);
    column->addWidget(control);
    return box;
}

} // namespace

StockMovementsHistoryView::StockMovementsHistoryView(StockMovementsHistoryArgs args, QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_model(new StockHistoryTableModel(this))
{
    setObjectName(QStringLiteral("stockMovementsHistoryView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The filters come first in the layout and also set m_userBox and, for the whole stock,
    // m_general, both of which redraw() uses.
    layout->addWidget(buildFilters());

    m_body = new QStackedWidget;
    auto* waiting = new QWidget;
    auto* waitingColumn = new QVBoxLayout(waiting);
    m_spinner = LoadingState::spinner();
    m_spinner->setObjectName(QStringLiteral("stockHistoryLoading"));
    // Said only once a first load failed; until then the spinner alone.
    m_waiting = new QLabel(QStringLiteral("Não foi possível carregar o histórico."));
    m_waiting->setAlignment(Qt::AlignCenter);
    m_waiting->hide();
    m_retry = new QPushButton(QStringLiteral("Tentar novamente"));
    m_retry->setObjectName(QStringLiteral("stockHistoryRetry"));
    m_retry->hide();
    connect(m_retry, &QPushButton::clicked, this, &StockMovementsHistoryView::load);
    waitingColumn->addStretch();
    waitingColumn->addWidget(m_spinner, 0, Qt::AlignHCenter);
    waitingColumn->addWidget(m_waiting);
    waitingColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    waitingColumn->addStretch();
    m_body->addWidget(waiting);

    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("stockHistoryTable"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new StockHistoryCellDelegate(m_table));
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setSortingEnabled(false);
    m_table->verticalHeader()->hide();
    // Rows hold a type's pill with a transfer's stocks under it (and two lines of text).
    const int rowHeight = badgePill::size(m_table->font(), QStringLiteral("Entrada")).height()
        + QFontMetrics(m_table->font()).height() + 12;
    // One height serves for all rows, so thousands of them need no measuring one by one. The
    // header's own default wins when it is larger.
    m_table->verticalHeader()->setDefaultSectionSize(
        std::max(m_table->verticalHeader()->defaultSectionSize(), rowHeight));
    m_table->horizontalHeader()->setMinimumSectionSize(60);
    m_table->setWordWrap(true);
    m_body->addWidget(m_table);

    auto* empty = new QLabel(QStringLiteral("Nenhuma movimentação no filtro."));
    empty->setObjectName(QStringLiteral("stockHistoryEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    m_body->addWidget(empty);
    m_compactModel = new StockHistoryCompactModel(this);
    m_compact = new QListView;
    m_compact->setObjectName(QStringLiteral("stockHistoryCompact"));
    m_compact->setModel(m_compactModel);
    m_compact->setItemDelegate(new StockHistoryCompactDelegate(m_compact));
    // Entries wrap their last lines to the width: laid out again when it changes.
    m_compact->setResizeMode(QListView::Adjust);
    m_compact->setWordWrap(true);
    m_compact->setUniformItemSizes(false);
    m_compact->setSelectionMode(QAbstractItemView::NoSelection);
    m_body->addWidget(m_compact);
    layout->addWidget(m_body, 1);

    // Needs the filters, the pages and both models in place. With no answer yet it only shows the
    // waiting page, so the view has something to draw while load() runs.
    redraw();
    load();
}

// Thousands of movements take the window's thread milliseconds to free: the last holder lets go of them on
// a pooled thread, once the models that share them are emptied.
StockMovementsHistoryView::~StockMovementsHistoryView()
{
    Reply* held = m_load.edit();
    // Without an answer there are no movements to hand over, and the members can go the usual way.
    if (!held)
        return;
    // Moved into a local first, so that the pooled thread gets the data itself and nothing that
    // points into this object, which is about to be gone.
    Reply reply = std::move(*held);
    m_load.reset();
    m_model->reset({}, {});
    m_compactModel->reset({}, {});
    releaseOnThread(std::move(reply));
}

// Makes the filter strip and connects each filter to the member it sets. The controls start out
// matching the empty members: no dates, no type and no user, which asks for everything.
QWidget* StockMovementsHistoryView::buildFilters()
{
    AppSegmentedBarOptions options;
    options.bottomSpacing = 0;
    m_modes = new AppSegmentedBar(modeItems(), options);
    m_modes->setObjectName(QStringLiteral("stockHistoryModes"));
    QList<QWidget*> controls { captioned(QStringLiteral("Como ver o histórico"), m_modes) };

    // The period is picked within six years of the clinic's year either way.
    const int year = readProvider(clinicClockProvider).today().year();
    // In 2025 the range runs from 1 January 2019 to 1 January 2031, so of the last year only its
    // first day can be picked.
    const QDate first(year - 6, 1, 1);
    const QDate last(year + 6, 1, 1);
    auto* from = new StockDateField(QStringLiteral("De"), std::nullopt, first, last, [this](std::optional<QDate> day) {
        m_from = day;
        load();
    });
    from->setObjectName(QStringLiteral("stockHistoryFrom"));
    from->setFixedWidth(170);
    auto* to = new StockDateField(QStringLiteral("Até"), std::nullopt, first, last, [this](std::optional<QDate> day) {
        m_to = day;
        load();
    });
    to->setObjectName(QStringLiteral("stockHistoryTo"));
    to->setFixedWidth(170);
    controls << from << to;
    // In one item's history m_general stays null, and filter(), filterQuery() and redraw() test
    // for that.
    if (isGeneral()) {
        m_general = new StockHistoryGeneralFilters(m_args.categories, m_args.stocks, m_args.places, this);
        // Only its controls are placed in the strip. The object itself is a child of this view
        // outside any layout and would otherwise appear over the other widgets when the view is
        // shown.
        m_general->hide();
        connect(m_general, &StockHistoryGeneralFilters::changed, this, &StockMovementsHistoryView::load);
        controls << m_general->controls();
    }

    m_typeBox = new QComboBox;
    m_typeBox->setObjectName(QStringLiteral("stockHistoryType"));
    m_typeBox->setFixedWidth(180);
    // Carries no code, so choosing it reads as an empty text below and clears the type filter.
    m_typeBox->addItem(QStringLiteral("Todos"));
    for (const QString& code : stockHistoryTypeCodes())
        m_typeBox->addItem(stockHistoryTypeLabel(code), code);
    // activated is sent only for a choice the user makes, not when code changes the index.
    connect(m_typeBox, &QComboBox::activated, this, [this](int index) {
        const QString code = m_typeBox->itemData(index).toString();
        m_type = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
        load();
    });
    controls << captioned(QStringLiteral("Tipo"), m_typeBox);

    // Takes a function instead of a list, so the users offered can follow the movements loaded at
    // the time it is called.
    m_userBox = new StockHistoryUserBox([this] { return stockHistoryUsers(m_model->movements()); });
    m_userBox->setObjectName(QStringLiteral("stockHistoryUser"));
    m_userBox->setFixedWidth(180);
    // redraw() refills this box after each answer. A signal that also fires on changes made by
    // code could start another load from there, and so on without end.
    connect(m_userBox, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_userBox->itemData(index);
        // An entry without an id gives an invalid variant, which must become no filter and not
        // user 0.
        m_userId = id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt;
        load();
    });
    controls << captioned(QStringLiteral("Responsável"), m_userBox);

    auto* exporting = new QPushButton(QStringLiteral("Exportar"));
    exporting->setObjectName(QStringLiteral("stockHistoryExport"));
    exporting->setIcon(themedIcon(u"download", appColors().sage700));
    exporting->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    exporting->setMinimumWidth(exporting->fontMetrics().horizontalAdvance(exporting->text()) + 56);
    auto* menu = new QMenu(exporting);
    menu->addAction(QStringLiteral("PDF / Imprimir"), this, &StockMovementsHistoryView::exportPdf);
    menu->addAction(QStringLiteral("CSV"), this, [this] { exportText(QStringLiteral("csv")); });
    menu->addAction(QStringLiteral("JSON"), this, [this] { exportText(QStringLiteral("json")); });
    exporting->setMenu(menu);
    controls << exporting;
    // One strip that wraps on normal windows and scrolls sideways on compact ones.
    auto* strip = new FilterStrip(controls, 12, 8);
    strip->setObjectName(QStringLiteral("stockHistoryFilters"));
    strip->setLowerEdgesAligned(true);
    return strip;
}

void StockMovementsHistoryView::setMode(StockHistoryMode mode)
{
    // Set before the items are rebuilt, because modeItems() marks the selected one by m_mode and
    // redraw() takes the columns from it.
    m_mode = mode;
    m_modes->setItems(modeItems());
    redraw();
}

QList<AppSegmentedItem> StockMovementsHistoryView::modeItems()
{
    const QList<QPair<QString, StockHistoryMode>> modes { { QStringLiteral("Simples"), StockHistoryMode::simple },
        { QStringLiteral("Intermediária"), StockHistoryMode::medium },
        { QStringLiteral("Avançada"), StockHistoryMode::advanced } };
    QList<AppSegmentedItem> items;
    // Each item keeps its own copy of the mode, as the list and the loop variables are gone by the
    // time it is tapped.
    for (const auto& [label, mode] : modes)
        items.append({ .label = label, .selected = mode == m_mode, .onTap = [this, mode] { setMode(mode); } });
    return items;
}

QList<StockHistoryColumn> StockMovementsHistoryView::columns() const
{
    // Worked out anew at each call, so the cost columns follow the user signed in at that moment,
    // in the table as in the exports.
    return stockHistoryColumns(m_mode, isGeneral(), stockHistorySeesCosts(readProvider(authProvider).user()));
}

const JsonList& StockMovementsHistoryView::movements() const { return m_model->movements(); }

// The filters as load() sends them. filterQuery() holds the same choices for the PDF, so a new
// filter has to be added to both or the PDF will cover other movements than the screen.
StockMovementFilter StockMovementsHistoryView::filter() const
{
    StockMovementFilter filter;
    filter.itemId = m_args.itemId;
    filter.type = m_type;
    if (m_userId)
        filter.userId = QString::number(*m_userId);
    filter.dateFrom = m_from;
    filter.dateTo = m_to;
    if (m_general)
        m_general->applyTo(filter);
    return filter;
}

QJsonObject StockMovementsHistoryView::filterQuery() const
{
    // A filter that is not set leaves its key out altogether. Dates are written as ISO text, such
    // as "2025-03-07".
    QJsonObject query;
    if (m_args.itemId)
        query.insert("item_id", *m_args.itemId);
    if (m_type)
        query.insert("type", *m_type);
    if (m_userId)
        query.insert("user_id", *m_userId);
    if (m_from)
        query.insert("date_from", m_from->toString(Qt::ISODate));
    if (m_to)
        query.insert("date_to", m_to->toString(Qt::ISODate));
    if (m_general)
        m_general->applyTo(query);
    return query;
}

// Asks for the movements that match the present filters. The message, button and spinner prepared
// here all sit on the waiting page, and the page is not switched, so during a reload the user
// keeps seeing the page already shown.
void StockMovementsHistoryView::load()
{
    m_retry->hide();
    m_waiting->hide();
    m_spinner->show();
    const StockMovementFilter query = filter();
    // The lambda must capture nothing: it is a local that ends with load(), while its coroutine
    // may still be waiting for the service. What the coroutine needs comes in as a parameter by
    // value, which lives in the coroutine's own frame.
    auto fetch = [](StockMovementFilter asked) -> QCoro::Task<Reply> {
        QCoro::Task<ObjectWithRecordsInSight> read = readProvider(stockApiProvider).getStockMovementsInSight(asked);
        ObjectWithRecordsInSight answer = co_await std::move(read);
        // Takes the records when the answer brings them ready, and otherwise reads the list out of
        // the answer's object.
        JsonRecords movements
            = answer.records ? std::move(*answer.records) : JsonRecords(readList(answer.object, u"movements"));
        co_return Reply { std::move(movements), readList(answer.object, u"item_options") };
    };
    loadInto(this, m_load, fetch(query), [this](const std::exception_ptr& error) {
        // The notice is shown for any failed load, but the message and the button are seen only if
        // redraw() finds no answer in m_load and stays on the waiting page.
        if (error) {
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar histórico"), error));
            m_spinner->hide();
            m_waiting->show();
            m_retry->show();
        }
        redraw();
    });
}

// Brings the table, the compact list, the filter options and the visible page in line with m_load
// and m_mode. It sends no request, so it can be called whenever either of them changes.
void StockMovementsHistoryView::redraw()
{
    // Until the first answer the table is hidden and empty: its columns are set up once, with the rows.
    if (!m_load.hasValue()) {
        m_userBox->refill(m_userId);
        m_body->setCurrentIndex(waitingPage);
        return;
    }
    // Comes first, because the columns, the users of the user box and the records of the compact
    // list are all read back from this model below.
    m_model->reset(m_load.value()->movements, columns());
    const QList<StockHistoryColumn> shown = m_model->columns();
    QFont bold = m_table->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Each column gets the larger of its title, measured in bold with 28 pixels to spare, and its
    // weight times 11. With weight 10 and a title 90 pixels wide, that is 118 against 110, so the
    // title decides.
    for (int i = 0; i < shown.size(); ++i)
        m_table->setColumnWidth(
            i, std::max(metrics.horizontalAdvance(shown.at(i).title) + 28, shown.at(i).weight * 11));
    m_userBox->refill(m_userId);
    // The items to choose from arrive with each answer, unlike the categories, stocks and places,
    // which the host gave once.
    if (m_general)
        m_general->setItemOptions(m_load.value()->itemOptions);
    // Filled even while the table is the one shown, so that resizeEvent() can swap the two pages
    // without loading or filling anything.
    m_compactModel->reset(m_model->records(), shown);
    // Only the rows in sight are made for the first frame; the menus and exports that read them all find
    // them made right after it.
    afterNextFrame(this, [records = m_model->records()] { records.makeWholeAside(); });
    // An empty result has its own page at any width. Otherwise 599 pixels give the compact list
    // and 600 the table.
    if (m_model->records().isEmpty())
        m_body->setCurrentIndex(emptyPage);
    else
        m_body->setCurrentIndex(width() < compactWidth ? compactPage : tablePage);
}

void StockMovementsHistoryView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = event->size().width() < compactWidth;
    // Swaps only when the page shown is the one for the other width class. The waiting and empty
    // pages match neither case and stay as they are.
    if (m_body->currentIndex() == (compact ? tablePage : compactPage))
        m_body->setCurrentIndex(compact ? compactPage : tablePage);
}

// Writes the loaded movements with the columns of the present mode, without asking the service
// again. The kind serves as format, file extension and, in capitals, as the start of the success
// notice.
void StockMovementsHistoryView::exportText(const QString& kind)
{
    const QList<StockHistoryColumn> shown = columns();
    const JsonList& rows = m_model->movements();
    const QByteArray bytes = kind == u"csv" ? stockHistoryCsv(rows, shown) : stockHistoryJson(rows, shown);
    const QString name = stockHistoryFileName(readProvider(clinicClockProvider).today(), kind);
    // The extension is passed on its own, so the dot and the kind are cut from the end of the
    // name: 4 characters for "csv", 5 for "json".
    saveDownloadOrNotice(this, bytes,
        { .name = name.chopped(kind.size() + 1),
            .extension = u'.' + kind,
            .success = kind.toUpper() + QStringLiteral(" baixado."),
            .failureContext = QStringLiteral("Não foi possível baixar o arquivo"),
            .successType = AppNoticeType::info });
}

void StockMovementsHistoryView::exportPdf()
{
    // The level of detail is fixed when the preview opens, whereas the loader reads the filters
    // each time it runs.
    const QString view = stockHistoryModeCode(m_mode);
    // The loader belongs to the dialog and may run after this view is destroyed. The QPointer is
    // null by then, which keeps the loader from reaching into a deleted object.
    PdfLoader loader = [self = QPointer<StockMovementsHistoryView>(this), view](std::optional<QString>) {
        const QJsonObject query = self ? self->filterQuery() : QJsonObject();
        return readProvider(stockApiProvider).getStockMovementsPdf(query, view);
    };
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    // Nothing is left to do once the preview closes, hence the empty continuation.
    whileAlive(this,
        DocumentPrintPreviewDialog::show(this, std::move(loader), QStringLiteral("Movimentações de estoque"), options),
        [] {});
}

} // namespace oravela

#include "moc_stock_movements_history_view.cpp"
