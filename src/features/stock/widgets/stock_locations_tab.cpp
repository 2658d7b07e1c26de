/*
 * Lists the clinic's stocks as cards, with a quick form to create one and card actions to make it
 * the default, manage its places, edit or delete it. setData() brings the stocks, places and
 * members, and the cards, the form and the edit dialog read them from m_data. Writes go to the
 * service and never patch m_data: the tab emits changed() and shows the result when setData() is
 * called again.
 */
#include "features/stock/widgets/stock_locations_tab.h"

#include "core/api/error_texts.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/color/color_dot_pixmap.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/notices/app_notice.h"
#include "features/stock/models/stock_colors.h"
#include "features/stock/widgets/stock_places_dialog.h"
#include "features/stock/widgets/stock_quick_add_form.h"
#include "features/stock/widgets/stock_record_edit_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace oravela {

namespace {

// Only a JSON true counts; a missing field, null, 1 or "true" means that the stock is not the
// default.
bool isDefaultStock(const QJsonObject& stock) { return stock.value(u"is_default") == QJsonValue(true); }

// Gives an empty string when the record has no usable id.
QString stockId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

// The names of a stock's places, in the list's order.
QString placesLine(const JsonList& places, const QString& id)
{
    // A place with no location_id compares as an empty optional and so matches no stock, not even
    // one whose own id came out empty. Two matching places A and B give "Locais: A, B".
    QStringList names;
    for (const QJsonObject& place : places) {
        if (jsonIdAsString(place.value(u"location_id")) == id)
            names.append(readText(place, u"name"));
    }
    return names.isEmpty() ? QStringLiteral("Nenhum local cadastrado neste estoque.")
                           : QStringLiteral("Locais: ") + names.join(QStringLiteral(", "));
}

} // namespace

