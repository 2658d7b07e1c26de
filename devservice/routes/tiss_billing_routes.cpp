/*
 * Answers the TISS billing routes from the demo store: the guides of appointments, a money summary
 * per insurer, and the batches that gather ready guides of one insurer and one type. A batch is
 * created `closed`, becomes `sent`, and a return that settles its last guide makes it `paid` or
 * `partially_paid`; the handlers check that status before they write. The tie between the two is
 * `batch_id` on the guide, so a batch's file and the outcome of its return are found by scanning
 * the guides. Registration first gives the batches already stored their files, then adds the guide
 * routes and the batch routes.
 */
#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"
#include "tiss_records.h"

#include <QJsonArray>
#include <QUuid>

namespace oravela::dev {

namespace {

QString tissBillingId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

FakeAnswer tissBillingWrapped(const QString& key, const QJsonValue& value)
{
    return FakeAnswer::json(QJsonObject { { key, value } });
}

// What reception may type on a guide.
const QStringList& tissGuideFields()
{
    // The guide's PUT copies these keys and drops the others, so a body cannot set `status`,
    // `batch_id` or `total_cents`.
    static const QStringList fields { "authorization_password", "operator_guide_number", "authorization_date",
        "authorization_valid_until", "validation_code", "validation_absence_reason", "card_number", "card_valid_until",
        "consultation_type", "care_type", "care_character", "clinical_indication" };
    return fields;
}

// The batch's TISS file, kept as a stored file the download route serves.
QString storeBatchFile(DemoStore& store, const QJsonObject& batch, const QStringList& guideNumbers)
{
    // A batch with guides 101 and 102 gives one `loteGuias` element holding two `guia` lines; with
    // no guides the element is written empty.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<loteGuias numero=\"%1\">\n")
                      .arg(batch.value(u"number").toString());
    for (const QString& number : guideNumbers)
        xml += QStringLiteral("  <guia numeroGuiaPrestador=\"%1\"/>\n").arg(number);
    xml += QStringLiteral("</loteGuias>\n");
    // The id comes from the batch, so batch 7 has `tiss-xml-7` each time. Removing it before
    // creating it lets this run again for the same batch without leaving two files under one id.
    const QString id = QStringLiteral("tiss-xml-") + DemoStore::idText(batch.value(u"id"));
    store.remove("stored_files", id);
    // The store keeps JSON, which has no raw bytes, so the content goes in as base64.
    // `storage_key` is new at each call even though the id stays the same.
    store.create("stored_files",
        QJsonObject { { "id", id }, { "storage_key", QUuid::createUuid().toString(QUuid::Id128) },
            { "original_name", QStringLiteral("lote-%1.xml").arg(batch.value(u"number").toString()) },
            { "mime_type", "application/xml" }, { "bytes", QString::fromLatin1(xml.toUtf8().toBase64()) },
            { "status", "completed" } });
    return id;
}

// Finds the guides by their `batch_id`, so a new batch's guides have to be marked with it before
// this is called.
QStringList batchGuideNumbers(DemoStore& store, const QString& batchId)
{
    QStringList numbers;
    for (const QJsonValue& value : store.all("tiss_guides")) {
        if (DemoStore::idText(value.toObject().value(u"batch_id")) == batchId)
            numbers.append(value.toObject().value(u"provider_guide_number").toVariant().toString());
    }
    return numbers;
}

// Says why these guides cannot form a batch, or nothing when they can. It writes nothing and stops
// at the first problem, so a refused request leaves the store as it was.
std::optional<QString> newBatchProblem(DemoStore& store, const QString& insurerId, const QJsonArray& ids)
{
    // Both ends are allowed. Refusing an empty list here is also what lets the caller take the
    // first id without a test.
    if (ids.isEmpty() || ids.size() > 100)
        return QStringLiteral("Escolha de 1 a 100 guias prontas.");
    // Empty until the first guide sets it; after that each guide is compared with the one before.
    // With types A, A, B the third is refused.
    std::optional<QString> type;
    for (const QJsonValue& id : ids) {
        const std::optional<QJsonObject> guide = tissGuideById(store, DemoStore::idText(id));
        // An unknown id gets the same message as a guide that is not ready.
        if (!guide || guide->value(u"status").toString() != u"ready")
            return QStringLiteral("Só guias prontas entram no lote.");
        if (DemoStore::idText(guide->value(u"health_insurer_id")) != insurerId)
            return QStringLiteral("As guias do lote são de um mesmo convênio.");
        if (type && *type != guide->value(u"type").toString())
            return QStringLiteral("As guias do lote são de um mesmo tipo.");
        type = guide->value(u"type").toString();
    }
    return std::nullopt;
}

// One above the highest number, compared as numbers and not as text: "9" and "10" give "11". Gaps
// are not filled, so 3 and 5 give 6, and an empty store starts at 1. Undoing the batch with the
// highest number frees that number for the next one.
QString nextBatchNumber(const DemoStore& store)
{
    qint64 last = 0;
    for (const QJsonValue& batch : store.all("tiss_batches"))
        last = std::max(last, batch.toObject().value(u"number").toVariant().toLongLong());
    return QString::number(last + 1);
}

// Registers the routes that read and edit single guides. Three of them start from the
// appointment's id, not the guide's, and reach the guide through tissGuideOf.
void registerGuideRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString guide = QStringLiteral("/v1/appointments/{id}/tiss-guide");
    context.onAuthed("GET", guide, [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto appointment = store.find("appointments", tissBillingId(r));
        if (!appointment)
            return DevContext::notFound();
        const std::optional<QJsonObject> found = tissGuideOf(store, *appointment);
        // An appointment without a guide is a normal answer here, with `guide` null; the PUT and
        // PDF routes treat it as not found.
        return tissBillingWrapped("guide", found ? QJsonValue(*found) : QJsonValue(QJsonValue::Null));
    });
    context.onAuthed("PUT", guide, [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto appointment = store.find("appointments", tissBillingId(r));
        // Folds a missing appointment and a missing guide into one empty value, so a single test
        // covers both.
        const std::optional<QJsonObject> current = appointment ? tissGuideOf(store, *appointment) : std::nullopt;
        if (!current)
            return DevContext::notFound();
        if (!tissGuideOpen(*current))
            return DevContext::unprocessable(QStringLiteral("A guia não muda mais: ela já entrou num lote."));
        const QJsonObject body = r.json().toObject();
        QJsonObject changes;
        for (const QString& field : tissGuideFields()) {
            if (body.contains(field))
                changes.insert(field, body.value(field));
        }
        // The store is updated by the guide's own id. The guide is then read again through
        // tissGuideOf, so the answer is built from the stored changes.
        store.update("tiss_guides", DemoStore::idText(current->value(u"id")), changes);
        return tissBillingWrapped("guide", *tissGuideOf(store, *appointment));
    });
    context.onAuthed("GET", guide + "/pdf", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto appointment = store.find("appointments", tissBillingId(r));
        const std::optional<QJsonObject> found = appointment ? tissGuideOf(store, *appointment) : std::nullopt;
        if (!found)
            return DevContext::notFound();
        // Both values go into one arg() call, which fills the places in a single pass; with
        // chained calls, a "%2" inside the first value would be taken for a place to fill.
        return pdfAnswer(
            QStringLiteral("Guia TISS %1 - %2")
                .arg(found->value(u"provider_guide_number").toString(), found->value(u"patient_name").toString()));
    });
    context.onAuthed("GET", "/v1/tiss/guides", [&store](const RecordedRequest& r, const QJsonObject&) {
        // An empty filter lets everything through, so a call without parameters lists all the
        // guides.
        const QString status = r.queryValue(QStringLiteral("status"));
        const QString from = r.queryValue(QStringLiteral("from"));
        const QString to = r.queryValue(QStringLiteral("to"));
        QJsonArray found;
        for (const QJsonValue& value : tissGuides(store)) {
            const QJsonObject guide = value.toObject();
            // Days are compared as text, which follows the calendar for year-month-day dates. Both
            // bounds are included: a guide executed on `from` or on `to` is listed.
            const QString day = guide.value(u"executed_on").toString();
            if ((!status.isEmpty() && guide.value(u"status").toString() != status) || (!from.isEmpty() && day < from)
                || (!to.isEmpty() && day > to))
                continue;
            found.append(guide);
        }
        return tissBillingWrapped("guides", found);
    });
}

