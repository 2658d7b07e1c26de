/*
 * Derives texts, numbers and yes/no answers from the JSON records of legal documents, without
 * keeping any state. Some functions judge a whole list, others one document, and the label,
 * deadline and message functions work on a grace map such as firstGrace() returns. That map comes
 * from the first postponable document alone, while the waiting time is the longest of the whole
 * list.
 */
#include "features/auth/models/legal_documents.h"

#include "core/time/service_instant.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

QJsonObject legalGraceOf(const QJsonObject& document) { return readMap(document, u"grace"); }

// Only a JSON true counts: a missing grace map, a missing key or the text "true" all give false.
bool legalCanPostpone(const QJsonObject& document)
{
    return legalGraceOf(document).value(u"can_postpone").toBool(false);
}

} // namespace

QString LegalDocuments::plainText(const QString& html)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression paragraphEnd(QStringLiteral("</p>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression itemEnd(QStringLiteral("</li>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blankLines(QStringLiteral("\\n{3,}"));
    QString text = html;
    // The tags that end a line are replaced before the general removal below, which would
    // otherwise run paragraphs together: paragraphs A and B become A, a blank line and B.
    text.replace(lineBreak, QStringLiteral("\n"));
    text.replace(paragraphEnd, QStringLiteral("\n\n"));
    text.replace(itemEnd, QStringLiteral("\n"));
    // Tags go before entities are decoded, or a "<" written as an entity could be taken for a tag
    // and removed with the text after it.
    text.remove(tag);
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // Last: "&amp;lt;" is the text "&lt;", not "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(blankLines, QStringLiteral("\n\n"));
    return text.trimmed();
}

QString LegalDocuments::title(const QJsonObject& document)
{
    return readText(document, u"title", QStringLiteral("Documento"));
}

QString LegalDocuments::titleWithVersion(const QJsonObject& document)
{
    // Missing and null both mean no version. Version 3 on a record without a title gives
    // "Documento (v3)".
    const QJsonValue version = document.value(u"version_number");
    if (version.isUndefined() || version.isNull())
        return title(document);
    return title(document) + QStringLiteral(" (v") + jsonIdAsString(version).value_or(QString()) + u')';
}

QString LegalDocuments::versionId(const QJsonObject& document)
{
    return jsonIdAsString(document.value(u"version_id")).value_or(QString());
}

bool LegalDocuments::allPostponable(const JsonList& documents)
{
    // all_of is true for an empty list, so emptiness is tested apart.
    return !documents.isEmpty() && std::all_of(documents.begin(), documents.end(), legalCanPostpone);
}

bool LegalDocuments::anyRequiresSignature(const JsonList& documents)
{
    return std::any_of(documents.begin(), documents.end(),
        [](const QJsonObject& document) { return document.value(u"requires_signature").toBool(false); });
}

int LegalDocuments::unlockSeconds(const JsonList& documents)
{
    double longest = 0;
    for (const QJsonObject& document : documents) {
        const QJsonValue seconds = legalGraceOf(document).value(u"unlock_seconds");
        // Waits that are not numbers are skipped and fractions are dropped: 4.9 and 12.7 give 12.
        if (seconds.isDouble())
            longest = std::max(longest, std::trunc(seconds.toDouble()));
    }
    // Clamped while still a double, because converting one beyond the range of int is undefined:
    // 1e12 becomes 9999.
    return int(std::clamp(longest, 0.0, 9999.0));
}

QJsonObject LegalDocuments::firstGrace(const JsonList& documents)
{
    const auto found = std::find_if(documents.begin(), documents.end(), legalCanPostpone);
    return found == documents.end() ? QJsonObject() : legalGraceOf(*found);
}

QString LegalDocuments::postponeLabel(const QJsonObject& grace)
{
    const qint64 left = readInt(grace, u"postpones_left");
    // Only exactly 1 takes the singular; 0 gives "Adiar (restam 0)".
    if (left == 1)
        return QStringLiteral("Adiar (resta 1)");
    return QStringLiteral("Adiar (restam %1)").arg(left);
}

QString LegalDocuments::deadlineLine(const QJsonObject& grace)
{
    const std::optional<QDateTime> deadline = serviceClinicTime(grace.value(u"deadline_at"));
    if (!deadline)
        return {};
    return QStringLiteral("Prazo para assinar: ") + deadline->toString(QStringLiteral("dd/MM/yyyy")) + u'.';
}

QString LegalDocuments::graceMessage(const QJsonObject& grace)
{
    const QString message = readText(grace, u"prompt_message").trimmed();
    return message.isEmpty() ? QStringLiteral("Seu contrato de uso está pronto para assinatura. Você pode assinar "
                                              "agora ou adiar por alguns dias.")
                             : message;
}

bool LegalDocuments::allAccepted(const JsonList& documents, const QHash<QString, bool>& accepted)
{
    if (documents.isEmpty())
        return false;
    return std::all_of(documents.begin(), documents.end(), [&accepted](const QJsonObject& document) {
        const QString id = versionId(document);
        // A document without a version id cannot be matched to a tick, so it blocks the whole
        // list; an id absent from the hash counts as not ticked.
        return !id.isEmpty() && accepted.value(id, false);
    });
}

} // namespace oravela
