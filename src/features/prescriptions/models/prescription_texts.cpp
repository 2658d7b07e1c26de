/*
 * Builds the plain texts shown around a prescription: its summary and subtitle, the allergy
 * warning and the details of a dispensation; it also decodes the signed PDF from a signing answer.
 * The functions keep no state and read each JSON field defensively, so missing parts are left out
 * instead of failing.
 */
#include "features/prescriptions/models/prescription_texts.h"

#include "core/time/service_instant.h"
#include "features/prescriptions/models/prescription_record.h"

namespace oravela {

// Instructions replace the medication lines here, whereas prescriptionCopyText puts both in its
// result.
QString recentPrescriptionText(const QJsonObject& prescription)
{
    const QString instructions = medicationLineText(prescription, u"instructions").trimmed();
    if (!instructions.isEmpty())
        return instructions;
    QStringList lines;
    for (const QJsonValue& value : prescription.value(u"medications").toArray()) {
        if (!value.isObject())
            continue;
        const QJsonObject medication = value.toObject();
        const QJsonValue name = medication.value(u"name");
        QString line = name.isString() ? name.toString().trimmed() : QStringLiteral("Medicamento");
        QStringList parts;
        for (QStringView key : { u"dosage", u"frequency", u"duration" }) {
            const QString part = medicationLineText(medication, key).trimmed();
            if (!part.isEmpty())
                parts.append(part);
        }
        // The colon is added only when there is something after it, so a medication with just a
        // name gives "Dipirona" and not "Dipirona: ".
        if (!parts.isEmpty())
            line += QStringLiteral(": ") + parts.join(QStringLiteral(" · "));
        lines.append(line);
    }
    return lines.join(u'\n');
}

QString recentPrescriptionSubtitle(const QJsonObject& prescription)
{
    QStringList parts;
    // The day written in the text, whatever follows it.
    if (const std::optional<QDate> day = parseServiceDate(prescription.value(u"prescription_date")))
        parts.append(day->toString(QStringLiteral("dd/MM/yyyy")));
    if (isControlledPrescription(prescription))
        parts.append(QStringLiteral("Controle especial"));
    const QJsonValue author = prescription.value(u"author");
    if (author.isObject() && author.toObject().value(u"name").isString())
        parts.append(QStringLiteral("Por ") + author.toObject().value(u"name").toString());
    return parts.join(QStringLiteral(" · "));
}

// Expects at least one hit, since the sentence is built around the names; the alert calls it only
// when it holds matches.
QString allergyHitsText(const JsonList& hits)
{
    QStringList named;
    for (const QJsonObject& hit : hits) {
        const QString found = medicationLineText(hit, u"found");
        const QString allergy = medicationLineText(hit, u"allergy");
        // Only `found` is lowercased. "Dipirona" with allergy "dipirona" is named once, while
        // "Novalgina" with "dipirona" gives "Novalgina (contém dipirona)".
        named.append(found.toLower() == allergy ? found : found + QStringLiteral(" (contém ") + allergy + u')');
    }
    return QStringLiteral("A receita tem ") + named.join(QStringLiteral(", "))
        + QStringLiteral(". Confira a alergia na ficha antes de gerar.");
}

std::optional<QByteArray> signedPdfOf(const QJsonObject& reply)
{
    const QJsonValue value = reply.value(u"signed_pdf_base64");
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return std::nullopt;
    // Without the abort option Qt skips characters outside the alphabet and returns whatever bytes
    // remain, which could pass for a PDF. With it a stray character, even a line break in the
    // middle, gives no document.
    auto decoded = QByteArray::fromBase64Encoding(
        value.toString().trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

QStringList dispensationDetailLines(const QJsonObject& dispensation, const ClinicClock& clock)
{
    QStringList lines;
    const QString pharmacist = medicationLineText(dispensation, u"pharmacist_name").trimmed();
    if (!pharmacist.isEmpty())
        lines.append(pharmacist);
    if (const std::optional<QDateTime> at = serviceClinicTime(dispensation.value(u"dispensed_at"), clock))
        lines.append(at->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    const QString notes = medicationLineText(dispensation, u"notes").trimmed();
    if (!notes.isEmpty())
        lines.append(notes);
    return lines;
}

} // namespace oravela
