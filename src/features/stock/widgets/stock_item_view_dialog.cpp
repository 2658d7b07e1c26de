#include "features/stock/widgets/stock_item_view_dialog.h"

#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/files/remote_image_thumbnail.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "features/stock/models/stock_deletion.h"
#include "features/stock/models/stock_item_view_rules.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_item_suppliers_dialog.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_movements_history_view.h"
#include "features/stock/stock_numbers.h"
#include "features/stock/stock_pending_deletion_banner.h"
#include "features/stock/widgets/stock_item_metrics_row.h"
#include "features/stock/widgets/stock_lot_edit_dialog.h"
#include "features/stock/widgets/stock_lots_section.h"
#include "features/stock/widgets/stock_movement_dialog.h"
#include "features/stock/widgets/stock_view_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Here a sale is told as any movement: the item view shows no charge.
QCoro::Task<> postLotMovement(QJsonObject payload, QPointer<QWidget> page)
{
    auto posting = readProvider(stockApiProvider).createStockMovement(payload);
    co_await std::move(posting);
    if (page)
        AppNotice::show(page, QStringLiteral("Movimentação registrada."));
}

QCoro::Task<StockItemWithLots> fetchStockItemWithLots(QString id)
{
    const StockApi& stock = readProvider(stockApiProvider);
    QCoro::Task<QJsonObject> item = stock.getStockItem(id);
    QCoro::Task<JsonList> lots = stock.getStockLots(id, true);
    StockItemWithLots answer;
    QJsonObject read = co_await std::move(item);
    answer.item = std::move(read);
    JsonList listed = co_await std::move(lots);
    answer.lots = std::move(listed);
    co_return answer;
}

// The quantity box's background: the danger colour when at or below the minimum, else the success one, faint.
QColor stockQuantityTint(bool low)
{
    QColor tint = low ? appColors().danger : appColors().success;
    tint.setAlphaF(0.1f);
    return tint;
}

} // namespace

StockItemViewDialog::StockItemViewDialog(QWidget* context, QJsonObject item, JsonList units,
    std::function<QCoro::Task<bool>(QJsonObject)> onEdit, JsonList locations, JsonList physicalLocations)
    : AppFormDialog(context, item.value(u"name").toString(),
        FormDialogSizing { .baseWidth = 1000, .cap = 1320, .heightFraction = 0.92 })
    , m_item(std::move(item))
    , m_units(std::move(units))
    , m_onEdit(std::move(onEdit))
    , m_locations(std::move(locations))
    , m_physicalLocations(std::move(physicalLocations))
{
    setObjectName(QStringLiteral("stockItemViewDialog"));
    // The header and the deletion banner stand above the tabs, so they stay in sight on either tab.
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(12);
    m_top = new QVBoxLayout;
    m_top->setSpacing(12);
    bodyColumn->addLayout(m_top);
    m_divider = new DividerLine(body);
    bodyColumn->addWidget(m_divider);
    m_tabs = new AppSegmentedBar({}, body);
    m_tabs->setObjectName(QStringLiteral("stockItemViewTabs"));
    bodyColumn->addWidget(m_tabs);
    m_pages = new QStackedWidget(body);
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_pages->addWidget(m_content);
    m_history = new QWidget;
    m_history->setObjectName(QStringLiteral("stockItemHistoryTab"));
    new QVBoxLayout(m_history);
    m_history->layout()->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_history);
    bodyColumn->addWidget(m_pages, 1);
    showTab(false);
    fields()->addFullWidthField(body);
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &StockItemViewDialog::rightsChanged);
    load();
}

bool StockItemViewDialog::showsSpinner() const
{
    return m_load.isLoading() && (!m_load.hasValue() || m_load.value()->lots.isEmpty());
}

void StockItemViewDialog::showTab(bool history)
{
    m_pages->setCurrentWidget(history ? m_history : m_content);
    // The movements are fetched only once the tab is opened.
    if (history && !m_history->findChild<StockMovementsHistoryView*>())
        m_history->layout()->addWidget(new StockMovementsHistoryView({ .itemId = stockItemId(m_item) }, m_history));
    m_tabs->setItems({ { QStringLiteral("Informações"), !history, [this] { showTab(false); }, AppIconKind::info },
        { QStringLiteral("Histórico"), history, [this] { showTab(true); }, AppIconKind::history } });
}

