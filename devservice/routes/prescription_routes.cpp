// A patient's prescriptions and everything done with them: writes, PDF, sending (the first patient's clinic
// WhatsApp is "not connected", with a fallback number), signing, signature requests, dispensations and the
// dispensing link, the outside prescribing service, medication suggestions, the allergy check and the
// assistant; and the public pages of the pharmacist (demo token "demo-farmaceutico"; "farmaceutico-novo"
// has an empty profile), whose sign-in stand-in is "/farmacia/entrar".
#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"
#include "text_fold.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>

namespace oravela::dev {

using tests::FakeAnswer;
using tests::RecordedRequest;

namespace {

// Shared by the list, the lookups and the updates, so that they all work on the same collection.
const QString prescriptionsCollection = QStringLiteral("prescriptions");

// Puts the value under a single key, so a created record goes out as {"prescription": {...}} with
// 201, while plain reads keep the default 200.
FakeAnswer prescriptionAnswer(const QString& key, const QJsonValue& value, int status = 200)
{
    return FakeAnswer::json(QJsonObject { { key, value } }, status);
}

// An error body with only a "message". The default 422 suits input that was understood but can't
// be accepted; the dispensing routes pass 404 for an unknown token.
FakeAnswer refusal(const QString& message, int status = 422)
{
    return FakeAnswer::json(QJsonObject { { "message", message } }, status);
}

// The patient's prescription, unless it was deleted.
std::optional<QJsonObject> prescriptionOf(const DemoStore& store, const RecordedRequest& r)
{
    // Both ids of the path have to agree: prescription 7 of patient 2, asked for under patient 3,
    // counts as not found. Handlers therefore can't reach another patient's prescription by its id
    // alone.
    const auto found = store.find(prescriptionsCollection, r.params.value(QStringLiteral("prescription")));
    // Deletion is marked by the presence of "deleted_at", whatever its value, so the record is
    // still in the store and has to be filtered out here.
    if (!found || found->contains(u"deleted_at")
        || DemoStore::idText(found->value(u"patient_id")) != r.params.value(QStringLiteral("id")))
        return std::nullopt;
    return found;
}

// The store's lookups and the path parameters work with ids as text, so ids are compared and
// passed on in this form.
QString prescriptionIdOf(const QJsonObject& prescription) { return DemoStore::idText(prescription.value(u"id")); }

// The PDF is built on the spot from the title alone, and no real signature is computed. Base64 is
// plain ASCII, so the Latin-1 conversion loses nothing.
QString signedPdfBase64(const QJsonObject& prescription)
{
    return QString::fromLatin1(
        demoPdf(QStringLiteral("Receita assinada - ") + prescription.value(u"title").toString()).toBase64());
}

// Writes the status and the verification link in one update, so a prescription signed here has
// both. Prescription 7 gets a link ending in "rx-7-verificacao". The result is the updated record;
// if the update yields nothing, the caller gets back the record it passed in.
QJsonObject signedNow(DemoStore& store, const QJsonObject& prescription)
{
    const QString id = prescriptionIdOf(prescription);
    return store
        .update(prescriptionsCollection, id,
            { { "signature_status", "signed" },
                { "verification_url", QStringLiteral("http://127.0.0.1:8787/v/rx-%1-verificacao").arg(id) } })
        .value_or(prescription);
}

// The names already dispensed of a prescription, over every dispensation.
QSet<QString> dispensedNames(const DemoStore& store, const QString& prescriptionId)
{
    // A prescription can be dispensed in parts, so the names of several dispensations are merged.
    // With ["A"] in one and ["B"] in another the result is {A, B}, in no fixed order. Names are
    // kept exactly as stored, and later comparisons are exact too.
    QSet<QString> names;
    for (const QJsonValue& item : store.all(QStringLiteral("prescription_dispensations"))) {
        const QJsonObject dispensation = item.toObject();
        if (DemoStore::idText(dispensation.value(u"prescription_id")) != prescriptionId)
            continue;
        for (const QJsonValue& name : dispensation.value(u"medications").toArray())
            names.insert(name.toString());
    }
    return names;
}

// What the patient's allergies name: the words before a "(" or ":" of each sentence ("Dipirona", "Látex").
QStringList allergyTerms(const QString& allergies)
{
    QStringList terms;
    // Each piece between periods, semicolons or line breaks counts as one allergy: "Dipirona
    // (urticária). Látex: contato" gives "dipirona" and "látex".
    for (const QString& sentence : allergies.split(QRegularExpression(QStringLiteral("[.;\\n]")))) {
        QString term = sentence.section(u'(', 0, 0).section(u':', 0, 0).trimmed();
        // The minimum length drops the empty piece after a final period. An empty term would be
        // contained in every line and flag the whole text; one or two letters would match almost
        // as freely.
        if (term.size() >= 3)
            terms.append(term.toLower());
    }
    return terms;
}

// Brand names that contain a substance.
const QHash<QString, QString>& demoBrandSubstances()
{
    // Keys and values are compared with text that has gone through foldedText, so new entries must
    // be written in that folded form. The table is one static object, which lets allergyHits take
    // begin() and end() from separate calls and still walk the same container.
    static const QHash<QString, QString> brands { { QStringLiteral("novalgina"), QStringLiteral("dipirona") },
        { QStringLiteral("lisador"), QStringLiteral("dipirona") },
        { QStringLiteral("benzetacil"), QStringLiteral("penicilina") } };
    return brands;
}

// Gives one hit per pair of line and term, so a line that names two allergies appears twice. With
// the allergies "Dipirona: urticária" and the line "Novalgina 500 mg", the term "dipirona" isn't
// in the line, but the brand "novalgina" is and stands for it, so the hit is that line with
// "dipirona".
QJsonArray allergyHits(const QString& allergies, const QString& text)
{
    QJsonArray hits;
    const QStringList terms = allergyTerms(allergies);
    for (const QString& rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        const QString folded = foldedText(line);
        for (const QString& term : terms) {
            // A plain substring test: "dipirona" is found in "Dipirona sódica 500 mg". Both sides
            // are folded the same way, because the terms still carry their accents at this point.
            bool found = folded.contains(foldedText(term));
            // Brands are tried only when the term itself wasn't found, and the loop ends at the
            // first match, so a term adds at most one hit per line. The line has to contain the
            // brand, and the term has to equal its substance.
            for (auto brand = demoBrandSubstances().begin(); !found && brand != demoBrandSubstances().end(); ++brand)
                found = folded.contains(brand.key()) && foldedText(term) == brand.value();
            if (found)
                hits.append(QJsonObject { { "found", line }, { "allergy", term } });
        }
    }
    return hits;
}

void registerPrescriptionWrites(DevContext& context)
{
    // The handlers below keep a reference to this store and use it on every request, so it has to
    // outlive the routes.
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/patients/{id}/prescriptions", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonArray found;
        for (const QJsonValue& item : store.all(prescriptionsCollection)) {
            const QJsonObject prescription = item.toObject();
            // Filters like prescriptionOf does, by patient and by the deletion mark. A patient
            // with no prescriptions gets an empty list, not an error.
            if (DemoStore::idText(prescription.value(u"patient_id")) == r.params.value(QStringLiteral("id"))
                && !prescription.contains(u"deleted_at"))
                found.append(prescription);
        }
        return prescriptionAnswer(QStringLiteral("prescriptions"), found);
    });
    context.onAuthed(
        "POST", "/v1/patients/{id}/prescriptions", [&store](const RecordedRequest& r, const QJsonObject& user) {
            // The body is the starting point and the service's own fields are laid over it.
            // Patient, creation time and author replace whatever was sent; date, professional and
            // type are only filled in when they are missing.
            QJsonObject record = r.json().toObject();
            const QJsonObject author { { "id", user.value(u"id") }, { "name", user.value(u"name") } };
            // Stored as a number, while the path gives text; comparisons go through idText for
            // that reason. Text that isn't a number becomes 0.
            record.insert("patient_id", r.params.value(QStringLiteral("id")).toInt());
            record.insert("created_at", store.clock().nowText());
            // Tests for the key and not for its value, so a date sent as null is left as null.
            if (!record.contains(u"prescription_date"))
                record.insert("prescription_date", store.clock().todayText());
            record.insert("author", author);
            // Stricter than the checks on date and type: a professional that is missing, null or
            // anything but an object is replaced by the signed-in user.
            if (!record.value(u"professional").isObject())
                record.insert("professional", author);
            if (!record.contains(u"type"))
                record.insert("type", "common");
            // Ensures that a new prescription has an array of tags: a missing value, null or a
            // single string becomes [].
            record.insert("tags", record.value(u"tags").isArray() ? record.value(u"tags") : QJsonArray {});
            return prescriptionAnswer(
                QStringLiteral("prescription"), store.create(prescriptionsCollection, record), 201);
        });
    context.onAuthed("PUT", "/v1/patients/{id}/prescriptions/{prescription}",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto prescription = prescriptionOf(store, r);
            if (!prescription)
                return DevContext::notFound();
            // The update result is dereferenced without a check, which relies on prescriptionOf
            // having just found this record in the same store.
            return prescriptionAnswer(QStringLiteral("prescription"),
                *store.update(prescriptionsCollection, prescriptionIdOf(*prescription), r.json().toObject()));
        });
    context.onAuthed("DELETE", "/v1/patients/{id}/prescriptions/{prescription}",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto prescription = prescriptionOf(store, r);
            if (!prescription)
                return DevContext::notFound();
            // Only marks the record. From then on the list, prescriptionOf and prescriptionByToken
            // all skip it, so a second DELETE answers not found and the dispensing link stops
            // working. Its dispensations stay in their own collection.
            store.update(prescriptionsCollection, prescriptionIdOf(*prescription),
                { { "deleted_at", store.clock().nowText() } });
            return FakeAnswer::empty(204);
        });
    context.onAuthed("GET", "/v1/patients/{id}/prescriptions/{prescription}/pdf",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto prescription = prescriptionOf(store, r);
            return prescription ? pdfAnswer(QStringLiteral("Receita - ") + prescription->value(u"title").toString())
                                : DevContext::notFound();
        });
    context.onAuthed("POST", "/v1/patients/{id}/prescriptions/{prescription}/send",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto prescription = prescriptionOf(store, r);
            if (!prescription)
                return DevContext::notFound();
            // Nothing is actually delivered by this route: the checks below only choose the
            // answer, and 204 stands for a successful send.
            const QJsonObject body = r.json().toObject();
            const auto patient = store.find(QStringLiteral("patients"), r.params.value(QStringLiteral("id")));
            if (body.value(u"channel").toString() == u"email") {
                // Refused only when there is no address at all: none typed, or only spaces, and
                // none on the patient's record. The "code" tells this 422 apart from others
                // without reading the message.
                if (body.value(u"email").toString().trimmed().isEmpty() && patient
                    && patient->value(u"email").toString().isEmpty())
                    return FakeAnswer::json(QJsonObject { { "message", "O paciente não tem e-mail cadastrado." },
                                                { "code", "patient_email_missing" } },
                        422);
                const QString typed = body.value(u"email").toString().trimmed();
                // The typed address replaces the stored one only on request, and a blank one never
                // does, so sending to another address once leaves the patient's record alone.
                if (!typed.isEmpty() && body.value(u"save_email").toBool())
                    store.update(
                        QStringLiteral("patients"), r.params.value(QStringLiteral("id")), { { "email", typed } });
                return FakeAnswer::empty(204);
            }
            // The first patient's clinic has no WhatsApp connected: the computer's WhatsApp takes over.
            if (patient && DemoStore::idText(patient->value(u"id")) == u"1") {
                // Reached for every channel other than "email". The number comes from the
                // patient's record and not from the request, and the "code" marks this as a case
                // with a way out, unlike an ordinary refusal.
                return FakeAnswer::json(QJsonObject { { "code", "whatsapp_not_connected" },
                                            { "message", "Sem WhatsApp conectado no sistema." },
                                            { "fallback_number", patient->value(u"whatsapp") } },
                    422);
            }
            return FakeAnswer::empty(204);
        });
}

