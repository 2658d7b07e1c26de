#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace oravela {

class StockScreenState;

// The rows of the stock table: each item of the page as the service sent it, followed, for an unfolded kit,
// by its components (or one note while they load, when there are none, or when they could not be read). The
// items are the answer's own records, so a page of thousands costs nothing until its rows are drawn.
// Completed by StockRowCells, every row holds its shown texts under keys starting with "_", the kind of row
// under "_row" ("item", "component", "note") and the item it stands for under "_item". An item row says why
// it stands out under "_tint" ("pending", "highlight", "kit", "odd" or empty) and its first badge under
// "_badge"; "_low" marks a quantity at or below a minimum above 0.
// A light item row (its id, kind, item, name and tint, with "_lazy" set) is completed the same way.
JsonList stockTableRows(const StockScreenState& state);
// The row with all its shown texts (a light item row completed; any other row as it is).
QJsonObject stockTableRowCells(const QJsonObject& row);

// The completed rows of one answer, each worked out the first time it is read. Without a page, only light
// rows are completed.
class StockRowCells
{
public:
    StockRowCells() = default;
    explicit StockRowCells(const StockScreenState& state);

    const QJsonObject& of(const QJsonObject& row) const;
    void clear();

private:
    int pagePositionOf(const QJsonObject& row) const;
    int positionOf(const QJsonObject& item, const QString& id) const;

    // Watched: the table's readers may outlive the page's state while the page is taken down.
    QPointer<const StockScreenState> m_state;
    // The page's own items by their place in the answer: every cell of a drawn row reads its row again.
    mutable std::vector<std::optional<QJsonObject>> m_byPosition;
    mutable QHash<QString, QJsonObject> m_rows;
    // Where each item stands among the page's items, for the tint of every second one: read once when needed,
    // for an item that is a copy rather than one of the page's own records.
    mutable QHash<QString, int> m_positions;
};

// What the completed rows take from the page besides its rows (an unfolded kit adds rows of its own):
// rows completed with other inputs are out of date.
struct StockRowCellsInputs
{
    std::optional<QString> highlightId;
    bool requestMode = false;
    std::set<QString> requestSelection;

    bool operator==(const StockRowCellsInputs&) const = default;
};

StockRowCellsInputs stockRowCellsInputs(const StockScreenState& state);

struct StockRowBadge
{
    QString label;
    QString color;
    // What the badge explains when hovered (a pending deletion's request, when a purchase was asked for).
    QString tooltip = {};
};

// An item's badges in their order: a pending deletion, a purchase asked for (only when it reads as an instant),
// the quantity tag (or the item's status) and the expiry tag. Worked out when a row is drawn, not for every row of the
// page.
QList<StockRowBadge> stockItemBadges(const QJsonObject& item);

// The quantity the row shows: the stock's share when the answer has one, else the whole quantity.
QJsonValue stockShownQuantity(const QJsonObject& item);
// A unit amount (cost or price, reais) times a quantity (thousandths), exact to the micro-real and then
// rounded to cents; none without an amount.
std::optional<qint64> stockTotalCents(const QJsonValue& unitAmount, qint64 thousandths);
// "R$ 1.234,56" written with a plain blank, for the total lines.
QString stockTotalText(qint64 cents);

} // namespace oravela
