/*
 * Tests the entry's own flags first and its kind second, and only then reduces the stored rich
 * text to plain text, with `body` handed along beside `body_delta`.
 */
#include "features/clinical_history/models/record_whatsapp.h"

#include "core/json/json_read.h"
#include "core/rich_text/rich_text_content.h"

namespace oravela {

QString recordWhatsAppMessage(const HistoryEntry& entry)
{
    if (readBool(entry.record, u"is_document") || readBool(entry.record, u"is_prescription"))
        return {};
    const QString kind = historyEntryKind(entry);
    if (kind == u"document" || kind == u"prescription")
        return {};
    return RichTextContent::plainTextFromStored(entry.record.value(u"body_delta"), readText(entry.record, u"body"));
}

} // namespace oravela