void registerPrescriptionSigning(DevContext& context)
{
    DemoStore& store = context.store();
    // The three ways of signing differ only in their path. The name is used while registering and
    // isn't captured by the handler, so all of them give the same result.
    for (const char* action : { "sign-local", "sign-birdid", "sign-vidaas" }) {
        context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/prescriptions/{prescription}/") + action,
            [&store](const RecordedRequest& r, const QJsonObject&) {
                const auto prescription = prescriptionOf(store, r);
                if (!prescription)
                    return DevContext::notFound();
                // Signing is stored before the answer is built. The answer carries only the PDF,
                // so the new status and verification link are seen when the prescription is read
                // again.
                const QJsonObject signedOne = signedNow(store, *prescription);
                return FakeAnswer::json(QJsonObject { { "signed_pdf_base64", signedPdfBase64(signedOne) } });
            });
    }
    context.onAuthed("GET", "/v1/patients/{id}/prescriptions/{prescription}/signature-signers",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // The prescription only decides between not found and an answer. The signers aren't
            // tied to it, so each existing prescription gets the same list.
            if (!prescriptionOf(store, r))
                return DevContext::notFound();
            QJsonArray signers;
            // Copies id and name alone, which keeps the other fields of a signer, such as
            // "auto_approve", out of the answer.
            for (const QJsonValue& item : store.all(QStringLiteral("prescription_signers")))
                signers.append(
                    QJsonObject { { "id", item.toObject().value(u"id") }, { "name", item.toObject().value(u"name") } });
            return prescriptionAnswer(QStringLiteral("signers"), signers);
        });
    // A signer with automatic approval signs at once; the others leave the request pending.
    context.onAuthed("POST", "/v1/patients/{id}/prescriptions/{prescription}/signature-requests",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto prescription = prescriptionOf(store, r);
            if (!prescription)
                return DevContext::notFound();
            const QJsonObject body = r.json().toObject();
            const auto signer
                = store.find(QStringLiteral("prescription_signers"), DemoStore::idText(body.value(u"signer_id")));
            // Checked before anything is written, so an unknown signer leaves neither a request
            // nor a changed prescription behind.
            if (!signer)
                return refusal(QStringLiteral("Escolha um médico com delegação ativada."));
            // This one flag sets the request's status, the prescription's status and the message,
            // which keeps the three in agreement.
            const bool automatic = signer->value(u"auto_approve").toBool();
            const QJsonObject request = store.create(QStringLiteral("prescription_signature_requests"),
                { { "prescription_id", prescription->value(u"id") }, { "signer_id", signer->value(u"id") },
                    { "note", body.value(u"note") }, { "status", automatic ? "signed" : "pending" } });
            // The request and the prescription are separate records and both have to move.
            // Updating only the request would leave the prescription list showing the former
            // status.
            if (automatic)
                signedNow(store, *prescription);
            else
                store.update(
                    prescriptionsCollection, prescriptionIdOf(*prescription), { { "signature_status", "pending" } });
            const QString signerName = signer->value(u"name").toString();
            // Both branches are turned into QString explicitly: with Qt's string builder enabled,
            // "+" yields a different type for each concatenation, and the conditional operator
            // needs a common one.
            const QString message = automatic
                ? QString(signerName + QStringLiteral(" assinou a receita (aprovação automática)."))
                : QString(QStringLiteral("Solicitação enviada para ") + signerName + u'.');
            return FakeAnswer::json(QJsonObject { { "message", message },
                                        { "request",
                                            QJsonObject { { "id", DemoStore::idText(request.value(u"id")) },
                                                { "status", request.value(u"status") } } } },
                201);
        });
    context.onAuthed("GET", "/v1/prescription-signature-requests/{id}/signed-pdf",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // Here {id} is the id of the signature request, as returned when it was created, and
            // not that of a patient or a prescription.
            const auto request
                = store.find(QStringLiteral("prescription_signature_requests"), r.params.value(QStringLiteral("id")));
            // A request that is still pending gets the same answer as one that doesn't exist, so a
            // caller can't tell the two apart here.
            if (!request || request->value(u"status").toString() != u"signed")
                return DevContext::notFound();
            return pdfAnswer(QStringLiteral("Receita assinada por delegação"));
        });
    // Fixed answers that depend on neither the store nor the user: both signing services always
    // present themselves as available.
    context.onAuthed("GET", "/v1/vidaas/config", [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "pades_available", true }, { "session_active", true } });
    });
    context.onAuthed("GET", "/v1/birdid/config", [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "pades_available", true } });
    });
}

