/*
 * Turns the bytes of a CSV file into rows of cells, each with the line it starts on. The separator
 * is picked from the first line, then a single pass over the characters tracks whether it is
 * inside quotes.
 */
#include "sheets/sheet_rows.h"

namespace oravela::dev {

namespace {

QChar csvSeparatorOf(const QString& text)
{
    const QString firstLine = text.section(u'\n', 0, 0);
    // A tie goes to the comma, so a single-column file is read with commas.
    return firstLine.count(u';') > firstLine.count(u',') ? u';' : u',';
}

} // namespace

QList<SheetRow> csvSheetRows(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QChar separator = csvSeparatorOf(text);
    QList<SheetRow> rows;
    SheetRow row { 1, {} };
    QString cell;
    bool quoted = false;
    int line = 1;
    const auto endRow = [&] {
        row.cells.append(cell);
        cell.clear();
        // Drops blank lines; a line of separators only has several cells and is kept.
        if (row.cells.size() > 1 || !row.cells.front().trimmed().isEmpty())
            rows.append(row);
        row = SheetRow { line, {} };
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside quotes is one literal quote: "a""b" reads as a"b.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell.append(u'"');
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                if (c == u'\n')
                    ++line;
                cell.append(c);
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            row.cells.append(cell);
            cell.clear();
        } else if (c == u'\n') {
            ++line;
            endRow();
        } else if (c != u'\r') {
            cell.append(c);
        }
    }
    // Keeps a last row that has no line break after it.
    if (!cell.isEmpty() || !row.cells.isEmpty())
        endRow();
    return rows;
}

} // namespace oravela::dev
