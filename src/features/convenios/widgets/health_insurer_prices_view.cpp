/*
 * Shows an insurer's price for each service as a table, or as cards on a narrow page, and lets a
 * user with the right edit it in place. Both layouts send their edits to editIn(), and the writes
 * go through save() or remove() into a queue keyed by service, so one row's writes follow each
 * other. m_asked remembers what was requested but not yet answered, and later edits compare with
 * that instead of the stored price. An answer enters through setPrice(), which updates the loaded
 * rows, the header count and both layouts. Leaving waits until the queue is idle.
 */
#include "features/convenios/widgets/health_insurer_prices_view.h"

#include "core/api/insurer_settings/insurer_settings_api.h"
#include "core/api/request_owner.h"
#include "core/api/tiss/tiss_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/utils/money_text.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/inline_price_cell.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/record_card_delegate.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/convenios/models/health_insurer_record.h"
#include "features/convenios/models/insurer_price_rules.h"
#include "features/convenios/models/keyed_serial_queue.h"
#include "features/convenios/models/tiss_vocabulary.h"
#include "features/convenios/widgets/tiss_page_state.h"
#include "features/convenios/widgets/tiss_search_field.h"
#include "features/convenios/widgets/tiss_table_cells.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QResizeEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Used both to search the terms and to fill `tuss_table` when one is picked, so a stored code
// names the table it was found in.
inline const QString tussTable = QStringLiteral("22");

QCoro::Task<JsonList> searchTussTerms(QString text)
{
    return readProvider(tissApiProvider).getTissTerms(text, tussTable);
}

// One save of a row, run by the row's queue: the service's stored entry comes back into the table.
QCoro::Task<> saveInsurerPrice(QPointer<HealthInsurerPricesView> view, QString insurerId, QString procedureId,
    QJsonObject changes, std::function<void(std::optional<QJsonObject>, std::exception_ptr)> done)
{
    // The outcome is kept in these two variables and `done` is called after the try block, so an
    // exception thrown by `done` is not taken for a failed save. Without a failure, `stored` is
    // set, and save() relies on that. The parameters are taken by value because the coroutine
    // reads them after its caller has returned.
    std::optional<QJsonObject> stored;
    std::exception_ptr failure;
    try {
        const InsurerSettingsApi& api = readProvider(insurerSettingsApiProvider);
        QCoro::Task<QJsonObject> saving = api.saveHealthInsurerPrice(insurerId, procedureId, changes);
        auto awaitedStored = co_await std::move(saving);
        stored = std::move(awaitedStored);
    } catch (...) {
        failure = std::current_exception();
    }
    // The view may be destroyed while the request travels; the QPointer is then null and the
    // answer is dropped, since `done` works on the view.
    if (view)
        done(stored, failure);
}