DataTable* StockItemViewDialog::lotsTable() const { return m_lots ? m_lots->table() : nullptr; }

void StockItemViewDialog::load()
{
    const auto ticket = m_load.begin();
    // An item without lots gives way to the spinner while it is read again; one with lots keeps them in sight.
    if (showsSpinner())
        redraw();
    whileAlive(
        this, fetchStockItemWithLots(stockItemId(m_item)),
        [this, ticket](StockItemWithLots answer) { loaded(ticket, std::move(answer)); },
        [this, ticket](const std::exception_ptr& error) {
            if (!m_load.fail(ticket, messageFromError(error)))
                return;
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar o item"), error));
            redraw();
        });
}

void StockItemViewDialog::loaded(LoadState<StockItemWithLots>::Ticket ticket, StockItemWithLots answer)
{
    if (!m_load.isCurrent(ticket))
        return;
    m_item = answer.item;
    m_load.succeed(ticket, std::move(answer));
    redraw();
}

bool StockItemViewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The event's kind first: a label being destroyed is no longer a QLabel, and its QPointer must not be read.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_suppliersLabel
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_suppliersLink) {
        m_suppliersLink->click();
        return true;
    }
    return AppFormDialog::eventFilter(watched, event);
}

void StockItemViewDialog::rightsChanged()
{
    // The session tells of every re-read and operation: only a change of the right rebuilds the window, which
    // would drop the focus and the current lot.
    if (readProvider(authProvider).hasPermission(QStringLiteral("stock.delete")) != m_shownMayDecide)
        redraw();
}

void StockItemViewDialog::redraw()
{
    m_shownMayDecide = readProvider(authProvider).hasPermission(QStringLiteral("stock.delete"));
    for (QVBoxLayout* layout : { m_top, m_column }) {
        while (QLayoutItem* child = layout->takeAt(0)) {
            delete child->widget();
            delete child;
        }
    }
    m_lots = nullptr;
    const bool waiting = showsSpinner();
    for (QWidget* part :
        { static_cast<QWidget*>(m_divider), static_cast<QWidget*>(m_tabs), static_cast<QWidget*>(m_pages) })
        part->setVisible(!waiting);
    if (waiting) {
        auto* spinner = new BusySpinner(32, palette().color(QPalette::Highlight));
        spinner->setObjectName(QStringLiteral("stockViewLoading"));
        m_top->addWidget(spinner, 0, Qt::AlignCenter);
        return;
    }
    dialogTitle()->setText(m_item.value(u"name").toString());
    m_top->addWidget(buildHeader());
    if (m_item.value(u"pending_deletion").isObject())
        m_top->addWidget(new StockPendingDeletionBanner(m_item.value(u"pending_deletion").toObject(), m_shownMayDecide,
            [this](bool approve, std::function<void()> failed) { decide(approve, std::move(failed)); }));
    m_column->addWidget(buildMetrics());
    const JsonList all = m_load.hasValue() ? m_load.value()->lots : JsonList();
    const JsonList active = stockLotsWithBalance(all);
    if (active.isEmpty()) {
        m_column->addWidget(buildNoLots());
    } else {
        m_lots = new StockLotsSection({ .lots = active,
            .frozen = stockFrozenLotIds(m_item, all),
            .defaultId = stockDefaultLotId(active),
            .costsHidden = stockItemFlag(m_item, u"costs_hidden") });
        connect(m_lots, &StockLotsSection::actionTriggered, this, [this](const QJsonObject& lot, const QString& key) {
            if (key == u"move_lot")
                moveLot(lot, std::nullopt);
            else if (key == u"edit_lot")
                editLot(lot);
            else if (key == u"default")
                makeDefault(lot);
        });
        m_column->addWidget(m_lots);
    }
    const qsizetype zeroed = all.size() - active.size();
    if (zeroed > 0) {
        QPushButton* old = makeTextButton(QStringLiteral("Ver lotes antigos (%1)").arg(zeroed));
        old->setIcon(appIcon(AppIconKind::inventory, appColors().sage700, 18));
        connect(old, &QPushButton::clicked, this, &StockItemViewDialog::showOldLots);
        m_column->addWidget(old, 0, Qt::AlignLeft);
    }
    // The loaded content is taller than the spinner the dialog opened with.
    // The new parts show on the next turn of the event loop; the size follows them then.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        updateSizing();
        adjustSize();
    });
}