void registerDispensingAndMemed(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/patients/{id}/prescriptions/{prescription}/dispensations",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto prescription = prescriptionOf(store, r);
            if (!prescription)
                return DevContext::notFound();
            // Collects the dispensations of this prescription from every pharmacist, whereas the
            // pharmacist's own list is filtered by who dispensed.
            QJsonArray found;
            for (const QJsonValue& item : store.all(QStringLiteral("prescription_dispensations"))) {
                if (DemoStore::idText(item.toObject().value(u"prescription_id")) == prescriptionIdOf(*prescription))
                    found.append(item);
            }
            return prescriptionAnswer(QStringLiteral("dispensations"), found);
        });
    context.onAuthed("GET", "/v1/patients/{id}/prescriptions/{prescription}/dispense-link",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto prescription = prescriptionOf(store, r);
            if (!prescription)
                return DevContext::notFound();
            QString token = prescription->value(u"dispense_token").toString();
            // The first request creates the token and stores it; later ones return the same link.
            // It has to be stored because prescriptionByToken finds the prescription only through
            // this field. Prescription 7 gets "rx-7-dispensa", and the answer is the path
            // "/farmacia/dispensar/rx-7-dispensa" without a host.
            if (token.isEmpty()) {
                token = QStringLiteral("rx-") + prescriptionIdOf(*prescription) + QStringLiteral("-dispensa");
                store.update(prescriptionsCollection, prescriptionIdOf(*prescription), { { "dispense_token", token } });
            }
            return FakeAnswer::json(
                QJsonObject { { "dispense_path", QString(QStringLiteral("/farmacia/dispensar/") + token) } });
        });
    context.onAuthed(
        "POST", "/v1/patients/{id}/prescriptions/memed-session", [](const RecordedRequest& r, const QJsonObject&) {
            // The fourth patient's prescriber profile lacks data at the outside service.
            if (r.params.value(QStringLiteral("id")) == u"4") {
                // Decided by the patient alone, before the body is read, so it applies to new and
                // existing prescriptions alike. "missing_fields" names the data to complete.
                return FakeAnswer::json(QJsonObject { { "code", "memed_incomplete_profile" },
                                            { "missing_fields", QJsonArray { "cpf", "birth_date" } },
                                            { "message", "Complete o cadastro de prescritor na Memed." } },
                    422);
            }
            // Going through a variant accepts the id as number or as text: 12 and "12" both give
            // "12". A missing id gives an empty string, which leads to the "nova" page.
            const QString prescription = r.json().toObject().value(u"prescription_id").toVariant().toString();
            const QString url = QStringLiteral("https://memed.oravela.dev/prescricao/")
                + (prescription.isEmpty() ? QStringLiteral("nova") : prescription);
            return FakeAnswer::json(QJsonObject { { "url", url } });
        });
    context.onAuthed("GET", "/v1/patients/{id}/prescriptions/{prescription}/memed-links",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto prescription = prescriptionOf(store, r);
            if (!prescription)
                return DevContext::notFound();
            // The code is the last four characters of the outside id: "abc12345" gives "2345", and
            // a shorter id is used whole. A prescription that never went through the outside
            // service has none and gets an empty object, which is not an error.
            const QString code = prescription->value(u"memed").toObject().value(u"id").toString().right(4);
            if (code.isEmpty())
                return FakeAnswer::json(QJsonObject {});
            const QString link = QStringLiteral("https://memed.oravela.dev/r/") + code;
            return FakeAnswer::json(QJsonObject {
                { "link", link }, { "code", code }, { "pdf_url", QString(link + QStringLiteral(".pdf")) } });
        });
}