// Follows the same pattern as the save, but there is no entry to bring back: a null failure means
// that the service took the price out.
QCoro::Task<> removeInsurerPrice(QPointer<HealthInsurerPricesView> view, QString insurerId, QString procedureId,
    std::function<void(std::exception_ptr)> done)
{
    std::exception_ptr failure;
    try {
        const InsurerSettingsApi& api = readProvider(insurerSettingsApiProvider);
        QCoro::Task<> removing = api.deleteHealthInsurerPrice(insurerId, procedureId);
        co_await std::move(removing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (view)
        done(failure);
}

// The term under its code where the cell edits them; on one line after it, for reading only.
QString priceRowTuss(const QJsonObject& row, bool edit)
{
    const QJsonObject price = insurerPriceOf(row);
    const QString code = readText(price, u"tuss_code");
    if (code.isEmpty())
        return QStringLiteral("—");
    const QString term = readText(price, u"tuss_term");
    if (term.isEmpty())
        return code;
    return code + (edit ? QStringLiteral("\n") : QStringLiteral(" · ")) + term;
}

// Returns a copy, so the result stays usable when the rows are replaced later; callers look the
// row up again instead of holding it across a request.
std::optional<QJsonObject> recordWithProcedure(const JsonList& rows, const QString& procedureId)
{
    for (const QJsonObject& row : rows) {
        if (insurerPriceProcedureId(row) == procedureId)
            return row;
    }
    return std::nullopt;
}

// The price the service holds for one service of the table, read with the whole table (none: not read).
QCoro::Task<> rereadInsurerPrice(QPointer<HealthInsurerPricesView> view, QString insurerId, QString procedureId,
    std::function<void(const QJsonValue&)> done)
{
    std::optional<JsonList> rows;
    try {
        QCoro::Task<JsonList> reading = readProvider(insurerSettingsApiProvider).getHealthInsurerPrices(insurerId);
        auto awaitedRows = co_await std::move(reading);
        rows = std::move(awaitedRows);
    } catch (...) {
        // The notice already said the outcome is unknown; the row keeps what it shows.
    }
    if (!view || !rows)
        co_return;
    // A service that is no longer in the answer leaves the table untouched.
    if (const std::optional<QJsonObject> row = recordWithProcedure(*rows, procedureId))
        done(row->value(u"price"));
}

// The rows as the table holds them: each keyed by its service.
JsonList priceTableRecords(const JsonList& rows)
{
    JsonList records;
    records.reserve(rows.size());
    // Iterates over copies, so the loaded rows stay as the service sent them. The added id is what
    // the models find a row by, as in rowOfId(), which is why setPrice() has to add the same one
    // before it replaces a record.
    for (QJsonObject row : rows) {
        row.insert("id", insurerPriceProcedureId(row));
        records.append(row);
    }
    return records;
}

// The editors open over a card's link at a table cell's size, in the coordinates of the list's viewport; empty
// while the service is not listed.
QRect cardLinkCell(const DataCardList& cards, const QString& procedureId, const QString& key)
{
    const std::optional<int> shown = cards.model()->rowOfId(procedureId);
    if (!shown)
        return {};
    // rowOfId() answers in rows of the source model, while the delegate places links by the rows
    // on display. Without this mapping a sorted or filtered list would give the place of another
    // card.
    const QModelIndex index = cards.proxy()->mapFromSource(cards.model()->index(*shown, 0));
    const QRect link = cards.delegate()->linkRect(index, key);
    if (link.isEmpty())
        return {};
    // Centred on the link's height and at least 200 pixels wide: a link of 90 becomes 200, one of
    // 260 stays 260.
    return QRect(link.left(), link.center().y() - dataTableMetrics::rowHeight / 2, std::max(link.width(), 200),
        dataTableMetrics::rowHeight);
}

} // namespace

// The widgets are built before the signal is connected and the rows are requested, because
// redraw() uses them without null checks and load() calls it at once.
HealthInsurerPricesView::HealthInsurerPricesView(QJsonObject insurer, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , m_insurer(std::move(insurer))
    , m_onBack(std::move(onBack))
    , m_queue(new KeyedSerialQueue(this))
{
    setObjectName(QStringLiteral("healthInsurerPricesView"));
    build();
    // A change of user or rights redraws the page, which can add or remove the editing columns and
    // the amounts.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, &HealthInsurerPricesView::redraw);
    load();
}

HealthInsurerPricesView::~HealthInsurerPricesView() = default;

// Asked anew at each use and not stored. editIn() and remove() ask again when the action happens,
// since the rights may have changed after the row was drawn.
bool HealthInsurerPricesView::canEdit() const
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
}

// Without a signed-in user the rule is asked about an empty object.
bool HealthInsurerPricesView::showMoney() const
{
    return userSeesValues(readProvider(authProvider).user().value_or(QJsonObject()));
}

// Wires the page once. The signals connected here stay for the life of the view, while the columns
// are left to redraw(), which knows the rights.
void HealthInsurerPricesView::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("insurerPricesScaffold"));
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Tabela de preços · ") + readText(m_insurer, u"name"));
    auto* back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar para convênios"));
    back->setIconName(QStringLiteral("arrow_back"));
    back->setObjectName(QStringLiteral("insurerPricesBack"));
    m_back = back;
    connect(back, &QAbstractButton::clicked, this, &HealthInsurerPricesView::leave);
    // Completes a departure that leave() had to put off. The queue also gets idle after ordinary
    // saves, hence the flag. The callback is the last step, so nothing of the view is read after
    // the page has been told to change.
    connect(m_queue, &KeyedSerialQueue::idle, this, [this] {
        if (!m_leaving)
            return;
        m_leaving = false;
        if (m_onBack)
            m_onBack();
    });
    header->setLeading(back);
    m_scaffold->setHeader(header);

    m_filter = new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Serviço ou código TUSS"));
    m_filter->setObjectName(QStringLiteral("insurerPricesSearch"));
    // The search filters the rows already loaded and sends no request.
    connect(m_filter, &FilterBar::searchTextChanged, this, [this](const QString& text) {
        m_search = text;
        redraw();
    });
    connect(m_filter, &FilterBar::clearRequested, this, [this] {
        // The stored text is emptied here as well, so the redraw does not depend on whether
        // clearing the field reports a text change.
        m_filter->clearSearch();
        m_search.clear();
        redraw();
    });
    m_scaffold->setToolbar(m_filter);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    m_table = new DataTable(body);
    m_table->setObjectName(QStringLiteral("insurerPricesTable"));
    connect(m_table, &DataTable::cellEditRequested, this, &HealthInsurerPricesView::editCell);
    connect(m_table, &DataTable::actionTriggered, this, [this](const QJsonObject& row, const QString& key) {
        if (key == u"remove")
            remove(row);
    });
    column->addWidget(m_table, 1);
    buildCards(body);
    column->addWidget(m_cards, 1);
    m_noMatch = new QLabel(body);
    m_noMatch->setObjectName(QStringLiteral("insurerPricesNoMatch"));
    m_noMatch->setTextFormat(Qt::PlainText);
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(m_noMatch, 1);
    m_scaffold->setContent(body);
    m_scaffold->setScrollable(false);
    m_scaffold->setEmptyState(new EmptyState(QStringLiteral("Nenhum serviço ativo"),
        QStringLiteral("Cadastre os serviços em Configurações › Serviços › Atividades para montar a tabela do "
                       "convênio.")));
    connect(m_scaffold, &PageScaffold::retryRequested, this, &HealthInsurerPricesView::load);
}

