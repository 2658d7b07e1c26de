#pragma once

#include "core/json/json_read.h"
#include "features/stock/models/composition_rules.h"
#include "features/stock/stock_picker.h"

#include <QHash>
#include <QString>

namespace oravela {

// The rows the materials editor shows and the edits made to them; the caller's lists are never changed.
class CompositionEditorState
{
public:
    CompositionEditorState(JsonList registered, const JsonList& composition);

    const JsonList& rows() const { return m_rows; }
    const JsonList& registered() const { return m_registered; }
    CompositionChange changeOf(const QJsonObject& row) const { return compositionChangeOf(row, m_defaults); }
    double registeredQty(const QString& itemId) const { return m_defaults.value(itemId); }
    bool differs() const { return compositionDiffers(m_rows, m_registered); }
    // Kit components listed under a kit material (empty for other items).
    JsonList kitComponents(const QString& itemId) const { return m_kits.value(itemId); }

    // A negative quantity is stored as 0.
    void setQty(const QString& itemId, double quantity);
    void stepQty(const QString& itemId, int step);
    void restore(const QString& itemId) { setQty(itemId, registeredQty(itemId)); }
    // A registered material stays at 0 (removed); another one leaves the list.
    void remove(const QString& itemId);
    void resetToRegistered();
    // Rows above 0, ticked in the picker at the start.
    StockPickList picks() const;
    // Applies the picker's answer: unticked rows go out (or to 0), ticked ones take its quantity, new items
    // from `stockItems` are appended.
    void applyPicks(const StockPickList& picks, const JsonList& stockItems);

    JsonList result() const { return normalizeComposition(m_rows, m_registered); }

private:
    qsizetype indexOf(const QString& itemId) const;

    JsonList m_registered;
    QHash<QString, double> m_defaults;
    QHash<QString, JsonList> m_kits;
    JsonList m_rows;
};

} // namespace oravela
