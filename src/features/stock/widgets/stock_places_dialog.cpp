/*
 * Manages the physical places of one stock: adds, links, renames and deletes them, and shows what
 * each one holds. m_places is the local copy the cards are drawn from, and redraw sorts it into
 * the stock's own places and old ones without a stock. Link and delete go through writeOnce, which
 * corrects that copy on success and then reads the list again; adding and renaming only read
 * again. m_writing and m_listing hold the ids of places with a request under way, and m_reads lets
 * only the latest list read take effect.
 */
#include "features/stock/widgets/stock_places_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/stock/stock_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/utils/plural_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/widgets/stock_place_choice_dialog.h"
#include "features/stock/widgets/stock_place_items_dialog.h"
#include "features/stock/widgets/stock_quick_add_form.h"
#include "features/stock/widgets/stock_record_edit_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An id that cannot be read becomes an empty string, so ids can be compared and kept in the sets
// as plain strings.
QString placeId(const QJsonObject& place) { return jsonIdAsString(place.value(u"id")).value_or(QString()); }

// QJsonObject gives Undefined for a missing key and Null for an explicit null; both mean that the
// place belongs to no stock.
bool isOldPlace(const QJsonObject& place)
{
    return place.value(u"location_id").isNull() || place.value(u"location_id").isUndefined();
}

// A missing or unreadable count reads as 0. The card then shows no count, and remove() deletes
// without asking where the items should go.
qint64 itemsAt(const QJsonObject& place) { return jsonWholePart(place.value(u"items_count")).value_or(0); }

} // namespace

