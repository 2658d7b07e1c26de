/*
 * Turns raw stock items into a sorted, searchable list and keeps the user's picks beside it.
 * setEntries prepares one Entry per item, with trimmed name, category and folded search texts, so
 * that rows only has to filter by tab, category and query. The cart holds item ids and quantities
 * in thousandths and is independent of the entries, so replacing the items leaves it untouched.
 * Locked ids show as ticked without being in the cart.
 */
#include "features/stock/models/stock_picker_state.h"

#include "core/utils/search_fold.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_numbers.h"

#include <QCollator>
#include <QJsonArray>
#include <QLocale>

#include <algorithm>

namespace oravela {

namespace {

// Numeric mode compares digit runs as numbers, so "Luva 2" comes before "Luva 10". Entries and
// categories share this collator and so sort alike.
QCollator stockPickerCollator()
{
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

QString stockPickerCategoryOf(const QJsonObject& item)
{
    const QString category = item.value(u"category").toString().trimmed();
    return category.isEmpty() ? StockPickerState::noCategory : category;
}

// The text 1 and 0 get their own wording; for example 3 gives "3 lotes".
QString stockPickerLotText(const QJsonValue& count)
{
    const qint64 lots = parseStockQuantity(count);
    if (lots == 1)
        return QStringLiteral("1 lote");
    if (lots == 0)
        return QStringLiteral("sem lote cadastrado");
    return QString::number(lots) + QStringLiteral(" lotes");
}

} // namespace

// The initial cart is taken as given: its ids are not checked against the items or the locked ids.
StockPickerState::StockPickerState(const JsonList& items, StockPickList initial, QSet<QString> lockedIds)
    : m_cart(std::move(initial))
    , m_locked(std::move(lockedIds))
{
    setEntries(items);
}

void StockPickerState::setEntries(const JsonList& items)
{
    m_entries.clear();
    m_entries.reserve(size_t(items.size()));
    for (const QJsonObject& item : items) {
        Entry entry { item, stockItemId(item), item.value(u"name").toString().trimmed(), stockPickerCategoryOf(item),
            isStockKit(item), {} };
        entry.searchable.append(foldSearchText(entry.name));
        for (const QStringView key : { u"technical_name", u"sku" })
            entry.searchable.append(foldSearchText(item.value(key).toString().trimmed()));
        // Going through QVariant also turns a number into text, where QJsonValue::toString would
        // give an empty string.
        for (const QJsonValue& alternate : item.value(u"alternate_names").toArray())
            entry.searchable.append(foldSearchText(alternate.toVariant().toString()));
        m_entries.push_back(std::move(entry));
    }
    const QCollator collator = stockPickerCollator();
    // A stable sort keeps items of equal name in the order they arrived.
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [&collator](const Entry& a, const Entry& b) { return collator.compare(a.name, b.name) < 0; });
}

bool StockPickerState::setTab(StockPickerTab tab)
{
    if (tab == m_tab)
        return false;
    // The fields are cleared directly because setCategory returns early when no category is set,
    // which would leave the old search in place.
    m_tab = tab;
    m_category.reset();
    m_search.clear();
    return true;
}

bool StockPickerState::setCategory(const std::optional<QString>& category)
{
    if (category == m_category)
        return false;
    m_category = category;
    m_search.clear();
    return true;
}

QStringList StockPickerState::categories() const
{
    QStringList found;
    bool uncategorised = false;
    for (const Entry& entry : m_entries) {
        if (entry.kit != (m_tab == StockPickerTab::kits))
            continue;
        // An item whose category is literally "Sem categoria" falls in with those that have none,
        // so the entry appears once.
        if (entry.category == noCategory)
            uncategorised = true;
        else if (!found.contains(entry.category))
            found.append(entry.category);
    }
    const QCollator collator = stockPickerCollator();
    std::sort(found.begin(), found.end(),
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    if (uncategorised)
        found.append(noCategory);
    return found;
}

bool StockPickerState::matches(const Entry& entry, const QString& query) const
{
    if (query.isEmpty())
        return true;
    // Each text is tested on its own, so a query cannot match across the end of the name and the
    // start of the sku.
    return std::any_of(entry.searchable.cbegin(), entry.searchable.cend(),
        [&query](const QString& text) { return text.contains(query); });
}

QList<StockPickerRow> StockPickerState::rows() const
{
    // The query needs the same folding as the entries' texts, or the plain contains test would
    // miss matches.
    const QString query = foldSearchText(m_search.trimmed());
    QList<StockPickerRow> shown;
    for (const Entry& entry : m_entries) {
        if (entry.kit != (m_tab == StockPickerTab::kits) || (m_category && entry.category != *m_category))
            continue;
        if (matches(entry, query))
            shown.append(rowOf(entry));
    }
    return shown;
}

StockPickerRow StockPickerState::rowOf(const Entry& entry) const
{
    StockPickerRow row { entry.id, entry.name, {}, false, m_locked.contains(entry.id), false };
    row.ticked = row.locked || inCart(entry.id);
    // A locked row returns early, so it shows no stock or lot text and never warns.
    if (row.locked) {
        row.subtitle = QStringLiteral("já está na lista");
        return row;
    }
    row.subtitle = stockItemPickerSubtitle(entry.item);
    const QJsonValue lots = entry.item.value(u"lots_count");
    // A missing or null count means the number of lots is unknown, so nothing is added; a count of
    // 0 adds "sem lote cadastrado" and sets the warning. Kits skip this whatever their count.
    if (!entry.kit && !lots.isUndefined() && !lots.isNull()) {
        row.subtitle += QStringLiteral(" · ") + stockPickerLotText(lots);
        row.warns = parseStockQuantity(lots) == 0;
    }
    return row;
}

QString StockPickerState::emptyMessage() const
{
    // A search in progress decides the message before the tab does; a search of spaces counts as
    // none, as it does in rows.
    if (!m_search.trimmed().isEmpty())
        return QStringLiteral("Nenhum item encontrado nesta busca.");
    return m_tab == StockPickerTab::kits ? QStringLiteral("Nenhum kit cadastrado no estoque.")
                                         : QStringLiteral("Nenhum insumo nesta categoria.");
}

QString StockPickerState::searchHint() const
{
    const QString scope = m_category    ? *m_category
        : m_tab == StockPickerTab::kits ? QStringLiteral("todos os kits")
                                        : QStringLiteral("todos os insumos");
    return QStringLiteral("Buscar em ") + scope + u'…';
}

bool StockPickerState::inCart(const QString& id) const
{
    return std::any_of(m_cart.cbegin(), m_cart.cend(), [&id](const StockPick& pick) { return pick.itemId == id; });
}

void StockPickerState::toggle(const QString& id)
{
    if (id.isEmpty() || m_locked.contains(id))
        return;
    const auto found
        = std::find_if(m_cart.begin(), m_cart.end(), [&id](const StockPick& pick) { return pick.itemId == id; });
    if (found != m_cart.end())
        m_cart.erase(found);
    else
        m_cart.append({ id, 1000 });
}

void StockPickerState::step(const QString& id, int units)
{
    const auto found
        = std::find_if(m_cart.begin(), m_cart.end(), [&id](const StockPick& pick) { return pick.itemId == id; });
    // An absent item counts from 0, so +1 adds it with 1000 and -1 does nothing. An entry of 1500
    // stepped by -1 keeps 500, and a further -1 gives -500 and removes it.
    const qint64 now = (found == m_cart.end() ? 0 : found->thousandths) + qint64(units) * 1000;
    if (found == m_cart.end()) {
        if (now > 0)
            m_cart.append({ id, now });
        return;
    }
    if (now <= 0)
        m_cart.erase(found);
    else
        found->thousandths = now;
}

// Picks whose item is gone from the new list stay in the cart, and nameOf then answers "Item" for
// them.
void StockPickerState::replaceItems(const JsonList& items) { setEntries(items); }

QString StockPickerState::nameOf(const QString& id) const
{
    for (const Entry& entry : m_entries) {
        if (entry.id == id)
            return entry.name;
    }
    return QStringLiteral("Item");
}

} // namespace oravela
