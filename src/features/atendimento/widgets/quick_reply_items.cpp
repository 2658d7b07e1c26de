/*
 * Turns template records into the small objects the picker reads, one item per record in the same
 * order. The record's `name` becomes the item's `title`, and optional values that are absent
 * become JSON null.
 */
#include "features/atendimento/widgets/quick_reply_items.h"

#include "features/whatsapp/whatsapp_templates_section.h"

namespace oravela {

QJsonObject quickReplyItem(const QJsonObject& templateRecord)
{
    const std::optional<QString> category = readOptionalText(templateRecord, u"category");
    // Three cases: a missing category stays null, an empty one stays an empty string, and only one
    // with text is looked up for its label.
    QJsonValue categoryLabel = QJsonValue::Null;
    if (category)
        categoryLabel = category->isEmpty() ? QString() : whatsAppTemplateCategoryLabel(category);
    // Passes text through and turns everything else into null, so a caption that arrives as a
    // number or is missing reads as null.
    const auto orNull = [&templateRecord](QStringView key) {
        const QJsonValue value = templateRecord.value(key);
        return value.isString() ? value : QJsonValue(QJsonValue::Null);
    };
    QJsonValue fileId = QJsonValue::Null;
    if (const std::optional<QString> id = jsonIdAsString(templateRecord.value(u"stored_file_id")))
        fileId = *id;
    return QJsonObject { { "title", readText(templateRecord, u"name") }, { "body", readText(templateRecord, u"body") },
        { "category", categoryLabel }, { "stored_file_id", fileId }, { "media_caption", orNull(u"media_caption") } };
}

JsonList quickReplyItems(const JsonList& templates)
{
    JsonList items;
    for (const QJsonObject& record : templates)
        items.append(quickReplyItem(record));
    return items;
}

} // namespace oravela