// An open price field is submitted before the queue is looked at, so its price joins the queue and
// is waited for. If nothing is pending, the page goes back at once; otherwise the queue's idle
// signal does it.
void HealthInsurerPricesView::leave()
{
    if (InlinePriceCell* open = priceEditor())
        open->submit();
    if (!m_queue->isIdle()) {
        // The waiting saves go with the queue: the table stays until they are answered.
        m_leaving = true;
        // Blocks further clicks during the wait; a failed write enables the button again.
        m_back->setEnabled(false);
        return;
    }
    if (m_onBack)
        m_onBack();
}

// Calls off a departure in progress, so that the user stays on the page where the error is shown.
// It is called from the write's own callback, while the queue is still busy with that write; when
// the queue gets idle afterwards, the lowered flag stops it from leaving.
void HealthInsurerPricesView::stayAfterFailure()
{
    m_leaving = false;
    m_back->setEnabled(true);
}

// Also the retry of the error state, so the old message is dropped first. The redraw at the end
// shows the loading state right away, and the one in the callback shows the rows or the error once
// the answer is in.
void HealthInsurerPricesView::load()
{
    m_error.clear();
    const RequestOwnerGuard owner(this);
    loadInto(this, m_state, readProvider(insurerSettingsApiProvider).getHealthInsurerPrices(healthInsurerId(m_insurer)),
        [this](std::exception_ptr error) {
            if (error)
                m_error = messageFromError(error, QStringLiteral("Não foi possível carregar a tabela."));
            redraw();
        });
    redraw();
}

// Before the first answer there are no rows, which gives an empty list.
JsonList HealthInsurerPricesView::visibleRows() const
{
    return insurerPriceRowsMatching(m_state.value().value_or(JsonList {}), m_search);
}

// `priced` counts the loaded rows that have a price, whatever the search shows.
void HealthInsurerPricesView::refreshHeader(qint64 priced)
{
    const bool edit = canEdit();
    auto* header = static_cast<PageHeader*>(m_scaffold->header());
    header->setSubtitle(edit ? QStringLiteral("Código TUSS, valor no convênio e senha de cada serviço. Cada campo "
                                              "grava ao sair dele.")
                             : QStringLiteral("Código TUSS, valor no convênio e senha de cada serviço."));
    // The badge is a new widget each time, so it is rebuilt just when the count or the right to
    // edit has changed, not at each letter typed in the search.
    if (m_shownPriced == priced && m_shownEdit == edit)
        return;
    m_shownPriced = priced;
    m_shownEdit = edit;
    auto* count = new CountBadge(
        int(priced), QStringLiteral("serviço na tabela"), QStringLiteral("serviços na tabela"), BadgeTone::sage);
    count->setObjectName(QStringLiteral("insurerPricesCount"));
    header->setActions({ count });
}

// Brings the whole page in line with the loaded rows, the search and the user's rights. It may be
// called at any time after build(), also before the rows are there.
void HealthInsurerPricesView::redraw()
{
    const bool edit = canEdit();
    const bool money = showMoney();
    const JsonList rows = m_state.value().value_or(JsonList {});
    refreshHeader(insurerPricedRowsCount(rows));
    showTissListState(m_scaffold, m_state, rows.isEmpty(), m_error);
    m_filter->setVisible(!rows.isEmpty());
    // Setting up columns creates new delegates, so it is done when the rights differ from those
    // last drawn. It comes before the records, which are then shown with columns that fit the
    // rights.
    if (m_shownColumns != std::pair(edit, money)) {
        m_shownColumns = std::pair(edit, money);
        setUpColumns(edit, money);
    }
    const JsonList visible = visibleRows();
    const JsonList records = priceTableRecords(visible);
    m_table->setRecords(records);
    m_cards->setRecords(records);
    // Tells a search without results from a table without services; the second has the scaffold's
    // empty state instead of this label.
    const bool noMatch = !rows.isEmpty() && visible.isEmpty();
    showLayout(noMatch);
    m_noMatch->setText(
        QStringLiteral("Nenhum serviço encontrado para \"") + m_search.trimmed() + QStringLiteral("\"."));
}