void registerComposerHelp(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", "/v1/prescriptions/medication-suggestions", [&store](const RecordedRequest& r, const QJsonObject&) {
            // Query and names are folded alike, so they are compared on equal terms, and the match
            // may be anywhere in the name. An empty or blank query returns the whole list.
            const QString query = foldedText(r.queryValue(QStringLiteral("q")).trimmed());
            QJsonArray found;
            for (const QJsonValue& item : store.allWithoutIds(QStringLiteral("medication_suggestions"))) {
                if (query.isEmpty() || foldedText(item.toObject().value(u"name").toString()).contains(query))
                    found.append(item);
            }
            return prescriptionAnswer(QStringLiteral("suggestions"), found);
        });
    context.onAuthed("POST", "/v1/patients/{id}/prescriptions/allergy-check",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto patient = store.find(QStringLiteral("patients"), r.params.value(QStringLiteral("id")));
            if (!patient)
                return DevContext::notFound();
            // Works on the text in the request, so a prescription can be checked before it is
            // saved, and nothing is stored. Without recorded allergies there are no terms and the
            // list of hits is empty.
            return prescriptionAnswer(QStringLiteral("hits"),
                allergyHits(patient->value(u"allergies").toString(), r.json().toObject().value(u"text").toString()));
        });
}

