/*
 * Answers the exams panel of a patient: listing, typed results, text extraction, completeness
 * checks and comparisons. Results are rows of "attachments" that carry an exam tag; rows without
 * one are listed as unclassified. A result points to its request through exam_request_id, and the
 * completeness check works out the request's pending, partial and missing fields from the results
 * joined to it. Filing a typed result does not touch the request, so its marks change when a check
 * is run afterwards. Extraction goes by the uploaded file's name and stores nothing.
 */
#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"
#include "text_fold.h"

#include <QRegularExpression>

namespace oravela::dev {

namespace {

const QString examAttachments = QStringLiteral("attachments");
const QString examRequests = QStringLiteral("exam_requests");

bool ofExamPatient(const QJsonObject& record, const QString& patientId)
{
    // The route parameter is text while a stored patient_id may be a number, as in the typed
    // results created below; idText brings the stored side to text before comparing.
    return DemoStore::idText(record.value("patient_id")) == patientId;
}

QJsonArray examRecordsOf(const DemoStore& store, const QString& collection, const QString& patientId)
{
    QJsonArray found;
    for (const QJsonValue& item : store.all(collection)) {
        if (ofExamPatient(item.toObject(), patientId))
            found.append(item);
    }
    return found;
}

// The system's exam tags, then the clinic's own (the record tags of the kind "exame").
QJsonArray examTags(const DemoStore& store)
{
    // A copy: QJsonArray detaches on write, so the clinic's tags appended below do not enter the
    // stored "exam_tags" collection.
    QJsonArray tags = store.all("exam_tags");
    for (const QJsonValue& item : store.all("medical_record_tags")) {
        const QJsonObject tag = item.toObject();
        if (tag.value("record_type") == QJsonValue("exame"))
            tags.append(
                QJsonObject { { "id", tag.value("id") }, { "name", tag.value("name") }, { "is_system", false } });
    }
    return tags;
}

bool isExamResult(const QJsonObject& attachment)
{
    // A missing key reads as Undefined and an explicit null as Null; both mean the attachment has
    // not been classified yet. The panel's split, the joined results and so the completeness check
    // all rest on this test.
    const QJsonValue tagId = attachment.value("exam_tag_id");
    return !tagId.isUndefined() && !tagId.isNull();
}

// A filed attachment (or typed result) as the exams panel reads a result.
QJsonObject examResult(const QJsonArray& tags, const QJsonObject& attachment)
{
    // A field the attachment lacks reads as Undefined, and QJsonObject leaves such a key out, so
    // the answer omits it instead of sending null. text_only is the exception, as toBool() gives
    // false for a missing value.
    QJsonObject result { { "id", attachment.value("id") }, { "file_name", attachment.value("file_name") },
        { "file_type", attachment.value("mime_type") }, { "stored_file_id", attachment.value("stored_file_id") },
        { "description", attachment.value("description") }, { "result_text", attachment.value("result_text") },
        { "uploaded_by", attachment.value("uploaded_by") }, { "created_at", attachment.value("created_at") },
        { "text_only", attachment.value("text_only").toBool() } };
    if (const QString request = DemoStore::idText(attachment.value("exam_request_id")); !request.isEmpty())
        result.insert("exam_request_id", request);
    // Without a match the result has no "tag" key. The loop runs to its end, so if a system tag
    // and a clinic tag shared an id, the clinic's, which comes later in the list, would be kept.
    for (const QJsonValue& tag : tags) {
        if (DemoStore::idText(tag.toObject().value("id")) == DemoStore::idText(attachment.value("exam_tag_id")))
            result.insert("tag", tag);
    }
    return result;
}

QJsonArray joinedResults(const DemoStore& store, const QString& patientId, const QString& requestId)
{
    QJsonArray joined;
    for (const QJsonValue& item : examRecordsOf(store, examAttachments, patientId)) {
        const QJsonObject attachment = item.toObject();
        // An attachment linked to the request but without an exam tag does not count towards it.
        if (isExamResult(attachment) && DemoStore::idText(attachment.value("exam_request_id")) == requestId)
            joined.append(attachment);
    }
    return joined;
}

// The title of the record entry a loose attachment was attached to.
QString examRecordTitle(const DemoStore& store, const QJsonObject& attachment)
{
    const auto record = store.find("medical_records", DemoStore::idText(attachment.value("medical_record_id")));
    return record ? record->value("title").toString() : QString();
}

// Requests whose record entry is still there, each with how many results are joined to it.
QJsonArray examRequestsOf(const DemoStore& store, const QString& patientId)
{
    QJsonArray requests;
    for (const QJsonValue& item : examRecordsOf(store, examRequests, patientId)) {
        QJsonObject request = item.toObject();
        // A request and its record entry share one id, which is why the same value is looked up in
        // "medical_records" and matched against exam_request_id.
        const QString id = DemoStore::idText(request.value("id"));
        if (!store.find("medical_records", id))
            continue;
        request.insert("results_count", joinedResults(store, patientId, id).size());
        // Taken off the answer's copy only; the stored request keeps its items, which coveredItems
        // and settleExamRequest need.
        request.remove("items");
        requests.append(request);
    }
    return requests;
}

QJsonObject patientExams(const DemoStore& store, const QString& patientId)
{
    const QJsonArray tags = examTags(store);
    QJsonArray results;
    QJsonArray unclassified;
    for (const QJsonValue& item : examRecordsOf(store, examAttachments, patientId)) {
        const QJsonObject attachment = item.toObject();
        if (isExamResult(attachment))
            results.append(examResult(tags, attachment));
        else
            unclassified.append(
                QJsonObject { { "id", attachment.value("id") }, { "file_name", attachment.value("file_name") },
                    { "record_title", examRecordTitle(store, attachment) } });
    }
    const QJsonArray requests = examRequestsOf(store, patientId);
    // Counts the filtered list, so a request whose record entry is gone does not raise the number.
    // The qint64 cast in the answer is needed because the count may be a long, which matches no
    // QJsonValue constructor exactly and would be ambiguous.
    const auto pending = std::count_if(
        requests.begin(), requests.end(), [](const QJsonValue& r) { return r.toObject().value("pending").toBool(); });
    return QJsonObject { { "tags", tags }, { "requests", requests }, { "results", results },
        { "unclassified", unclassified }, { "pending_count", qint64(pending) } };
}

// What a result covers of its request: the items named in its file name, description or text.
QStringList coveredItems(const QJsonObject& request, const QJsonObject& result)
{
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    // Joins the three fields into one string, with HTML tags cut from the result text so that
    // markup inside a word cannot break a match. Items are folded the same way and tested as plain
    // substrings, so "HDL" counts as covered wherever those letters appear, even inside a longer
    // word.
    const QString said = foldedText(result.value("file_name").toString() + u' ' + result.value("description").toString()
        + u' ' + result.value("result_text").toString().remove(markup));
    QStringList covered;
    for (const QJsonValue& item : request.value("items").toArray()) {
        if (said.contains(foldedText(item.toString())))
            covered.append(item.toString());
    }
    return covered;
}

// Marks the request with what its joined results still lack.
QStringList settleExamRequest(DemoStore& store, const QString& patientId, const QJsonObject& request)
{
    // Works from the whole set of joined results, not just the one being checked. With the items
    // Hemograma, TSH and Glicemia and a single result named "hemograma.pdf", covered holds
    // Hemograma and missing becomes TSH and Glicemia, in the order of the request; the request is
    // then partial and no longer pending.
    const QJsonArray joined = joinedResults(store, patientId, DemoStore::idText(request.value("id")));
    QSet<QString> covered;
    for (const QJsonValue& result : joined) {
        for (const QString& item : coveredItems(request, result.toObject()))
            covered.insert(item);
    }
    QStringList missing;
    for (const QJsonValue& item : request.value("items").toArray()) {
        if (!covered.contains(item.toString()))
            missing.append(item.toString());
    }
    // With no joined result the request goes back to pending and its stored missing list is
    // emptied, because nothing has arrived that could be incomplete. The returned list is not
    // emptied: it then names every item.
    store.update(examRequests, DemoStore::idText(request.value("id")),
        { { "pending", joined.isEmpty() }, { "partial", !joined.isEmpty() && !missing.isEmpty() },
            { "missing", QJsonArray::fromStringList(joined.isEmpty() ? QStringList() : missing) } });
    return missing;
}

FakeAnswer examCompleteness(DemoStore& store, const RecordedRequest& r)
{
    const QString patientId = r.params.value("id");
    const auto attachment = store.find(examAttachments, r.params.value("item"));
    // An attachment of another patient gets the same 404 as an unknown one.
    if (!attachment || !ofExamPatient(*attachment, patientId))
        return DevContext::notFound();
    const auto request = store.find(examRequests, DemoStore::idText(attachment->value("exam_request_id")));
    const QString action = r.json().toObject().value("action").toString();
    // A result filed without a request has nothing to be measured against, so this answer comes
    // before the action is considered.
    if (!request)
        return FakeAnswer::json(QJsonObject { { "checked", false } });
    // Clears the marks but leaves the results as they are. It lasts until the next check, as
    // settleExamRequest computes partial and missing afresh.
    if (action == u"dismiss") {
        store.update(examRequests, DemoStore::idText(request->value("id")),
            { { "partial", false }, { "missing", QJsonArray() } });
        return FakeAnswer::json(QJsonObject { { "dismissed", true } });
    }
    if (action == u"unlink") {
        QJsonObject unlinked = *attachment;
        unlinked.remove("exam_request_id");
        store.update(examAttachments, r.params.value("item"), unlinked);
        settleExamRequest(store, patientId, *request);
        return FakeAnswer::json(QJsonObject { { "unlinked", true } });
    }
    QJsonArray others;
    for (const QJsonValue& joined : joinedResults(store, patientId, DemoStore::idText(request->value("id")))) {
        if (DemoStore::idText(joined.toObject().value("id")) != r.params.value("item"))
            others.append(DemoStore::idText(joined.toObject().value("id")));
    }
    const QStringList missing = settleExamRequest(store, patientId, *request);
    // Tells whether this result would do without the others. If it names item A of A and B while a
    // second result names B, missing is empty yet alone_complete is false. coveredItems keeps
    // repeated items, so the two counts are comparable; a request with no items gives 0 and 0,
    // hence true.
    const bool alone = coveredItems(*request, *attachment).size() == request->value("items").toArray().size();
    return FakeAnswer::json(QJsonObject { { "checked", true }, { "missing", QJsonArray::fromStringList(missing) },
        { "others", others }, { "alone_complete", alone } });
}

// The demo's reading of a file, by its name.
FakeAnswer extractedExamText(const RecordedRequest& r)
{
    for (const tests::RecordedPart& part : r.parts) {
        if (part.name != u"file")
            continue;
        // The name goes through foldedText, so the words below are written without accents or
        // capitals. The first match answers: a name with both "ilegivel" and "lipid" is refused as
        // unreadable.
        const QString name = foldedText(part.fileName);
        if (name.contains(u"ilegivel"))
            return DevContext::unprocessable(QStringLiteral("O arquivo não tem texto legível."));
        if (name.contains(u"lipid")) {
            QString text = QStringLiteral(
                "## Perfil lipídico\n\n- **Colesterol total**: 182 mg/dL\n- **HDL**: 52 mg/dL\n- **LDL**: 108 mg/dL");
            // The stem fits both "completo" and "completa". Without it the text lacks
            // triglycerides, so a request that lists them can come out partial once this text is
            // saved as a result and checked.
            if (name.contains(u"complet"))
                text += QStringLiteral("\n- **Triglicerídeos**: 110 mg/dL");
            return FakeAnswer::json(QJsonObject { { "text", text } });
        }
        if (name.contains(u"hemo"))
            return FakeAnswer::json(QJsonObject { { "text",
                QStringLiteral("## Hemograma\n\n- **Hemoglobina**: 13,8 g/dL\n- **Leucócitos**: 6.500/mm³") } });
        return FakeAnswer::json(QJsonObject { { "text", QStringLiteral("Resultado sem valores reconhecidos.") } });
    }
    return DevContext::unprocessable(QStringLiteral("Envie o arquivo no campo file."));
}

// Markers found in the tag's results: a name met in two reports or more counts twice.
QJsonArray examMarkers(const DemoStore& store, const QString& patientId, const QString& tagId)
{
    static const QList<std::pair<QString, QString>> known { { QStringLiteral("Hemoglobina"), QStringLiteral("g/dL") },
        { QStringLiteral("Leucócitos"), QStringLiteral("/mm³") },
        { QStringLiteral("Glicemia"), QStringLiteral("mg/dL") },
        { QStringLiteral("Colesterol total"), QStringLiteral("mg/dL") },
        { QStringLiteral("Gordura corporal"), QStringLiteral("%") },
        { QStringLiteral("Massa magra"), QStringLiteral("kg") } };
    QJsonArray markers;
    for (const auto& [name, unit] : known) {
        // Counts results, not mentions: a report that names the marker three times still adds one
        // point.
        int points = 0;
        QString last;
        for (const QJsonValue& item : examRecordsOf(store, examAttachments, patientId)) {
            const QJsonObject result = item.toObject();
            if (DemoStore::idText(result.value("exam_tag_id")) != tagId)
                continue;
            const QString said
                = foldedText(result.value("result_text").toString() + u' ' + result.value("description").toString());
            if (!said.contains(foldedText(name)))
                continue;
            ++points;
            // Relies on created_at starting with the day as yyyy-MM-dd, where text order is date
            // order, so the greater string is the later day.
            last = std::max(last, result.value("created_at").toString().left(10));
        }
        // Markers found in no result are left out, so an empty array means there is nothing to
        // compare. The key is the folded name with underscores for spaces.
        if (points > 0)
            markers.append(QJsonObject { { "key", foldedText(name).replace(u' ', u'_') }, { "name", name },
                { "points", points }, { "unit", unit }, { "last_date", last } });
    }
    return markers;
}

FakeAnswer examComparison(const DemoStore& store, const RecordedRequest& r)
{
    const QJsonObject body = r.json().toObject();
    const QString tagId = DemoStore::idText(body.value("tag_id"));
    const QJsonArray markers = examMarkers(store, r.params.value("id"), tagId);
    // The preview comes before the empty check on purpose of its answer: with no markers it
    // returns an empty list, while the real comparison is refused with 422.
    if (body.value("preview").toBool())
        return FakeAnswer::json(QJsonObject { { "markers", markers } });
    if (markers.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Os laudos desta aba não trazem valores para comparar."));
    // Any format other than "chart", a missing one included, falls back to the table.
    const QString format
        = body.value("format").toString() == u"chart" ? QStringLiteral("gráfico") : QStringLiteral("tabela");
    return pdfAnswer(QStringLiteral("Comparativo em ") + format);
}

FakeAnswer createTypedExamResult(DemoStore& store, const RecordedRequest& r, const QJsonObject& user)
{
    const QJsonObject body = r.json().toObject();
    // The tag is required because isExamResult looks for it: a row without one would be listed as
    // unclassified. Trimming serves only this test; the text is stored as it was typed.
    if (DemoStore::idText(body.value("exam_tag_id")).isEmpty()
        || body.value("result_text").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe a tag e o resultado."));
    // The patient id is stored as a number, and toLongLong() gives 0 for text that is not one.
    // text_only marks a result that came without a file.
    QJsonObject record { { "patient_id", r.params.value("id").toLongLong() }, { "text_only", true },
        { "file_name", QStringLiteral("Resultado digitado") }, { "exam_tag_id", body.value("exam_tag_id") },
        { "result_text", body.value("result_text") }, { "description", body.value("description") },
        { "uploaded_by", user.value("name") }, { "created_at", store.clock().nowText() } };
    if (body.contains("exam_request_id"))
        record.insert("exam_request_id", body.value("exam_request_id"));
    const QJsonObject created = store.create(examAttachments, record);
    return FakeAnswer::json(QJsonObject { { "result", created } }, 201);
}

} // namespace

void registerExamRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/patients/{id}/exams", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(patientExams(store, r.params.value("id")));
    });
    context.onAuthed("POST", "/v1/patients/{id}/exam-results",
        [&store](const RecordedRequest& r, const QJsonObject& user) { return createTypedExamResult(store, r, user); });
    context.onAuthed("POST", "/v1/patients/{id}/exams/extract-text",
        [](const RecordedRequest& r, const QJsonObject&) { return extractedExamText(r); });
    context.onAuthed("POST", "/v1/patients/{id}/attachments/{item}/exam-completeness",
        [&store](const RecordedRequest& r, const QJsonObject&) { return examCompleteness(store, r); });
    context.onAuthed("POST", "/v1/patients/{id}/exams/compare",
        [&store](const RecordedRequest& r, const QJsonObject&) { return examComparison(store, r); });
}

} // namespace oravela::dev