// Describes a card through callbacks that ask for the rights whenever a card is drawn. The table's
// columns differ in this: they capture the rights and have to be set up again when these change.
void HealthInsurerPricesView::buildCards(QWidget* body)
{
    RecordCardContent content;
    content.icon = [](const QJsonObject&) { return QStringLiteral("medical_services"); };
    content.title = [](const QJsonObject& row) { return readText(row, u"procedure_label"); };
    content.titleLines = 2;
    // Compared with an explicit false, so a row that lacks the field counts as active.
    content.mutedTitle = [](const QJsonObject& row) { return row.value(u"procedure_active") == QJsonValue(false); };
    content.titleBadges = [](const QJsonObject& row) {
        QList<RecordCardBadge> badges;
        if (row.value(u"procedure_active") == QJsonValue(false))
            badges.append({ QStringLiteral("Serviço inativo"), BadgeTone::neutral });
        return badges;
    };
    content.subtitle = [this](const QJsonObject& row) -> QString {
        QString line = QStringLiteral("Particular ")
            + moneyFromCents(tissCents(row, u"private_price_cents"), QStringLiteral("—"), !showMoney());
        if (const QString term = readText(insurerPriceOf(row), u"tuss_term"); !term.isEmpty())
            line += QStringLiteral(" · ") + term;
        return line;
    };
    // The row's cells as links, each editing its value where the user may.
    content.links = [this](const QJsonObject& row) {
        // The link keys are the same as the table's column keys, which lets editIn() serve both
        // layouts. A key renamed here must be renamed in setUpColumns() and editIn() too.
        const bool edit = canEdit();
        const QString code = readText(insurerPriceOf(row), u"tuss_code");
        const std::optional<QString> guide = tissGuideTypeLabel(readText(insurerPriceOf(row), u"guide_type"));
        // Short on the card; what each one is, in its tooltip.
        return QList<RecordCardLink> {
            { QStringLiteral("tuss"), QStringLiteral("TUSS ") + (code.isEmpty() ? QStringLiteral("—") : code), edit,
                QStringLiteral("Código TUSS") },
            { QStringLiteral("price"),
                QStringLiteral("Convênio ") + moneyFromCents(insurerPriceCents(row), QStringLiteral("—"), !showMoney()),
                edit && showMoney(), QStringLiteral("Valor no convênio") },
            { QStringLiteral("authorization"),
                QStringLiteral("Senha: ")
                    + (insurerPriceNeedsAuthorization(row) ? QStringLiteral("Sim") : QStringLiteral("Não")),
                edit, QStringLiteral("Precisa de senha do convênio") },
            { QStringLiteral("guide_type"),
                QStringLiteral("Guia: ") + guide.value_or(edit ? QStringLiteral("Pelo código") : QStringLiteral("—")),
                edit, QStringLiteral("Tipo de guia") },
        };
    };
    content.linkLines = 3;
    // The removal is offered just on rows that hold a price, and for users who may edit.
    content.actions
        = { RecordAction { QStringLiteral("remove"), QStringLiteral("delete"), QStringLiteral("Tirar da tabela"), true,
            [this](const QJsonObject& row) { return canEdit() && insurerPriceRowPriced(row); } } };
    m_cards = new DataCardList(content, body);
    m_cards->setObjectName(QStringLiteral("insurerPriceCards"));
    m_cards->setShowActions(true);
    m_cards->setActivatable(false);
    // Actions and links arrive through the same signal: every key except the removal is taken as a
    // link to edit.
    connect(m_cards, &DataCardList::actionTriggered, this, [this](const QJsonObject& row, const QString& key) {
        if (key == u"remove")
            remove(row);
        else
            editFromCard(row, key);
    });
    m_cards->hide();
}

// Measured on the view itself and not on the window, so a sidebar that narrows the page can switch
// it to cards.
bool HealthInsurerPricesView::isCompact() const { return width() < AppBreakpoints::compactBelow; }

// Crossing the width limit swaps table and cards without a redraw, since redraw() gives both the
// same records.
void HealthInsurerPricesView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showLayout(m_noMatch->isVisible());
}

// Shows one of the three: the no-match label, or else the table or the cards by width.
void HealthInsurerPricesView::showLayout(bool noMatch)
{
    m_table->setVisible(!noMatch && !isCompact());
    m_cards->setVisible(!noMatch && isCompact());
    m_noMatch->setVisible(noMatch);
}

