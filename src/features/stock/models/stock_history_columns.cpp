/*
 * Defines the columns of the stock movement history and produces the compact entries, the CSV and
 * the JSON from them. stockHistoryColumns picks titles and value functions by mode, scope and cost
 * access; the other producers run those functions on each movement, so they show the same texts.
 * Column titles also serve as keys in the compact entry, so they must be unique and a renamed one
 * must be changed wherever it is looked up. Movement types get their label and colour from one
 * table. Missing fields mostly become empty text, not errors.
 */
#include "features/stock/models/stock_history_columns.h"

#include "core/time/service_instant.h"
#include "core/utils/csv_cell.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace oravela {

namespace {

// Gives scalars as text; null, missing values, objects and arrays all become an empty string, so
// callers need to test only for emptiness.
QString plain(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return {};
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return value.toVariant().toString();
    return {};
}

QString nameOf(const QJsonObject& movement, const char* key)
{
    // A missing or null nested record reads as an empty object, so its name comes out empty.
    return plain(movement.value(QLatin1String(key)).toObject().value(u"name"));
}

QString lotText(const QJsonObject& movement, const char* key)
{
    const QJsonValue own = movement.value(QLatin1String(key));
    // The movement's own value wins over its lot's, even when it is an empty string; only null or
    // a missing key falls through to the lot.
    if (!own.isNull() && !own.isUndefined())
        return plain(own);
    return plain(movement.value(u"lot").toObject().value(QLatin1String(key)));
}

QString quantityText(const QJsonObject& movement, const char* key)
{
    return formatStockQuantity(QJsonValue(parseStockDecimal(movement.value(QLatin1String(key)))));
}

QString movedAt(const QJsonObject& movement)
{
    // A creation time that cannot be read leaves the cell blank.
    const std::optional<QDateTime> at = serviceClinicTime(movement.value(u"created_at").toString());
    return at ? at->toString(QStringLiteral("dd/MM/yy HH:mm")) : QString();
}

QString expiryText(const QJsonObject& movement)
{
    // Only the first ten characters are parsed, so a time after the day is ignored and cannot
    // shift the date.
    const QDate day = QDate::fromString(lotText(movement, "expiry_date").left(10), Qt::ISODate);
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString movementText(const QJsonObject& movement)
{
    const QString code = plain(movement.value(u"type"));
    const QString origin = nameOf(movement, "location");
    const QString destination = nameOf(movement, "destination_location");
    QString text = stockHistoryTypeLabel(code);
    // One known stock is enough for the route to be added; with neither, the label stands alone.
    if (code == u"transfer" && (!origin.isEmpty() || !destination.isEmpty()))
        text += QStringLiteral(" de ") + origin + QStringLiteral(" para ") + destination;
    return text;
}

QString stockText(const QJsonObject& movement)
{
    const QString origin = nameOf(movement, "location");
    const QString destination = nameOf(movement, "destination_location");
    // Without a destination the movement concerns a single stock, and only that one is named.
    return destination.isEmpty() ? origin : origin + QStringLiteral(" para ") + destination;
}

std::function<QString(const QJsonObject&)> keyText(const char* key)
{
    // The lambda keeps the pointer, not a copy of the text, so the key must outlive the columns;
    // string literals do.
    return [key](const QJsonObject& movement) { return plain(movement.value(QLatin1String(key))); };
}

struct TypeEntry
{
    const char* code;
    const char* label;
    const char* color;
};

// The order here is the order stockHistoryTypeCodes returns. A new type needs only a row in this
// table to get its label and badge colour.
const TypeEntry typeEntries[] = { { "in", "Entrada", "green" }, { "out", "Saída", "red" },
    { "adjustment", "Correção", "gold" }, { "loss", "Perda", "orange" }, { "expiry", "Vencimento", "orange" },
    { "return", "Devolução", "green" }, { "transfer", "Transferência", "blue" },
    { "consumption", "Uso em atendimento", "red" }, { "sale", "Venda", "red" } };

// Returns null for an unknown code, and callers must handle it: the label then shows the code
// itself and the badge is "neutral".
const TypeEntry* typeEntry(const QString& code)
{
    for (const TypeEntry& entry : typeEntries) {
        if (code == QLatin1String(entry.code))
            return &entry;
    }
    return nullptr;
}

QString csvLine(const QStringList& cells)
{
    QStringList quoted;
    for (const QString& cell : cells)
        quoted.append(csvCell(cell));
    return quoted.join(u';');
}

} // namespace

QString stockHistoryModeCode(StockHistoryMode mode)
{
    switch (mode) {
    case StockHistoryMode::medium:
        return QStringLiteral("medium");
    case StockHistoryMode::advanced:
        return QStringLiteral("advanced");
    // Simple leaves the switch for the shared return, so the function also returns a text for a
    // value outside the enum.
    case StockHistoryMode::simple:
        break;
    }
    return QStringLiteral("simple");
}

QStringList stockHistoryTypeCodes()
{
    QStringList codes;
    for (const TypeEntry& entry : typeEntries)
        codes.append(QLatin1String(entry.code));
    return codes;
}

QString stockHistoryTypeLabel(const QString& code)
{
    const TypeEntry* entry = typeEntry(code);
    // Labels hold accented letters and are read as UTF-8; codes and colours are plain ASCII, for
    // which Latin-1 is enough.
    return entry ? QString::fromUtf8(entry->label) : code;
}

QString stockHistoryBadgeColor(const QString& code)
{
    const TypeEntry* entry = typeEntry(code);
    return entry ? QLatin1String(entry->color) : QStringLiteral("neutral");
}

QString stockHistoryQuantityColor(const QJsonObject& movement)
{
    // Transfers are settled before the balances are compared, so they are blue whichever way the
    // balance moved.
    if (plain(movement.value(u"type")) == u"transfer")
        return QStringLiteral("blue");
    const qint64 before = stockThousandths(movement.value(u"previous_quantity")).value_or(0);
    const qint64 after = stockThousandths(movement.value(u"new_quantity")).value_or(0);
    // The colour follows the balance and not the type: 5 to 8 is green, 8 to 5 is red and an
    // unchanged balance is blue. A missing balance counts as 0.
    if (after > before)
        return QStringLiteral("green");
    return after < before ? QStringLiteral("red") : QStringLiteral("blue");
}

QString stockHistoryTransferLine(const QJsonObject& movement)
{
    const QString origin = nameOf(movement, "location");
    const QString destination = nameOf(movement, "destination_location");
    // Same condition as in movementText, here giving the route without the type label.
    if (plain(movement.value(u"type")) != u"transfer" || (origin.isEmpty() && destination.isEmpty()))
        return {};
    return QStringLiteral("de ") + origin + QStringLiteral(" para ") + destination;
}

bool stockHistoryIsAutoConsumption(const QJsonObject& movement)
{
    // Either sign is enough: the consumption type, or a reason that begins with the procedure text
    // under another type.
    return plain(movement.value(u"type")) == u"consumption"
        || plain(movement.value(u"reason")).startsWith(QStringLiteral("Consumo em procedimento"));
}

QString stockHistoryReason(const QJsonObject& movement)
{
    return stockHistoryIsAutoConsumption(movement) ? QStringLiteral("Consumo automático")
                                                   : plain(movement.value(u"reason"));
}

QString stockHistoryNotes(const QJsonObject& movement)
{
    const QString notes = plain(movement.value(u"notes"));
    // On automatic consumption, notes that begin with "Lote" are hidden; other notes on such
    // movements, and all notes on the rest, are shown.
    return stockHistoryIsAutoConsumption(movement) && notes.startsWith(QStringLiteral("Lote")) ? QString() : notes;
}

QList<StockHistoryColumn> stockHistoryColumns(StockHistoryMode mode, bool general, bool seesCosts)
{
    // Medium and advanced share the balance and reason columns; advanced alone adds the lot,
    // place, brand and supplier group. The list runs from 7 columns (simple, one item, no costs)
    // to 18 (advanced, general, with costs).
    const bool detailed = mode != StockHistoryMode::simple;
    const bool advanced = mode == StockHistoryMode::advanced;
    QList<StockHistoryColumn> columns { { QStringLiteral("Data/hora"), movedAt, 11 },
        { QStringLiteral("Movimentação"), movementText, 14 } };
    // The item name is a column only in the general history.
    if (general)
        columns.append({ QStringLiteral("Item"), keyText("item_name"), 14 });
    if (detailed)
        columns.append({ QStringLiteral("Saldo antes"),
            [](const QJsonObject& m) { return quantityText(m, "previous_quantity"); }, 7, true });
    // Advanced mode shortens this title, so code that looks for the quantity must accept both
    // forms, as stockHistoryCompactEntry and stockHistoryQuantityColumn do.
    columns.append({ advanced ? QStringLiteral("Qtd") : QStringLiteral("Quantidade"),
        [](const QJsonObject& m) { return quantityText(m, "quantity"); }, 7, true });
    // Leaving the column out here also keeps the cost from the compact entries and exports made
    // with this list.
    if (seesCosts)
        columns.append({ QStringLiteral("Valor unit."),
            [](const QJsonObject& m) { return stockUnitCostDisplay(m.value(u"unit_cost")).shown; }, 8 });
    if (detailed)
        columns.append({ QStringLiteral("Saldo após"),
            [](const QJsonObject& m) { return quantityText(m, "new_quantity"); }, 7, true });
    if (advanced) {
        columns.append({ QStringLiteral("Lote"), [](const QJsonObject& m) { return lotText(m, "batch_number"); }, 7 });
        columns.append({ QStringLiteral("Validade"), expiryText, 7 });
        columns.append({ QStringLiteral("Estoque"), stockText, 10 });
        columns.append(
            { QStringLiteral("Lugar"), [](const QJsonObject& m) { return nameOf(m, "physical_location"); }, 8 });
        columns.append({ QStringLiteral("Marca"), keyText("brand"), 8 });
        columns.append({ QStringLiteral("Fornecedor"), keyText("supplier"), 10 });
    }
    columns.append({ QStringLiteral("Atividade"), keyText("procedure_name"), 12 });
    columns.append({ QStringLiteral("Paciente"), keyText("patient_name"), 12 });
    columns.append({ QStringLiteral("Responsável"), [](const QJsonObject& m) { return nameOf(m, "user"); }, 10 });
    if (detailed)
        columns.append({ QStringLiteral("Motivo"), stockHistoryReason, 11 });
    columns.append({ QStringLiteral("Observações"), stockHistoryNotes, 11 });
    return columns;
}

StockHistoryCompactEntry stockHistoryCompactEntry(const QJsonObject& movement, const QList<StockHistoryColumn>& columns)
{
    StockHistoryCompactEntry entry;
    QHash<QString, QString> values;
    // Each value is computed once and kept under its title; a column absent from the list later
    // reads as empty text, so no mode check is needed below.
    for (const StockHistoryColumn& column : columns)
        values.insert(column.title, column.value(movement));
    entry.movement = values.value(QStringLiteral("Movimentação"));
    // The second lookup is the default of the first, which covers both titles of the quantity
    // column.
    entry.quantity = values.value(QStringLiteral("Qtd"), values.value(QStringLiteral("Quantidade")));
    QStringList details;
    for (const QString& title : { QStringLiteral("Data/hora"), QStringLiteral("Item") }) {
        if (!values.value(title).isEmpty())
            details.append(values.value(title));
    }
    const QString before = values.value(QStringLiteral("Saldo antes"));
    const QString after = values.value(QStringLiteral("Saldo após"));
    // One balance is enough to show the pair, as in "saldo 5 → 8"; in simple mode both columns are
    // absent and the part is skipped.
    if (!before.isEmpty() || !after.isEmpty())
        details.append(QStringLiteral("saldo ") + before + QStringLiteral(" → ") + after);
    entry.details = details.join(QStringLiteral(" · "));
    // Columns already used for the movement, quantity and details; whatever is not listed goes to
    // the extras. A new title used above must be added here or its value appears twice.
    static const QStringList shownAbove { QStringLiteral("Data/hora"), QStringLiteral("Movimentação"),
        QStringLiteral("Item"), QStringLiteral("Saldo antes"), QStringLiteral("Quantidade"), QStringLiteral("Qtd"),
        QStringLiteral("Saldo após") };
    QStringList extras;
    // Walking the columns, not the hash, keeps the extras in column order.
    for (const StockHistoryColumn& column : columns) {
        const QString value = values.value(column.title);
        if (!shownAbove.contains(column.title) && !value.isEmpty())
            extras.append(column.title + QStringLiteral(": ") + value);
    }
    entry.extras = extras.join(QStringLiteral(" · "));
    return entry;
}

bool stockHistoryQuantityColumn(const QString& title) { return title == u"Qtd" || title == u"Quantidade"; }

QList<QPair<qint64, QString>> stockHistoryUsers(const JsonList& movements)
{
    // Each user's place and the movement that names them last; the names are read once, at the end.
    QList<QPair<qint64, qsizetype>> lastSeen;
    for (qsizetype i = 0; i < movements.size(); ++i) {
        const QJsonValue id = movements.at(i).value(u"user").toObject().value(u"id");
        // Accepts only whole numbers: toInteger() gives 0 for 7.5, the comparison fails and the
        // movement is skipped. Text and missing ids are skipped too.
        if (!id.isDouble() || id.toDouble() != double(id.toInteger()))
            continue;
        const qint64 number = id.toInteger();
        // A known user keeps the place of first appearance while the index moves on: user 7 in
        // movements 0 and 4 stays first in the list but is named from movement 4.
        const auto known
            = std::find_if(lastSeen.begin(), lastSeen.end(), [number](const auto& u) { return u.first == number; });
        if (known == lastSeen.end())
            lastSeen.append({ number, i });
        else
            known->second = i;
    }
    QList<QPair<qint64, QString>> users;
    users.reserve(lastSeen.size());
    for (const auto& [number, at] : lastSeen) {
        const QString name = plain(movements.at(at).value(u"user").toObject().value(u"name"));
        // An empty name in that last movement is replaced with the id, as in "Usuário 7".
        users.append({ number, name.isEmpty() ? QStringLiteral("Usuário %1").arg(number) : name });
    }
    return users;
}

bool stockHistorySeesCosts(const std::optional<QJsonObject>& user)
{
    const QJsonArray permissions = user ? user->value(u"permissions").toArray() : QJsonArray();
    // Costs are hidden only by a non-empty permission list that lacks this entry; without a user
    // or a list they are shown.
    return permissions.isEmpty() || permissions.contains(QStringLiteral("values.costs"));
}

QByteArray stockHistoryCsv(const JsonList& movements, const QList<StockHistoryColumn>& columns)
{
    QStringList lines;
    QStringList titles;
    for (const StockHistoryColumn& column : columns)
        titles.append(column.title);
    lines.append(csvLine(titles));
    for (const QJsonObject& movement : movements) {
        QStringList cells;
        for (const StockHistoryColumn& column : columns) {
            const QString value = column.value(movement);
            // Figures skip csvCell and enter the row as formatted. A column may be marked as
            // figures only if its text can hold neither the semicolon nor a line break; the
            // decimal comma does not clash with the separator.
            cells.append(column.figures ? value : csvCell(value));
        }
        lines.append(cells.join(u';'));
    }
    // The three leading bytes are the UTF-8 byte order mark, which lets spreadsheet programs read
    // the accents correctly.
    return QByteArray("\xEF\xBB\xBF") + lines.join(u'\n').toUtf8();
}

QByteArray stockHistoryJson(const JsonList& movements, const QList<StockHistoryColumn>& columns)
{
    // QJsonObject sorts its keys, so the objects are written by hand to keep the column order.
    QStringList objects;
    for (const QJsonObject& movement : movements) {
        QStringList pairs;
        for (const StockHistoryColumn& column : columns) {
            // QJsonDocument holds only an array or an object at its root, so the title is wrapped
            // in an array to get proper quoting and escaping. The brackets are cut off below:
            // ["Item"] becomes "Item".
            const QString key
                = QString::fromUtf8(QJsonDocument(QJsonArray { column.title }).toJson(QJsonDocument::Compact));
            const QString value = QString::fromUtf8(
                QJsonDocument(QJsonArray { column.value(movement) }).toJson(QJsonDocument::Compact));
            pairs.append(QStringLiteral("    ") + key.mid(1, key.size() - 2) + QStringLiteral(": ")
                + value.mid(1, value.size() - 2));
        }
        objects.append(QStringLiteral("  {\n") + pairs.join(QStringLiteral(",\n")) + QStringLiteral("\n  }"));
    }
    // Without this case an empty history would come out as brackets around a blank line.
    if (objects.isEmpty())
        return QByteArrayLiteral("[]");
    return (QStringLiteral("[\n") + objects.join(QStringLiteral(",\n")) + QStringLiteral("\n]")).toUtf8();
}

QString stockHistoryFileName(QDate today, const QString& kind)
{
    // The kind is the file extension without its dot, and the year-first date makes the names sort
    // by day.
    return QStringLiteral("movimentacoes-") + today.toString(QStringLiteral("yyyy-MM-dd")) + u'.' + kind;
}

} // namespace oravela
