/*
 * Turns the loose JSON of signature requests, templates and documents into the texts, tones,
 * orders and choices that screens show. The functions are free and hold no state; they test the
 * JSON type wherever a missing value must read differently from an empty text. The two line
 * builders share signatureTimeText and signatureStatusLabel and join their parts with a middle
 * dot. signatureSourceHasBody feeds both the template filter and signatureSourceHasPdf, so a
 * change there moves both.
 */
#include "features/signatures/models/signature_records.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <QLocale>

#include <algorithm>

namespace oravela {

namespace {

// Gives an empty string when the value holds no readable time, which the line builders take as a
// sign to leave the part out.
QString signatureTimeText(const QJsonValue& value, const ClinicClock& clock)
{
    const std::optional<QDateTime> time = serviceClinicTime(value, clock);
    return time ? time->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

} // namespace

QString signatureStatusLabel(const QJsonValue& status, const QString& missing)
{
    if (!status.isString())
        return missing;
    const QString text = status.toString();
    if (text == u"pending")
        return QStringLiteral("Pendente");
    if (text == u"signed")
        return QStringLiteral("Assinado");
    if (text == u"refused")
        return QStringLiteral("Recusado");
    return text;
}

SignatureTone signatureTone(const QJsonValue& status, bool missingIsPending)
{
    // The flag matters for a status that is not text. A text outside the two known ones, such as
    // "refused", is `other` whatever the flag says.
    if (!status.isString())
        return missingIsPending ? SignatureTone::pending : SignatureTone::other;
    if (status.toString() == u"signed")
        return SignatureTone::signed_;
    return status.toString() == u"pending" ? SignatureTone::pending : SignatureTone::other;
}

bool signatureDeletable(const QJsonObject& request)
{
    // An empty text is still a text, so unlike a missing status it does not count as pending.
    const QJsonValue status = request.value(u"status");
    return !status.isString() || status.toString() == u"pending";
}

QString completeSignatureLink(const QString& link, const QString& webOrigin)
{
    if (link.isEmpty() || link.startsWith(u"http"))
        return link;
    // The two are joined as they are, so a relative link has to bring its own leading slash.
    return webOrigin + link;
}

JsonList signaturesNewestFirst(const JsonList& requests)
{
    JsonList sorted = requests;
    // Undated records compare as equal to each other, which keeps the ordering valid for the sort
    // and leaves them in the order they came. For example 10:00, undated A, 12:00, undated B
    // becomes 12:00, 10:00, A, B.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const std::optional<QDateTime> left = parseServiceInstant(a.value(u"created_at"));
        const std::optional<QDateTime> right = parseServiceInstant(b.value(u"created_at"));
        if (!left || !right)
            return left.has_value() && !right.has_value();
        return *left > *right;
    });
    return sorted;
}

QString signatureListSubtitle(const QJsonObject& request, const ClinicClock& clock)
{
    QStringList parts;
    if (const QJsonValue name = request.value(u"patient").toObject().value(u"full_name"); name.isString())
        parts.append(name.toString());
    parts.append(
        QStringLiteral("Status: ") + signatureStatusLabel(request.value(u"status"), QStringLiteral("Pendente")));
    if (const QString when = signatureTimeText(request.value(u"created_at"), clock); !when.isEmpty())
        parts.append(when);
    return parts.join(QStringLiteral(" · "));
}

QString patientSignatureHistoryLine(const QJsonObject& request, const ClinicClock& clock)
{
    QStringList parts { signatureStatusLabel(request.value(u"status"), QStringLiteral("—")) };
    const bool isSigned = request.value(u"status") == QJsonValue(QStringLiteral("signed"));
    // A signer's name on a request that is not signed is ignored.
    if (const QString signer = readText(request, u"signatory_name").trimmed(); isSigned && !signer.isEmpty())
        parts.append(QStringLiteral("por ") + signer);
    const QString signedAt = signatureTimeText(request.value(u"signed_at"), clock);
    const QString sentAt = signatureTimeText(request.value(u"created_at"), clock);
    // A signed request without a readable signing time falls back to the sending time, as in
    // "Assinado · por Ana Lima · enviado em 05/03/2025 14:30".
    if (isSigned && !signedAt.isEmpty())
        parts.append(QStringLiteral("em ") + signedAt);
    else if (!sentAt.isEmpty())
        parts.append(QStringLiteral("enviado em ") + sentAt);
    return parts.join(QStringLiteral(" · "));
}

bool signatureSourceHasBody(const QJsonObject& document)
{
    // The flag lets a record count without carrying its text. If it is absent or anything but
    // true, the body itself decides, and one made of spaces is no body.
    if (document.value(u"has_body") == QJsonValue(true))
        return true;
    const QJsonValue body = document.value(u"body");
    return body.isString() && !body.toString().trimmed().isEmpty();
}

JsonList signatureTemplatesWithBody(const JsonList& templates)
{
    JsonList usable;
    for (const QJsonObject& record : templates) {
        if (signatureSourceHasBody(record))
            usable.append(record);
    }
    return usable;
}

bool signatureSourceHasPdf(const QJsonObject& document)
{
    const QJsonObject file = document.value(u"stored_file").toObject();
    return signatureSourceHasBody(document)
        || (readText(file, u"mime_type") == u"application/pdf" && readText(file, u"status") == u"ready");
}

QJsonObject signaturePreviewFile(const QJsonObject& request)
{
    const QJsonValue signedFile = request.value(u"signed_stored_file");
    return signedFile.isObject() ? signedFile.toObject() : request.value(u"stored_file").toObject();
}

std::optional<QString> signatureStoredFileToOpen(const QJsonObject& request)
{
    // The first id that is not empty wins. With no signed file, an empty `stored_file_id` and a
    // `stored_file` whose id is "f7", the result is "f7".
    for (const QJsonValue& id : { request.value(u"signed_stored_file").toObject().value(u"id"),
             request.value(u"stored_file_id"), request.value(u"stored_file").toObject().value(u"id") }) {
        if (const std::optional<QString> text = jsonIdAsString(id); text && !text->isEmpty())
            return text;
    }
    return std::nullopt;
}

QString publicSignedAtText(const QJsonValue& value)
{
    // Trimming serves the emptiness test alone: an unreadable text is later returned with its
    // spaces.
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return QStringLiteral("—");
    const std::optional<QDateTime> instant = parseServiceInstant(value);
    if (!instant)
        return value.toString();
    // Whoever checks a document reads the time on their own clock: the page belongs to no clinic.
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .toString(instant->toLocalTime(), QStringLiteral("d 'de' MMM 'de' yyyy HH:mm"));
}

} // namespace oravela