// Per insurer, over the guides of the period: what was produced and where that money stands.
QJsonObject summaryOf(DemoStore& store, const QString& from, const QString& to)
{
    // Rows are found by insurer id, but a QHash has no dependable order; `order` keeps the
    // insurers as they first appear among the guides.
    QHash<QString, QJsonObject> rows;
    QStringList order;
    // Collected once up front, so the loop over the guides looks a batch's status up instead of
    // scanning the batches each time.
    QHash<QString, QString> batchStatus;
    for (const QJsonValue& batch : store.all("tiss_batches"))
        batchStatus.insert(
            DemoStore::idText(batch.toObject().value(u"id")), batch.toObject().value(u"status").toString());
    for (const QJsonValue& value : tissGuides(store)) {
        const QJsonObject guide = value.toObject();
        const QString day = guide.value(u"executed_on").toString();
        const QString status = guide.value(u"status").toString();
        // Cancelled guides count nowhere, not even in `guides_count`. The dates follow the same
        // inclusive text comparison as the guides list.
        if ((!from.isEmpty() && day < from) || (!to.isEmpty() && day > to) || status == u"cancelled")
            continue;
        const QString insurer = DemoStore::idText(guide.value(u"health_insurer_id"));
        // The row is made at the insurer's first guide that passes the filter, so an insurer with
        // none in the period has no row.
        if (!rows.contains(insurer)) {
            order.append(insurer);
            rows.insert(insurer,
                QJsonObject { { "health_insurer_id", guide.value(u"health_insurer_id") },
                    { "insurer_name", guide.value(u"insurer_name") } });
        }
        // A reference into the hash, good for this pass because nothing is inserted into `rows`
        // after it; an insert could move the rows.
        QJsonObject& row = rows[insurer];
        const qint64 total = guide.value(u"total_cents").toInteger();
        // A key not there yet reads as 0, so the first call for it creates it.
        const auto add = [&row](const char* key, qint64 amount) {
            row.insert(QLatin1String(key), row.value(QLatin1String(key)).toInteger() + amount);
        };
        add("guides_count", 1);
        add("production_cents", total);
        // Adding 0 makes the key exist, so a row carries `unsent_cents`, `awaiting_cents` and
        // `pending_count` even when nothing falls into them.
        add("unsent_cents", 0);
        add("awaiting_cents", 0);
        add("paid_cents", guide.value(u"paid_cents").toInteger());
        add("glossed_cents", guide.value(u"glossed_cents").toInteger());
        add("pending_count", 0);
        // Empty when the guide's batch is not among the stored ones.
        const QString batch = batchStatus.value(DemoStore::idText(guide.value(u"batch_id")));
        // A batch counts as unsent until it is marked sent. A guide of 10000 in a `closed` batch
        // adds 10000 to `unsent_cents`; once the batch is sent the same amount moves to
        // `awaiting_cents`; after a return of 8000 the guide is no longer `batched`, and shows as
        // 8000 paid and 2000 glossed.
        if (tissGuideOpen(guide) || (status == u"batched" && batch == u"closed"))
            add("unsent_cents", total);
        else if (status == u"batched")
            add("awaiting_cents", total);
        // Pending means a draft that still has issues; a ready guide is not counted even if it
        // lists some.
        if (tissGuideOpen(guide) && !guide.value(u"issues").toArray().isEmpty() && status == u"draft")
            add("pending_count", 1);
    }
    QJsonArray insurers;
    QJsonObject totals;
    // The totals are summed from the finished rows, so they agree with them. With no rows `totals`
    // is an empty object, without zero keys.
    for (const QString& insurer : order) {
        const QJsonObject row = rows.value(insurer);
        insurers.append(row);
        for (const char* key : { "guides_count", "production_cents", "unsent_cents", "pending_count", "awaiting_cents",
                 "paid_cents", "glossed_cents" })
            totals.insert(QLatin1String(key),
                totals.value(QLatin1String(key)).toInteger() + row.value(QLatin1String(key)).toInteger());
    }
    return QJsonObject { { "insurers", insurers }, { "totals", totals } };
}

