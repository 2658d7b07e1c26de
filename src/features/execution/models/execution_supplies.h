#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace oravela {

// One material row: the service's supply record with what the user typed and chose for it. Keeping the
// three together means removing a row can never shift a lot choice onto its neighbour.
struct ExecutionSupplyLine
{
    QJsonObject record;
    QString quantityText;
    std::optional<QString> lotId;
};

struct ExecutionMaterialSection
{
    QString title;
    QList<int> rows;
};

// The materials of an execution: rows, quantities, lots and, for kits, what was used of each component.
class ExecutionSupplies
{
public:
    // The clinic's day: an expired lot is never a row's default.
    void setToday(QDate today) { m_today = today; }
    const QDate& today() const { return m_today; }
    // Rows from the composition, each on its default lot.
    void load(const JsonList& records);
    int size() const { return int(m_lines.size()); }
    const ExecutionSupplyLine& line(int row) const { return m_lines.at(row); }
    double quantity(int row) const;

    // A changed kit quantity sends its components back to what the kits hold.
    void setQuantityText(int row, const QString& text);
    // One unit up or down, never below 0; answers the new text.
    QString step(int row, int delta);
    void setLot(int row, std::optional<QString> lotId);
    void remove(int row);
    void append(QJsonObject record, double quantity);
    QSet<QString> stockItemIds() const;

    static bool isKit(const QJsonObject& record);
    static QString kitKey(const QString& kitId, const QString& componentId);
    double componentDefault(int row, const QJsonObject& component) const;
    double componentQuantity(int row, const QJsonObject& component) const;
    void setComponentQuantity(int row, const QJsonObject& component, double quantity);
    std::optional<QString> componentLot(int row, const QJsonObject& component) const;
    void setComponentLot(int row, const QJsonObject& component, std::optional<QString> lotId);
    QJsonArray componentEntries(int row) const;

    bool hasInsufficientStock() const;
    // The first row with a quantity whose item has no stock at all.
    std::optional<int> firstOutOfStock() const;
    QList<ExecutionMaterialSection> sections() const;

    QJsonObject draftQuantities() const;
    QJsonObject draftKits() const;
    // The lot of every row and the materials added in the dialog, so a reopened draft deducts the same.
    QJsonObject draftLots() const;
    QJsonArray draftAdded() const;
    void restoreDraft(const QJsonObject& draft);
    // The materials the execution deducts: those with a quantity and a stock item.
    QJsonArray executeEntries() const;
    // The materials the screen lists with a quantity, those without a stock item too (the guide shows them all).
    QJsonArray screenEntries() const;

private:
    QString kitIdOf(int row) const;
    void resetComponents(int row);
    QJsonArray entries(bool withUnlinked) const;

    QDate m_today;
    QList<ExecutionSupplyLine> m_lines;
    QHash<QString, double> m_kitQty;
    QHash<QString, QString> m_kitLots;
};

} // namespace oravela
