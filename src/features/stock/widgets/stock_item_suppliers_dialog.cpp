/*
 * Lists the suppliers of one stock item and lets the user pick a favourite or attach another
 * supplier. load reads the list into m_suppliers and render rebuilds all rows from it, so the rows
 * hold no state of their own. Both kinds of change go through writeToItem, which loads the list
 * again instead of editing the rows. The coroutines keep a QPointer to the dialog and check it
 * after waiting, since the dialog may be gone by then. The second dialog only returns the chosen
 * name; the write is done by the first.
 */
#include "features/stock/widgets/stock_item_suppliers_dialog.h"

#include "core/api/stock/stock_api.h"
#include "core/api/supplier/supplier_api.h"
#include "core/api/write_action.h"
#include "core/async/load_into.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/run_with_button_off.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/stock_item_suppliers_dialog.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_status_badge.h"
#include "features/stock/widgets/stock_item_form_parts.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <exception>
#include <optional>

namespace oravela {

StockItemSuppliersDialog::StockItemSuppliersDialog(QWidget* context, QString itemId, const QString& itemName)
    : AppDialog(dialogParentFor(context))
    , m_itemId(std::move(itemId))
{
    setObjectName(QStringLiteral("stockItemSuppliersDialog"));
    setWindowTitle(QStringLiteral("Fornecedores — ") + itemName);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 560)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    column->addWidget(new AppDialogTitle(QStringLiteral("Fornecedores — ") + itemName, this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A fixed height keeps the dialog the same size while spinner, empty text and list take each
    // other's place.
    scroll->setFixedHeight(400);
    m_content = new QWidget;
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_content);
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which turns the content's background fill on.
    m_content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    QPushButton* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* attach = makeOutlinedButton(QStringLiteral("Adicionar da minha lista"));
    attach->setIcon(appIcon(AppIconKind::add, appColors().sage700, 18));
    connect(attach, &QPushButton::clicked, this, [this, attach] { runWithButtonOff(this, attach, attachFromList()); });
    column->addWidget(new DialogActions({ close, attach }, this));
    render();
    load();
}

// Renders twice: at once, so that the spinner can show while the read runs, and again when it
// ends. After a failed read the notice comes first, then the rows are drawn from whatever
// m_suppliers holds.
void StockItemSuppliersDialog::load()
{
    loadInto(this, m_suppliers, readProvider(stockApiProvider).getStockItemSuppliers(m_itemId),
        [this](std::exception_ptr error) {
            if (error)
                AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar fornecedores"), error));
            render();
        });
    render();
}

void StockItemSuppliersDialog::render()
{
    // Old rows are hidden at once but deleted later, because a render can be set off by a star
    // inside one of them. Hiding keeps them from showing over the new rows until the event loop
    // deletes them. Stretches have no widget, hence the null check.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // A list that holds no value yet is treated like an empty one.
    const JsonList suppliers = m_suppliers.value().value_or(JsonList());
    // An empty list gives way to the spinner while it is read again; a list of suppliers stays in sight.
    if (suppliers.isEmpty() && m_suppliers.isLoading()) {
        auto* spinner = new BusySpinner(24, appColors().sage600, m_content);
        spinner->setObjectName(QStringLiteral("stockSuppliersLoading"));
        m_rows->addWidget(spinner, 1, Qt::AlignCenter);
        return;
    }
    if (suppliers.isEmpty()) {
        QLabel* empty = stockTextLabel(
            QStringLiteral("Nenhuma compra registrada para este item."), QStringLiteral("muted"), m_content);
        empty->setAlignment(Qt::AlignCenter);
        m_rows->addWidget(empty, 1);
        return;
    }
    // Dividers go only between rows: three suppliers get two.
    for (int index = 0; index < suppliers.size(); ++index) {
        if (index > 0)
            m_rows->addWidget(new DividerLine(m_content));
        m_rows->addWidget(rowWidget(suppliers.at(index), m_content));
    }
    // Takes up the spare height, so a short list stays at the top.
    m_rows->addStretch(1);
}

QWidget* StockItemSuppliersDialog::rowWidget(const QJsonObject& supplier, QWidget* parent)
{
    const QString name = readText(supplier, u"name");
    // A missing or non-boolean flag counts as not favourite.
    const bool favourite = supplier.value(u"is_preferred").toBool(false);
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("stockSupplierRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    auto* star = new QToolButton(row);
    star->setObjectName(QStringLiteral("stockSupplierStar"));
    star->setAutoRaise(true);
    star->setIconSize(QSize(22, 22));
    star->setToolTip(favourite ? QStringLiteral("Fornecedor favorito") : QStringLiteral("Tornar favorito"));
    star->setAccessibleName(star->toolTip());
    star->setIcon(
        themedIcon(favourite ? u"star" : u"star_outline", favourite ? appColors().gold500 : appColors().inkMuted));
    // Disabled would grey the favourite's star out; it simply does nothing.
    star->setCursor(favourite ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // Only the other suppliers get a click handler. The change identifies the supplier by name,
    // and the name is captured by value because the record is only borrowed for this call.
    if (!favourite)
        connect(star, &QToolButton::clicked, this, [this, star, name] {
            runWithButtonOff(this, star, writeToItem(QJsonObject { { "preferred_supplier", name } }));
        });
    layout->addWidget(star, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QHBoxLayout;
    QLabel* nameLabel = stockTextLabel(name, {}, row);
    // stockTextLabel turns wrapping on; here the name has to stay on one line beside its badge.
    nameLabel->setWordWrap(false);
    title->addWidget(nameLabel);
    if (favourite)
        title->addWidget(new StockStatusBadge(QStringLiteral("Favorito"), QStringLiteral("gold"), row));
    title->addStretch(1);
    texts->addLayout(title);
    texts->addWidget(stockTextLabel(rowSubtitle(supplier), QStringLiteral("caption"), row));
    layout->addLayout(texts, 1);
    return row;
}

// Joins up to three parts: the purchase count, the brands and the last purchase. Three purchases
// of brands A and B with no readable date give "3 compras · Marcas: A, B". The count is always
// there, as 0 when it cannot be read.
QString StockItemSuppliersDialog::rowSubtitle(const QJsonObject& supplier)
{
    QStringList parts { countedText(
        jsonWholePart(supplier.value(u"purchases")).value_or(0), QStringLiteral("compra"), QStringLiteral("compras")) };
    QStringList brands;
    // A value that is not an array gives no brands, and entries that are not strings are skipped.
    for (const QJsonValue& brand : supplier.value(u"brands").toArray()) {
        if (brand.isString())
            brands.append(brand.toString());
    }
    if (!brands.isEmpty())
        parts.append(QStringLiteral("Marcas: ") + brands.join(QStringLiteral(", ")));
    if (const std::optional<QDate> day = serviceClinicDay(supplier.value(u"last_purchase_at"))) {
        QString last = QStringLiteral("Última: ") + day->toString(QStringLiteral("dd/MM/yyyy"));
        // The cost is only added to the date, so without a readable purchase day it is not shown
        // either.
        if (const std::optional<qint64> micros = stockMicros(supplier.value(u"last_unit_cost")))
            last += QStringLiteral(" a ") + formatCents(stockMicrosToCents(*micros));
        parts.append(last);
    }
    return parts.join(QStringLiteral(" · "));
}

// Sends the changes for this item, then reads the list again. `changes` is taken by value so that
// it outlives the caller's temporary while the coroutine is suspended.
QCoro::Task<> StockItemSuppliersDialog::writeToItem(QJsonObject changes)
{
    const QPointer<StockItemSuppliersDialog> self(this);
    std::exception_ptr failure;
    try {
        // The optional lets the task outlive the inner block. The guard covers only the start of
        // the call and is destroyed before the co_await, so it is not held while other code runs
        // during the wait.
        std::optional<QCoro::Task<QJsonObject>> update;
        {
            const WriteActionGuard keys(m_writes.begin(changes));
            update.emplace(readProvider(stockApiProvider).updateStockItem(m_itemId, changes));
        }
        co_await std::move(*update);
    } catch (...) {
        // The error is kept and handled after the block, because the dialog must be checked before
        // any member is used.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // Gets the same `changes` that were given to begin.
        m_writes.failed(changes, failure);
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao salvar fornecedor"), failure));
        // The choice may have been stored: the list shows what the service holds.
        if (!isOutcomeUnknown(failure))
            co_return;
    }
    // Reached after a success and after a failure with unknown outcome; any other failure has
    // returned above with the list untouched.
    load();
}

// Runs in three waits: read the suppliers, let the user choose one, write the choice. The dialog
// may close during the first two, so `self` is checked after each before a member is used.
QCoro::Task<> StockItemSuppliersDialog::attachFromList()
{
    const QPointer<StockItemSuppliersDialog> self(this);
    JsonList suppliers;
    std::exception_ptr failure;
    try {
        QCoro::Task<JsonList> read = readProvider(supplierApiProvider).getSuppliers();
        auto awaitedSuppliers = co_await std::move(read);
        suppliers = std::move(awaitedSuppliers);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // Not an empty list: the clinic may well have suppliers.
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao carregar fornecedores"), failure));
        co_return;
    }
    const QString key = StockSupplierChoiceDialog::dialogKey;
    QCoro::Task<std::optional<QVariant>> choice = runAppDialog(new StockSupplierChoiceDialog(this, suppliers), key);
    const std::optional<QVariant> chosen = co_await std::move(choice);
    // Leaving the choice without picking gives no value, which becomes an empty name and ends here
    // without a write. This line uses only locals, so it may stand before the check of `self`.
    const QString name = chosen ? chosen->toString() : QString();
    if (!self || name.isEmpty())
        co_return;
    // Attaching uses the key "supplier", while the star uses "preferred_supplier". Awaiting the
    // write keeps this task unfinished until the write is done, so the button's task covers it as
    // well.
    QCoro::Task<> write = writeToItem(QJsonObject { { "supplier", name } });
    co_await std::move(write);
}

// Offers one button per supplier and closes with the name of the one pressed, which attachFromList
// reads back as text.
StockSupplierChoiceDialog::StockSupplierChoiceDialog(QWidget* context, const JsonList& suppliers)
    : AppDialog(dialogParentFor(context))
{
    setObjectName(QStringLiteral("stockSupplierChoiceDialog"));
    setWindowTitle(QStringLiteral("Adicionar fornecedor ao item"));
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(8);
    column->addWidget(new AppDialogTitle(QStringLiteral("Adicionar fornecedor ao item"), this));
    // With no suppliers the dialog holds just its title and this text, so it can only be
    // dismissed.
    if (suppliers.isEmpty()) {
        column->addWidget(stockTextLabel(
            QStringLiteral("Nenhum fornecedor cadastrado em Configurações."), QStringLiteral("muted"), this));
        return;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A maximum, not a fixed height: a short list may take less room and a longer one scrolls.
    scroll->setMaximumHeight(360);
    auto* options = new QWidget;
    auto* list = new QVBoxLayout(options);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    for (const QJsonObject& supplier : suppliers) {
        const QString name = readText(supplier, u"name");
        QPushButton* option = makeTextButton(name, options);
        option->setObjectName(QStringLiteral("stockSupplierOption"));
        // The name is captured by value, since `name` ends with each pass of the loop.
        connect(option, &QPushButton::clicked, this, [this, name] { closeWith(name); });
        list->addWidget(option);
    }
    scroll->setWidget(options);
    scroll->viewport()->setAutoFillBackground(false);
    options->setAutoFillBackground(false);
    column->addWidget(scroll);
}

// Finishes when the dialog has closed. The texts are taken by value, so they belong to the
// coroutine and not to the caller.
QCoro::Task<> showStockItemSuppliersDialog(QWidget* context, QString itemId, QString itemName)
{
    co_await runAppDialog(
        new StockItemSuppliersDialog(context, std::move(itemId), itemName), QStringLiteral("stock_item_suppliers"));
}

} // namespace oravela

#include "moc_stock_item_suppliers_dialog.cpp"
