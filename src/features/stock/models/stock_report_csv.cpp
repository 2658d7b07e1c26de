/*
 * Builds the stock report's CSV text and its file name. buildStockReportCsv writes the header, has
 * stockCsvLine turn each item into cells through small formatters, then passes the cells, header
 * included, through csvCell before joining them. The formatters leave a cell blank when a value is
 * missing, so that it does not read as zero. Columns are matched by position alone.
 */
#include "features/stock/models/stock_report_csv.h"

#include "core/time/service_instant.h"
#include "core/utils/csv_cell.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QStringList>

namespace oravela {

namespace {

// A number is written as text too, so a code stored as a JSON number still appears. Null,
// booleans, arrays and objects give a blank cell.
QString stockCsvText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble())
        return value.toVariant().toString();
    return {};
}

QString stockCsvQuantity(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() ? QString() : formatStockQuantity(value);
}

QString stockCsvMoney(const QJsonValue& value)
{
    const std::optional<qint64> micros = stockMicros(value);
    // Whole cents written by the unit-cost writer keep exactly two decimals.
    return micros ? formatStockMicrosInput(stockMicrosToCents(*micros) * stockMicrosPerCent) : QString();
}

// 2 to 6 decimals, no currency sign nor grouping, as the unit-cost field writes it.
QString stockCsvUnitCost(const QJsonValue& value)
{
    return stockMicros(value) ? formatStockUnitCostInput(value) : QString();
}

// A value that cannot be read as a date leaves the cell blank.
QString stockCsvDate(const QJsonValue& value)
{
    const std::optional<QDate> day = parseServiceDate(value);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The 20 cells must stay in the order of the 20 titles in buildStockReportCsv; a column added or
// moved here needs the same change there.
QStringList stockCsvLine(const QJsonObject& item)
{
    // Without a period object this is an empty one, and the last three cells come out blank.
    const QJsonObject period = item.value(u"period").toObject();
    // The presence of the key decides, not its value: a null location_quantity gives a blank cell
    // and does not fall back to current_quantity.
    const QJsonValue quantity
        = item.contains(u"location_quantity") ? item.value(u"location_quantity") : item.value(u"current_quantity");
    return { stockCsvText(item.value(u"sku")), stockCsvText(item.value(u"barcode")), stockCsvText(item.value(u"name")),
        stockCsvText(item.value(u"category")), stockCsvText(item.value(u"unit")),
        stockCsvText(item.value(u"location").toObject().value(u"name")),
        stockCsvText(item.value(u"physical_location").toObject().value(u"name")), stockCsvText(item.value(u"supplier")),
        stockCsvText(item.value(u"brand")), stockCsvQuantity(quantity), stockCsvQuantity(item.value(u"min_quantity")),
        stockCsvQuantity(item.value(u"max_quantity")), stockCsvUnitCost(item.value(u"effective_unit_cost")),
        stockCsvMoney(item.value(u"total_value")), stockCsvMoney(item.value(u"sale_price")),
        stockCsvText(item.value(u"status_label")), stockCsvDate(item.value(u"nearest_expiry")),
        stockCsvQuantity(period.value(u"in_quantity")), stockCsvQuantity(period.value(u"out_quantity")),
        stockCsvQuantity(period.value(u"weekly_usage")) };
}

} // namespace

QString buildStockReportCsv(const StockReportExportSelection& selection)
{
    // The number of days is used in two titles, such as "Entradas (30 dias)"; the quantities are
    // read from the items and not recomputed for it.
    const QString days = QString::number(selection.periodDays);
    QList<QStringList> lines { { QStringLiteral("Código interno"), QStringLiteral("Código de barras"),
        QStringLiteral("Item"), QStringLiteral("Categoria"), QStringLiteral("Unidade"), QStringLiteral("Estoque"),
        QStringLiteral("Localização física"), QStringLiteral("Fornecedor"), QStringLiteral("Marca"),
        QStringLiteral("Quantidade atual"), QStringLiteral("Mínimo"), QStringLiteral("Máximo"),
        QStringLiteral("Custo unitário"), QStringLiteral("Valor total"), QStringLiteral("Preço de venda"),
        QStringLiteral("Situação"), QStringLiteral("Validade mais próxima"),
        QStringLiteral("Entradas (") + days + " dias)", QStringLiteral("Saídas (") + days + " dias)",
        QStringLiteral("Uso médio semanal") } };
    for (const QJsonObject& item : selection.reportItems)
        lines.append(stockCsvLine(item));
    QStringList text;
    for (const QStringList& line : lines) {
        QStringList cells;
        for (const QString& cell : line)
            cells.append(csvCell(cell));
        text.append(cells.join(u';'));
    }
    // The mark lets spreadsheets recognise the encoding, so it must come once, before the first
    // title. No line break follows the last line.
    return QChar(0xFEFF) + text.join(u'\n');
}

QString stockReportFileName(bool kitsTab, QDate today)
{
    // Year first makes the names sort by date.
    return QStringLiteral("estoque-") + (kitsTab ? QStringLiteral("kits") : QStringLiteral("insumos")) + u'-'
        + today.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace oravela
