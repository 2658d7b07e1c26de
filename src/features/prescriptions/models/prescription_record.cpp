/*
 * Reads the service's prescription JSON and derives what a list row shows: title, badges, meta
 * line, tags and clipboard text. The small predicates on provider, Memed counterpart and signature
 * status come first, and the badges are built from them, so a change in one predicate also changes
 * the row. Text fields mostly go through medicationLineText, which turns a wrongly typed value
 * into an empty string, and the builders then leave out or replace empty parts.
 */
#include "features/prescriptions/models/prescription_record.h"

#include "core/time/service_instant.h"

namespace oravela {

namespace {

// A person may be missing or not an object: toObject() then yields an empty object and the name
// comes out empty, which callers treat as absent.
QString nameOf(const QJsonObject& prescription, QStringView key)
{
    return medicationLineText(prescription.value(key).toObject(), u"name").trimmed();
}

// Presence alone decides: a missing or null `memed` means no counterpart, while even an empty
// object counts as one.
bool hasMemedCounterpart(const QJsonObject& prescription)
{
    const QJsonValue memed = prescription.value(u"memed");
    return !memed.isUndefined() && !memed.isNull();
}

// The prescriber is the prescribing professional, else whoever typed it.
QString prescriberOf(const QJsonObject& prescription)
{
    const QString professional = nameOf(prescription, u"professional");
    return professional.isEmpty() ? nameOf(prescription, u"author") : professional;
}

} // namespace

// Also used for the prescription's own fields, such as title and instructions. Numbers are not
// converted: a dosage sent as 500 gives an empty string, while "500mg" is returned as it is,
// untrimmed.
QString medicationLineText(const QJsonObject& medication, QStringView key)
{
    const QJsonValue value = medication.value(key);
    return value.isString() ? value.toString() : QString();
}

// The provider alone is not enough: one written in Memed but with no `memed` value and no "signed"
// status is not signed.
bool isPrescriptionSigned(const QJsonObject& prescription)
{
    return readText(prescription, u"signature_status") == u"signed" || hasMemedCounterpart(prescription);
}

bool isFromMemed(const QJsonObject& prescription) { return readText(prescription, u"provider") == u"memed"; }

// Excludes prescriptions written in Memed, so this and isFromMemed are never both true and a row
// gets at most one of the two Memed badges.
bool isAuthenticatedInMemed(const QJsonObject& prescription)
{
    return !isFromMemed(prescription) && hasMemedCounterpart(prescription);
}

bool isControlledPrescription(const QJsonObject& prescription)
{
    return readText(prescription, u"type") == u"controlled";
}

std::optional<QString> prescriptionId(const QJsonObject& prescription)
{
    std::optional<QString> id = jsonIdAsString(prescription.value(u"id"));
    // An empty id becomes no id, so callers need a single test before using it.
    if (id && id->isEmpty())
        return std::nullopt;
    return id;
}

QString prescriptionTitle(const QJsonObject& prescription)
{
    const QString title = medicationLineText(prescription, u"title").trimmed();
    if (!title.isEmpty())
        return title;
    const JsonList medications = readList(prescription, u"medications");
    if (medications.isEmpty())
        return QStringLiteral("Prescrição");
    const QString first = medicationLineText(medications.first(), u"name");
    if (medications.size() == 1)
        return first.isEmpty() ? QStringLiteral("Prescrição") : first;
    // The suffix counts the medications after the first. With three of them and no name on the
    // first, the title is "Medicamento (+2)".
    return (first.isEmpty() ? QStringLiteral("Medicamento") : first)
        + QStringLiteral(" (+%1)").arg(medications.size() - 1);
}

std::optional<QDate> prescriptionDate(const QJsonObject& prescription)
{
    return parseServiceDate(prescription.value(u"prescription_date"));
}

QString prescriptionCopyText(const QJsonObject& prescription)
{
    QStringList lines;
    for (const QJsonObject& medication : readList(prescription, u"medications")) {
        QStringList parts;
        for (QStringView key : { u"dosage", u"frequency", u"duration" }) {
            const QString part = medicationLineText(medication, key);
            if (!part.isEmpty())
                parts.append(part);
        }
        lines.append(QStringLiteral("• ") + medicationLineText(medication, u"name") + QStringLiteral(": ")
            + parts.join(QStringLiteral(" · ")));
    }
    const QString instructions = medicationLineText(prescription, u"instructions").trimmed();
    if (!instructions.isEmpty()) {
        // The blank line and the heading separate instructions from the medications above; with no
        // medications the instructions are copied bare.
        if (!lines.isEmpty()) {
            lines.append(QString());
            if (!instructions.toLower().startsWith(u"instruções"))
                lines.append(QStringLiteral("Instruções:"));
        }
        lines.append(instructions);
    }
    return lines.join(u'\n');
}

// An explicit signature status is shown for Memed prescriptions too; Memed only suppresses "Não
// assinada". One written there with no status and an uncontrolled type gives "Simples" and
// "Memed".
QList<PrescriptionBadge> prescriptionBadges(const QJsonObject& prescription)
{
    QList<PrescriptionBadge> badges;
    badges.append(isControlledPrescription(prescription)
            ? PrescriptionBadge { QStringLiteral("Controlado"), PrescriptionBadgeTone::danger }
            : PrescriptionBadge { QStringLiteral("Simples"), PrescriptionBadgeTone::neutral });
    const bool memed = isFromMemed(prescription);
    const bool authenticated = isAuthenticatedInMemed(prescription);
    if (memed)
        badges.append({ QStringLiteral("Memed"), PrescriptionBadgeTone::info });
    if (authenticated)
        badges.append({ QStringLiteral("Autenticada na Memed"), PrescriptionBadgeTone::success });
    const QString status = readText(prescription, u"signature_status");
    if (status == u"signed")
        badges.append({ QStringLiteral("Assinada"), PrescriptionBadgeTone::success });
    else if (status == u"pending")
        badges.append({ QStringLiteral("Assinatura pendente"), PrescriptionBadgeTone::gold });
    else if (status == u"refused")
        badges.append({ QStringLiteral("Assinatura recusada"), PrescriptionBadgeTone::danger });
    else if (!memed && !authenticated)
        badges.append({ QStringLiteral("Não assinada"), PrescriptionBadgeTone::neutral });
    return badges;
}

QString prescriptionMetaLine(const QJsonObject& prescription, const ClinicClock& clock)
{
    QStringList parts;
    if (const std::optional<QDate> day = prescriptionDate(prescription))
        parts.append(day->toString(QStringLiteral("dd/MM/yyyy")));
    if (const std::optional<QDateTime> created = serviceClinicTime(prescription.value(u"created_at"), clock))
        parts.append(created->toString(QStringLiteral("HH:mm")));
    const QString prescriber = prescriberOf(prescription);
    if (!prescriber.isEmpty())
        parts.append(QStringLiteral("Por ") + prescriber);
    const QString author = nameOf(prescription, u"author");
    // When there is no professional the prescriber is already the author, so the name is not
    // repeated. Professional Ana with author Bruno gives "Por Ana · digitado por Bruno"; author
    // Bruno alone gives "Por Bruno".
    if (!author.isEmpty() && author != prescriber)
        parts.append(QStringLiteral("digitado por ") + author);
    return parts.join(QStringLiteral(" · "));
}

// Tags that are not objects or lack a text name are skipped, and a missing or non-array `tags`
// gives an empty list.
QStringList prescriptionTagNames(const QJsonObject& prescription)
{
    QStringList names;
    for (const QJsonValue& tag : prescription.value(u"tags").toArray()) {
        const QJsonValue name = tag.toObject().value(u"name");
        if (tag.isObject() && name.isString())
            names.append(name.toString());
    }
    return names;
}

} // namespace oravela