QWidget* StockItemViewDialog::buildNoLots()
{
    auto* empty = new EmptyState(
        QStringLiteral("Nenhum lote com saldo"), QStringLiteral("A entrada cria o lote com validade e valor."));
    empty->setObjectName(QStringLiteral("stockViewNoLots"));
    empty->setIconName(QStringLiteral("layers"));
    auto* entry = new AppCreateButton(QStringLiteral("Registrar entrada"), AppIconKind::add);
    entry->setButtonForm(true);
    connect(entry, &QAbstractButton::clicked, this, [this] { newEntry(); });
    empty->setAction(entry);
    return empty;
}

QWidget* StockItemViewDialog::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The item's photo at the left; without one, the inventory icon stands before the name.
    const QString photo = m_item.value(u"photo_url").toString().trimmed();
    dialogTitle()->setNamedIcon(photo.isEmpty() ? QStringLiteral("inventory_2") : QString(), appColors().sage600);
    if (!photo.isEmpty()) {
        auto* picture = new RemoteImageThumbnail(QUrl(photo), 72, header);
        picture->setObjectName(QStringLiteral("stockViewPhoto"));
        picture->setFocusPolicy(Qt::NoFocus);
        row->addWidget(picture, 0, Qt::AlignTop);
    }
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    row->addLayout(column, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* entry = new AppCreateButton(
        QStringLiteral("Registrar entrada"), AppIconKind::add, AppCreateButtonStyle::primary, true, header);
    entry->setObjectName(QStringLiteral("stockViewEntry"));
    connect(entry, &QAbstractButton::clicked, this, [this] { newEntry(); });
    buttons->addWidget(entry);
    QPushButton* edit = makeOutlinedButton(QStringLiteral("Editar"));
    edit->setIcon(appIcon(AppIconKind::edit, appColors().sage700, 18));
    connect(edit, &QPushButton::clicked, this, &StockItemViewDialog::edit);
    buttons->addWidget(edit);
    column->addLayout(buttons);
    auto* facts = new QWidget;
    auto* flow = new FlowLayout(facts, 16, 8);
    const auto add = [flow](const QString& label, const QString& value) {
        if (!value.trimmed().isEmpty())
            flow->addWidget(stockViewFact(label, value.trimmed()));
    };
    add(QStringLiteral("Nome técnico"), m_item.value(u"technical_name").toString());
    add(QStringLiteral("Categoria"), m_item.value(u"category").toString());
    const QString unit = m_item.value(u"unit").toString().trimmed();
    if (!unit.isEmpty())
        add(QStringLiteral("Unidade de medida"), stockUnitFullName(m_units, unit));
    const StockItemMetrics metrics = stockItemMetrics(m_item, {});
    add(QStringLiteral("Quantidade mínima / máxima"),
        formatStockThousandths(metrics.minimum) + QStringLiteral(" / ")
            + (metrics.maximum ? formatStockThousandths(*metrics.maximum) : QStringLiteral("—")));
    QString supplier = m_item.value(u"preferred_supplier").toString().trimmed();
    if (supplier.isEmpty())
        supplier = m_item.value(u"supplier").toString().trimmed();
    QPushButton* suppliers = makeTextButton(supplier.isEmpty() ? QStringLiteral("Ver lista") : supplier);
    suppliers->setObjectName(QStringLiteral("stockViewSuppliers"));
    suppliers->setToolTip(QStringLiteral("Fornecedores"));
    // Drawn as a link: the accent colour, underlined, the open-in-new mark after the text.
    const QColor link = currentAccent().primary;
    suppliers->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-decoration: underline; }").arg(link.name()));
    suppliers->setIcon(appIcon(AppIconKind::openInNew, link, 16));
    suppliers->setLayoutDirection(Qt::RightToLeft);
    connect(suppliers, &QPushButton::clicked, this, [this] {
        whileAlive(this, showStockItemSuppliersDialog(this, stockItemId(m_item), m_item.value(u"name").toString()),
            [this] { load(); });
    });
    // A fact like the others: its label above the link.
    auto* supplierFact = new QWidget;
    auto* supplierColumn = new QVBoxLayout(supplierFact);
    supplierColumn->setContentsMargins(0, 0, 16, 0);
    supplierColumn->setSpacing(2);
    // The whole fact opens the suppliers: its label too.
    m_suppliersLabel = stockViewText(QStringLiteral("Fornecedores"), QStringLiteral("caption"));
    m_suppliersLabel->setObjectName(QStringLiteral("stockViewSuppliersLabel"));
    m_suppliersLabel->setCursor(Qt::PointingHandCursor);
    m_suppliersLabel->installEventFilter(this);
    m_suppliersLink = suppliers;
    supplierColumn->addWidget(m_suppliersLabel);
    supplierColumn->addWidget(suppliers, 0, Qt::AlignLeft);
    flow->addWidget(supplierFact);
    column->addWidget(facts);
    const QString notes = m_item.value(u"notes").toString().trimmed();
    if (!notes.isEmpty())
        column->addWidget(stockViewText(QStringLiteral("Observações gerais: ") + notes, QStringLiteral("caption")));
    return header;
}

