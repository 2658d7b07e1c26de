/*
 * Builds the report's JSON in two steps: an ordered list of key and value pairs, then its text.
 * Each value is indented by QJsonDocument and re-indented to fit under its key, while the outer
 * braces and keys are written by hand to keep their order.
 */
#include "features/stock/models/stock_report_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace oravela {

namespace {

// An absent or invalid date-time becomes null, so its key stays in the document.
QJsonValue stockReportIso(const std::optional<QDateTime>& at)
{
    return at && at->isValid() ? QJsonValue(at->toString(Qt::ISODateWithMs)) : QJsonValue();
}

QJsonValue stockReportOptional(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); }

// `value` as indented JSON, nested lines shifted right by `indent` spaces.
QString stockReportJsonValue(const QJsonValue& value, int indent)
{
    // QJsonDocument takes only an array or object as its root, so a plain value such as 30 needs
    // the wrapping array.
    const QString fourSpaces = QString::fromUtf8(QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Indented));
    QStringList lines = fourSpaces.split(u'\n');
    // The wrapping array's brackets and its own level of indentation come off.
    lines = lines.mid(1, lines.size() - 3);
    for (QString& line : lines) {
        qsizetype spaces = 0;
        while (spaces < line.size() && line.at(spaces) == u' ')
            ++spaces;
        // Qt indents by four spaces a level and the wrapper adds one level. With an indent of 2, a
        // nested key at 8 spaces moves to (8 - 4) / 2 + 2 = 4, and its closing brace goes from 4
        // to 2.
        line = QString((spaces - 4) / 2 + indent, u' ') + line.mid(spaces);
    }
    // Trimming removes the first line's indentation, as that line follows the key.
    return lines.join(u'\n').trimmed();
}

} // namespace

StockReportJsonPayload buildStockReportJsonPayload(
    const QDateTime& exportedAt, bool kitsTab, const StockReportExportSelection& selection)
{
    QJsonArray items;
    for (const QJsonObject& item : selection.reportItems)
        items.append(item);
    // This order holds for the outer keys alone: nested objects sort theirs, so "end" is written
    // before "start".
    return {
        { QStringLiteral("exported_at"), stockReportIso(exportedAt) },
        { QStringLiteral("tab"), kitsTab ? QStringLiteral("kits") : QStringLiteral("supplies") },
        { QStringLiteral("period_days"), selection.periodDays },
        { QStringLiteral("period"),
            QJsonObject {
                { "start", stockReportIso(selection.periodStart) }, { "end", stockReportIso(selection.periodEnd) } } },
        { QStringLiteral("filters"),
            QJsonObject { { "category", stockReportOptional(selection.categoryName) },
                { "location_id", stockReportOptional(selection.locationId) },
                { "quantity_tag", stockReportOptional(selection.quantityTag) },
                { "expiry_tag", stockReportOptional(selection.expiryTag) } } },
        { QStringLiteral("summary"), selection.reportSummary ? QJsonValue(*selection.reportSummary) : QJsonValue() },
        { QStringLiteral("items"), items },
    };
}

QString stockReportJsonText(const StockReportJsonPayload& payload)
{
    QStringList pairs;
    // Keys are written without escaping, so they must be plain names like those above.
    for (const auto& [key, value] : payload)
        pairs.append(QStringLiteral("  \"") + key + QStringLiteral("\": ") + stockReportJsonValue(value, 2));
    return QStringLiteral("{\n") + pairs.join(QStringLiteral(",\n")) + QStringLiteral("\n}");
}

} // namespace oravela
