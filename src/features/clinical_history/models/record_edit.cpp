/*
 * Builds what an edit sends and decides whether a record, or the supplies of an execution, may
 * still change, reading the entry's JSON afresh on each call.
 */
#include "features/clinical_history/models/record_edit.h"

#include "core/json/json_read.h"
#include "features/clinical_history/models/record_sections.h"

namespace oravela {

QJsonObject recordEditPayload(
    const QJsonObject& entry, const QString& title, const QString& body, const QJsonArray& delta, const QString& type)
{
    QJsonObject payload {
        { "title", title.trimmed() },
        { "body", body },
        { "body_delta", delta },
        { "record_type", type.isEmpty() ? readText(entry, u"record_type", QStringLiteral("note")) : type },
    };
    // Without a metadata object the key is left out of the payload instead of being sent as null.
    if (entry.value(u"metadata").isObject())
        payload.insert("metadata", entry.value(u"metadata"));
    return payload;
}

bool recordIsEditable(const QJsonObject& entry)
{
    const QJsonValue editable = entry.value(u"editable");
    // Only a boolean false closes the record; a null, 0 or "false" leaves it open.
    return !(editable.isBool() && !editable.toBool());
}

bool canEditRecordSupplies(const QJsonObject& entry, bool canWrite)
{
    // Stricter than recordIsEditable: a missing flag refuses here.
    const QJsonValue editable = entry.value(u"editable");
    return canWrite && readText(entry, u"record_type") == u"agendamento" && editable.isBool() && editable.toBool()
        && !readBool(entry, u"is_legacy")
        && !recordValueText(readMap(entry, u"metadata").value(u"appointment_id")).isEmpty();
}

} // namespace oravela