// Builds the columns for the given rights. The callbacks capture `edit` and `money` by value, so
// they stay as they were at this call until redraw() sets the columns up again. Delegates are
// assigned by position, so the order of the appends below matters.
void HealthInsurerPricesView::setUpColumns(bool edit, bool money)
{
    QList<DataColumn> columns;
    columns.append(DataColumn::text(QStringLiteral("procedure_label"), QStringLiteral("Serviço"))
                       .readBy([](const QJsonObject& row) -> QVariant {
                           const QString name = readText(row, u"procedure_label");
                           return row.value(u"procedure_active") == QJsonValue(false)
                               ? name + QStringLiteral("\nServiço inativo")
                               : name;
                       })
                       .namingRows());
    // Beside the name, so it stays in view where the table scrolls sideways.
    if (edit) {
        // The button takes insurerPriceRowPriced as its condition, so a service without a price
        // has nothing to remove.
        RecordAction removal { QStringLiteral("remove"), QStringLiteral("delete"), QStringLiteral("Tirar da tabela"),
            true, insurerPriceRowPriced };
        DataColumn removing = DataColumn::actionButtons({ removal }).withWidth(56);
        removing.key = QStringLiteral("actions");
        columns.append(removing);
    }
    columns.append(DataColumn::text(QStringLiteral("private"), QStringLiteral("Particular"))
                       .readBy([money](const QJsonObject& row) -> QVariant {
                           return moneyFromCents(tissCents(row, u"private_price_cents"), QStringLiteral("—"), !money);
                       })
                       .withWidth(122)
                       .keepingWholeText());
    columns.append(DataColumn::text(QStringLiteral("tuss"), QStringLiteral("Código TUSS"))
                       .readBy([edit](const QJsonObject& row) -> QVariant { return priceRowTuss(row, edit); })
                       .withWidth(232));
    columns.append(DataColumn::text(QStringLiteral("price"), QStringLiteral("Valor no convênio"))
                       .readBy([money](const QJsonObject& row) -> QVariant {
                           return moneyFromCents(insurerPriceCents(row), QStringLiteral("—"), !money);
                       })
                       .withWidth(180)
                       .keepingWholeText());
    columns.append(DataColumn::text(QStringLiteral("authorization"), QStringLiteral("Precisa de senha"))
                       .readBy([edit](const QJsonObject& row) -> QVariant {
                           // An editable cell gives the text that TissCheckDelegate works with; a
                           // reader without the right gets a plain yes or no.
                           if (edit)
                               return TissCheckDelegate::stateText(insurerPriceNeedsAuthorization(row), true);
                           return insurerPriceNeedsAuthorization(row) ? QStringLiteral("Sim") : QStringLiteral("Não");
                       })
                       .withWidth(170));
    columns.append(DataColumn::text(QStringLiteral("guide_type"), QStringLiteral("Tipo de guia"))
                       .readBy([edit](const QJsonObject& row) -> QVariant {
                           const std::optional<QString> label
                               = tissGuideTypeLabel(readText(insurerPriceOf(row), u"guide_type"));
                           return label.value_or(edit ? QStringLiteral("Pelo código") : QStringLiteral("—"));
                       })
                       .withWidth(152));
    m_table->setColumns(columns);
    auto* names = new TissTwoLineDelegate(m_table->view());
    names->setStrongFirstLine(true);
    // A long service name goes on to a second line before it is cut.
    names->setFirstLines(2);
    m_table->view()->setItemDelegateForColumn(0, names);
    // The removal column, present just for editors, moves the ones after it by one. The TUSS code
    // is column 2 when reading and 3 when editing; the authorization is 4 or 5. A column inserted
    // before them has to be counted here too.
    const int shift = edit ? 1 : 0;
    auto* tuss = new TissTwoLineDelegate(m_table->view());
    // The term under the code the cell edits takes two lines before it is cut.
    tuss->setSecondLines(2);
    m_table->view()->setItemDelegateForColumn(2 + shift, tuss);
    if (edit)
        m_table->view()->setItemDelegateForColumn(4 + shift, new TissCheckDelegate(m_table->view()));
    // The price needs both rights: someone who sees a mask in place of the amount must not open a
    // field that would reveal it.
    QStringList editable;
    if (edit)
        editable = { QStringLiteral("tuss"), QStringLiteral("authorization"), QStringLiteral("guide_type") };
    if (edit && money)
        editable.append(QStringLiteral("price"));
    m_table->setEditableColumns(editable);
}

// The cell is given in coordinates of the table's viewport, so that viewport goes along for
// placing the editor.
void HealthInsurerPricesView::editCell(const QJsonObject& row, const QString& key, const QRect& cell)
{
    editIn(m_table->view()->viewport(), row, key, cell);
}

// Looks up where the link is now, as the card may have moved since it was drawn. A link without a
// place, for example of a service that is no longer listed, opens nothing.
void HealthInsurerPricesView::editFromCard(const QJsonObject& row, const QString& key)
{
    const QRect cell = cardLinkCell(*m_cards, insurerPriceProcedureId(row), key);
    if (!cell.isEmpty())
        editIn(m_cards->view()->viewport(), row, key, cell);
}

// Chooses the editor by column key. The authorization has none: a click saves the opposite of what
// was last asked. With false stored, one click asks for true, and a second before the answer asks
// for false instead of repeating true.
void HealthInsurerPricesView::editIn(QWidget* source, const QJsonObject& row, const QString& key, const QRect& cell)
{
    if (!canEdit())
        return;
    // Recorded before an editor opens, since overCell() and priceFieldPlace() read it to learn
    // whose coordinates the cell is in.
    m_cellSource = source;
    const QString procedureId = insurerPriceProcedureId(row);
    if (key == u"price" && showMoney())
        openPriceEditor(row);
    else if (key == u"tuss")
        openTussEditor(row, cell);
    else if (key == u"authorization")
        save(procedureId,
            QJsonObject { { "requires_authorization",
                lastAsked(row, QStringLiteral("requires_authorization")) != QJsonValue(true) } });
    else if (key == u"guide_type")
        openGuideMenu(row, cell);
}

// Converts a cell from its viewport to the view's own coordinates, where the editors live as
// children. A minimum widens narrow cells: one of 232 pixels with a minimum of 280 becomes 280
// wide, with the left edge kept.
QRect HealthInsurerPricesView::overCell(const QRect& cell, int minimumWidth) const
{
    const QWidget* source = m_cellSource ? m_cellSource : m_table->view()->viewport();
    const QPoint at = source->mapTo(const_cast<HealthInsurerPricesView*>(this), cell.topLeft());
    return QRect(at, QSize(std::max(cell.width(), minimumWidth), cell.height()));
}

