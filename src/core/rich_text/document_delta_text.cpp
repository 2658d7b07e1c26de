/*
 * Turns whole documents into HTML or plain text, with special handling for table embeds. HTML goes
 * through DeltaHtmlWriter, which gets the table function as its embed renderer. Plain text is
 * gathered directly, once from raw JSON entries and once from parsed operations, with the same
 * rules for texts, tables and everything else.
 */
#include "core/rich_text/document_delta_text.h"

#include "core/rich_text/delta_html_writer.h"
#include "core/rich_text/document_table_data.h"

#include <QJsonObject>

namespace oravela {

namespace {

constexpr QChar kObjectReplacement(0xFFFC);
constexpr QStringView kTableEmbedType = u"ovl-table";

// The writer may ask about other embed types too; the empty answer makes it write nothing for
// them.
QString tableEmbedHtml(const QString& type, const QJsonValue& value)
{
    if (type != kTableEmbedType)
        return {};
    const auto table = DocumentTableData::parse(value);
    return table ? table->toHtml() : QStringLiteral("<p>Tabela inválida: revise o documento.</p>");
}

QString tableEmbedPlainText(const QJsonValue& value)
{
    const auto table = DocumentTableData::parse(value);
    return table ? table->plainText() : QStringLiteral("[Tabela inválida]");
}

} // namespace

QString documentDeltaHtml(const QJsonArray& ops) { return documentDeltaHtml(Delta::fromJson(ops)); }

QString documentDeltaHtml(const Delta& document)
{
    // Tables are blocks of their own, never part of a paragraph.
    return DeltaHtmlWriter(tableEmbedHtml, { kTableEmbedType.toString() }).write(document).trimmed();
}

QString documentDeltaPlainText(const QJsonArray& ops)
{
    QString text;
    for (const QJsonValue& value : ops) {
        // An entry that is not a map reads as an empty one, so its insert is undefined and it ends
        // in the last branch.
        const QJsonValue insert = value.toObject().value(u"insert");
        if (value.isObject() && insert.isString())
            text += insert.toString();
        else if (value.isObject() && insert.isObject() && insert.toObject().contains(kTableEmbedType))
            text += tableEmbedPlainText(insert.toObject().value(kTableEmbedType));
        else
            text += kObjectReplacement;
    }
    return text.trimmed();
}

QString documentDeltaPlainText(const Delta& document)
{
    QString text;
    // Retains and deletes are not skipped: each adds one replacement character, whatever its
    // count.
    for (const DeltaOp& op : document.ops()) {
        if (op.isTextInsert())
            text += op.text();
        else if (op.isEmbed() && op.embed().contains(kTableEmbedType))
            text += tableEmbedPlainText(op.embed().value(kTableEmbedType));
        else
            text += kObjectReplacement;
    }
    return text.trimmed();
}

} // namespace oravela
