/*
 * Turns the replies of imports and exports into Portuguese notices, and rewrites the service's CSV
 * for the clipboard. The rewrite picks the separator from the first line, parses the whole text
 * into rows of unquoted cells, passes each cell through clipboardCsvCell and joins the result with
 * ";".
 */
#include "features/marketing/models/marketing_responses.h"

#include "core/json/json_read.h"
#include "core/utils/csv_cell.h"
#include "core/utils/plural_text.h"

#include <QJsonArray>
#include <QStringList>

namespace oravela {

namespace {

// One "s" serves both words, so they must form their plural that way: 1 gives "1 resposta
// importada", while 0 and 2 give "0 respostas importadas" and "2 respostas importadas".
QString marketingPluralPair(qint64 count, const QString& noun, const QString& adjective)
{
    const QString s = count == 1 ? QString() : QStringLiteral("s");
    return QString::number(count) + u' ' + noun + s + u' ' + adjective + s;
}

// The separator of the service's sheet: a ";" outside quotes on its first line, else ",".
QChar marketingCsvSeparator(const QString& csv)
{
    // A doubled quote flips this twice and leaves it as it was, so a ";" or a line break inside a
    // quoted heading neither decides the separator nor ends the first line.
    bool quoted = false;
    for (const QChar c : csv) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u';')
            return u';';
    }
    return u',';
}

QList<QStringList> marketingCsvRows(const QString& csv, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Tells a blank line, which is dropped, from a row of empty cells: a line holding only a
    // separator or a pair of quotes still counts as a row.
    bool hasContent = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv.at(i);
        if (quoted) {
            // Tested before the closing quote, since a doubled quote inside a quoted cell stands
            // for one character: "a""b" reads back as a"b. Separators and line breaks met while
            // quoted are plain cell text.
            if (c == u'"' && i + 1 < csv.size() && csv.at(i + 1) == u'"') {
                cell.append(u'"');
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell.append(c);
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            hasContent = true;
        } else if (c == separator) {
            row.append(cell);
            cell.clear();
            hasContent = true;
        } else if (c == u'\n' || c == u'\r') {
            // CR LF is one line break, so the LF is skipped here; a CR or an LF alone ends the row
            // too.
            if (c == u'\r' && i + 1 < csv.size() && csv.at(i + 1) == u'\n')
                ++i;
            if (hasContent || !cell.isEmpty()) {
                row.append(cell);
                rows.append(row);
            }
            row.clear();
            cell.clear();
            hasContent = false;
        } else {
            cell.append(c);
            hasContent = true;
        }
    }
    // The last row may end without a line break and would otherwise be lost.
    if (hasContent || !cell.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

} // namespace

qint64 marketingImportedCount(const QJsonObject& reply) { return readInt(reply, u"imported", 0); }

QString marketingImportNotice(const QJsonObject& reply)
{
    const qint64 imported = marketingImportedCount(reply);
    const qint64 skipped = readInt(reply, u"skipped", 0);
    QString notice = marketingPluralPair(imported, QStringLiteral("resposta"), QStringLiteral("importada"));
    // With 3 imported and 1 skipped the notice reads "3 respostas importadas, 1 ignorada (repetida
    // ou sem resposta)."; with none skipped this part is left out.
    if (skipped >= 1)
        notice += QStringLiteral(", ") + QString::number(skipped) + QStringLiteral(" ignorada")
            + (skipped == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" (repetida ou sem resposta)");
    const QStringList unmatched = readTexts(reply, u"unmatched_columns");
    if (!unmatched.isEmpty())
        notice += QStringLiteral(". Coluna sem campo aqui: ") + unmatched.join(QStringLiteral(", "));
    return notice + u'.';
}

QString marketingExportNotice(const QString& formName, const QJsonObject& reply)
{
    return QStringLiteral("CSV de \"") + formName + QStringLiteral("\" copiado (")
        + countedText(readInt(reply, u"total", 0), QStringLiteral("resposta"), QStringLiteral("respostas"))
        + QStringLiteral("). Cole em uma planilha.");
}

QString marketingGoogleImportNotice(const QJsonObject& reply)
{
    const qint64 count = readArray(reply, u"fields").size();
    QString notice = marketingPluralPair(count, QStringLiteral("pergunta"), QStringLiteral("importada"));
    const QStringList skipped = readTexts(reply, u"skipped");
    if (!skipped.isEmpty())
        notice += QStringLiteral(". Ficaram de fora: ") + skipped.join(QStringLiteral(", "));
    return notice + u'.';
}

QString neutralizedMarketingCsv(const QString& csv)
{
    const QList<QStringList> rows = marketingCsvRows(csv, marketingCsvSeparator(csv));
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList& row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString& cell : row)
            cells.append(clipboardCsvCell(cell));
        lines.append(cells.join(u';'));
    }
    // Each row ends in a line break, the last included, but a sheet without rows gives an empty
    // text rather than a lone break.
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

} // namespace oravela
