#pragma once

#include "core/json/json_read.h"
#include "features/stock/stock_picker.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace oravela {

// One call of a composition's save: a component record to delete, or a component (item id and quantity
// per kit in thousandths) to write.
struct StockKitCompositionCall
{
    enum class Kind { remove, write };

    Kind kind;
    QString itemId;
    // The record to delete (remove only).
    QString recordId {};
    qint64 thousandths = 0;

    bool operator==(const StockKitCompositionCall&) const = default;
};

// A kit's composition as the item form edits it, without widgets: the items that may be components, the
// chosen components in order with the quantity per kit as typed, and what the service already holds.
// Quantities are read in thousandths; a text that is no quantity counts as 0 in costs and limits.
class StockKitComposition
{
public:
    // Decimals of a quantity per kit as it is shown and sent.
    static constexpr int perKitScale = 4;

    // Fills the composition from what the service answered: every ordinary item but the kit itself as a
    // candidate, and the kit's components (`remembersRecords` when the form edits that very kit, so that a
    // removed component's record is deleted on save).
    void load(
        const JsonList& items, const std::optional<QString>& kitId, const JsonList& components, bool remembersRecords);
    // Components read before a failed load stay; the candidates stay empty.
    void loadComponentsOnly(const JsonList& components, bool remembersRecords);

    const JsonList& candidates() const { return m_candidates; }
    const QStringList& componentIds() const { return m_componentIds; }
    bool isEmpty() const { return m_componentIds.isEmpty(); }
    // The indexed record of an item (a candidate or the item embedded in a component).
    QJsonObject itemOf(const QString& id) const { return m_items.value(id); }
    QString quantityText(const QString& id) const { return m_quantityTexts.value(id); }
    void setQuantityText(const QString& id, const QString& text);
    qint64 quantityOf(const QString& id) const;
    // The quantity per kit as written, to the ten-thousandth (what a save sends); 0 when it is no number.
    double perKitOf(const QString& id) const;

    // The picker's starting cart and what to do with its answer: kept components keep their place (their
    // text changes only when the picked quantity differs), new ones follow in the picker's order.
    StockPickList asPicks() const;
    void applyPicks(const StockPickList& picks);
    void remove(const QString& id);
    // A new item registered from the picker becomes a candidate.
    void addCandidate(const QJsonObject& item);
    // The candidates as read again (every ordinary item but the kit itself); the components stay.
    void replaceCandidates(const JsonList& items, const std::optional<QString>& kitId);

    // What one unit of the item cost (the lots' average, else the registered cost); none when unknown.
    std::optional<qint64> unitCostMicros(const QString& id) const;
    // The sum of unit cost × quantity per kit, each line rounded to the micro-real.
    qint64 totalCostMicros() const;
    // How many whole kits the components' stock allows; none when nothing limits it.
    std::optional<qint64> maxAssemblableKits() const;
    // Whether a stored kit cost is its components' total (within a cent): the form then computes it.
    bool costFollowsComponents(std::optional<qint64> kitCostMicros) const;

    // The calls that make the service hold this composition: deletes of removed components (and of those
    // set to 0), then one write per component with a quantity.
    QList<StockKitCompositionCall> saveCalls() const;
    // A delete went through: its record is no longer on the service.
    void forgetRecord(const QString& itemId) { m_recordIds.remove(itemId); }
    // A write went through: the service now holds this record (a later removal deletes it).
    void rememberRecord(const QString& itemId, const QString& recordId);
    // A component's name for messages ("Item removido" when its item is gone).
    QString nameOf(const QString& id) const;

private:
    void addComponents(const JsonList& components, bool remembersRecords);

    JsonList m_candidates;
    QHash<QString, QJsonObject> m_items;
    QStringList m_componentIds;
    QHash<QString, QString> m_quantityTexts;
    QHash<QString, QString> m_recordIds;
    QStringList m_recordOrder;
};

} // namespace oravela