QWidget* StockItemViewDialog::buildMetrics()
{
    const JsonList active = stockLotsWithBalance(m_load.hasValue() ? m_load.value()->lots : JsonList());
    const StockItemMetrics metrics = stockItemMetrics(m_item, active);
    const QString rawUnit = m_item.value(u"unit").toString().trimmed();
    const QString unit = rawUnit.isEmpty() ? QStringLiteral("un") : rawUnit;
    const bool hidden = stockItemFlag(m_item, u"costs_hidden");
    const QString maximum = metrics.maximum ? formatStockThousandths(*metrics.maximum) : QStringLiteral("—");
    const QString average
        = hidden ? QStringLiteral("****") : formatStockUnitCost(QJsonValue(stockMicrosValue(metrics.averageCost)));
    const QString total = hidden ? QStringLiteral("****") : formatCents(stockMicrosToCents(metrics.value));
    const QList<StockItemMetricsRow::Box> boxes {
        { QStringLiteral("Quantidade"),
            { { QStringLiteral("Atual"), formatStockThousandths(metrics.current) + u' ' + unit },
                { QStringLiteral("Mínimo"), formatStockThousandths(metrics.minimum) },
                { QStringLiteral("Máximo"), maximum } },
            metrics.low ? QStringLiteral("stockViewLow") : QStringLiteral("stockViewEnough"),
            stockQuantityTint(metrics.low) },
        { QStringLiteral("Custo médio por ") + stockUnitFullName(m_units, unit).toLower(), { { QString(), average } },
            QStringLiteral("stockViewAverage") },
        { QStringLiteral("Custo total em itens"), { { QString(), total } }, QStringLiteral("stockViewTotal") },
    };
    auto* row = new StockItemMetricsRow(boxes);
    row->setObjectName(QStringLiteral("stockViewMetrics"));
    return row;
}

void StockItemViewDialog::edit()
{
    if (!m_onEdit)
        return;
    // The newest record the view holds, never the page's older copy.
    whileAlive(this, m_onEdit(m_item), [this](bool) { load(); });
}

void StockItemViewDialog::newEntry()
{
    if (!m_onNewEntry) {
        moveLot(std::nullopt, QStringLiteral("in"));
        return;
    }
    if (m_entering)
        return;
    m_entering = true;
    whileAlive(
        this, m_onNewEntry(m_item),
        [this] {
            m_entering = false;
            load();
        },
        [this](const std::exception_ptr& error) {
            m_entering = false;
            reportUnexpectedError(error);
        });
}

void StockItemViewDialog::moveLot(std::optional<QJsonObject> lot, std::optional<QString> type)
{
    StockMovementInputs inputs;
    inputs.item = m_item;
    inputs.lots = m_load.hasValue() ? m_load.value()->lots : JsonList();
    inputs.locations = m_locations;
    inputs.physicalLocations = m_physicalLocations;
    inputs.units = m_units;
    inputs.initialType = std::move(type);
    inputs.lot = std::move(lot);
    auto send = [page = QPointer<QWidget>(this)](
                    StockMovementSubmission submission) { return postLotMovement(submission.payload, page); };
    whileAlive(this, showStockMovementDialog(this, std::move(inputs), send), [this](StockMovementOutcome outcome) {
        if (outcome.moved)
            load();
    });
}