// Canned answers by kind: medications for a prescription, a ready text for a report or an exam request.
QJsonObject assistantAnswer(const QString& kind)
{
    // The keys tell the answers apart: "exam" and "report" carry a "document", the remaining case
    // carries "suggestions". Any other kind, an empty one included, falls through to the
    // medications.
    if (kind == u"exam") {
        return { { "reply", "Segue o pedido de exames." },
            { "document", "Solicito:\n- Hemograma completo\n- Ferritina\n- TSH e T4 livre" } };
    }
    if (kind == u"report") {
        return { { "reply", "Segue uma proposta de laudo." },
            { "document",
                "Paciente em acompanhamento, com indicação do tratamento proposto pelos achados clínicos." } };
    }
    // The text is fixed: neither the question nor the patient's recorded allergies are looked at
    // when it is returned.
    return { { "reply", "Sugestões para dor lombar, sem dipirona (alergia registrada)." },
        { "suggestions",
            QJsonArray {
                QJsonObject { { "name", "Ibuprofeno" }, { "dosage", "400 mg" },
                    { "frequency", "1 comprimido de 8/8h se dor" }, { "route", "via oral" },
                    { "quantity", "15 comprimidos" }, { "notes", "após as refeições" },
                    { "why", "anti-inflamatório de primeira escolha" }, { "source", "diretriz de dor lombar" } },
                QJsonObject { { "name", "Ciclobenzaprina" }, { "dosage", "5 mg" },
                    { "frequency", "1 comprimido à noite" }, { "route", "via oral" }, { "quantity", "10 comprimidos" },
                    { "notes", "" }, { "why", "relaxante muscular" }, { "source", "diretriz de dor lombar" } } } } };
}

