/*
 * Merges two lists of signature requests into one, newest first, and words the texts shown for a
 * request. The merge stamps each record with "_kind", which isDocumentSignatureRequest() reads
 * later, so that test belongs after the merge. Blank document labels and requester names are
 * replaced by general words.
 */
#include "features/signatures/models/incoming_signature_requests.h"

#include "core/time/service_instant.h"

#include <algorithm>

namespace oravela {

namespace {

// A blank text names nothing: the sentence says "o documento" rather than "em ." with nothing between.
QString namedOr(const QJsonObject& record, QStringView key, const QString& fallback)
{
    const QString text = readText(record, key).trimmed();
    return text.isEmpty() ? fallback : text;
}

} // namespace

JsonList mergedIncomingSignatureRequests(const JsonList& prescriptions, const JsonList& documents)
{
    JsonList merged;
    // Each record is copied by the loop, so the caller's lists stay without the "_kind" key.
    for (QJsonObject request : prescriptions) {
        request.insert(QStringLiteral("_kind"), QStringLiteral("prescription"));
        merged.append(request);
    }
    for (QJsonObject request : documents) {
        request.insert(QStringLiteral("_kind"), QStringLiteral("document"));
        merged.append(request);
    }
    // By the instants themselves: texts in other zones or precisions would not sort as text.
    std::stable_sort(merged.begin(), merged.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const std::optional<QDateTime> left = parseServiceInstant(a.value(u"created_at"));
        const std::optional<QDateTime> right = parseServiceInstant(b.value(u"created_at"));
        // A readable date goes before an unreadable one. Two unreadable ones compare as equal, and
        // the stable sort keeps their order, prescriptions ahead of documents. With both readable,
        // 10:00-03:00 is 13:00 UTC and so comes before 12:30 UTC.
        if (!left || !right)
            return left.has_value() && !right.has_value();
        return *left > *right;
    });
    return merged;
}

bool isDocumentSignatureRequest(const QJsonObject& request) { return readText(request, u"_kind") == u"document"; }

QString incomingSignatureSentence(const QJsonObject& request)
{
    QString sentence = QStringLiteral("Pediu sua assinatura em ")
        + namedOr(request, u"document_label", QStringLiteral("o documento"));
    // With the label "Atestado" and no patient the result is "Pediu sua assinatura em Atestado."
    if (const QString patient = readText(request, u"patient_name"); !patient.isEmpty())
        sentence += QStringLiteral(" do paciente ") + patient;
    return sentence + u'.';
}

QString incomingSignatureQuestion(const QJsonObject& request)
{
    return QStringLiteral("Você vai assinar ") + namedOr(request, u"document_label", QStringLiteral("o documento"))
        + QStringLiteral(" do paciente ") + readText(request, u"patient_name")
        + QStringLiteral(" com o seu certificado. A assinatura é sua responsabilidade.");
}

QString incomingSignatureRequester(const QJsonObject& request)
{
    // A missing requester becomes an empty object, so it ends in the same fallback as a blank
    // name.
    return namedOr(request.value(u"requester").toObject(), u"name", QStringLiteral("Colaborador"));
}

} // namespace oravela