StockPlacesDialog::StockPlacesDialog(QWidget* context, QJsonObject stock, JsonList places)
    : AppDialog(dialogParentFor(context))
    , m_stockId(jsonIdAsString(stock.value(u"id")).value_or(QString()))
    , m_places(std::move(places))
{
    setObjectName(QStringLiteral("stockPlacesDialog"));
    resize(int(DialogMetrics::dialogWidth(context, 560)), 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    auto* title = new AppDialogTitle(QStringLiteral("Localizações de ") + readText(stock, u"name"), this);
    title->setCloseAction([this] { reject(); });
    column->addWidget(title);
    m_quickAdd = new StockQuickAddForm(
        { { QStringLiteral("Nova localização"), QStringLiteral("Ex.: Prateleira A, Armário 3, Geladeira"),
            QStringLiteral("Informe o nome da localização.") } },
        QStringLiteral("cadastrar uma localização"), QStringLiteral("Erro ao criar local"),
        [stockId = m_stockId](QStringList texts) -> QCoro::Task<> {
            // stockId is read before the first co_await. A coroutine lambda keeps its captures in
            // the lambda object and not in the coroutine's frame, so code after a suspension must
            // not rely on them.
            const QJsonObject body { { "name", texts.value(0) }, { "location_id", stockId } };
            QCoro::Task<QJsonObject> created = readProvider(stockRegisterApiProvider).createStockPhysicalLocation(body);
            co_await std::move(created);
        },
        this);
    connect(m_quickAdd, &StockQuickAddForm::added, this, &StockPlacesDialog::refresh);
    // The place may be stored though its answer was lost.
    connect(m_quickAdd, &StockQuickAddForm::unconfirmed, this, &StockPlacesDialog::refresh);
    column->addWidget(m_quickAdd);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* lists = new QVBoxLayout(body);
    // Room for the scroll bar beside the cards.
    lists->setContentsMargins(0, 0, 12, 0);
    lists->setSpacing(8);
    m_none = new QLabel(QStringLiteral("Nenhuma localização neste estoque ainda."), body);
    m_none->setObjectName(QStringLiteral("stockPlacesNone"));
    m_none->setProperty("textRole", QStringLiteral("muted"));
    lists->addWidget(m_none);
    m_list = placeList(false, body);
    m_list->setObjectName(QStringLiteral("stockPlacesList"));
    lists->addWidget(m_list);
    m_oldSection = new QWidget(body);
    auto* oldColumn = new QVBoxLayout(m_oldSection);
    oldColumn->setContentsMargins(0, 4, 0, 0);
    oldColumn->setSpacing(8);
    oldColumn->addWidget(new DividerLine(m_oldSection));
    auto* oldTitle = new QLabel(QStringLiteral("Sem estoque definido (antigas):"), m_oldSection);
    oldTitle->setProperty("textRole", QStringLiteral("caption"));
    oldColumn->addWidget(oldTitle);
    m_oldList = placeList(true, m_oldSection);
    m_oldList->setObjectName(QStringLiteral("stockOldPlacesList"));
    oldColumn->addWidget(m_oldList);
    lists->addWidget(m_oldSection);
    // Keeps short lists at the top of the scroll area rather than spreading them over its height.
    lists->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    auto* close = makeTextButton(QStringLiteral("Fechar"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(new DialogActions({ close }, this));
    // Comes last because it sets the visibility and the records of widgets built above; until then
    // both lists are empty.
    redraw();
}

// Builds either list; they differ only in the extra link action for old places. Both report to the
// same handler, which works with the record it is given and not with the list it came from.
DataCardList* StockPlacesDialog::placeList(bool old, QWidget* parent)
{
    RecordCardContent content;
    content.icon = [](const QJsonObject&) { return QStringLiteral("place"); };
    content.title = [](const QJsonObject& place) { return readText(place, u"name"); };
    content.subtitle = [](const QJsonObject& place) -> QString {
        QStringList parts { readText(place, u"description") };
        if (itemsAt(place) > 0)
            parts.append(countedText(itemsAt(place), QStringLiteral("item"), QStringLiteral("itens")));
        // Drops an empty description, so a place with only a count shows no leading separator, and
        // one with neither has an empty subtitle.
        parts.removeAll(QString());
        return parts.join(QStringLiteral(" · "));
    };
    if (old)
        content.actions.append(
            RecordAction { QStringLiteral("link"), QStringLiteral("link"), QStringLiteral("Vincular a este estoque") });
    content.actions.append({ RecordAction { QStringLiteral("items"), QStringLiteral("visibility"),
                                 QStringLiteral("Ver insumos deste local") },
        RecordAction { QStringLiteral("rename"), QStringLiteral("edit"), QStringLiteral("Renomear") },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true } });
    auto* list = new DataCardList(content, parent);
    list->setShowActions(true);
    list->setActivatable(false);
    // Both lists are as tall as their cards; the dialog's column scrolls.
    list->setFitsContent(true);
    connect(list, &DataCardList::actionTriggered, this, [this](const QJsonObject& place, const QString& key) {
        // The keys are those of the actions above. Whatever matches no test falls through to
        // remove, so a new action needs its own branch before the last else.
        if (key == u"link")
            link(place);
        else if (key == u"items")
            showItems(place);
        else if (key == u"rename")
            rename(place);
        else
            remove(place);
    });
    return list;
}

// Splits m_places by location_id. A place that belongs to another stock goes into neither list, so
// the "none" label can show even while m_places has entries.
void StockPlacesDialog::redraw()
{
    JsonList own;
    JsonList old;
    for (const QJsonObject& place : std::as_const(m_places)) {
        if (jsonIdAsString(place.value(u"location_id")) == m_stockId)
            own.append(place);
        else if (isOldPlace(place))
            old.append(place);
    }
    m_none->setVisible(own.isEmpty() && old.isEmpty());
    m_list->setVisible(!own.isEmpty());
    m_oldSection->setVisible(!old.isEmpty());
    m_list->setRecords(own);
    m_oldList->setRecords(old);
}

// Fetches all stock items and picks out those of this place here. m_listing ignores a second press
// for the same place while the first is loading; other places can load meanwhile.
void StockPlacesDialog::showItems(const QJsonObject& place)
{
    // Id and name are copied because the answer arrives after this call, when the record passed by
    // reference may be gone.
    const QString id = placeId(place);
    const QString name = readText(place, u"name");
    if (m_listing.contains(id))
        return;
    m_listing.insert(id);
    whileAlive(
        this, readProvider(stockApiProvider).getAllStockItems(false),
        [this, id, name](JsonList items) {
            m_listing.remove(id);
            JsonList kept;
            for (const QJsonObject& item : std::as_const(items)) {
                // An item without a readable place id gives no value, which equals no string, so
                // it is left out.
                if (jsonIdAsString(item.value(u"physical_location_id")) == id)
                    kept.append(item);
            }
            showStockPlaceItems(this, name, std::move(kept));
        },
        [this, id](std::exception_ptr error) {
            m_listing.remove(id);
            failed(QStringLiteral("Erro ao carregar insumos"), error);
        });
}

// Reads the places again and replaces the local copy with the answer. A failure raises no notice.
void StockPlacesDialog::refresh()
{
    // Numbers each read so that a late answer cannot overwrite a newer one. If reads 1 and 2 are
    // both out and 2 answers first, m_reads is 2 and the answer to 1 is dropped.
    const int read = ++m_reads;
    whileAlive(
        this, readProvider(stockRegisterApiProvider).getStockPhysicalLocations(),
        [this, read](JsonList places) {
            if (read != m_reads)
                return;
            m_places = std::move(places);
            redraw();
        },
        [](std::exception_ptr) {
            // The list stays as it was; the settings load again when the manager closes.
        });
}

void StockPlacesDialog::failed(const QString& prefix, std::exception_ptr error)
{
    AppNotice::error(this, errorNotice(prefix, error));
}

// Runs one change to a place and keeps its id in m_writing until the outcome is known. Callers
// must check m_writing before they create the task: a QCoro task starts when it is called, so a
// check in here would come after the request. applied runs only on success and corrects m_places.
void StockPlacesDialog::writeOnce(
    const QString& placeId, QCoro::Task<> write, const QString& failurePrefix, std::function<void()> applied)
{
    m_writing.insert(placeId);
    whileAlive(
        this, std::move(write),
        [this, placeId, applied = std::move(applied)] {
            // Taken out on success and on failure alike; an id left behind would block further
            // linking and deleting of that place while the dialog is open.
            m_writing.remove(placeId);
            // Shown at once, so the place is not offered for the same change until the list comes back.
            applied();
            redraw();
            refresh();
        },
        [this, placeId, failurePrefix](std::exception_ptr error) {
            m_writing.remove(placeId);
            failed(failurePrefix, error);
            // Unanswered, the change may be made: the list shows what the service holds.
            if (isOutcomeUnknown(error))
                refresh();
        });
}

void StockPlacesDialog::link(const QJsonObject& place)
{
    const QString id = placeId(place);
    if (m_writing.contains(id))
        return;
    const QJsonObject body { { "location_id", m_stockId } };
    // The update returns the stored record, but writeOnce takes a task without a value. The record
    // is not needed, since the refresh brings the full list.
    writeOnce(id, discardValue(readProvider(stockRegisterApiProvider).updateStockPhysicalLocation(id, body)),
        QStringLiteral("Erro ao vincular local"), [this, id] {
            // Finds the place again by id, because a refresh may have replaced m_places since the
            // request began. With location_id set, the next redraw moves the card from the old
            // list to the stock's own.
            for (QJsonObject& held : m_places) {
                if (placeId(held) == id)
                    held.insert(QStringLiteral("location_id"), m_stockId);
            }
        });
}

// Does not use writeOnce: the edit dialog runs the save itself through options.save. The local
// copy is left alone, and the new name appears with the refresh after the dialog ends.
void StockPlacesDialog::rename(const QJsonObject& place)
{
    StockRecordEditOptions options;
    options.title = QStringLiteral("Renomear localização");
    options.name = readText(place, u"name");
    options.blankName = QStringLiteral("Informe o nome da localização.");
    options.failurePrefix = QStringLiteral("Erro ao renomear local");
    options.save = [id = placeId(place)](QJsonObject body) -> QCoro::Task<> {
        QCoro::Task<QJsonObject> saved = readProvider(stockRegisterApiProvider).updateStockPhysicalLocation(id, body);
        co_await std::move(saved);
    };
    whileAlive(this, showStockRecordEditDialog(this, std::move(options)), [this](FormDialogEnd end) {
        // Left after a lost answer the record may be changed: the list says what the service holds.
        if (end != FormDialogEnd::left)
            refresh();
    });
}

// Takes one of three ways. A place without items is deleted at once; one with items needs another
// place to receive them, so the user either chooses it or, when there is no other, is told to add
// one first.
void StockPlacesDialog::remove(const QJsonObject& place)
{
    const QString id = placeId(place);
    if (m_writing.contains(id))
        return;
    const qint64 items = itemsAt(place);
    if (items <= 0) {
        deleteWith(id, std::nullopt);
        return;
    }
    JsonList candidates;
    for (const QJsonObject& other : std::as_const(m_places)) {
        // The place itself is left out, as it cannot receive its own items.
        if (placeId(other) != id)
            candidates.append(other);
    }
    if (candidates.isEmpty()) {
        AppNotice::error(this, QStringLiteral("Cadastre outra localização antes de excluir esta."));
        return;
    }
    const QString text
        = QStringLiteral("%1 tem %2. Escolha a localização que fica com %3.")
              .arg(readText(place, u"name"), countedText(items, QStringLiteral("item"), QStringLiteral("itens")),
                  pluralWord(items, QStringLiteral("ele"), QStringLiteral("eles")));
    // Closing the choice without an answer gives no value, and nothing is deleted.
    whileAlive(this, chooseStockPlace(this, text, candidates), [this, id](std::optional<QString> into) {
        if (into)
            deleteWith(id, into);
    });
}

void StockPlacesDialog::deleteWith(const QString& id, std::optional<QString> mergeInto)
{
    // Checked again although remove() did so already, because time passes while the choice is open
    // and another change to this place may have started.
    if (m_writing.contains(id))
        return;
    // Only the deleted place leaves the local copy. If its 3 items go to a place showing 2, that
    // card still shows 2 until the refresh brings the service's count.
    writeOnce(id, readProvider(stockRegisterApiProvider).deleteStockPhysicalLocation(id, mergeInto),
        QStringLiteral("Erro ao excluir local"),
        [this, id] { m_places.removeIf([&id](const QJsonObject& held) { return placeId(held) == id; }); });
}

// The task finishes when the dialog closes, so a caller can await it and load its own data again.
// The dialog's answer is dropped, since the changes were already sent while it was open.
QCoro::Task<> showStockPlacesDialog(QWidget* context, QJsonObject stock, JsonList places)
{
    co_await runAppDialog(
        new StockPlacesDialog(context, std::move(stock), std::move(places)), QStringLiteral("stock_places"));
}

} // namespace oravela

#include "moc_stock_places_dialog.cpp"
