/*
 * Reads, stores and writes the table held in an embed. Parsing is all or nothing: one bad row,
 * cell or operation refuses the table, so the writing methods can rely on a full grid when they
 * work on a parsed one. The rows can then be edited in place and encoded back to JSON text, or
 * written as plain text or HTML, where each cell is handled as a small document.
 */
#include "core/rich_text/document_table_data.h"

#include "core/rich_text/delta_html_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace oravela {

namespace {

// Embeds without a textual image source are refused, and with them the whole table.
bool isTableCellOp(const QJsonValue& value)
{
    if (!value.isObject())
        return false;
    const QJsonValue insert = value.toObject().value(u"insert");
    return insert.isString() || (insert.isObject() && insert.toObject().value(u"image").isString());
}

bool cellEndsWithLineBreak(const DocumentTableData::Cell& cell)
{
    // Taking the last entry needs a cell that is not empty.
    if (cell.isEmpty())
        return false;
    const QJsonValue insert = cell.last().value(u"insert");
    return insert.isString() && insert.toString().endsWith(u'\n');
}

std::optional<DocumentTableData::Cell> readTableCell(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    DocumentTableData::Cell cell;
    for (const QJsonValue& op : value.toArray()) {
        if (!isTableCellOp(op))
            return std::nullopt;
        cell.append(op.toObject());
    }
    // An empty list becomes a single line break and a cell ending in a picture gets one after it,
    // so a parsed cell always has at least one operation.
    if (!cellEndsWithLineBreak(cell))
        cell.append(QJsonObject { { QStringLiteral("insert"), QStringLiteral("\n") } });
    return cell;
}

// Both stored forms end in the same check: a text is parsed into a map first, and a map is used
// directly.
std::optional<QJsonArray> tableRowsJson(const QJsonValue& value)
{
    QJsonValue table = value;
    if (value.isString()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        table = document.object();
    }
    if (!table.isObject())
        return std::nullopt;
    const QJsonValue rows = table.toObject().value(u"rows");
    return rows.isArray() ? std::optional(rows.toArray()) : std::nullopt;
}

// 100 / columns in the shortest form that reads back the same, always with a decimal part.
QString tableCellWidth(int columns)
{
    // Four columns give "25", which becomes "25.0"; three give "33.333333333333336". The count
    // must not be zero.
    QString width = QString::number(100.0 / columns, 'g', QLocale::FloatingPointShortest);
    if (!width.contains(u'.') && !width.contains(u'e'))
        width += u".0";
    return width;
}

QJsonArray tableCellJson(const DocumentTableData::Cell& cell)
{
    QJsonArray ops;
    for (const QJsonObject& op : cell)
        ops.append(op);
    return ops;
}

} // namespace

// Takes the rows unchecked; the limits on rows and columns are enforced only by parse.
DocumentTableData::DocumentTableData(QList<Row> rows)
    : m_rows(std::move(rows))
{
}

std::optional<DocumentTableData> DocumentTableData::parse(const QJsonValue& value)
{
    const auto rowsJson = tableRowsJson(value);
    if (!rowsJson || rowsJson->isEmpty() || rowsJson->size() > kMaxRows)
        return std::nullopt;
    const QJsonValue first = rowsJson->first();
    // A first row that is not a list counts as zero columns, which the next test refuses.
    const qsizetype columns = first.isArray() ? first.toArray().size() : 0;
    if (columns < 1 || columns > kMaxColumns)
        return std::nullopt;
    QList<Row> rows;
    for (const QJsonValue& rowJson : *rowsJson) {
        // With a first row of three cells, a later row of two refuses the table; short rows are
        // not filled up.
        if (!rowJson.isArray() || rowJson.toArray().size() != columns)
            return std::nullopt;
        Row row;
        for (const QJsonValue& cellJson : rowJson.toArray()) {
            auto cell = readTableCell(cellJson);
            if (!cell)
                return std::nullopt;
            row.append(std::move(*cell));
        }
        rows.append(std::move(row));
    }
    return DocumentTableData(std::move(rows));
}

DocumentTableData DocumentTableData::empty()
{
    return DocumentTableData({ { emptyCell(), emptyCell() }, { emptyCell(), emptyCell() } });
}

DocumentTableData::Cell DocumentTableData::emptyCell()
{
    return { QJsonObject { { QStringLiteral("insert"), QStringLiteral("\n") } } };
}

// The first row stands for all of them; without rows there is none to ask.
int DocumentTableData::columnCount() const { return m_rows.isEmpty() ? 0 : int(m_rows.first().size()); }

// The text has the shape parse reads, so a table within the limits can be read back from it.
QString DocumentTableData::encode() const
{
    QJsonArray rows;
    for (const Row& row : m_rows) {
        QJsonArray cells;
        for (const Cell& cell : row)
            cells.append(tableCellJson(cell));
        rows.append(cells);
    }
    const QJsonObject table { { QStringLiteral("rows"), rows } };
    return QString::fromUtf8(QJsonDocument(table).toJson(QJsonDocument::Compact));
}

QString DocumentTableData::plainText() const
{
    QStringList lines;
    for (const Row& row : m_rows) {
        QStringList cells;
        for (const Cell& cell : row) {
            QString text;
            for (const QJsonObject& op : cell) {
                const QJsonValue insert = op.value(u"insert");
                // In a parsed table an insert that is not a text can only be a picture.
                text += insert.isString() ? insert.toString() : QStringLiteral("[Imagem]");
            }
            // Trimming removes the closing line break each parsed cell has, which would otherwise
            // split the row. Breaks inside a cell stay. Cells a, b and c, d give "a | b" and "c |
            // d" on two lines.
            cells.append(text.trimmed());
        }
        lines.append(cells.join(u" | "));
    }
    return lines.join(u'\n');
}

QString DocumentTableData::toHtml() const
{
    // Created without an embed renderer, since parsed cells hold only texts and pictures.
    const DeltaHtmlWriter cellWriter;
    // All columns share one width, so the opening tag is built once. The lower bound of 1 avoids
    // dividing by zero for a table without rows.
    const QString cellOpening = u"<td style=\"width:" + tableCellWidth(std::max(columnCount(), 1))
        + u"%;border:1px solid #555;padding:6px;vertical-align:top\">";
    QString html = u"<table style=\"" + kHtmlTableStyle + u"\"><tbody>";
    for (const Row& row : m_rows) {
        html += u"<tr>";
        for (const Cell& cell : row)
            html += cellOpening + cellWriter.write(Delta::fromJson(tableCellJson(cell))) + u"</td>";
        html += u"</tr>";
    }
    html += u"</tbody></table>";
    return html;
}

} // namespace oravela
