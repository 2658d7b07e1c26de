/*
 * Turns a template's full record into the body that creates its copy, and the answer about its
 * viewers into the ids for the copy. Both work on their argument alone and send nothing.
 */
#include "features/document_templates/models/template_copy.h"

#include "core/json/json_read.h"

#include <QJsonArray>

namespace oravela {

namespace {

// An absent key reads as undefined, and inserting that into a QJsonObject would remove the key, so
// it becomes an explicit null.
QJsonValue orNull(const QJsonObject& source, QStringView key)
{
    const QJsonValue value = source.value(key);
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

// Tags come as objects but go out as bare ids: [{"id": 3}, {"id": 7}] gives [3, 7]; other entries
// are skipped.
QJsonArray tagIdsOf(const QJsonObject& source)
{
    QJsonArray ids;
    for (const QJsonValue& tag : source.value(u"tags").toArray()) {
        if (tag.isObject())
            ids.append(tag.toObject().value(u"id"));
    }
    return ids;
}

} // namespace

QJsonObject documentCopyPayload(const QJsonObject& source)
{
    const QString title = readText(source, u"title");
    const QString type = readText(source, u"document_type");
    const QString status = readText(source, u"status");
    QJsonObject payload;
    payload.insert("title", QString((title.isEmpty() ? QStringLiteral("Modelo") : title) + QStringLiteral(" (cópia)")));
    payload.insert("document_type", type.isEmpty() ? QStringLiteral("template") : type);
    const QJsonValue typeId = source.value(u"document_type_id");
    if (!typeId.isNull() && !typeId.isUndefined())
        payload.insert("document_type_id", typeId);
    payload.insert("template_type", orNull(source, u"template_type"));
    payload.insert("folder_id", orNull(source, u"folder_id"));
    const QJsonValue body = source.value(u"body");
    if (body.isString() && !body.toString().isEmpty())
        payload.insert("body", body);
    // Copied whenever the key is there, even as null, while an empty body is left out.
    if (source.contains(u"body_delta"))
        payload.insert("body_delta", source.value(u"body_delta"));
    if (source.contains(u"medications"))
        payload.insert("medications", source.value(u"medications"));
    payload.insert("stored_file_id", orNull(source, u"stored_file_id"));
    payload.insert("status", status.isEmpty() ? QStringLiteral("published") : status);
    payload.insert("tag_ids", tagIdsOf(source));
    return payload;
}

QList<qint64> copiedViewerIds(const QJsonObject& viewersAnswer)
{
    QList<qint64> ids;
    const QJsonValue restricted = viewersAnswer.value(u"restricted");
    // A missing or non-boolean flag counts as unrestricted, and any viewers listed beside it are
    // then ignored.
    if (!restricted.isBool() || !restricted.toBool())
        return ids;
    for (const QJsonValue& viewer : viewersAnswer.value(u"viewers").toArray()) {
        // A viewer whose id does not read as an integer is skipped.
        if (const std::optional<qint64> id = jsonIdAsInt(viewer.toObject().value(u"id")))
            ids.append(*id);
    }
    return ids;
}

} // namespace oravela
