/*
 * Writes the Portuguese sentences shown after exams are attached, marked or compared, and reshapes
 * the service's JSON for the exams panel. The functions keep no state and work on what they are
 * given. Both outcome texts, for marking and for attaching, get their wording for lost answers
 * from examUnconfirmedPart, so these read alike. Results flow from a sorted list into one group
 * per request, and a group then becomes the file list of its card.
 */
#include "features/clinical_media/models/exam_texts.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/time/service_instant.h"
#include "core/utils/plural_text.h"
#include "features/clinical_media/exam_result_upload.h"
#include "features/clinical_media/models/patient_exams.h"

#include <QJsonDocument>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace oravela {

// A number such as 3 goes through QVariant and comes out as "3"; null or a nested object becomes
// an empty text, so the list keeps its length.
QStringList examTextsOf(const QJsonValue& list)
{
    QStringList texts;
    for (const QJsonValue& item : list.toArray())
        texts.append(item.isString() ? item.toString() : item.toVariant().toString());
    return texts;
}

QString examClassifyNotice(qsizetype count)
{
    if (count == 1)
        return QStringLiteral("1 arquivo anexado ao prontuário ainda não está marcado como exame.");
    return QString::number(count)
        + QStringLiteral(" arquivos anexados ao prontuário ainda não estão marcados como exame.");
}

// Names whose answer was lost: they may be done, and the list read again tells.
QString examUnconfirmedPart(const QStringList& names)
{
    return QStringLiteral("Sem confirmação de ") + names.join(QStringLiteral(", "))
        + QStringLiteral(": a resposta do servidor não chegou inteira; confira a lista antes de tentar de novo.");
}

namespace {

// Failures take the place of the success sentence: with two marked and one failed name, just the
// failed name is told.
QString examMarkedText(int marked, const QStringList& failedNames)
{
    if (!failedNames.isEmpty())
        return QStringLiteral("Não deu para marcar: ") + failedNames.join(QStringLiteral(", ")) + u'.';
    if (marked == 1)
        return QStringLiteral("Exame marcado. Ele já aparece no histórico.");
    return QString::number(marked) + QStringLiteral(" exames marcados. Eles já aparecem no histórico.");
}

} // namespace

QString examClassifyOutcome(int marked, const QStringList& failedNames, const QStringList& unconfirmed)
{
    if (unconfirmed.isEmpty())
        return examMarkedText(marked, failedNames);
    const QString unknown = examUnconfirmedPart(unconfirmed);
    // With nothing marked and no failed names the first sentence would read "0 exames marcados",
    // so the lost answers then stand alone.
    return marked == 0 && failedNames.isEmpty() ? unknown : examMarkedText(marked, failedNames) + u' ' + unknown;
}

QString examAttachNotice(
    int attached, const QStringList& failures, const QStringList& untagged, const QStringList& unconfirmed)
{
    if (failures.isEmpty() && untagged.isEmpty() && unconfirmed.isEmpty())
        return attached == 1 ? QStringLiteral("Resultado anexado.")
                             : QString::number(attached) + QStringLiteral(" resultados anexados.");
    QString text = attached >= 1
        ? countedText(attached, QStringLiteral("anexado"), QStringLiteral("anexados")) + QStringLiteral(". ")
        : QString();
    QStringList parts;
    if (!failures.isEmpty())
        parts.append(QStringLiteral("Não deu para anexar: ") + failures.join(QStringLiteral(" · ")));
    // An untagged file gets its own part with its name first: it was filed, so it must not read as
    // one of the failures.
    for (const QString& name : untagged)
        parts.append(name + QStringLiteral(": anexado, sem etiqueta"));
    if (!unconfirmed.isEmpty())
        parts.append(examUnconfirmedPart(unconfirmed));
    return text + parts.join(QStringLiteral(" · "));
}

QString examMarkerDate(const QString& text)
{
    // The service joins the numbers as they are, so "2024-3-5" comes unpadded: rewritten as written.
    const QStringList parts = text.split(u'-');
    const auto digits = [](const QString& part) {
        // all_of is true for an empty range, so the isEmpty test is what keeps "2024--5" out of
        // the rewriting.
        return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
    };
    // "2024-3-5" becomes "5/3/2024". An instant such as "2024-03-05T10:00:00Z" also splits in
    // three, but its last part holds letters, so it goes on to the clinic-day reading.
    if (parts.size() == 3 && std::all_of(parts.begin(), parts.end(), digits))
        return parts.at(2) + u'/' + parts.at(1) + u'/' + parts.at(0);
    const std::optional<QDate> day = serviceClinicDay(QJsonValue(text));
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : text;
}

