#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace oravela {

// The table of an "ovl-table" embed: rows of cells, each cell a small document (operation maps whose
// insert is a text or an {"image": source} map). The embed stores it as the JSON text {"rows": …}.
// Every row has as many cells as the first; 1 to 20 rows and 1 to 6 columns.
class DocumentTableData
{
public:
    using Cell = QList<QJsonObject>;
    using Row = QList<Cell>;

    static constexpr int kMaxRows = 20;
    static constexpr int kMaxColumns = 6;
    // The style of the table element toHtml writes; the HTML reader knows its own tables by it.
    static constexpr QStringView kHtmlTableStyle = u"width:100%;border-collapse:collapse;table-layout:fixed";

    explicit DocumentTableData(QList<Row> rows);

    // The table of an embed value (its JSON text, or the same structure as a map); none when the value is
    // not a valid table. A cell that does not end with a line break gets one.
    static std::optional<DocumentTableData> parse(const QJsonValue& value);
    // A 2-by-2 table of empty cells.
    static DocumentTableData empty();
    static Cell emptyCell();

    QList<Row>& rows() { return m_rows; }
    const QList<Row>& rows() const { return m_rows; }
    int columnCount() const;

    // The compact JSON text stored in the embed.
    QString encode() const;
    // Cells joined with " | ", rows with line breaks; pictures read "[Imagem]".
    QString plainText() const;
    // A fixed-layout, full-width table; each cell's document written as HTML.
    QString toHtml() const;

    bool operator==(const DocumentTableData& other) const = default;

private:
    QList<Row> m_rows;
};

} // namespace oravela