void registerAssistant(DevContext& context)
{
    DemoStore& store = context.store();
    // A later GET route for "/v1/patients/{id}/prescriptions/{prescription}" would also fit this
    // path, with "assistant" taken as the id, so the two would have to be told apart.
    context.onAuthed(
        "GET", "/v1/patients/{id}/prescriptions/assistant", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString kind = r.queryValue(QStringLiteral("kind"));
            QJsonArray turns;
            for (const QJsonValue& item : store.all(QStringLiteral("prescription_assistant_turns"))) {
                const QJsonObject turn = item.toObject();
                // Each patient has a separate conversation per kind, so turns about exams don't
                // show up among those about prescriptions.
                if (DemoStore::idText(turn.value(u"patient_id")) == r.params.value(QStringLiteral("id"))
                    && turn.value(u"kind").toString() == kind)
                    turns.append(turn);
            }
            // Any kind other than "prescription" gets the exam prompt, including "report" and a
            // missing one.
            const QJsonArray prompts = kind == u"prescription"
                ? QJsonArray { "Receita para dor nas costas", "Antibiótico para infecção dentária" }
                : QJsonArray { "Pedido de exames de rotina" };
            return FakeAnswer::json(QJsonObject { { "prompts", prompts }, { "turns", turns } });
        });
    context.onAuthed(
        "POST", "/v1/patients/{id}/prescriptions/assistant", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QJsonObject body = r.json().toObject();
            const QString kind = body.value(u"kind").toString();
            const QJsonArray messages = body.value(u"messages").toArray();
            // An empty conversation is refused before anything is stored, which also makes the
            // later call to last() valid, since that needs at least one element.
            if (messages.isEmpty())
                return refusal(QStringLiteral("Escreva o que você precisa."));
            QJsonObject answer = assistantAnswer(kind);
            // A copy, so the fields added for the history don't end up in the answer. The stored
            // turn has the reply with its document or suggestions, plus patient, kind and prompt.
            QJsonObject turn = answer;
            turn.insert("patient_id", r.params.value(QStringLiteral("id")).toInt());
            turn.insert("kind", kind);
            // Only the newest message is kept as the prompt; the earlier ones of the request are
            // not stored again.
            turn.insert("prompt", messages.last().toObject().value(u"content"));
            store.create(QStringLiteral("prescription_assistant_turns"), turn);
            return FakeAnswer::json(answer);
        });
}

// The pharmacist of the request's "Bearer" token.
std::optional<QJsonObject> pharmacistOf(const DemoStore& store, const RecordedRequest& r)
{
    const QByteArray header = r.header("Authorization");
    // The scheme is matched with its capital letter and its space, seven characters in all, which
    // is the length cut off below.
    if (!header.startsWith("Bearer "))
        return std::nullopt;
    const QString token = QString::fromUtf8(header.mid(7)).trimmed();
    for (const QJsonValue& item : store.all(QStringLiteral("pharmacists"))) {
        // Without the test for an empty token, a bare "Bearer " would match a pharmacist whose
        // record has no token, since a missing value also reads as an empty string.
        if (!token.isEmpty() && item.toObject().value(u"token").toString() == token)
            return item.toObject();
    }
    return std::nullopt;
}

// Works on its own copy, so removing the token changes only what goes out and not the stored
// pharmacist. "profile_complete" is worked out on each call and needs both a name and a pharmacy
// name that aren't blank; dispense relies on this same result.
QJsonObject pharmacistAnswer(QJsonObject pharmacist)
{
    pharmacist.remove(QStringLiteral("token"));
    const bool complete = !pharmacist.value(u"name").toString().trimmed().isEmpty()
        && !pharmacist.value(u"pharmacy_name").toString().trimmed().isEmpty();
    pharmacist.insert("profile_complete", complete);
    return QJsonObject { { "pharmacist", pharmacist } };
}

// The token is the only key here, with no patient id to compare. An empty one must never match,
// because prescriptions whose link was never requested have no token and would read as equal to
// it.
std::optional<QJsonObject> prescriptionByToken(const DemoStore& store, const QString& token)
{
    for (const QJsonValue& item : store.all(prescriptionsCollection)) {
        const QJsonObject prescription = item.toObject();
        if (!token.isEmpty() && prescription.value(u"dispense_token").toString() == token
            && !prescription.contains(u"deleted_at"))
            return prescription;
    }
    return std::nullopt;
}

