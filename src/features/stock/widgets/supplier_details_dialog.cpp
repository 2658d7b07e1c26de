/*
 * Shows one supplier's purchases, catalogue items and attachments in three tabs and lets the user
 * add, edit, open or remove them. load() fetches all the data in one go into m_state, and redraw()
 * derives the visible page, the totals and the three lists from it. The lists are not patched
 * locally: a successful write ends in afterChange(), which shows a notice and loads again, and a
 * write whose answer was lost loads again too. Writes in flight are recorded by key in m_writing,
 * which removals and links share, so one row is not sent twice.
 */
#include "features/stock/widgets/supplier_details_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/file/file_api.h"
#include "core/api/stock/stock_api.h"
#include "core/api/supplier/supplier_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/confirmed_write.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "features/stock/models/supplier_details_rules.h"
#include "features/stock/supplier_details.h"
#include "features/stock/widgets/supplier_attachment_dialog.h"
#include "features/stock/widgets/supplier_catalog_picker_dialog.h"
#include "features/stock/widgets/supplier_purchase_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Gathers what the dialog shows into one SupplierDetailsData, or throws if any of the four reads
// failed, so partial data is not returned. The id is taken by value because a coroutine keeps its
// parameters across suspensions, while a reference could dangle.
QCoro::Task<SupplierDetailsData> fetchSupplierDetails(QString supplierId)
{
    // A QCoro task starts running when it is created, so creating all four before the first
    // co_await is what makes them overlap.
    const SupplierApi& suppliers = readProvider(supplierApiProvider);
    // The four reads run together; each is awaited before a failure is passed on.
    QCoro::Task<QJsonObject> purchasesTask = suppliers.getSupplierPurchases(supplierId);
    QCoro::Task<JsonList> attachmentsTask = suppliers.getSupplierAttachments(supplierId);
    QCoro::Task<QJsonObject> storageTask = readProvider(fileApiProvider).getFilesStorageConfig();
    QCoro::Task<JsonList> catalogTask = suppliers.getSupplierCatalog(supplierId);
    SupplierDetailsData data;
    std::exception_ptr failure;
    try {
        const QJsonObject purchases = co_await std::move(purchasesTask);
        data.purchases = readList(purchases, u"purchases");
        // A total that is missing or not a whole number counts as 0 and does not fail the load.
        data.totalCents = jsonWholePart(purchases.value(u"total_cents")).value_or(0);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedAttachments = co_await std::move(attachmentsTask);
        data.attachments = std::move(awaitedAttachments);
    } catch (...) {
        // The first failure in await order is kept. If attachments and catalogue both fail, the
        // attachments error is the one reported.
        failure = failure ? failure : std::current_exception();
    }
    try {
        const QJsonObject storage = co_await std::move(storageTask);
        // Only a JSON true turns storage on; a missing key, the number 1 or the text "true" all
        // read as off.
        data.storageEnabled = storage.value(u"enabled") == QJsonValue(true);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    try {
        auto awaitedCatalog = co_await std::move(catalogTask);
        data.catalog = std::move(awaitedCatalog);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    // Thrown only here, after the last await, so no read is abandoned halfway.
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

// A fresh address for each use: download addresses of uploaded files expire.
QCoro::Task<QString> attachmentAddress(QJsonObject attachment)
{
    // An attachment with a stored file id asks the service for its download address; one without
    // falls back to the address saved in file_url. Either can come back empty, which both callers
    // check. The attachment is a by-value parameter, so it stays valid while the request travels.
    if (const std::optional<QString> storedFileId = attachmentStoredFileId(attachment)) {
        QCoro::Task<QJsonObject> asked = readProvider(fileApiProvider).getStoredFileDownloadUrl(*storedFileId);
        const QJsonObject answer = co_await std::move(asked);
        co_return readText(answer, u"download_url");
    }
    co_return readText(attachment, u"file_url");
}

// Describes a purchase card: description, subtitle and the amount as a pill. The action keys
// "edit" and "delete" are matched in purchasesPage(), so a key renamed or added here must be
// handled there as well.
RecordCardContent purchaseContent()
{
    RecordCardContent content;
    content.icon = [](const QJsonObject&) { return QStringLiteral("receipt"); };
    content.title = [](const QJsonObject& purchase) { return readText(purchase, u"description"); };
    content.subtitle = supplierPurchaseSubtitle;
    content.pill = [](const QJsonObject& purchase) {
        return std::optional<RecordCardPill>(RecordCardPill {
            formatCents(jsonWholePart(purchase.value(u"amount_cents")).value_or(0)), appColors().sage500 });
    };
    content.actions = { RecordAction { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar") },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } };
    content.actionsInMenu = true;
    return content;
}

RecordCardContent catalogContent()
{
    RecordCardContent content;
    content.icon = [](const QJsonObject&) { return QStringLiteral("inventory_2"); };
    content.title = [](const QJsonObject& row) { return readText(row, u"name"); };
    content.subtitle = [](const QJsonObject& row) {
        // Empty parts are dropped before joining so that no separator is left hanging: an empty
        // technical name with the category "Luvas " gives just "Luvas". removeAll(QString())
        // catches them because a null QString compares equal to an empty one.
        QStringList parts { readText(row, u"technical_name").trimmed(), readText(row, u"category").trimmed() };
        parts.removeAll(QString());
        return parts.join(QStringLiteral(" · "));
    };
    content.actions = { RecordAction {
        QStringLiteral("remove"), QStringLiteral("delete"), QStringLiteral("Remover da lista"), true } };
    return content;
}

// Describes an attachment card, with an icon that tells images from other files. The keys "open"
// and "copy" are matched in attachmentsPage(), where the remaining one, "delete", is the fallback.
RecordCardContent attachmentContent()
{
    RecordCardContent content;
    content.icon = [](const QJsonObject& attachment) {
        return isImageAttachment(attachment) ? QStringLiteral("image") : QStringLiteral("description");
    };
    content.title = [](const QJsonObject& attachment) {
        const QString name = readText(attachment, u"name");
        return name.isEmpty() ? QStringLiteral("Sem nome") : name;
    };
    content.subtitle = [](const QJsonObject& attachment) {
        // The clock is read whenever a subtitle is built, not once when the content is set up.
        return supplierAttachmentSubtitle(attachment, readProvider(clinicClockProvider));
    };
    content.actions = { RecordAction { QStringLiteral("open"), QStringLiteral("open_in_new"), QStringLiteral("Abrir") },
        RecordAction { QStringLiteral("copy"), QStringLiteral("content_copy"), QStringLiteral("Copiar URL") },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } };
    content.actionsInMenu = true;
    return content;
}

EmptyState* emptyState(const QString& icon, const QString& title, const QString& message)
{
    auto* empty = new EmptyState(title, message);
    empty->setIconName(icon);
    return empty;
}

} // namespace

// m_supplierId is read from m_supplier, not from the parameter, which has already been moved from.
// This relies on m_supplier being declared before m_supplierId in the class, as members are
// initialized in declaration order. An id that is missing or unreadable becomes an empty string.
SupplierDetailsDialog::SupplierDetailsDialog(QWidget* context, QJsonObject supplier)
    : AppDialog(dialogParentFor(context))
    , m_supplier(std::move(supplier))
    , m_supplierId(jsonIdAsString(m_supplier.value(u"id")).value_or(QString()))
{
    setObjectName(QStringLiteral("supplierDetailsDialog"));
    resize(int(DialogMetrics::dialogWidth(context, 720)), 600);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    auto* title = new AppDialogTitle(QStringLiteral("Fornecedor — ") + readText(m_supplier, u"name"), this);
    title->setCloseAction([this] { reject(); });
    column->addWidget(title);

    // redraw() selects these pages by number, so the order they are added in matters: 0 is the
    // spinner, 1 the tabs, 2 the error.
    m_body = new QStackedWidget(this);
    auto* spinner = new BusySpinner(28, appColors().sage500);
    m_body->addWidget(spinner);
    auto* tabsPage = new QWidget;
    auto* tabsColumn = new QVBoxLayout(tabsPage);
    tabsColumn->setContentsMargins(0, 0, 0, 0);
    tabsColumn->setSpacing(12);
    m_chips = new AppTabChipBar({}, tabsPage);
    tabsColumn->addWidget(m_chips);
    // Pages must be added in the order of the Tab enum, since showTab() uses the enum value as the
    // index.
    m_tabs = new QStackedWidget(tabsPage);
    m_tabs->addWidget(purchasesPage());
    m_tabs->addWidget(itemsPage());
    m_tabs->addWidget(attachmentsPage());
    tabsColumn->addWidget(m_tabs, 1);
    m_body->addWidget(tabsPage);
    // A first load that failed offers a retry rather than lists that only look empty.
    m_error = new ErrorState(QString());
    m_error->setObjectName(QStringLiteral("supplierDetailsError"));
    // Retry runs the same load() as the first opening; with no value held yet, the spinner comes
    // back while it runs.
    connect(m_error, &ErrorState::retryRequested, this, &SupplierDetailsDialog::load);
    m_body->addWidget(m_error);
    m_body->setMinimumHeight(460);
    column->addWidget(m_body, 1);

    auto* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    m_create = makeFilledButton(QStringLiteral("Nova compra"));
    m_create->setObjectName(QStringLiteral("supplierDetailsCreate"));
    m_create->setIcon(themedIcon(u"add", Qt::white));
    connect(m_create, &QPushButton::clicked, this, &SupplierDetailsDialog::create);
    column->addWidget(new DialogActions({ close, m_create }, this));
    // Both calls come last because they touch widgets built above: showTab() sets the chips and
    // the text of m_create, and load() redraws at once, before any answer has arrived.
    showTab(Tab::purchases);
    load();
}

// Stacks an optional header, the list and its empty state in one page. The list and the empty
// state have the same stretch and take turns filling the space, as redraw() shows only one of
// them.
QWidget* SupplierDetailsDialog::listPage(DataCardList* list, EmptyState* empty, QWidget* above)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (above)
        column->addWidget(above);
    list->setShowActions(true);
    column->addWidget(list, 1);
    column->addWidget(empty, 1);
    return page;
}

QWidget* SupplierDetailsDialog::purchasesPage()
{
    auto* summary = new QWidget;
    summary->setObjectName(QStringLiteral("supplierPurchasesSummary"));
    summary->setAttribute(Qt::WA_StyledBackground);
    summary->setStyleSheet(QStringLiteral("#supplierPurchasesSummary { background: %1; border-radius: 10px; }")
                               .arg(appColors().sage50.name()));
    auto* row = new QHBoxLayout(summary);
    row->setContentsMargins(16, 12, 16, 12);
    // Adds one captioned figure to the row and returns its value label, which starts blank and is
    // filled by redraw(). The two metrics have equal stretch, so they split the width evenly.
    const auto metric = [summary, row](const QString& label) {
        auto* box = new QVBoxLayout;
        auto* caption = new QLabel(label, summary);
        caption->setProperty("textRole", QStringLiteral("caption"));
        auto* value = new QLabel(summary);
        value->setTextFormat(Qt::PlainText);
        QFont semibold = value->font();
        semibold.setWeight(QFont::DemiBold);
        value->setFont(semibold);
        box->addWidget(caption);
        box->addWidget(value);
        row->addLayout(box, 1);
        return value;
    };
    m_count = metric(QStringLiteral("Compras"));
    m_count->setObjectName(QStringLiteral("supplierPurchasesCount"));
    m_total = metric(QStringLiteral("Valor total"));
    m_total->setObjectName(QStringLiteral("supplierPurchasesTotal"));
    m_purchases = new DataCardList(purchaseContent());
    m_purchases->setObjectName(QStringLiteral("supplierPurchases"));
    connect(m_purchases, &DataCardList::cardActivated, this, [this](const QJsonObject& p) { openPurchaseForm(p); });
    // Any key other than "edit" leads to the delete question, so a further action in
    // purchaseContent() needs its own branch here.
    connect(m_purchases, &DataCardList::actionTriggered, this, [this](const QJsonObject& purchase, const QString& key) {
        if (key == u"edit")
            openPurchaseForm(purchase);
        else
            deletePurchase(purchase);
    });
    m_purchasesEmpty = emptyState(QStringLiteral("receipt"), QStringLiteral("Nenhuma compra registrada"),
        QStringLiteral("Registre compras para acompanhar o histórico deste fornecedor."));
    return listPage(m_purchases, m_purchasesEmpty, summary);
}

QWidget* SupplierDetailsDialog::itemsPage()
{
    m_items = new DataCardList(catalogContent());
    m_items->setObjectName(QStringLiteral("supplierCatalog"));
    // A catalogue row has nothing to open, so its card does not react to activation. Removing is
    // its single action, which is why the handler below ignores the key.
    m_items->setActivatable(false);
    connect(m_items, &DataCardList::actionTriggered, this,
        [this](const QJsonObject& row, const QString&) { removeCatalogItem(row); });
    m_itemsEmpty = emptyState(QStringLiteral("inventory_2"), QStringLiteral("Nenhum item vinculado"),
        QStringLiteral("As entradas de estoque deste fornecedor preenchem a lista sozinhas, e você também pode "
                       "vincular itens manualmente."));
    return listPage(m_items, m_itemsEmpty);
}

QWidget* SupplierDetailsDialog::attachmentsPage()
{
    m_attachments = new DataCardList(attachmentContent());
    m_attachments->setObjectName(QStringLiteral("supplierAttachments"));
    // Activating the card does the same as its "open" action.
    connect(m_attachments, &DataCardList::cardActivated, this, &SupplierDetailsDialog::openAttachment);
    connect(
        m_attachments, &DataCardList::actionTriggered, this, [this](const QJsonObject& attachment, const QString& key) {
            if (key == u"open")
                openAttachment(attachment);
            else if (key == u"copy")
                copyAttachmentUrl(attachment);
            else
                deleteAttachment(attachment);
        });
    m_attachmentsEmpty = emptyState(QStringLiteral("attach_file"), QStringLiteral("Nenhum anexo"),
        QStringLiteral("Anexe contratos, certidões ou catálogos deste fornecedor."));
    return listPage(m_attachments, m_attachmentsEmpty);
}

// Switches to a tab and brings the chips, the page and the create button in line with it. It is
// called by the constructor and by the chips, and it does not load anything, because all three
// lists arrive together.
void SupplierDetailsDialog::showTab(Tab tab)
{
    // Set before the chips are built, as each chip compares its own tab with m_tab to know whether
    // it is selected.
    m_tab = tab;
    const auto chip = [this](const QString& label, const QString& icon, Tab which) {
        // The chip's action calls showTab() again, so a click rebuilds the whole set with the new
        // selection. The tab is captured by value because the action outlives this call.
        return AppTabChipItem { label, m_tab == which, [this, which] { showTab(which); }, std::nullopt, icon };
    };
    m_chips->setItems({ chip(QStringLiteral("Histórico de compras"), QStringLiteral("receipt"), Tab::purchases),
        chip(QStringLiteral("Itens que vende"), QStringLiteral("inventory_2"), Tab::items),
        chip(QStringLiteral("Anexos"), QStringLiteral("attach_file"), Tab::attachments) });
    m_tabs->setCurrentIndex(int(tab));
    // Indexed by the enum value, like the pages: Tab::items is 1 and gives "Vincular item". A new
    // tab needs an entry here, a chip and a page in the same position.
    static const QString labels[]
        = { QStringLiteral("Nova compra"), QStringLiteral("Vincular item"), QStringLiteral("Novo anexo") };
    m_create->setText(labels[int(tab)]);
}

// Starts a fresh read of everything and redraws twice: once right away for the loading state, and
// once when the answer or the error is in. It serves the first opening, the retry button and the
// refresh after a write.
void SupplierDetailsDialog::load()
{
    loadInto(this, m_state, fetchSupplierDetails(m_supplierId), [this](std::exception_ptr error) {
        if (error) {
            const QString text = errorNotice(QStringLiteral("Erro ao carregar dados do fornecedor"), error);
            // The text goes to both places because the error page is only visible when no lists
            // are held. When a reload fails over lists still on screen, the notice is what tells
            // the user.
            m_error->setMessage(text);
            AppNotice::show(this, text);
        }
        redraw();
    });
    redraw();
}

void SupplierDetailsDialog::redraw()
{
    // Only the first load shows the spinner; later ones keep the lists on screen until they are answered.
    if (m_state.hasValue())
        m_body->setCurrentIndex(1);
    else if (m_state.status() == LoadStatus::failed)
        m_body->setCurrentIndex(2);
    else
        m_body->setCurrentIndex(0);
    // Without a value the defaults are used, giving a count of 0 and empty lists; the user does
    // not see them, because the spinner or error page is in front.
    const SupplierDetailsData data = m_state.hasValue() ? *m_state.value() : SupplierDetailsData();
    m_count->setText(QString::number(data.purchases.size()));
    m_total->setText(formatCents(data.totalCents));
    // Keeps a list and its empty state opposite: with no records the message shows, with one or
    // more the list does.
    const auto fill = [](DataCardList* list, EmptyState* empty, const JsonList& records) {
        list->setRecords(records);
        list->setVisible(!records.isEmpty());
        empty->setVisible(records.isEmpty());
    };
    fill(m_purchases, m_purchasesEmpty, data.purchases);
    fill(m_items, m_itemsEmpty, data.catalog);
    fill(m_attachments, m_attachmentsEmpty, data.attachments);
}

// The one create button serves all three tabs, so its action follows m_tab, just as its text does
// in showTab().
void SupplierDetailsDialog::create()
{
    if (m_tab == Tab::purchases)
        openPurchaseForm(std::nullopt);
    else if (m_tab == Tab::items)
        addCatalogItem();
    else
        openAttachmentForm();
}

void SupplierDetailsDialog::afterChange(const QString& notice)
{
    AppNotice::show(this, notice);
    load();
}

// Turns the way a form was left into what the dialog must do. Only a save shows the notice; an
// unconfirmed end reloads without claiming success, and any other end changes nothing.
void SupplierDetailsDialog::formEnded(FormDialogEnd end, const QString& notice)
{
    if (end == FormDialogEnd::saved)
        afterChange(notice);
    // Left after a lost answer: the record may be stored, so the lists are read again.
    else if (end == FormDialogEnd::unconfirmed)
        load();
}

// A removal runs once per row: a second press while it travels asks nothing. One whose answer was lost may
// have been made, so the lists are read again rather than kept as they were.
void SupplierDetailsDialog::removeOnce(const QString& key, SupplierPartRemoval removal)
{
    const ConfirmOptions question { removal.title, removal.message, QStringLiteral("Excluir"),
        QStringLiteral("Cancelar"), true };
    // The callbacks cover the three outcomes in turn: success shows the notice and reloads, a
    // failure shows its error and leaves the lists alone, and a lost answer reloads. The key goes
    // into m_writing, shared with the links, so callers prefix it by kind: purchase 7 and
    // attachment 7 become "purchase:7" and "attachment:7" and do not block each other.
    confirmThenWriteOnce(this, m_writing, key,
        { question, std::move(removal.write), [this, done = removal.done] { afterChange(done); },
            [this, context = removal.failureContext](
                std::exception_ptr error) { AppNotice::show(this, errorNotice(context, error)); },
            [this] { load(); } });
}

// Opens the form for a new purchase when none is given, or to edit the one passed in. The notice
// is chosen now and carried into the callback, because the outcome alone does not tell the two
// cases apart.
void SupplierDetailsDialog::openPurchaseForm(const std::optional<QJsonObject>& purchase)
{
    const QString done = purchase ? QStringLiteral("Compra atualizada.") : QStringLiteral("Compra registrada.");
    auto* form = new SupplierPurchaseDialog(this, m_supplierId, purchase);
    // answerLost() is taken from the form before it runs. Being a shared pointer, the flag can
    // still be read once the form itself is gone.
    whileAlive(this, runFormDialog(form, SupplierPurchaseDialog::dialogKey, form->answerLost()),
        [this, done](FormDialogEnd end) { formEnded(end, done); });
}

void SupplierDetailsDialog::deletePurchase(const QJsonObject& purchase)
{
    const QString id = jsonIdAsString(purchase.value(u"id")).value_or(QString());
    removeOnce(QStringLiteral("purchase:") + id,
        { QStringLiteral("Excluir compra"), QStringLiteral("Excluir \"%1\"?").arg(readText(purchase, u"description")),
            [supplierId = m_supplierId, id] {
                return readProvider(supplierApiProvider).deleteSupplierPurchase(supplierId, id);
            },
            QStringLiteral("Compra excluída."), QStringLiteral("Erro ao excluir compra") });
}

// Links a stock item in three steps: read the stock items, let the user pick one, then send the
// link. m_pickingItem covers the first two steps and m_writing the third, so another item can be
// picked while an earlier link is still travelling.
void SupplierDetailsDialog::addCatalogItem()
{
    if (m_pickingItem)
        return;
    m_pickingItem = true;
    whileAlive(
        this, readProvider(stockApiProvider).getAllStockItems(false),
        [this](JsonList items) {
            // The catalogue is taken when the items arrive, not when the button was pressed, so a
            // reload finished in between is taken into account. Before the first load it is empty,
            // and then no item is known to be linked already.
            const JsonList catalog = m_state.hasValue() ? m_state.value()->catalog : JsonList();
            whileAlive(this, pickSupplierCatalogItem(this, catalog, items), [this](std::optional<QJsonObject> item) {
                // Cleared before the result is looked at, so closing the picker without a choice
                // also lets it be opened again.
                m_pickingItem = false;
                if (!item)
                    return;
                const QString name = readText(*item, u"name");
                const QString itemId = jsonIdAsString(item->value(u"id")).value_or(QString());
                // The item picked again while its link travels is not sent twice.
                const QString key = QStringLiteral("link:") + itemId;
                if (m_writing.contains(key))
                    return;
                // The key must come out again on success and on failure alike; left in the set, it
                // would stop this item from being linked for as long as the dialog is open.
                m_writing.insert(key);
                whileAlive(
                    this, readProvider(supplierApiProvider).addSupplierCatalogItem(m_supplierId, itemId),
                    [this, key, name] {
                        m_writing.remove(key);
                        afterChange(name + QStringLiteral(" vinculado ao fornecedor."));
                    },
                    [this, key](std::exception_ptr error) {
                        m_writing.remove(key);
                        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao vincular item"), error));
                        // It may be linked though the answer was lost: the list read again shows it.
                        if (isOutcomeUnknown(error))
                            load();
                    });
            });
        },
        [this](std::exception_ptr error) {
            // If the items cannot be read the picker does not open, so the flag has to be cleared
            // here or the button would stay dead.
            m_pickingItem = false;
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao carregar itens"), error));
        });
}

// A catalogue row names its item in stock_item_id, unlike the picker's items, which carry it in
// id. It is this item id, not an id of the row, that the removal sends.
void SupplierDetailsDialog::removeCatalogItem(const QJsonObject& row)
{
    const QString itemId = jsonIdAsString(row.value(u"stock_item_id")).value_or(QString());
    removeOnce(QStringLiteral("item:") + itemId,
        { QStringLiteral("Remover item"),
            QStringLiteral("Remover \"%1\" da lista deste fornecedor?").arg(readText(row, u"name")),
            [supplierId = m_supplierId, itemId] {
                return readProvider(supplierApiProvider).removeSupplierCatalogItem(supplierId, itemId);
            },
            QStringLiteral("Item removido da lista."), QStringLiteral("Erro ao remover item") });
}

void SupplierDetailsDialog::openAttachmentForm()
{
    // Until a load has succeeded the setting is passed as none, so that the form can tell "not
    // known" from "off".
    const std::optional<bool> storage
        = m_state.hasValue() ? std::optional<bool>(m_state.value()->storageEnabled) : std::nullopt;
    auto* form = new SupplierAttachmentDialog(this, m_supplierId, storage);
    whileAlive(this, runFormDialog(form, SupplierAttachmentDialog::dialogKey, form->answerLost()),
        [this](FormDialogEnd end) { formEnded(end, QStringLiteral("Anexo registrado.")); });
}

// Resolves the address at the moment of use and passes it to the system. An empty address, a
// refused link and a failed request each have their own notice, so the user learns which step
// stopped.
void SupplierDetailsDialog::openAttachment(const QJsonObject& attachment)
{
    whileAlive(
        this, attachmentAddress(attachment),
        [this](QString address) {
            if (address.isEmpty()) {
                AppNotice::show(this, QStringLiteral("Arquivo indisponível."));
                return;
            }
            // Only addresses the service-link check lets through reach the system.
            if (!openServiceLink(address))
                AppNotice::show(this, QStringLiteral("Não foi possível abrir o link."));
        },
        [this](std::exception_ptr error) {
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao abrir anexo"), error));
        });
}

// Copies the same address that openAttachment() would open. For an uploaded file it is newly
// requested and temporary, so a copy kept for later can stop working.
void SupplierDetailsDialog::copyAttachmentUrl(const QJsonObject& attachment)
{
    whileAlive(
        this, attachmentAddress(attachment),
        [this](QString address) {
            if (address.isEmpty()) {
                AppNotice::show(this, QStringLiteral("URL indisponível."));
                return;
            }
            // Success is announced only when the copy reports that it worked.
            if (copyToClipboard(address, this))
                AppNotice::show(this, QStringLiteral("URL copiada."));
        },
        [this](std::exception_ptr error) {
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao copiar URL"), error));
        });
}

void SupplierDetailsDialog::deleteAttachment(const QJsonObject& attachment)
{
    const QString id = jsonIdAsString(attachment.value(u"id")).value_or(QString());
    const QString name = readText(attachment, u"name");
    removeOnce(QStringLiteral("attachment:") + id,
        { QStringLiteral("Excluir anexo"),
            QStringLiteral("Excluir \"%1\"?").arg(name.isEmpty() ? QStringLiteral("anexo") : name),
            [supplierId = m_supplierId, id] {
                return readProvider(supplierApiProvider).deleteSupplierAttachment(supplierId, id);
            },
            QStringLiteral("Anexo excluído."), QStringLiteral("Erro ao excluir anexo") });
}

// Opens the dialog and finishes when it is closed. There is no result to report, as every change
// was already sent while it was open. The supplier is taken by value and moved into the dialog,
// which keeps its own copy.
QCoro::Task<> showSupplierDetailsDialog(QWidget* context, QJsonObject supplier)
{
    co_await runAppDialog(new SupplierDetailsDialog(context, std::move(supplier)), QStringLiteral("supplier_details"));
}

} // namespace oravela

#include "moc_supplier_details_dialog.cpp"