// Null once the field has closed, even if the object still exists, so callers cannot submit the
// same field twice.
InlinePriceCell* HealthInsurerPricesView::priceEditor() const
{
    return m_priceEditor && m_priceEditor->isOpen() ? m_priceEditor.data() : nullptr;
}

// Returns a function and not a rectangle, because the field asks again for its place as rows
// scroll, move or change size. The inset of 4 pixels on both sides leaves the cell's edges free;
// an empty place is passed on unchanged, as it means that there is nowhere to show the field.
std::function<QRect()> HealthInsurerPricesView::priceFieldPlace(const QString& procedureId) const
{
    const auto inside = [](const QRect& cell) { return cell.isEmpty() ? cell : cell.adjusted(4, 0, -4, 0); };
    // Table cells can use the lookup that comes with the price field; a card's link has to be
    // located through the card delegate.
    if (m_cellSource != m_cards->view()->viewport()) {
        return [inside, cell = InlinePriceCell::overTableCell(this, m_table, procedureId, QStringLiteral("price"))] {
            return inside(cell());
        };
    }
    // Moving with its card.
    return [this, inside, procedureId]() -> QRect {
        const QWidget* viewport = m_cards->view()->viewport();
        const QRect cell = cardLinkCell(*m_cards, procedureId, QStringLiteral("price"));
        // When the cards are hidden, or the middle of the link has scrolled out of the viewport,
        // the place is empty, so the field does not float over other parts of the page.
        if (!m_cards->isVisible() || cell.isEmpty() || !viewport->rect().contains(cell.center()))
            return {};
        return inside(QRect(viewport->mapTo(this, cell.topLeft()), cell.size()));
    };
}

void HealthInsurerPricesView::openPriceEditor(const QJsonObject& row)
{
    // A field still open on another row is submitted first, so opening a second one does not lose
    // the first price.
    if (InlinePriceCell* open = priceEditor())
        open->submit();
    const QString procedureId = insurerPriceProcedureId(row);
    // The price a save on its way asked for, not the stored one: left untouched, it must send nothing.
    const std::optional<qint64> shown = jsonWholePart(lastAsked(row, QStringLiteral("price_cents")));
    auto* field = new InlinePriceCell(shown, priceFieldPlace(procedureId), this);
    m_priceEditor = field;
    field->setObjectName(QStringLiteral("insurerPriceEditor"));
    // The cast gives both branches a common type, as the cards use a list view and the table a
    // table view.
    field->followRowsOf(m_cellSource == m_cards->view()->viewport() ? static_cast<QAbstractItemView*>(m_cards->view())
                                                                    : m_table->view());
    field->follow();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    // Holds the service's id and not the row, which may be outdated by the time the price is
    // submitted.
    connect(field, &InlinePriceCell::submitted, this,
        [this, procedureId](std::optional<qint64>, const QString& typed) { commitPrice(procedureId, typed); });
}

// Finds the row again among the loaded ones and saves just if insurerPriceToSend() gives an
// amount. A service that has left the table in the meantime is skipped.
void HealthInsurerPricesView::commitPrice(const QString& procedureId, const QString& typed)
{
    const std::optional<QJsonObject> row = recordWithProcedure(m_state.value().value_or(JsonList {}), procedureId);
    if (!row)
        return;
    // Read again at this point, because an answer may have arrived while the field was open.
    const std::optional<qint64> last = jsonWholePart(lastAsked(*row, QStringLiteral("price_cents")));
    // Emptying the field is no way to drop a price (the row's remove button is): it shows the stored one again.
    if (const std::optional<qint64> cents = insurerPriceToSend(typed, last))
        save(procedureId, QJsonObject { { "price_cents", *cents } });
}

// Places a search field over the cell. It closes after a pick, after clearing, or when its input
// loses the focus; the first two save, the last does not.
void HealthInsurerPricesView::openTussEditor(const QJsonObject& row, const QRect& cell)
{
    // One TUSS editor at a time; deleting null does nothing when none is open.
    delete m_tussEditor;
    auto* editor
        = new TissSearchField({ .search = searchTussTerms,
                                  .optionLabel = tissTermLabel,
                                  .selectedLabel = [](const QJsonObject& term) { return readText(term, u"code"); },
                                  .clearable = true,
                                  .hint = QStringLiteral("Buscar código"),
                                  .dense = true },
            this);
    m_tussEditor = editor;
    editor->setObjectName(QStringLiteral("insurerTussEditor"));
    editor->setValueText(readText(insurerPriceOf(row), u"tuss_code"));
    // At least 280 pixels wide, with 6 pixels free above and below as long as 36 pixels of height
    // remain: a cell 56 high gives a field of 44, one of 40 gives 36.
    const QRect area = overCell(cell, 280);
    editor->setGeometry(area.left(), area.top() + 6, area.width(), std::max(area.height() - 12, 36));
    editor->show();
    editor->input()->setFocus(Qt::OtherFocusReason);
    editor->input()->selectAll();
    const QString procedureId = insurerPriceProcedureId(row);
    // The member is emptied before the field is hidden, because hiding a focused field sends a
    // focus-out that comes back through eventFilter(). The deletion is put off since this runs
    // inside a signal of the editor itself. The comparison protects a newer editor that may have
    // taken the member over.
    const auto close = [this, editor] {
        if (m_tussEditor == editor)
            m_tussEditor = nullptr;
        editor->hide();
        editor->deleteLater();
    };
    // Table, code and term go in one save, so the stored entry cannot pair a code with the term of
    // another.
    connect(editor, &TissSearchField::selected, this, [this, procedureId, close](const QJsonObject& term) {
        save(procedureId,
            QJsonObject { { "tuss_table", tussTable }, { "tuss_code", readText(term, u"code") },
                { "tuss_term", readText(term, u"term") } });
        close();
    });
    // Explicit nulls ask the service to empty the two fields; leaving them out of a partial change
    // would keep them.
    connect(editor, &TissSearchField::cleared, this, [this, procedureId, close] {
        save(procedureId,
            QJsonObject {
                { "tuss_code", QJsonValue(QJsonValue::Null) }, { "tuss_term", QJsonValue(QJsonValue::Null) } });
        close();
    });
    // Lets eventFilter() see when the input loses the focus.
    editor->input()->installEventFilter(this);
}