// Builds what the pharmacist sees: a chosen part of the prescription and the names already
// dispensed, so the page can tell what is left. The names are the link between the two lists and
// have to be identical in both.
QJsonObject dispenseView(const DemoStore& store, const QJsonObject& prescription)
{
    const auto patient = store.find(QStringLiteral("patients"), DemoStore::idText(prescription.value(u"patient_id")));
    QJsonArray medications;
    for (const QJsonValue& item : prescription.value(u"medications").toArray()) {
        const QJsonObject medication = item.toObject();
        QStringList details;
        // The order of the keys is the order of the text: "400 mg" and "15 comprimidos" give "400
        // mg · 15 comprimidos". Missing and empty values are skipped, so no separator is left
        // hanging.
        for (const char* key : { "dosage", "frequency", "duration", "quantity" }) {
            if (!medication.value(QLatin1String(key)).toString().isEmpty())
                details.append(medication.value(QLatin1String(key)).toString());
        }
        medications.append(
            QJsonObject { { "name", medication.value(u"name") }, { "details", details.join(QStringLiteral(" · ")) } });
    }
    // If the patient can't be found, name and document go out as null and the rest of the view
    // still works. Clinic and council number are fixed demo values.
    const QJsonObject view { { "clinic_name", "Clínica Demonstração" }, { "clinic_logo_url", "" },
        { "patient_name", patient ? patient->value(u"full_name") : QJsonValue() },
        { "patient_document", patient ? patient->value(u"document") : QJsonValue() },
        { "professional_name", prescription.value(u"professional").toObject().value(u"name") },
        { "professional_council", "CRO-SP 12.345" }, { "prescription_date", prescription.value(u"prescription_date") },
        { "medications", medications } };
    QJsonArray dispensed;
    for (const QString& name : dispensedNames(store, prescriptionIdOf(prescription)))
        dispensed.append(name);
    return QJsonObject { { "prescription", view }, { "dispensed_medications", dispensed } };
}

// Checks in order the token, the profile and each requested name, and writes only after all of
// them pass. A single refused name rejects the whole request: if A was already dispensed, asking
// for [B, A] records nothing for B either.
FakeAnswer dispense(DemoStore& store, const RecordedRequest& r, const QJsonObject& pharmacist)
{
    const auto prescription = prescriptionByToken(store, r.params.value(QStringLiteral("token")));
    if (!prescription)
        return refusal(QStringLiteral("Receita não encontrada."), 404);
    // Uses pharmacistAnswer so that the rule for a complete profile exists once. A pharmacist
    // without a pharmacy name can open the prescription but gets 422 here.
    if (!pharmacistAnswer(pharmacist).value(u"pharmacist").toObject().value(u"profile_complete").toBool())
        return refusal(QStringLiteral("Complete seu cadastro antes de dispensar."));
    const QJsonObject body = r.json().toObject();
    const QSet<QString> already = dispensedNames(store, prescriptionIdOf(*prescription));
    // The exact names on the prescription. A difference in case or spacing is enough for a
    // requested name to be refused as not belonging to it.
    QSet<QString> known;
    for (const QJsonValue& item : prescription->value(u"medications").toArray())
        known.insert(item.toObject().value(u"name").toString());
    QJsonArray names;
    for (const QJsonValue& name : body.value(u"medications").toArray()) {
        if (already.contains(name.toString()))
            return refusal(name.toString() + QStringLiteral(" já foi dispensado."));
        if (!known.contains(name.toString()))
            return refusal(QStringLiteral("Medicamento fora da receita: ") + name.toString() + u'.');
        names.append(name);
    }
    // Covers a missing list as well as an empty one, since both read as an empty array.
    if (names.isEmpty())
        return refusal(QStringLiteral("Selecione ao menos um medicamento."));
    const auto patient = store.find(QStringLiteral("patients"), DemoStore::idText(prescription->value(u"patient_id")));
    // Names of patient, pharmacist and pharmacy are copied into the record, so the history can be
    // shown without lookups and keeps its values when a profile changes later.
    const QJsonObject dispensation = store.create(QStringLiteral("prescription_dispensations"),
        { { "prescription_id", prescription->value(u"id") }, { "patient_id", prescription->value(u"patient_id") },
            { "pharmacist_id", pharmacist.value(u"id") }, { "pharmacy_name", pharmacist.value(u"pharmacy_name") },
            { "pharmacist_name", pharmacist.value(u"name") }, { "dispensed_at", store.clock().nowText() },
            { "notes", body.value(u"notes") }, { "medications", names },
            { "patient_name", patient ? patient->value(u"full_name") : QJsonValue() },
            { "clinic_name", "Clínica Demonstração" } });
    return prescriptionAnswer(QStringLiteral("dispensation"), dispensation, 201);
}

