/*
 * Reads a stored prescription back as plain text or as rich text operations. opsOf() prefers the
 * stored delta and falls back to textOf(), which itself prefers the instructions over the
 * medication list.
 */
#include "features/patient_documents_panel/models/prescription_text.h"

#include "core/json/json_read.h"
#include "core/rich_text/rich_text_content.h"

namespace oravela::prescription_text {

QString textOf(const QJsonObject& prescription)
{
    const QString instructions = readText(prescription, u"instructions").trimmed();
    if (!instructions.isEmpty())
        return instructions;
    QStringList lines;
    for (const QJsonObject& medication : readList(prescription, u"medications")) {
        QStringList parts;
        for (const char16_t* key : { u"name", u"dosage", u"frequency", u"duration" }) {
            const QJsonValue value = medication.value(QStringView(key));
            // Blank or non-text fields are skipped without leaving a stray separator:
            // "Amoxicilina", "500 mg", "" and "7 dias" give "Amoxicilina - 500 mg - 7 dias".
            if (value.isString() && !value.toString().trimmed().isEmpty())
                parts.append(value.toString().trimmed());
        }
        if (!parts.isEmpty() && medication.value(u"name").isString())
            lines.append(parts.join(QStringLiteral(" - ")));
    }
    return lines.join(u'\n');
}

QJsonArray opsOf(const QJsonObject& prescription)
{
    const std::optional<QJsonArray> stored
        = RichTextContent::opsFromDeltaJson(prescription.value(u"instructions_delta"));
    if (stored && !stored->isEmpty())
        return *stored;
    const QString text = textOf(prescription);
    if (text.isEmpty())
        return {};
    // A rich text delta document ends with a line break, which the trimmed text lacks.
    return QJsonArray { QJsonObject { { "insert", text.endsWith(u'\n') ? text : text + u'\n' } } };
}

} // namespace oravela::prescription_text