// Registers the summary and the life of a batch: create, mark as sent, record returns, undo.
void registerBatchRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/tiss/summary", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(
            summaryOf(store, r.queryValue(QStringLiteral("from")), r.queryValue(QStringLiteral("to"))));
    });
    context.onAuthed("GET", "/v1/tiss/batches", [&store](const RecordedRequest&, const QJsonObject&) {
        QJsonArray batches;
        const QJsonArray stored = store.all("tiss_batches");
        // Walks the list backwards so the batch stored last comes first. The index is signed, so
        // an empty list starts at -1 and the loop ends at once.
        for (qsizetype i = stored.size() - 1; i >= 0; --i)
            batches.append(tissBatchAnswer(store, stored.at(i).toObject(), false));
        return tissBillingWrapped("batches", batches);
    });
    context.onAuthed("GET", "/v1/tiss/batches/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto batch = store.find("tiss_batches", tissBillingId(r));
        return batch ? FakeAnswer::json(tissBatchAnswer(store, *batch, true)) : DevContext::notFound();
    });
    // The steps of creation depend on each other: the batch is stored to get its id, the guides
    // are marked with that id, the file is written from the marked guides, and the file's id goes
    // back on the batch.
    context.onAuthed("POST", "/v1/tiss/batches", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        const QString insurerId = DemoStore::idText(body.value(u"health_insurer_id"));
        const QJsonArray ids = body.value(u"guide_ids").toArray();
        if (const std::optional<QString> problem = newBatchProblem(store, insurerId, ids))
            return DevContext::unprocessable(*problem);
        // newBatchProblem has made sure that there is a first id, that its guide exists and that
        // the others share its type, so nothing is tested again here.
        const QString type = tissGuideById(store, DemoStore::idText(ids.first()))->value(u"type").toString();
        // The `competence` is the month in which the batch is made, by the store's clock, not the
        // month the guides were executed.
        QJsonObject batch = store.create("tiss_batches",
            QJsonObject { { "number", nextBatchNumber(store) },
                { "health_insurer_id", body.value(u"health_insurer_id") }, { "guide_type", type },
                { "competence", store.clock().today().toString(QStringLiteral("yyyy-MM")) }, { "status", "closed" } });
        const QString batchId = DemoStore::idText(batch.value(u"id"));
        for (const QJsonValue& id : ids)
            store.update(
                "tiss_guides", DemoStore::idText(id), QJsonObject { { "status", "batched" }, { "batch_id", batchId } });
        // Has to come after the loop above: before it no guide carries this `batch_id`, and the
        // file would list none.
        batch = *store.update("tiss_batches", batchId,
            QJsonObject { { "xml_file_id", storeBatchFile(store, batch, batchGuideNumbers(store, batchId)) } });
        return FakeAnswer::json(QJsonObject { { "batch", tissBatchAnswer(store, batch, false) } }, 201);
    });
    context.onAuthed("PUT", "/v1/tiss/batches/{id}/sent", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto batch = store.find("tiss_batches", tissBillingId(r));
        if (!batch)
            return DevContext::notFound();
        // Refusing a second send also keeps the batch from getting a second financial entry below.
        if (batch->value(u"status").toString() != u"closed")
            return DevContext::unprocessable(QStringLiteral("Este lote já foi enviado."));
        const QJsonObject body = r.json().toObject();
        QJsonObject changes { { "status", "sent" }, { "sent_at", body.value(u"sent_at") } };
        // The protocol number is optional; when it is not sent the key is left as it was on the
        // batch.
        if (body.contains(u"protocol_number"))
            changes.insert("protocol_number", body.value(u"protocol_number"));
        const QJsonObject sent = *store.update("tiss_batches", tissBillingId(r), changes);
        // The batch becomes the insurer's receivable among the clinic's incomes.
        const QJsonObject answer = tissBatchAnswer(store, sent, false);
        const std::optional<QJsonObject> insurer = tissInsurer(store, sent.value(u"health_insurer_id"));
        // The insurer's payment term is counted from the day of sending: sent on the 1st with a
        // term of 15 days, it is due on the 16th. The 30 days serve when the insurer is not found.
        const QDate due = QDate::fromString(body.value(u"sent_at").toString(), Qt::ISODate)
                              .addDays(insurer ? insurer->value(u"payment_term_days").toInt() : 30);
        // Starts as pending for the batch's whole total with nothing paid, and `tiss_batch_id`
        // ties it back to the batch.
        store.create("financial_entries",
            QJsonObject { { "description",
                              QStringLiteral("Lote %1 — %2")
                                  .arg(answer.value(u"number").toString(), answer.value(u"insurer_name").toString()) },
                { "category_id", "fc4" }, { "status", "pending" }, { "amount_cents", answer.value(u"total_cents") },
                { "paid_amount_cents", 0 }, { "discount_cents", 0 }, { "due_date", due.toString(Qt::ISODate) },
                { "paid_at", QJsonValue(QJsonValue::Null) }, { "tiss_batch_id", tissBillingId(r) },
                { "created_at", store.clock().nowText() } });
        return tissBillingWrapped("batch", answer);
    });
    // Works in two passes: the first checks each entry and the second writes. A bad entry anywhere
    // in the list therefore refuses the whole return before a guide has changed.
    context.onAuthed("POST", "/v1/tiss/batches/{id}/return", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString batchId = tissBillingId(r);
        const auto batch = store.find("tiss_batches", batchId);
        if (!batch)
            return DevContext::notFound();
        if (batch->value(u"status").toString() != u"sent")
            return DevContext::unprocessable(QStringLiteral("Só um lote enviado recebe retorno."));
        const QJsonArray returns = r.json().toObject().value(u"guides").toArray();
        for (const QJsonValue& value : returns) {
            const QJsonObject entry = value.toObject();
            const std::optional<QJsonObject> guide = tissGuideById(store, DemoStore::idText(entry.value(u"id")));
            // The presence of `paid_cents`, not its value, marks a guide as returned, so one paid
            // 0 counts and cannot be returned again.
            if (!guide || DemoStore::idText(guide->value(u"batch_id")) != batchId || guide->contains(u"paid_cents"))
                return DevContext::unprocessable(QStringLiteral("Guia fora do lote ou já com retorno."));
            // A missing or non-whole amount reads as -1 and falls to the range check below,
            // instead of passing as a payment of 0.
            const qint64 paid = entry.value(u"paid_cents").toInteger(-1);
            const qint64 total = guide->value(u"total_cents").toInteger();
            if (paid < 0 || paid > total)
                return DevContext::unprocessable(QStringLiteral("Valor pago inválido."));
            // Paying less than the total needs a reason: of 10000, a payment of 8000 must bring a
            // `gloss_code`, while 10000 needs none.
            if (paid < total && entry.value(u"gloss_code").toString().isEmpty())
                return DevContext::unprocessable(QStringLiteral("Informe o motivo da glosa."));
        }
        for (const QJsonValue& value : returns) {
            const QJsonObject entry = value.toObject();
            const QString id = DemoStore::idText(entry.value(u"id"));
            const qint64 paid = entry.value(u"paid_cents").toInteger();
            const qint64 glossed = tissGuideById(store, id)->value(u"total_cents").toInteger() - paid;
            // For a total of 10000, paying 0 gives `denied` with 10000 glossed, 8000 gives
            // `partially_paid` with 2000, and 10000 gives `paid` with 0.
            QJsonObject changes { { "paid_cents", paid }, { "glossed_cents", glossed },
                { "status", paid == 0 ? "denied" : (glossed > 0 ? "partially_paid" : "paid") } };
            if (glossed > 0)
                changes.insert("gloss_code", entry.value(u"gloss_code"));
            store.update("tiss_guides", id, changes);
        }
        // Looks at the batch's guides after the writes, not just at those in this request, since a
        // return may cover part of the batch and earlier ones count too.
        bool pending = false;
        bool anyGloss = false;
        for (const QJsonValue& value : store.all("tiss_guides")) {
            const QJsonObject guide = value.toObject();
            if (DemoStore::idText(guide.value(u"batch_id")) != batchId)
                continue;
            pending = pending || !guide.contains(u"paid_cents");
            anyGloss = anyGloss || guide.value(u"glossed_cents").toInteger() > 0;
        }
        QJsonObject changes { { "paid_at", r.json().toObject().value(u"paid_at") } };
        // While a guide still has no return the batch stays `sent`, which is what lets the next
        // return in. Settling the last guide changes the status and closes the batch to further
        // returns.
        if (!pending)
            changes.insert("status", anyGloss ? "partially_paid" : "paid");
        const QJsonObject saved = *store.update("tiss_batches", batchId, changes);
        return tissBillingWrapped("batch", tissBatchAnswer(store, saved, false));
    });
    // Only a batch not sent yet is undone: its file goes and its guides are ready again.
    context.onAuthed("DELETE", "/v1/tiss/batches/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString batchId = tissBillingId(r);
        const auto batch = store.find("tiss_batches", batchId);
        if (!batch)
            return DevContext::notFound();
        if (batch->value(u"status").toString() != u"closed")
            return DevContext::unprocessable(QStringLiteral("Lote enviado não se desfaz."));
        // The two keys are taken off the guide rather than overwritten, so it no longer turns up
        // in scans by `batch_id`.
        for (const QJsonValue& value : store.all("tiss_guides")) {
            if (DemoStore::idText(value.toObject().value(u"batch_id")) == batchId)
                store.removeKeys("tiss_guides", DemoStore::idText(value.toObject().value(u"id")),
                    { QStringLiteral("status"), QStringLiteral("batch_id") });
        }
        // The file's id is read from the batch, so the file goes before the batch record does.
        store.remove("stored_files", DemoStore::idText(batch->value(u"xml_file_id")));
        store.remove("tiss_batches", batchId);
        return FakeAnswer::empty(204);
    });
}

} // namespace

// Reads the stored batches and guides right away, not at the first request, so they have to be in
// the store before this is called.
void registerTissBillingRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    // The demo's batches have their files from the start.
    for (const QJsonValue& value : store.all("tiss_batches")) {
        const QJsonObject batch = value.toObject();
        const QString batchId = DemoStore::idText(batch.value(u"id"));
        // The file's id is fixed by the batch, so running this again replaces the file instead of
        // adding one.
        store.update("tiss_batches", batchId,
            QJsonObject { { "xml_file_id", storeBatchFile(store, batch, batchGuideNumbers(store, batchId)) } });
    }
    registerGuideRoutes(context);
    registerBatchRoutes(context);
}

} // namespace oravela::dev