void registerPharmacy(DevContext& context)
{
    DemoStore& store = context.store();
    // These routes go straight to the server and their handlers receive no clinic user. Those that
    // need a pharmacist have to call pharmacistOf themselves, and a new one must do the same.
    FakeService& server = context.server();
    server.on("GET", QStringLiteral("/v1/public/pharmacy/me"), [&store](const RecordedRequest& r) {
        const auto pharmacist = pharmacistOf(store, r);
        return pharmacist ? FakeAnswer::json(pharmacistAnswer(*pharmacist)) : DevContext::unauthorized();
    });
    server.on("PUT", QStringLiteral("/v1/public/pharmacy/me"), [&store](const RecordedRequest& r) {
        const auto pharmacist = pharmacistOf(store, r);
        if (!pharmacist)
            return DevContext::unauthorized();
        QJsonObject changes;
        const QJsonObject body = r.json().toObject();
        // Only these five fields can be changed, so a body with "id" or "token" leaves both alone.
        // Fields not sent keep their value, while a blank one is stored as empty and, for the two
        // names, makes the profile incomplete again.
        for (const char* key : { "name", "council_registration", "phone", "pharmacy_name", "pharmacy_document" }) {
            if (body.contains(QLatin1String(key)))
                changes.insert(QLatin1String(key), body.value(QLatin1String(key)).toString().trimmed());
        }
        return FakeAnswer::json(pharmacistAnswer(
            *store.update(QStringLiteral("pharmacists"), DemoStore::idText(pharmacist->value(u"id")), changes)));
    });
    server.on("POST", QStringLiteral("/v1/public/pharmacy/auth/logout"),
        [](const RecordedRequest&) { return FakeAnswer::empty(204); });
    server.on("GET", QStringLiteral("/v1/public/pharmacy/dispensations"), [&store](const RecordedRequest& r) {
        const auto pharmacist = pharmacistOf(store, r);
        if (!pharmacist)
            return DevContext::unauthorized();
        QJsonArray found;
        for (const QJsonValue& item : store.all(QStringLiteral("prescription_dispensations"))) {
            // Prepending turns the store's order around, so the last matching record of the
            // collection comes first in the answer.
            if (DemoStore::idText(item.toObject().value(u"pharmacist_id"))
                == DemoStore::idText(pharmacist->value(u"id")))
                found.prepend(item);
        }
        return prescriptionAnswer(QStringLiteral("data"), found);
    });
    server.on("GET", QStringLiteral("/v1/public/prescriptions/{token}/dispense"), [&store](const RecordedRequest& r) {
        // Signing in is checked before the token, so a caller who isn't signed in gets the same
        // answer whether or not the prescription exists.
        if (!pharmacistOf(store, r))
            return DevContext::unauthorized();
        const auto prescription = prescriptionByToken(store, r.params.value(QStringLiteral("token")));
        return prescription ? FakeAnswer::json(dispenseView(store, *prescription))
                            : refusal(QStringLiteral("Receita não encontrada."), 404);
    });
    server.on("POST", QStringLiteral("/v1/public/prescriptions/{token}/dispense"), [&store](const RecordedRequest& r) {
        const auto pharmacist = pharmacistOf(store, r);
        return pharmacist ? dispense(store, r, *pharmacist) : DevContext::unauthorized();
    });
    // The dashboard's pharmacist sign-in, done at once for the demo pharmacist: back to the program's port.
    server.on("GET", QStringLiteral("/farmacia/entrar"), [](const RecordedRequest& r) {
        const QString port = r.queryValue(QStringLiteral("desktop_port"));
        // The state is handed back unchanged so that the program can match the callback to the
        // sign-in it started. QUrlQuery takes care of encoding it for the address.
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("state"), r.queryValue(QStringLiteral("desktop_state")));
        query.addQueryItem(QStringLiteral("token"), QStringLiteral("demo-farmaceutico"));
        FakeAnswer answer
            = FakeAnswer::text("Entrando como farmacêutico de demonstração…", 302, "text/plain; charset=utf-8");
        // Port 51000 and state "abc" lead to the callback on that local port with "state=abc"
        // followed by the token. Both values go into one arg() call, which fills them in a single
        // pass, so percent signs of the encoded query aren't taken for placeholders.
        answer.headers.append({ "Location",
            QStringLiteral("http://127.0.0.1:%1/callback?%2").arg(port, query.toString(QUrl::FullyEncoded)).toUtf8() });
        return answer;
    });
}

} // namespace

// Loads the area's data and then adds the routes group by group. The groups share only the store:
// the link created in one is what the pharmacy routes look up, and their dispensations are what
// the patient's list returns.
void registerPrescriptionRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("prescriptions"));
    registerPrescriptionWrites(context);
    registerPrescriptionSigning(context);
    registerDispensingAndMemed(context);
    registerComposerHelp(context);
    registerAssistant(context);
    registerPharmacy(context);
}

} // namespace oravela::dev