StockLocationsTab::StockLocationsTab(QWidget* parent)
    : StockSettingsListTab(QStringLiteral("Nenhum estoque cadastrado."), parent)
{
    setObjectName(QStringLiteral("stockLocationsTab"));
    auto* form = new StockQuickAddForm({ { QStringLiteral("Novo estoque"), QStringLiteral("Ex.: Clínica, Almoxarifado"),
                                           QStringLiteral("Informe o nome do estoque.") } },
        QStringLiteral("cadastrar um estoque"), QStringLiteral("Erro ao criar estoque"),
        [this](QStringList texts) -> QCoro::Task<> {
            // The first stock of the clinic becomes the one procedures deduct from.
            const QJsonObject body { { "name", texts.value(0) }, { "color", m_nextColor },
                { "is_default", m_data.stocks.isEmpty() } };
            // The body is complete before the coroutine first suspends, so a colour picked or data
            // received during the request does not alter what is sent. Nothing captured is used
            // after the wait, and an exception from the request passes on to the form.
            QCoro::Task<QJsonObject> created = readProvider(stockRegisterApiProvider).createStockLocation(body);
            co_await std::move(created);
        });
    form->edit(0)->setObjectName(QStringLiteral("newStockName"));
    auto* color = new QToolButton(form);
    color->setObjectName(QStringLiteral("newStockColor"));
    color->setToolTip(QStringLiteral("Cor"));
    color->setFixedSize(28, 28);
    // Captures just the button, by value, so that copies of it can live on in the menu handlers
    // after the constructor has returned.
    const auto paint = [color](const QString& hex) {
        color->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 14px; }"
                                            "QToolButton:focus { border: 2px solid %2; }")
                                 .arg(hex, currentAccent().focus.name()));
    };
    paint(m_nextColor);
    // The menu is made anew at each press, so its check mark follows the current colour. popup()
    // returns at once, which is why the menu is on the heap and deletes itself when closed.
    connect(color, &QToolButton::clicked, this, [this, color, paint] {
        auto* menu = new QMenu(color);
        menu->setObjectName(QStringLiteral("newStockColorMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Each entry shows its colour, not only its code.
        for (const QString& hex : stockColorPalette()) {
            QAction* entry = menu->addAction(QIcon(colorDotPixmap(QColor(hex), 14, color->devicePixelRatioF())), hex);
            entry->setCheckable(true);
            entry->setChecked(hex == m_nextColor);
            // The colour is copied into the handler because the loop variable is gone by the time
            // an entry is chosen. It stays selected for later stocks until another one is picked.
            connect(entry, &QAction::triggered, this, [this, paint, hex] {
                m_nextColor = hex;
                paint(hex);
            });
        }
        menu->popup(color->mapToGlobal(QPoint(0, color->height())));
    });
    form->addBesideFields(color, QStringLiteral("Cor"));
    setQuickAdd(form);

    RecordCardContent content;
    content.circleColor
        = [](const QJsonObject& stock, int) { return QColor(stockColorHex(readText(stock, u"color"))); };
    content.icon = [](const QJsonObject&) { return QStringLiteral("inventory_2"); };
    content.title = [](const QJsonObject& stock) { return readText(stock, u"name"); };
    // Captures the tab and not the places, so each call uses the places of the latest setData().
    content.subtitle = [this](const QJsonObject& stock) -> QString {
        QString responsible = readText(stock, u"responsible_user_name");
        if (responsible.isEmpty())
            responsible = QStringLiteral("—");
        return QStringLiteral("Responsável: %1 · %2").arg(responsible, placesLine(m_data.places, stockId(stock)));
    };
    content.pill = [](const QJsonObject& stock) -> std::optional<RecordCardPill> {
        if (!isDefaultStock(stock))
            return std::nullopt;
        return RecordCardPill { QStringLiteral("Padrão"), QColor(0xF59E0B), QStringLiteral("star") };
    };
    // The first field of each action is the key that the handler below compares. The default
    // action carries a condition that leaves it out for the stock that is already the default.
    content.actions = {
        RecordAction { QStringLiteral("default"), QStringLiteral("star_outline"),
            QStringLiteral("Tornar este o estoque padrão"), false,
            [](const QJsonObject& stock) { return !isDefaultStock(stock); } },
        RecordAction {
            QStringLiteral("places"), QStringLiteral("place"), QStringLiteral("Localizações deste estoque") },
        RecordAction { QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Editar") },
        RecordAction { QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("Excluir"), true },
    };
    auto* list = new DataCardList(content);
    list->setObjectName(QStringLiteral("stockLocationsList"));
    // The last branch deletes and takes any key not named before it, so a new action needs its own
    // branch above it. The places dialog is followed by changed() whenever it closes, whether or
    // not something was altered. The removal copies the id, since the request is sent after the
    // confirmation, when the record reference may no longer be valid.
    connect(list, &DataCardList::actionTriggered, this, [this](const QJsonObject& stock, const QString& key) {
        if (key == u"default")
            makeDefault(stock);
        else if (key == u"places")
            whileAlive(this, showStockPlacesDialog(this, stock, m_data.places), [this] { Q_EMIT changed(); });
        else if (key == u"edit")
            edit(stock);
        else
            confirmRemoval(
                stockId(stock), QStringLiteral("Excluir estoque"), readText(stock, u"name"),
                [id = stockId(stock)] { return readProvider(stockRegisterApiProvider).deleteStockLocation(id); },
                QStringLiteral("Erro ao excluir estoque"));
    });
    // Must come before the loop, which adds to the tab's layout without checking that there is
    // one. The notes are appended in the order written, below what is already there.
    build(form, list);
    // The cards have no column header to carry the default's explanation: it stands above the transfer note.
    for (const QString& text : { QStringLiteral("O estoque padrão é o que o sistema usa para deduzir automaticamente "
                                                "a cada procedimento."),
             QStringLiteral("Transferência entre clínicas: o insumo transferido leva o custo junto. O lançamento "
                            "espelhado no financeiro (saída de ajuste na clínica que enviou e entrada na que recebeu, "
                            "pelo custo do lote) entra com a integração do estoque com o financeiro.") }) {
        auto* note = new QLabel(text);
        note->setWordWrap(true);
        note->setProperty("textRole", QStringLiteral("caption"));
        layout()->addWidget(note);
    }
}

void StockLocationsTab::setData(const StockSettingsData& data)
{
    // Stored before setRecords(), because the card subtitles read the places from m_data and would
    // otherwise name the old ones.
    m_data = data;
    setRecords(m_data.stocks);
}

// Sends the flag for the chosen stock alone and leaves the cards as they are until the new data
// arrives. A press while a request is under way is ignored, whichever stock it is for, so two
// changes of the default cannot cross.
void StockLocationsTab::makeDefault(const QJsonObject& stock)
{
    if (m_makingDefault)
        return;
    m_makingDefault = true;
    const QJsonObject body { { "is_default", true } };
    whileAlive(
        this, readProvider(stockRegisterApiProvider).updateStockLocation(stockId(stock), body),
        [this](QJsonObject) {
            m_makingDefault = false;
            Q_EMIT changed();
        },
        [this](std::exception_ptr error) {
            // Cleared on failure too, or no later press would be accepted. A plain refusal shows
            // the notice and leaves the list alone, as nothing has changed.
            m_makingDefault = false;
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao definir o estoque padrão"), error));
            // Unanswered, the default may have moved at the service: the cards show where it is.
            if (isOutcomeUnknown(error))
                Q_EMIT changed();
        });
}

// Fills the edit dialog from the card's record and the members last received. The options own all
// they hold, because the dialog stays open long after this method has returned.
void StockLocationsTab::edit(const QJsonObject& stock)
{
    StockRecordEditOptions options;
    options.title = QStringLiteral("Editar estoque");
    options.name = readText(stock, u"name");
    options.blankName = QStringLiteral("Informe o nome do estoque.");
    options.flagKey = QStringLiteral("is_default");
    options.flagLabel = QStringLiteral("Abrir o estoque nesta aba por padrão");
    options.flag = isDefaultStock(stock);
    options.stockParts = true;
    options.color = stockEditColor(readText(stock, u"color"));
    options.responsibleId = jsonIdAsString(stock.value(u"responsible_user_id"));
    options.members = m_data.members;
    options.failurePrefix = QStringLiteral("Erro ao salvar estoque");
    // The id is copied for the same reason: the record is a reference from the card's signal. The
    // service's answer is dropped, as the list is read again after changed().
    options.save = [id = stockId(stock)](QJsonObject body) -> QCoro::Task<> {
        QCoro::Task<QJsonObject> saved = readProvider(stockRegisterApiProvider).updateStockLocation(id, body);
        co_await std::move(saved);
    };
    // Only an end of left, where nothing was sent that could have changed the stock, skips the
    // reload.
    whileAlive(this, showStockRecordEditDialog(this, std::move(options)), [this](FormDialogEnd end) {
        // Left after a lost answer the record may be changed: the list says what the service holds.
        if (end != FormDialogEnd::left)
            Q_EMIT changed();
    });
}

} // namespace oravela

#include "moc_stock_locations_tab.cpp"
