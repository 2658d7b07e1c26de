#pragma once

#include "core/json/json_read.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace oravela {

enum class StockHistoryMode { simple, medium, advanced };

QString stockHistoryModeCode(StockHistoryMode mode);

// One column of the movements history: the table, the compact entries and the text exports share it.
struct StockHistoryColumn
{
    QString title;
    std::function<QString(const QJsonObject&)> value;
    int weight = 1;
    // Its values are quantities written here ("-2,5"): a file keeps them as numbers, never guarded as a
    // formula.
    bool figures = false;
};

QList<StockHistoryColumn> stockHistoryColumns(StockHistoryMode mode, bool general, bool seesCosts);
bool stockHistoryQuantityColumn(const QString& title);

// The nine movement codes in the order the type filter offers them.
QStringList stockHistoryTypeCodes();
QString stockHistoryTypeLabel(const QString& code);
// "green", "red", "gold", "orange", "blue"; "neutral" for an unknown code.
QString stockHistoryBadgeColor(const QString& code);
// "blue" for a transfer or an unchanged balance, "green" when it grew, "red" when it shrank.
QString stockHistoryQuantityColor(const QJsonObject& movement);
// The type cell's second line of a transfer naming its stocks ("de " + origin + " para " + destination), else empty.
QString stockHistoryTransferLine(const QJsonObject& movement);

bool stockHistoryIsAutoConsumption(const QJsonObject& movement);
QString stockHistoryReason(const QJsonObject& movement);
QString stockHistoryNotes(const QJsonObject& movement);

// Users with an integer id, in order of first appearance; a later name replaces an earlier one.
QList<QPair<qint64, QString>> stockHistoryUsers(const JsonList& movements);
// Costs are hidden only from a user whose non-empty permission list lacks "values.costs".
bool stockHistorySeesCosts(const std::optional<QJsonObject>& user);

// A movement as a compact entry reads it on a narrow window: the movement and its quantity, then the moment,
// the item and the balances, then every other column with a value as "Title: value".
struct StockHistoryCompactEntry
{
    QString movement;
    QString quantity;
    QString details;
    QString extras;
};
StockHistoryCompactEntry stockHistoryCompactEntry(
    const QJsonObject& movement, const QList<StockHistoryColumn>& columns);

QByteArray stockHistoryCsv(const JsonList& movements, const QList<StockHistoryColumn>& columns);
QByteArray stockHistoryJson(const JsonList& movements, const QList<StockHistoryColumn>& columns);
QString stockHistoryFileName(QDate today, const QString& kind);

} // namespace oravela
