#pragma once

#include "features/stock/stock_picker.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace oravela {

enum class StockPickerTab { supplies, kits };

// One row of the picker's list as shown.
struct StockPickerRow
{
    QString id;
    QString name;
    QString subtitle;
    bool ticked = false;
    bool locked = false;
    // The subtitle says the supply has no lot: drawn in the error colour.
    bool warns = false;
};

// What the stock picker holds and shows, without widgets: the items, the chosen ones (the cart, in the
// order they were ticked), the tab, the category and the search. Every list is worked out anew from
// these on each change.
class StockPickerState
{
public:
    static inline const QString noCategory = QStringLiteral("Sem categoria");

    StockPickerState(const JsonList& items, StockPickList initial, QSet<QString> lockedIds);

    StockPickerTab tab() const { return m_tab; }
    // Switching tabs drops the category and the search (the cart stays). False when nothing changed.
    bool setTab(StockPickerTab tab);
    const std::optional<QString>& category() const { return m_category; }
    // None stands for "Todas". Clears the search. False when nothing changed.
    bool setCategory(const std::optional<QString>& category);
    const QString& search() const { return m_search; }
    void setSearch(const QString& text) { m_search = text; }

    // The categories of the tab's items, sorted by a pt_BR collator, "Sem categoria" last.
    QStringList categories() const;
    // The tab's items in the chosen category that match the search, sorted by name (pt_BR collator).
    QList<StockPickerRow> rows() const;
    // What the list says when it has no row.
    QString emptyMessage() const;
    // The search field's hint.
    QString searchHint() const;

    const StockPickList& cart() const { return m_cart; }
    // A tap on a row: an unlocked item leaves the cart whatever its quantity, or joins its end with 1.
    void toggle(const QString& id);
    // One unit more (+1) or less (-1); at 0 or below the entry leaves the cart.
    void step(const QString& id, int units);
    // The list after an item was created; cart, tab, category and search stay.
    void replaceItems(const JsonList& items);
    // The trimmed name of a listed item, "Item" for an id the list lacks.
    QString nameOf(const QString& id) const;

private:
    struct Entry
    {
        QJsonObject item;
        QString id;
        QString name;
        QString category;
        bool kit = false;
        // Folded texts the search looks in.
        QStringList searchable;
    };

    // Kept sorted by name, so filtering keeps the order.
    void setEntries(const JsonList& items);
    bool inCart(const QString& id) const;
    bool matches(const Entry& entry, const QString& query) const;
    StockPickerRow rowOf(const Entry& entry) const;

    std::vector<Entry> m_entries;
    StockPickList m_cart;
    QSet<QString> m_locked;
    StockPickerTab m_tab = StockPickerTab::supplies;
    std::optional<QString> m_category;
    QString m_search;
};

} // namespace oravela