QString examMarkerSubtitle(const QJsonObject& marker)
{
    const qint64 points = jsonWholePart(marker.value(u"points")).value_or(0);
    QStringList parts { points == 1 ? QStringLiteral("1 coleta")
                                    : QString::number(points) + QStringLiteral(" coletas") };
    if (const QString unit = readText(marker, u"unit"); !unit.isEmpty())
        parts.append(unit);
    if (const QJsonValue last = marker.value(u"last_date"); last.isString())
        parts.append(QStringLiteral("última ") + examMarkerDate(last.toString()));
    return parts.join(QStringLiteral(" · "));
}

QString examPartialConfirmText(const QStringList& missing)
{
    return QStringLiteral("Comparando com o pedido, falta: ") + missing.join(QStringLiteral(", "))
        + QStringLiteral(".\n\nQuer juntar mesmo assim? Ele fica como resultado parcial até chegar o restante.");
}

QString examReplacePartialText(qsizetype others)
{
    if (others == 1)
        return QStringLiteral("Este resultado traz tudo o que foi pedido. Quer substituir o resultado parcial que já "
                              "estava juntado?");
    return QStringLiteral("Este resultado traz tudo o que foi pedido. Quer substituir os ") + QString::number(others)
        + QStringLiteral(" resultados que já estavam juntados?");
}

QString examPartialInfoText(const QStringList& missing)
{
    // With no names to list, the sentence below would end in an empty "Ainda falta: ", so a
    // general one is used.
    if (missing.isEmpty())
        return QStringLiteral("O resultado juntado não traz tudo o que o pedido pediu.");
    return QStringLiteral("Ainda falta: ") + missing.join(QStringLiteral(", "))
        + QStringLiteral(".\n\nQuando chegar, anexe pelo botão da solicitação.");
}

std::optional<QJsonObject> examCompareTag(const JsonList& tags, const std::optional<QString>& selectedId)
{
    // Without this return a tag that has no id would match the missing selection, since two empty
    // optionals compare equal.
    if (!selectedId)
        return std::nullopt;
    for (const QJsonObject& tag : tags) {
        if (jsonIdAsString(tag.value(u"id")) == selectedId && isComparableExamTag(tag))
            return tag;
    }
    return std::nullopt;
}

JsonList examRequestFiles(const JsonList& joinedResults)
{
    JsonList files;
    for (const QJsonObject& result : joinedResults) {
        if (readBool(result, u"text_only"))
            continue;
        files.append(QJsonObject { { QStringLiteral("name"), result.value(u"file_name") },
            { QStringLiteral("mime_type"), result.value(u"file_type") },
            { QStringLiteral("stored_file_id"), result.value(u"stored_file_id") } });
    }
    return files;
}

// Appending keeps the incoming order, so a group is newest first only when the caller sorted
// beforehand. Results with no request id are left out.
QHash<QString, JsonList> examResultsByRequest(const JsonList& sortedResults)
{
    QHash<QString, JsonList> byRequest;
    for (const QJsonObject& result : sortedResults) {
        if (const std::optional<QString> request = jsonIdAsString(result.value(u"exam_request_id")))
            byRequest[*request].append(result);
    }
    return byRequest;
}

std::optional<QString> examServiceMessage(std::exception_ptr error)
{
    // An exception_ptr can be inspected only by throwing it again; a null one must not be rethrown
    // and ends at the last return.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        if (!failure.hasResponse())
            return std::nullopt;
        if (std::optional<QString> said = messageFromApiResponse(failure.body()))
            return said;
        // A bytes answer keeps its JSON error undecoded; only strict UTF-8 is read.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The conversion to QString is what runs the decoder, so hasError has meaning only after
        // this line. Stateless makes a sequence cut off at the end count as an error instead of
        // waiting for more bytes.
        const QString text = utf8(failure.rawBody());
        if (utf8.hasError())
            return std::nullopt;
        // Text that is not a JSON object gives an empty object here, not an exception.
        return messageFromApiResponse(QJsonDocument::fromJson(text.toUtf8()).object());
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace oravela