// The menu is shown without blocking and deletes itself on closing. Its actions copy the id and
// the type, since the row and this call are gone by the time one is picked.
void HealthInsurerPricesView::openGuideMenu(const QJsonObject& row, const QRect& cell)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("insurerGuideTypeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString procedureId = insurerPriceProcedureId(row);
    for (const auto& [value, label] : tissGuideTypes()) {
        QAction* action = menu->addAction(label);
        connect(action, &QAction::triggered, this, [this, procedureId, value] { chooseGuideType(procedureId, value); });
    }
    menu->popup(mapToGlobal(overCell(cell, 0).bottomLeft()));
}

// Picking the type that is already stored, or already on its way, sends nothing. The row is looked
// up again because the table may have been reloaded while the menu was open.
void HealthInsurerPricesView::chooseGuideType(const QString& procedureId, const QString& type)
{
    const std::optional<QJsonObject> row = recordWithProcedure(m_state.value().value_or(JsonList {}), procedureId);
    if (!row || type.isEmpty() || lastAsked(*row, QStringLiteral("guide_type")) == QJsonValue(type))
        return;
    save(procedureId, QJsonObject { { "guide_type", type } });
}

// The value a pending save asked for or, with none pending, the stored one. With 10000 stored and
// 12000 on its way, it gives 12000. Keys are "service/field", so a pending price does not hide the
// stored guide type of the same row.
QJsonValue HealthInsurerPricesView::lastAsked(const QJsonObject& row, const QString& key) const
{
    const auto asked = m_asked.constFind(insurerPriceProcedureId(row) + u'/' + key);
    if (asked != m_asked.constEnd())
        return asked->second;
    return insurerPriceOf(row).value(key);
}

// Numbers each changed field, notes it as asked, and queues the request under the service's id.
// For a price sent as 12000 and then 15000 with numbers 1 and 2, the answer to 1 leaves the note
// of 2 in place, so 15000 still counts as the last price asked.
void HealthInsurerPricesView::save(const QString& procedureId, const QJsonObject& changes)
{
    QList<std::pair<QString, int>> sequences;
    for (auto change = changes.constBegin(); change != changes.constEnd(); ++change) {
        const int sequence = ++m_sequence;
        m_asked.insert(procedureId + u'/' + change.key(), { sequence, change.value() });
        sequences.append({ change.key(), sequence });
    }
    // The queued work may start after the view is gone, so it holds a guarded pointer, and the
    // request gets its own copies of the ids and changes.
    QPointer<HealthInsurerPricesView> self(this);
    const QString insurerId = healthInsurerId(m_insurer);
    m_queue->enqueue(procedureId, [self, insurerId, procedureId, changes, sequences] {
        return saveInsurerPrice(self, insurerId, procedureId, changes,
            [self, procedureId, sequences](std::optional<QJsonObject> stored, std::exception_ptr failure) {
                // Done first, for success and failure alike, so that the next comparison uses the
                // stored values and not those of a finished request.
                for (const auto& [key, sequence] : sequences)
                    self->settled(procedureId, key, sequence);
                if (failure) {
                    // The message comes first, then a waiting departure is called off and the page
                    // goes back to the stored values. The reread is queued last and does something
                    // just when the outcome is unknown.
                    AppNotice::error(self, writeFailureText(failure, QStringLiteral("Não foi possível salvar.")));
                    self->stayAfterFailure();
                    self->redraw();
                    self->rereadAfterLostAnswer(procedureId, failure);
                    return;
                }
                // The whole stored entry replaces the row's price, so fields that the service
                // filled in by itself show up too.
                self->setPrice(procedureId, *stored);
                AppNotice::success(self, QStringLiteral("Tabela do convênio atualizada"));
            });
    });
}