void StockItemViewDialog::editLot(const QJsonObject& lot)
{
    auto correct = [self = QPointer<StockItemViewDialog>(this), lot] {
        if (self)
            self->moveLot(lot, QStringLiteral("adjustment"));
    };
    whileAlive(this, showStockLotEditDialog(this, stockItemId(m_item), lot, false, correct), [this](bool saved) {
        if (saved)
            load();
    });
}

void StockItemViewDialog::makeDefault(const QJsonObject& lot)
{
    if (m_settingDefault)
        return;
    m_settingDefault = true;
    whileAlive(
        this,
        readProvider(stockApiProvider)
            .updateStockLot(stockItemId(m_item), stockItemId(lot), QJsonObject { { "is_deduction_default", true } }),
        [this](const QJsonObject&) {
            m_settingDefault = false;
            load();
        },
        [this](const std::exception_ptr& error) {
            m_settingDefault = false;
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao marcar lote padrão"), error));
            // The lot may be the default now: the view shows what the service holds.
            if (isOutcomeUnknown(error))
                load();
        });
}

void StockItemViewDialog::decide(bool approve, std::function<void()> failed)
{
    decideStockPendingDeletion(
        this, m_decisions, m_item, approve, [this] { load(); }, std::move(failed));
}

namespace {

// The zeroed lots as a dense list: each lot's name over its details in small text, thin lines between.
QWidget* buildOldLotsList(const JsonList& lots, const ClinicClock& clock)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("stockOldLots"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(380);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (qsizetype index = 0; index < lots.size(); ++index) {
        if (index > 0)
            column->addWidget(new DividerLine(list));
        auto* title = new QLabel(stockOldLotTitle(lots.at(index)), list);
        title->setObjectName(QStringLiteral("stockOldLotTitle"));
        title->setTextFormat(Qt::PlainText);
        column->addWidget(title);
        auto* details = new QLabel(stockOldLotDetails(lots.at(index), clock), list);
        details->setObjectName(QStringLiteral("stockOldLotDetails"));
        details->setTextFormat(Qt::PlainText);
        details->setWordWrap(true);
        details->setProperty("textRole", QStringLiteral("caption"));
        column->addWidget(details);
    }
    column->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

} // namespace

void StockItemViewDialog::showOldLots()
{
    auto* dialog = new AppFormDialog(this, QStringLiteral("Lotes antigos — ") + m_item.value(u"name").toString(),
        FormDialogSizing { .requestedWidth = 620 });
    dialog->setObjectName(QStringLiteral("stockOldLotsDialog"));
    JsonList zeroed;
    for (const QJsonObject& lot : m_load.hasValue() ? m_load.value()->lots : JsonList()) {
        if (stockThousandths(lot.value(u"quantity")).value_or(0) <= 0)
            zeroed.append(lot);
    }
    dialog->fields()->addFullWidthField(buildOldLotsList(zeroed, readProvider(clinicClockProvider)));
    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->setActions({ close });
    whileAlive(this, runAppDialog(dialog, QStringLiteral("stock_old_lots")), [](std::optional<QVariant>) {});
}

QCoro::Task<> showStockItemView(QWidget* context, QJsonObject item, JsonList units,
    std::function<QCoro::Task<bool>(QJsonObject)> onEdit, JsonList locations, JsonList physicalLocations,
    std::function<QCoro::Task<>(QJsonObject)> onNewEntry)
{
    auto* dialog = new StockItemViewDialog(context, std::move(item), std::move(units), std::move(onEdit),
        std::move(locations), std::move(physicalLocations));
    dialog->setOnNewEntry(std::move(onNewEntry));
    const QString answerKey = QStringLiteral("stock_item_view");
    co_await runAppDialog(dialog, answerKey);
}

} // namespace oravela

#include "moc_stock_item_view_dialog.cpp"
