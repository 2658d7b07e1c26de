/*
 * Reads a report from the service's JSON into plain texts and words the captions and file name
 * shown with it. Reading is lenient: missing or mistyped fields get defaults instead of throwing.
 */
#include "features/copilot/models/copilot_report.h"

#include "core/json/json_read.h"
#include "core/pdf/pdf_file_name.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QVariant>

namespace oravela {

namespace {

QString cellText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isNull() || value.isUndefined())
        return {};
    // Fifteen digits keep 1234567 as written; the default six would give "1.23457e+06".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return value.toVariant().toString();
}

} // namespace

QString CopilotReport::totalText() const
{
    return QString::number(total) + (total == 1 ? QStringLiteral(" linha") : QStringLiteral(" linhas"));
}

QString CopilotReport::previewNote() const
{
    const qsizetype shown = previewRows().size();
    // The note compares the preview with the whole report's total, so 20 rows received out of 35
    // still get one.
    if (shown >= total)
        return {};
    return QStringLiteral("Mostrando %1 de %2. O arquivo traz todas.").arg(shown).arg(total);
}

QString CopilotReport::fileName(const QString& format, QDate day) const
{
    QString name = pdfFilenameFromTitle(title, std::nullopt, day);
    // Drops four characters, the length of ".pdf", so that `format` can supply the extension.
    name.chop(4);
    return name + u'.' + format;
}

CopilotReport readCopilotReport(const QJsonObject& report)
{
    CopilotReport read;
    const QJsonValue id = report.value(u"id");
    if (id.isString())
        read.id = id.toString();
    const QJsonValue title = report.value(u"title");
    read.title = title.isString() ? title.toString() : QString::fromUtf8("Relatório");
    for (const QJsonValue& column : report.value(u"columns").toArray())
        read.columns.append(cellText(column));
    // Rows that are not arrays are skipped and do not count in the fallback total below.
    for (const QJsonValue& row : report.value(u"rows").toArray()) {
        if (!row.isArray())
            continue;
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells.append(cellText(cell));
        read.rows.append(cells);
    }
    const std::optional<qint64> total = jsonWholePart(report.value(u"total"));
    // A total of zero is kept as sent; a negative or unreadable one gives way to the rows read.
    read.total = total && *total >= 0 ? qsizetype(*total) : read.rows.size();
    return read;
}

} // namespace oravela