// A write whose answer was lost may be stored: the row shows what the service holds. Read in the row's
// queue, so it neither passes the row's later saves nor lands over their answers.
void HealthInsurerPricesView::rereadAfterLostAnswer(const QString& procedureId, const std::exception_ptr& failure)
{
    // After a definite refusal the rows on display still match the service, so no request is
    // spent.
    if (!isOutcomeUnknown(failure))
        return;
    QPointer<HealthInsurerPricesView> self(this);
    const QString insurerId = healthInsurerId(m_insurer);
    m_queue->enqueue(procedureId, [self, insurerId, procedureId] {
        return rereadInsurerPrice(self, insurerId, procedureId,
            [self, procedureId](const QJsonValue& price) { self->setPrice(procedureId, price); });
    });
}

// Drops the note of a request that was answered, but just if no later save of the same field has
// replaced it; the number tells them apart.
void HealthInsurerPricesView::settled(const QString& procedureId, const QString& key, int sequence)
{
    const QString slot = procedureId + u'/' + key;
    const auto asked = m_asked.constFind(slot);
    if (asked != m_asked.constEnd() && asked->first == sequence)
        m_asked.remove(slot);
}

// Asks for confirmation and then queues the deletion. The service is marked before the question
// appears, so a second click cannot open another question or queue another deletion. The mark goes
// when the user declines or the service answers.
void HealthInsurerPricesView::remove(const QJsonObject& row)
{
    if (!canEdit())
        return;
    const QString procedureId = insurerPriceProcedureId(row);
    if (m_removing.contains(procedureId))
        return;
    m_removing.insert(procedureId);
    // The default covers a missing name; the test further down covers one that is present but
    // empty.
    const QString insurerName = readText(m_insurer, u"name", QStringLiteral("convênio"));
    const ConfirmOptions question { QStringLiteral("Tirar da tabela"),
        QStringLiteral("Tirar \"") + readText(row, u"procedure_label") + QStringLiteral("\" da tabela de ")
            + (insurerName.isEmpty() ? QStringLiteral("convênio") : insurerName)
            + QStringLiteral("? O código TUSS e o valor deste serviço no convênio se perdem."),
        QStringLiteral("Tirar da tabela"), QStringLiteral("Cancelar") };
    whileAlive(this, confirmAction(this, question), [this, procedureId](bool confirmed) {
        if (!confirmed) {
            m_removing.remove(procedureId);
            return;
        }
        QPointer<HealthInsurerPricesView> self(this);
        const QString insurerId = healthInsurerId(m_insurer);
        // Queued under the same id as the saves, so the removal runs after the changes already
        // waiting for this service and is not undone by one of them.
        m_queue->enqueue(procedureId, [self, insurerId, procedureId] {
            return removeInsurerPrice(self, insurerId, procedureId, [self, procedureId](std::exception_ptr failure) {
                self->m_removing.remove(procedureId);
                if (failure) {
                    AppNotice::error(
                        self, writeFailureText(failure, QStringLiteral("Não foi possível tirar da tabela.")));
                    self->stayAfterFailure();
                    self->rereadAfterLostAnswer(procedureId, failure);
                    return;
                }
                // The service keeps its row and loses its price: a null is stored in place of the
                // entry.
                self->setPrice(procedureId, QJsonValue(QJsonValue::Null));
                AppNotice::success(self, QStringLiteral("Serviço tirado da tabela"));
            });
        });
    });
}

// Puts a new price, or null, into the loaded rows and updates that one record instead of redrawing
// the page. The search is not applied again, so a row whose TUSS code has just changed does not
// vanish under the user's hands; the next redraw sorts that out.
void HealthInsurerPricesView::setPrice(const QString& procedureId, const QJsonValue& price)
{
    // Without loaded rows, as when a reload has not brought any, there is nothing to update.
    JsonList* rows = m_state.edit();
    if (!rows)
        return;
    *rows = withInsurerPrice(*rows, procedureId, price);
    const std::optional<QJsonObject> row = recordWithProcedure(*rows, procedureId);
    refreshHeader(insurerPricedRowsCount(*rows));
    if (row) {
        QJsonObject shown = *row;
        // The loaded rows do not have the id that priceTableRecords() adds for the models, so it
        // is added again for the lookup.
        shown.insert("id", procedureId);
        // Both layouts: the cards are what a narrow page shows.
        m_table->model()->replaceRecord(shown);
        m_cards->model()->replaceRecord(shown);
    }
}

// Watches the input of the TUSS editor. Losing the focus to a popup does not count as leaving, or
// opening a popup from the field would close the editor under it.
bool HealthInsurerPricesView::eventFilter(QObject* watched, QEvent* event)
{
    // The TUSS editor goes when its field is left without a choice.
    if (m_tussEditor && watched == m_tussEditor->input() && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // The member is cleared before hiding, so the focus change that follows does not enter
        // here again. The deletion waits for the event loop because the input is still receiving
        // this event.
        TissSearchField* editor = m_tussEditor;
        m_tussEditor = nullptr;
        editor->hide();
        editor->deleteLater();
    }
    // The event is passed on and not consumed, so the input still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_health_insurer_prices_view.cpp"
