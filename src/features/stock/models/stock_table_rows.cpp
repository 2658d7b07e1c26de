/*
 * Builds the stock table's rows and the texts of their cells. stockTableRows() lists the page's
 * items, with note or component rows after each unfolded kit, and StockRowCells turns a row into
 * its texts when it is first read. An item passes through stockItemRow(), which makes a light row
 * marked "_lazy", and then stockTableRowCells(), which fills in the rest. The results are kept by
 * place on the page and by id, so clear() must run whenever the state behind them changes.
 * Quantities are counted in thousandths and money in micros or cents, both as integers.
 */
#include "features/stock/models/stock_table_rows.h"

#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "features/stock/models/stock_screen_state.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace oravela {

namespace {

// A value that is missing, blank or not a string gives the fallback.
QString stockRowText(const QJsonObject& record, QStringView key, const QString& fallback = QStringLiteral("—"))
{
    const QString text = record.value(key).toString().trimmed();
    return text.isEmpty() ? fallback : text;
}

// An unreadable quantity counts as zero here, so the sums and comparisons below need no case for
// it.
qint64 stockRowThousandths(const QJsonValue& value) { return stockThousandths(value).value_or(0); }

QString stockRowUnit(const QJsonObject& item) { return stockRowText(item, u"unit", QStringLiteral("un")); }

// Gives back the raw JSON value, since the callers both format it and parse it. The effective cost
// wins only if it reads as an amount; otherwise the plain unit cost stands in.
QJsonValue stockRowCost(const QJsonObject& item)
{
    const QJsonValue effective = item.value(u"effective_unit_cost");
    return stockMicros(effective) ? effective : item.value(u"unit_cost");
}

QString stockRowStatus(const QList<StockRowBadge>& badges)
{
    QStringList labels;
    for (const StockRowBadge& badge : badges)
        labels.append(badge.label);
    // An expiry tag may come without a label; dropping empty ones avoids a stray separator in the
    // joined text.
    labels.removeAll(QString());
    return labels.join(QStringLiteral(" · "));
}

// Why the row stands out, the first that applies: a pending deletion, the item just pointed to, a kit,
// else every second item.
QString stockRowTint(const QJsonObject& item, const StockScreenState& state, const std::function<int()>& position)
{
    if (item.value(u"pending_deletion").isObject())
        return QStringLiteral("pending");
    if (state.highlightId() == stockItemId(item))
        return QStringLiteral("highlight");
    if (isStockKit(item))
        return QStringLiteral("kit");
    // The place is asked for last, since finding it may mean indexing the whole page. Places count
    // from 0, so the second, fourth and later even rows are "odd".
    return position() % 2 == 1 ? QStringLiteral("odd") : QString();
}

QString stockRowTip(const StockCostDisplay& display, const QString& totalLine, const QString& clickLine)
{
    QStringList lines;
    if (display.full)
        lines.append(*display.full);
    if (!totalLine.isEmpty())
        lines.append(totalLine);
    if (!clickLine.isEmpty())
        lines.append(clickLine);
    return lines.join(u'\n');
}

// Costs and sale prices are hidden by separate flags, and a masked cell gets no tip, which would
// otherwise reveal the amount. The caller supplies the cost total, because an item brings its own
// while a component's is computed; the sale total is worked out here from `thousandths`.
void fillStockMoneyCells(QJsonObject& row, const QJsonObject& item, qint64 thousandths, const QString& costTotalLabel,
    std::optional<qint64> costTotalCents)
{
    if (stockItemFlag(item, u"costs_hidden")) {
        row.insert("_cost", QStringLiteral("****"));
    } else {
        const StockCostDisplay cost = stockUnitCostDisplay(stockRowCost(item));
        row.insert("_cost", cost.shown);
        // The total line needs a readable unit cost as well, so an item without a cost does not
        // show a total of zero.
        const QString total = stockMicros(stockRowCost(item)) && costTotalCents
            ? costTotalLabel + stockTotalText(*costTotalCents)
            : QString();
        row.insert("_cost_tip", stockRowTip(cost, total, {}));
    }
    if (stockItemFlag(item, u"prices_hidden")) {
        row.insert("_sale", QStringLiteral("****"));
        return;
    }
    const StockCostDisplay sale = stockUnitCostDisplay(item.value(u"sale_price"));
    row.insert("_sale", sale.shown);
    const std::optional<qint64> saleTotal = stockTotalCents(item.value(u"sale_price"), thousandths);
    row.insert("_sale_tip",
        stockRowTip(sale, saleTotal ? QStringLiteral("Total à venda: ") + stockTotalText(*saleTotal) : QString(), {}));
}

// The name shows the kit's fold and, while marking, the tick: the only texts that depend on the page.
QJsonObject stockItemRow(const QJsonObject& item, const StockScreenState& state, const std::function<int()>& position)
{
    // The tick is put on after the fold sign, so it ends up leftmost: "☑ ▸ name" for a ticked,
    // folded kit.
    const QString id = stockItemId(item);
    QString shownName = stockRowText(item, u"name");
    if (isStockKit(item))
        shownName = (state.kits().isExpanded(id) ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + shownName;
    if (state.requests().isOn())
        shownName
            = (state.requests().selection().contains(id) ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) + shownName;
    // "_item" carries the whole record, from which stockTableRowCells() later fills the cells that
    // "_lazy" announces.
    return QJsonObject { { "id", id }, { "_row", QStringLiteral("item") }, { "_item", item }, { "_name", shownName },
        { "_tint", stockRowTint(item, state, position) }, { "_lazy", true } };
}

void fillStockItemCells(QJsonObject& row, const QJsonObject& item)
{
    row.insert("_category", stockRowText(item, u"category"));
    row.insert("_location", stockRowText(item.value(u"location").toObject(), u"name"));
    // `shown` is the quantity at the chosen stock when the item has one, `whole` the quantity over
    // all stocks. With 3 of 10 the cell reads "3 un · de 10 no total"; when both are equal the
    // second part is left out.
    const qint64 shown = stockRowThousandths(stockShownQuantity(item));
    const qint64 whole = stockRowThousandths(item.value(u"current_quantity"));
    const qint64 minimum = stockRowThousandths(item.value(u"min_quantity"));
    const QString unit = stockRowUnit(item);
    QString quantity = item.value(u"usage_type").toString() == u"reusable"
        ? QStringLiteral("Reutilizável")
        : formatStockThousandths(shown) + u' ' + unit;
    if (shown != whole)
        quantity += QStringLiteral(" · de ") + formatStockThousandths(whole) + QStringLiteral(" no total");
    row.insert("_quantity", quantity);
    // Reaching the minimum already counts as low: 5 against a minimum of 5 is low. A minimum of 0
    // switches the warning off, even for an empty stock.
    row.insert("_low", minimum > 0 && shown <= minimum);
    row.insert("_minimum", QString(formatStockThousandths(minimum) + u' ' + unit));
    const QList<StockRowBadge> badges = stockItemBadges(item);
    row.insert("_status", stockRowStatus(badges));
    // first() needs a non-empty list, which stockItemBadges() guarantees by adding a quantity or
    // status badge in either branch. The first badge also gives the whole status cell its colour.
    row.insert("_badge", badges.first().label);
    row.insert("_status_color", badges.first().color);
    const std::optional<qint64> totalValue = stockMicros(item.value(u"total_value"));
    fillStockMoneyCells(row, item, shown, QStringLiteral("Total em estoque: "),
        totalValue ? std::optional(stockMicrosToCents(*totalValue)) : std::optional<qint64>(0));
}

// The "note" ending keeps this id apart from those of component rows, which end in a number.
QJsonObject stockNoteRow(const QString& kitId, const QString& text)
{
    return QJsonObject { { "id", QStringLiteral("kit:%1:note").arg(kitId) }, { "_row", QStringLiteral("note") },
        { "_name", text } };
}

// Shows one component as it sits inside the assembled kits. The row is complete at once and
// carries no "_lazy", so StockRowCells hands it back unchanged.
QJsonObject stockComponentRow(const QJsonObject& kit, const QJsonObject& entry, int index)
{
    const QJsonObject component = entry.value(u"component").toObject();
    const qint64 perKit = stockRowThousandths(entry.value(u"quantity"));
    const qint64 kits = stockRowThousandths(kit.value(u"current_quantity"));
    // Thousandths times thousandths: back to thousandths, half away from zero.
    const qint64 product = perKit * kits;
    // 2.5 per kit in 3 kits is 2500 × 3000 = 7,500,000, which gives 7500, or 7.5. For a half, 333
    // × 1500 = 499,500 becomes 500,000 after adding 500 and gives 500. Division truncates toward
    // zero, so a negative product needs the 500 subtracted.
    const qint64 inKits = (product >= 0 ? product + 500 : product - 500) / 1000;
    const QString unit = stockRowUnit(component);
    // The index is part of the id, so a component listed twice in a kit still gets two distinct
    // rows.
    QJsonObject row { { "id", QStringLiteral("kit:%1:%2").arg(stockItemId(kit)).arg(index) },
        { "_row", QStringLiteral("component") } };
    // A removed component has no record: the row keeps its place under a substitute name, and no
    // "_item" is set for readers to open.
    if (!component.isEmpty())
        row.insert("_item", component);
    row.insert("_name",
        QString(QStringLiteral("↳ ") + stockRowText(component, u"name", QStringLiteral("Insumo removido"))
            + QStringLiteral(" x") + formatStockThousandths(perKit) + QStringLiteral("/kit")));
    row.insert("_category", stockRowText(component, u"category"));
    row.insert("_location", stockRowText(component.value(u"location").toObject(), u"name"));
    row.insert("_quantity", QString(formatStockThousandths(inKits) + u' ' + unit));
    row.insert("_quantity_tip",
        QString(formatStockThousandths(perKit) + u' ' + unit + QStringLiteral(" por kit × ")
            + formatStockThousandths(kits) + QStringLiteral(" kits montados")));
    row.insert("_minimum", QStringLiteral("—"));
    row.insert("_minimum_tip",
        QString(QStringLiteral("O mínimo é do insumo avulso, na aba Insumos: ")
            + formatStockThousandths(stockRowThousandths(component.value(u"min_quantity"))) + u' ' + unit));
    const qint64 loose = stockRowThousandths(component.value(u"current_quantity"));
    // Looks at this component alone: with 2 needed per kit, 2 loose ones are enough for another
    // kit and 1 is not.
    const bool spare = loose >= perKit;
    row.insert("_status", spare ? QStringLiteral("Tem sobra") : QStringLiteral("Sem sobra"));
    row.insert("_status_tip",
        QString(QStringLiteral("Fora dos kits: ") + formatStockThousandths(loose) + u' ' + unit
            + QStringLiteral(" soltos") + (spare ? QString() : QStringLiteral(" — não dá para montar outro kit"))));
    row.insert("_status_color", spare ? QStringLiteral("green") : QStringLiteral("orange"));
    fillStockMoneyCells(row, component, inKits, QStringLiteral("Total nos kits: "),
        stockTotalCents(stockRowCost(component), inKits).value_or(0));
    return row;
}

// Exactly one outcome is shown: a loading note, a failure note, an empty-kit note or the
// components. Loading is tested first, because a missing list would otherwise read as a failure
// while the request is still running.
void appendStockKitRows(JsonList& rows, const QJsonObject& kit, const StockScreenState& state)
{
    const QString id = stockItemId(kit);
    if (state.kits().isLoading(id)) {
        rows.append(stockNoteRow(id, QStringLiteral("Carregando composição…")));
        return;
    }
    const std::optional<JsonList> components = state.kits().components(id);
    if (!components) {
        rows.append(stockNoteRow(id, QStringLiteral("Não foi possível carregar a composição. Abra o kit de novo.")));
        return;
    }
    if (components->isEmpty())
        rows.append(stockNoteRow(id, QStringLiteral("Kit sem composição cadastrada.")));
    for (int i = 0; i < components->size(); ++i)
        rows.append(stockComponentRow(kit, components->at(i), i));
}

} // namespace

// The presence of the key decides, not its value, so 0 at the chosen stock shows as 0 instead of
// falling back to the overall quantity.
QJsonValue stockShownQuantity(const QJsonObject& item)
{
    return item.contains(u"location_quantity") ? item.value(u"location_quantity") : item.value(u"current_quantity");
}

// Rounding to cents happens once, after the multiplication. A unit cost of 0.004 for 1000 units
// makes 4.00, whereas rounding the unit cost first would make it nothing. None is returned when
// the amount cannot be read or the line total cannot be formed.
std::optional<qint64> stockTotalCents(const QJsonValue& unitAmount, qint64 thousandths)
{
    const std::optional<qint64> micros = stockMicros(unitAmount);
    if (!micros)
        return std::nullopt;
    const std::optional<qint64> line = stockLineMicros(*micros, thousandths);
    return line ? std::optional(stockMicrosToCents(*line)) : std::nullopt;
}

// The order matters, since the first badge becomes the row's headline: a pending deletion, then an
// order already placed, then the state of the stock. The expiry tag is read only beside a quantity
// tag; without one, the item's plain status label and colour are used instead.
QList<StockRowBadge> stockItemBadges(const QJsonObject& item)
{
    QList<StockRowBadge> badges;
    if (item.value(u"pending_deletion").isObject())
        badges.append({ QStringLiteral("Exclusão pendente"), QStringLiteral("orange"),
            describeStockPendingDeletion(item.value(u"pending_deletion").toObject())
                + QStringLiteral(" Abra o item para aprovar ou negar.") });
    if (const std::optional<QDateTime> requested = serviceClinicTime(item.value(u"requested_at")))
        badges.append({ QStringLiteral("Solicitado"), QStringLiteral("blue"),
            QStringLiteral("Pedido feito em ") + requested->toString(QStringLiteral("dd/MM"))
                + QStringLiteral(". Sai sozinho na próxima entrada do item.") });
    if (item.value(u"quantity_tag").isObject()) {
        const QJsonObject quantityTag = item.value(u"quantity_tag").toObject();
        badges.append(
            { stockRowText(quantityTag, u"label", QStringLiteral("Normal")), quantityTag.value(u"color").toString() });
        if (item.value(u"expiry_tag").isObject()) {
            const QJsonObject expiryTag = item.value(u"expiry_tag").toObject();
            badges.append({ expiryTag.value(u"label").toString(), expiryTag.value(u"color").toString() });
        }
    } else {
        badges.append(
            { stockRowText(item, u"status_label", QStringLiteral("Normal")), item.value(u"status_color").toString() });
    }
    return badges;
}

QJsonObject stockTableRowCells(const QJsonObject& row)
{
    if (!row.value(u"_lazy").toBool())
        return row;
    QJsonObject full = row;
    // Removing the mark makes a second pass return the row untouched.
    full.remove(u"_lazy");
    fillStockItemCells(full, row.value(u"_item").toObject());
    return full;
}

// Keeps only a pointer, so the state must outlive this object.
StockRowCells::StockRowCells(const StockScreenState& state)
    : m_state(&state)
{
}

// Tries the place on the page first, then the id. The result refers into the cache or to the row
// passed in, so it must not be kept past a clear() or past that row's life.
const QJsonObject& StockRowCells::of(const QJsonObject& row) const
{
    if (const int position = pagePositionOf(row); position >= 0) {
        // Only a change in length is noticed here; another list of the same length would meet the
        // old texts unless clear() ran first.
        if (m_byPosition.size() != size_t(m_state->items().size()))
            m_byPosition.assign(size_t(m_state->items().size()), std::nullopt);
        std::optional<QJsonObject>& cells = m_byPosition[size_t(position)];
        if (!cells) {
            cells = stockTableRowCells(stockItemRow(row, *m_state, [position] { return position; }));
            // Readers handed a copy of the record find it by its id.
            m_rows.insert(stockItemId(row), *cells);
        }
        return *cells;
    }
    // The page's own items are the records without a kind.
    const bool item = m_state && !row.contains(u"_row");
    if (!item && !row.value(u"_lazy").toBool())
        return row;
    // Reached by copies of items, such as those in a list with unfolded kits, whose addresses lie
    // outside the page's own list.
    const QString id = item ? stockItemId(row) : row.value(u"id").toString();
    auto found = m_rows.constFind(id);
    if (found == m_rows.constEnd()) {
        // The place is passed as a function, so positionOf() runs only for a row that no stronger
        // tint claims.
        const QJsonObject light
            = item ? stockItemRow(row, *m_state, [this, &row, &id] { return positionOf(row, id); }) : row;
        found = m_rows.insert(id, stockTableRowCells(light));
    }
    return *found;
}

void StockRowCells::clear()
{
    m_byPosition.clear();
    m_rows.clear();
    m_positions.clear();
}

// The table holds the answer's own list, so an item read from it is found by its address in that list
// without reading the id of every item of the page; -1 for any other record.
int StockRowCells::pagePositionOf(const QJsonObject& row) const
{
    if (!m_state)
        return -1;
    const JsonList& items = m_state->items();
    const QJsonObject* first = items.constData();
    // std::less gives a total order even for pointers into unrelated arrays, where a plain <
    // promises no meaningful result; `row` may well lie outside the list.
    const std::less<const QJsonObject*> before;
    if (items.isEmpty() || before(&row, first) || !before(&row, first + items.size()))
        return -1;
    return int(&row - first);
}

// Gives a copied item its place on the page, so the striping follows the page and does not shift
// when a kit unfolds above it.
int StockRowCells::positionOf(const QJsonObject& item, const QString& id) const
{
    if (const int position = pagePositionOf(item); position >= 0)
        return position;
    const JsonList& items = m_state->items();
    // Built on first need and kept until clear(), so later lookups by id do not walk the page
    // again.
    if (m_positions.isEmpty()) {
        m_positions.reserve(items.size());
        for (int i = 0; i < items.size(); ++i) {
            const QString key = stockItemId(items.at(i));
            // The first item wins when an id occurs twice. An id that is not on the page later
            // reads as place 0, which leaves the row without a stripe.
            if (!m_positions.contains(key))
                m_positions.insert(key, i);
        }
    }
    return m_positions.value(id);
}

StockRowCellsInputs stockRowCellsInputs(const StockScreenState& state)
{
    return { state.highlightId(), state.requests().isOn(), state.requests().selection() };
}

QString stockTotalText(qint64 cents) { return formatCents(cents).replace(QChar(0x00A0), u' '); }

JsonList stockTableRows(const StockScreenState& state)
{
    const JsonList& items = state.items();
    const auto unfolded
        = [&state](const QJsonObject& item) { return isStockKit(item) && state.kits().isExpanded(stockItemId(item)); };
    // Nothing unfolded: the answer's list itself, shared rather than copied.
    if (!state.kits().anyExpanded() || std::none_of(items.cbegin(), items.cend(), unfolded))
        return items;
    JsonList rows;
    rows.reserve(items.size());
    for (const QJsonObject& item : items) {
        // The kit itself comes first and its note or components directly after it, which is what
        // places them under it in the table.
        rows.append(item);
        if (unfolded(item))
            appendStockKitRows(rows, item, state);
    }
    return rows;
}

} // namespace oravela
