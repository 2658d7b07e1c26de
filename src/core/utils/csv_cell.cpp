#include "core/utils/csv_cell.h"

#include <algorithm>

namespace oravela {

namespace {

bool startsLikeFormula(QStringView text) { return !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front()); }

bool breaksCsvCell(QChar c) { return c == u';' || c == u'"' || c == u'\t' || c == u'\n' || c == u'\r'; }

QString quotedCsvCell(QString cell)
{
    if (std::any_of(cell.cbegin(), cell.cend(), breaksCsvCell)) {
        cell.replace(u'"', QStringLiteral("\"\""));
        cell = u'"' + cell + u'"';
    }
    return cell;
}

} // namespace

QString csvCell(const QString& text)
{
    QString cell = text;
    if (startsLikeFormula(cell))
        cell.prepend(u'\'');
    return quotedCsvCell(std::move(cell));
}

QString clipboardCsvCell(const QString& text)
{
    // A spreadsheet that takes a paste may split it at tabs and line breaks whatever the quotes say: every
    // piece that could become a cell of its own is kept from starting like a formula.
    QString cell;
    cell.reserve(text.size() + 1);
    bool pieceStarts = true;
    for (const QChar c : text) {
        if (pieceStarts && startsLikeFormula(QStringView(&c, 1)))
            cell += u'\'';
        cell += c;
        pieceStarts = c == u'\t' || c == u'\n' || c == u'\r';
    }
    return quotedCsvCell(std::move(cell));
}

} // namespace oravela
