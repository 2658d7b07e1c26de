// A patient's contracts and terms: the list with its base template, drafts written and changed, the PDF,
// sending for signature (one by one or in one link), the in-person signing link and a signed paper copy;
// the patient's certificates and their PDF; who sees a document folder.

#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// The contract handlers go through the first key and the certificate handlers through the second,
// so a changed collection name must match the stored data here and nowhere else. Other
// collections, such as `patients`, are named where they are used.
const QString contractsKey = QStringLiteral("patient_contracts");
const QString certificatesKey = QStringLiteral("patient_certificates");
// Followed by the contract's id for a remote sending, or by `presencial-` and the joined ids for
// signing in person.
const QString signBase = QStringLiteral("https://assinar.oravela.dev/s/");
constexpr int inPersonMinutes = 30;

// The name must match the placeholder in the route's path, written without the braces:
// `contractId` for `{contractId}`.
QString param(const RecordedRequest& r, const char* name) { return r.params.value(QString::fromLatin1(name)); }

// Finds the contract of the path and checks that it belongs to the patient of the same path. A
// contract of patient 7 asked for under patient 8 reads as absent, so the caller answers not found
// in both cases. Ids are compared as text because the path gives text while a record may hold
// another JSON type.
std::optional<QJsonObject> contractOf(DemoStore& store, const RecordedRequest& r)
{
    const auto contract = store.find(contractsKey, param(r, "contractId"));
    if (!contract || DemoStore::idText(contract->value(u"patient_id")) != param(r, "id"))
        return std::nullopt;
    return contract;
}

// The base template travels with the contract so the list can show and filter by its category.
QJsonObject withTemplate(const DemoStore& store, QJsonObject contract)
{
    // The contract came in by value, so the keys added below go only into the answer; the stored
    // record keeps the bare template ids.
    const QString templateId = DemoStore::idText(contract.value(u"template_id"));
    // A contract without a template id, or whose template is no longer in the store, goes out
    // without the `template` key. Only three of the template's fields are copied, which keeps its
    // text out of the list.
    if (const auto base
        = templateId.isEmpty() ? std::nullopt : store.find(QStringLiteral("term_contract_templates"), templateId))
        contract.insert("template",
            QJsonObject { { "id", base->value(u"id") }, { "name", base->value(u"name") },
                { "category", base->value(u"category") } });
    // The print template follows the same rule, but without a category.
    const QString printId = DemoStore::idText(contract.value(u"print_template_id"));
    if (const auto print = printId.isEmpty() ? std::nullopt : store.find(QStringLiteral("print_templates"), printId))
        contract.insert(
            "print_template", QJsonObject { { "id", print->value(u"id") }, { "name", print->value(u"name") } });
    return contract;
}

// Picks the fields a client may write. Anything else in the body, such as `status`, `patient_id`
// or `signed_at`, is dropped here, so it can't skip the sending and signing steps. A key that is
// absent stays absent, while a key sent as null is copied as null.
QJsonObject draftFields(const QJsonObject& body)
{
    QJsonObject fields;
    for (const char* key : { "template_name", "template_id", "custom_content", "print_template_id" }) {
        if (body.contains(QLatin1String(key)))
            fields.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    return fields;
}

// An unknown patient is answered as not found, but a known patient without contracts gets an empty
// array.
FakeAnswer listContracts(DemoStore& store, const RecordedRequest& r)
{
    if (!store.find(QStringLiteral("patients"), param(r, "id")))
        return DevContext::notFound();
    QJsonArray contracts;
    // The whole collection is read and filtered by patient on each request, and the store's order
    // is kept.
    for (const QJsonValue& value : store.all(contractsKey)) {
        if (DemoStore::idText(value.toObject().value(u"patient_id")) == param(r, "id"))
            contracts.append(withTemplate(store, value.toObject()));
    }
    return FakeAnswer::json(QJsonObject { { "contracts", contracts } });
}

FakeAnswer createContract(DemoStore& store, const RecordedRequest& r, const QJsonObject& user)
{
    if (!store.find(QStringLiteral("patients"), param(r, "id")))
        return DevContext::notFound();
    const QJsonObject body = r.json().toObject();
    // A missing key, a value that isn't text and a name made of spaces all end up empty here and
    // are refused. The trimming is only for this test: the name is stored as it was typed.
    if (body.value(u"template_name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o nome do documento."));
    QJsonObject record = draftFields(body);
    // These fields are set after the client's and come from the path, the clock and the signed-in
    // user. Each new contract starts as `draft`, the one status in which updateContract accepts
    // changes.
    record.insert("patient_id", param(r, "id"));
    record.insert("status", "draft");
    record.insert("created_at", store.clock().nowText());
    record.insert("creator", QJsonObject { { "name", user.value(u"name") } });
    return FakeAnswer::json(
        QJsonObject { { "contract", withTemplate(store, store.create(contractsKey, record)) } }, 201);
}

FakeAnswer updateContract(DemoStore& store, const RecordedRequest& r)
{
    const auto contract = contractOf(store, r);
    if (!contract)
        return DevContext::notFound();
    // The text of a contract is frozen once it leaves `draft`, so what the patient was sent or has
    // signed can't change afterwards through this route. A contract waiting for an in-person
    // signature is `pending` and is refused too.
    if (contract->value(u"status").toString() != u"draft")
        return DevContext::unprocessable(QStringLiteral("Só rascunhos podem ser editados."));
    QJsonObject changes = draftFields(r.json().toObject());
    // Leaving out `print_template_id` clears it, while the other three fields keep their value
    // when left out. A body with only `template_name` therefore changes the name, sets the print
    // template to null and leaves `custom_content` alone.
    if (!changes.contains(u"print_template_id"))
        changes.insert("print_template_id", QJsonValue::Null);
    // The result is read without a check, which relies on contractOf having just found this same
    // record.
    const auto updated = store.update(contractsKey, param(r, "contractId"), changes);
    return FakeAnswer::json(QJsonObject { { "contract", withTemplate(store, *updated) } });
}

// Sending needs a way to reach the patient, as the service's does; an address typed in the send form
// counts, and is stored on the record when asked.
std::optional<QString> sendOne(
    DemoStore& store, const QString& patientId, const QString& contractId, const QJsonObject& body)
{
    // The result is the reason for a refusal, so an empty optional means the contract was sent.
    // Callers must not read a value as success.
    const auto patient = store.find(QStringLiteral("patients"), patientId);
    const auto contract = store.find(contractsKey, contractId);
    if (!patient || !contract || DemoStore::idText(contract->value(u"patient_id")) != patientId)
        return QStringLiteral("Contrato não encontrado.");
    // Trimmed first, so an address field holding only spaces counts as not filled in.
    const QString typed = body.value(u"email").toString().trimmed();
    // Saving can't be followed by the missing-contact refusal below, because a typed address
    // already satisfies that check.
    if (!typed.isEmpty() && body.value(u"save_email").toBool())
        store.update(QStringLiteral("patients"), patientId, { { "email", typed } });
    // The typed address is tested on its own because `patient` was read before the save and
    // because it counts even when it isn't to be saved.
    const bool email = !typed.isEmpty() || !patient->value(u"email").toString().trimmed().isEmpty();
    const bool phone = !patient->value(u"phone").toString().trimmed().isEmpty();
    if (!email && !phone)
        return QStringLiteral("Paciente sem e-mail e sem WhatsApp cadastrados.");
    // E-mail wins when both ways exist; `whatsapp` is written only for a patient with a phone and
    // neither a stored nor a typed address. Both links are derived from the contract's id, so
    // sending again gives the same ones. The QString(...) around each sum yields a real string
    // even where Qt's string builder makes `+` return a helper type.
    store.update(contractsKey, contractId,
        { { "status", "sent" }, { "sent_at", store.clock().nowText() },
            { "delivery_method", email ? "email" : "whatsapp" },
            { "autentique_signature_link", QString(signBase + contractId) },
            { "original_pdf_url",
                QString(QStringLiteral("https://arquivos.oravela.dev/contratos/") + contractId + ".pdf") } });
    return std::nullopt;
}

// Serves the single and the batch route alike; the single one passes a list of one id. Sending
// here means changing the records.
FakeAnswer sendContracts(DemoStore& store, const RecordedRequest& r, const QStringList& ids)
{
    const QString patientId = param(r, "id");
    if (ids.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Nenhum contrato informado."));
    // contract_demo_switches' `fail_send` refuses every sending, to try a retry after a failure.
    const auto switches = store.find(QStringLiteral("contract_demo_switches"), QStringLiteral("contracts"));
    // The switch is read on each request, so turning it off lets the next attempt through. It is
    // tested before the loop, so a refusal leaves every contract as it was. Without the switch
    // record nothing is refused.
    if (switches && switches->value(u"fail_send").toBool())
        return DevContext::unprocessable(QStringLiteral("Envio recusado pela demonstração."));
    // The same body is used for each contract, so one typed address serves the whole batch. The
    // first refusal ends the loop and its text becomes the answer.
    for (const QString& id : ids) {
        if (const auto refused = sendOne(store, patientId, id, r.json().toObject()))
            return DevContext::unprocessable(*refused);
    }
    // The wording depends on how many ids came in, not on the route: a batch of one gets the
    // single-contract message.
    return FakeAnswer::json(QJsonObject { { "message",
        ids.size() == 1 ? QStringLiteral("Contrato enviado para assinatura.")
                        : QStringLiteral("Documentos enviados em um único link.") } });
}

// A missing value or one that isn't an array gives an empty list, which the callers turn into
// their "no contract" refusal.
QStringList idsOf(const QJsonValue& list)
{
    QStringList ids;
    for (const QJsonValue& id : list.toArray())
        ids.append(DemoStore::idText(id));
    return ids;
}

// Takes the patient and the ids instead of the request, since the single and the batch route find
// the ids in different places.
FakeAnswer signInPerson(DemoStore& store, const QString& patientId, const QStringList& ids)
{
    if (ids.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Nenhum contrato informado."));
    // contract_demo_switches' `fail_send` refuses every sending, to try a retry after a failure.
    const auto switches = store.find(QStringLiteral("contract_demo_switches"), QStringLiteral("contracts"));
    if (switches && switches->value(u"fail_send").toBool())
        return DevContext::unprocessable(QStringLiteral("Envio recusado pela demonstração."));
    for (const QString& id : ids) {
        const auto contract = store.find(contractsKey, id);
        // Ownership is checked for each id, because in a batch the ids come from the body and not
        // from the path.
        if (!contract || DemoStore::idText(contract->value(u"patient_id")) != patientId)
            return DevContext::notFound();
        // `pending` is a status that signContractAs still accepts, unlike `sent`, so a contract
        // opened for signing in person can also be signed with a certificate.
        store.update(contractsKey, id, { { "status", "pending" }, { "delivery_method", "in_person" } });
    }
    // addSecs takes seconds, hence 30 * 60 = 1800. With the store's clock at 14:00 UTC the answer
    // says 14:30, and the conversion to UTC makes the text end in `Z`. The expiry goes only into
    // the answer, not onto the contracts.
    const QDateTime expires = store.clock().now().addSecs(inPersonMinutes * 60);
    // One link covers all the ids: contracts 4 and 9 give signBase followed by `presencial-4-9`.
    return FakeAnswer::json(
        QJsonObject { { "sign_url", QString(signBase + QStringLiteral("presencial-") + ids.join(u'-')) },
            { "expires_at", expires.toUTC().toString(Qt::ISODate) } });
}

FakeAnswer uploadSigned(DemoStore& store, const RecordedRequest& r)
{
    // Only the existence and the owner are checked, so a contract already sent for signature can
    // still be closed with a paper copy.
    if (!contractOf(store, r))
        return DevContext::notFound();
    QString signedOn;
    bool hasFile = false;
    // The form's parts may come in any order, so all are read before anything is judged. An empty
    // `document` part counts as no file, and if `signed_on` is repeated the last one holds.
    for (const auto& part : r.parts) {
        if (part.name == u"document" && !part.body.isEmpty())
            hasFile = true;
        if (part.name == u"signed_on")
            signedOn = QString::fromUtf8(part.body);
    }
    // The date starts as empty text, which doesn't parse, so a missing date and an impossible one
    // such as 30 February are refused by the same test.
    if (!hasFile || !QDate::fromString(signedOn, Qt::ISODate).isValid())
        return DevContext::unprocessable(QStringLiteral("Envie o documento e a data da assinatura."));
    // The form gives a day without a time, so noon UTC is added. Noon keeps the chosen day when
    // shown in zones from twelve hours behind UTC to eleven ahead, where midnight would slip to
    // the day before in the west. The file's bytes aren't stored; the address is built from the
    // contract's id.
    store.update(contractsKey, param(r, "contractId"),
        { { "status", "signed" }, { "signed_at", QString(signedOn + QStringLiteral("T12:00:00Z")) },
            { "delivery_method", "upload" },
            { "signed_pdf_url",
                QString(
                    QStringLiteral("https://arquivos.oravela.dev/assinados/") + param(r, "contractId") + ".pdf") } });
    return FakeAnswer::json(QJsonObject { { "message", "Documento anexado." } });
}

// Signs a draft or pending contract as the user; the reply carries what the client tells.
FakeAnswer signContractAs(
    DemoStore& store, const RecordedRequest& r, const QJsonObject& user, const QString& file, QJsonObject reply)
{
    // Shared by the local and the cloud signing. The caller chooses the file name and the first
    // fields of the reply; the checks, the record's change and the signer are the same for both.
    const auto contract = contractOf(store, r);
    if (!contract)
        return DevContext::notFound();
    // A record without a status counts as a draft. `sent` and `signed` are refused, so signing
    // twice fails the second time and the first signature's time and signer stay.
    const QString status = contract->value(u"status").toString(QStringLiteral("draft"));
    if (status != u"draft" && status != u"pending")
        return DevContext::unprocessable(QStringLiteral("Este contrato não pode mais ser assinado."));
    const QString address = QString(QStringLiteral("https://arquivos.oravela.dev/assinados/") + file + ".pdf");
    // The same signer object is stored and answered, so the client shows what the record holds.
    const QJsonObject signer { { "name", user.value(u"name") } };
    store.update(contractsKey, param(r, "contractId"),
        { { "status", "signed" }, { "signed_at", store.clock().nowText() }, { "icp_signer_info", signer },
            { "signed_pdf_url", address } });
    // Added to the caller's reply, whose message and other keys are kept.
    reply.insert("signer_info", signer);
    reply.insert("signed_pdf_download_url", address);
    return FakeAnswer::json(reply);
}

FakeAnswer signLocal(DemoStore& store, const RecordedRequest& r, const QJsonObject& user)
{
    // The file is named by the contract's id alone; the cloud signing adds the provider to it.
    return signContractAs(
        store, r, user, param(r, "contractId"), QJsonObject { { "message", "Contrato assinado com certificado A1" } });
}

// A stand-in for the cloud signers (`provider` "VIDaaS" or "BirdID"): it accepts only the provider session
// the service holds for the user (both texts "session"), signs as the user and reports the signature's
// structure as checked.
FakeAnswer signInCloud(DemoStore& store, const RecordedRequest& r, const QJsonObject& user, const QString& provider)
{
    const QJsonObject body = r.json().toObject();
    // Tested before the contract is looked up, so a wrong session is reported even for a contract
    // that doesn't exist. The single arg() call fills both `%1` places in the message.
    if (body.value(u"code").toString() != u"session" || body.value(u"code_verifier").toString() != u"session")
        return DevContext::unprocessable(
            QStringLiteral("Autorização do %1 inválida. Entre de novo no %1.").arg(provider));
    // Contract 12 signed through BirdID gets the file name `12-birdid`, while the message keeps
    // the provider's own capitals.
    return signContractAs(store, r, user, param(r, "contractId") + u'-' + provider.toLower(),
        QJsonObject { { "message", QString(QStringLiteral("Contrato assinado com ") + provider) },
            { "iti_validation", QJsonObject { { "valid", true } } } });
}

// Works as draftFields does for contracts: `patient_id` and `author` in a body are ignored, so an
// edit can't move a certificate to another patient or change who wrote it.
QJsonObject certificateFields(const QJsonObject& body)
{
    QJsonObject fields;
    for (const char* key : { "certificate_type", "issue_date", "validity_days", "reason" }) {
        if (body.contains(QLatin1String(key)))
            fields.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    return fields;
}

// The certificates' counterpart of contractOf, with the same ownership rule. The change, removal
// and PDF routes all go through it.
std::optional<QJsonObject> certificateOf(DemoStore& store, const RecordedRequest& r)
{
    const auto certificate = store.find(certificatesKey, param(r, "certificateId"));
    if (!certificate || DemoStore::idText(certificate->value(u"patient_id")) != param(r, "id"))
        return std::nullopt;
    return certificate;
}

void serveCertificates(DevContext& context)
{
    // The handlers run long after this function has returned and hold the context's store by
    // reference, so the context must outlive the server's routes.
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/patients/{id}/certificates");
    context.onAuthed("GET", base, [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonArray certificates;
        // The patient isn't looked up here, so an unknown id gets an empty list and not a
        // not-found answer.
        for (const QJsonValue& value : store.all(certificatesKey)) {
            if (DemoStore::idText(value.toObject().value(u"patient_id")) == param(r, "id"))
                certificates.append(value);
        }
        return FakeAnswer::json(QJsonObject { { "certificates", certificates } });
    });
    context.onAuthed("POST", base, [&store](const RecordedRequest& r, const QJsonObject& user) {
        if (!store.find(QStringLiteral("patients"), param(r, "id")))
            return DevContext::notFound();
        QJsonObject record = certificateFields(r.json().toObject());
        // Set after the client's fields, from the path and the signed-in user.
        record.insert("patient_id", param(r, "id"));
        record.insert("author", QJsonObject { { "name", user.value(u"name") } });
        return FakeAnswer::json(QJsonObject { { "certificate", store.create(certificatesKey, record) } }, 201);
    });
    context.onAuthed("PUT", base + "/{certificateId}", [&store](const RecordedRequest& r, const QJsonObject&) {
        if (!certificateOf(store, r))
            return DevContext::notFound();
        // Only the keys present in the body are passed on as changes. The result is read unchecked
        // on the strength of the lookup just above.
        const auto updated
            = store.update(certificatesKey, param(r, "certificateId"), certificateFields(r.json().toObject()));
        return FakeAnswer::json(QJsonObject { { "certificate", *updated } });
    });
    context.onAuthed("DELETE", base + "/{certificateId}", [&store](const RecordedRequest& r, const QJsonObject&) {
        if (!certificateOf(store, r))
            return DevContext::notFound();
        store.remove(certificatesKey, param(r, "certificateId"));
        return FakeAnswer::json(QJsonObject { { "message", "Atestado excluído." } });
    });
    context.onAuthed("GET", base + "/{certificateId}/pdf", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto certificate = certificateOf(store, r);
        if (!certificate)
            return DevContext::notFound();
        return pdfAnswer(certificate->value(u"reason").toString());
    });
}

// Who sees a document folder: the ids kept on the folder, answered as members.
void serveFolderViewers(DevContext& context)
{
    DemoStore& store = context.store();
    const QString path = QStringLiteral("/v1/document-folders/{id}/viewers");
    const QString folders = QStringLiteral("document_folders");
    // `folders` is captured by value because the local string is gone by the time a request
    // arrives; `store` belongs to the context and can be held by reference.
    context.onAuthed("GET", path, [&store, folders](const RecordedRequest& r, const QJsonObject&) {
        const auto folder = store.find(folders, param(r, "id"));
        if (!folder)
            return DevContext::notFound();
        QJsonArray viewers;
        for (const QJsonValue& id : folder->value(u"viewer_ids").toArray()) {
            const auto member = store.find(QStringLiteral("members"), DemoStore::idText(id));
            // An id without a member record is still answered, as an object with only its `id`, so
            // the list has as many entries as the folder keeps.
            viewers.append(member ? *member : QJsonObject { { "id", id } });
        }
        return FakeAnswer::json(QJsonObject { { "viewers", viewers } });
    });
    context.onAuthed("PUT", path, [&store, folders](const RecordedRequest& r, const QJsonObject&) {
        const QJsonValue ids = r.json().toObject().value(u"user_ids");
        // An empty array is a valid choice and must be told apart from a missing key: `[]` lifts
        // the restriction, `[3, 5]` sets it, and no `user_ids` at all is refused with the folder
        // unchanged.
        if (!ids.isArray())
            return DevContext::unprocessable(QStringLiteral("Informe user_ids."));
        // Someone marked: only they (and the management) see the folder.
        if (!store.update(
                folders, param(r, "id"), { { "viewer_ids", ids }, { "restricted", !ids.toArray().isEmpty() } }))
            return DevContext::notFound();
        return FakeAnswer::json(QJsonObject { { "message", "Visibilidade salva." } });
    });
}

} // namespace

void registerPatientDocumentRoutes(DevContext& context)
{
    // The area is loaded before any route that reads its records is registered.
    context.loadArea(QStringLiteral("patient_documents"));
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/patients/{id}/contracts");
    context.onAuthed(
        "GET", base, [&store](const RecordedRequest& r, const QJsonObject&) { return listContracts(store, r); });
    context.onAuthed("POST", base,
        [&store](const RecordedRequest& r, const QJsonObject& user) { return createContract(store, r, user); });
    // The batch paths further down don't collide with the single ones: `/batch-send` has one
    // segment after the base, `/{contractId}/send` has two, and no POST is registered on
    // `/{contractId}` itself.
    context.onAuthed("PUT", base + "/{contractId}",
        [&store](const RecordedRequest& r, const QJsonObject&) { return updateContract(store, r); });
    context.onAuthed("DELETE", base + "/{contractId}", [&store](const RecordedRequest& r, const QJsonObject&) {
        // Ownership is the only condition, so a contract can be removed in any status.
        if (!contractOf(store, r))
            return DevContext::notFound();
        store.remove(contractsKey, param(r, "contractId"));
        return FakeAnswer::json(QJsonObject { { "message", "Contrato excluído." } });
    });
    context.onAuthed("GET", base + "/{contractId}/pdf", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto contract = contractOf(store, r);
        if (!contract)
            return DevContext::notFound();
        return pdfAnswer(contract->value(u"template_name").toString());
    });
    context.onAuthed("POST", base + "/{contractId}/send", [&store](const RecordedRequest& r, const QJsonObject&) {
        return sendContracts(store, r, { param(r, "contractId") });
    });
    context.onAuthed("POST", base + "/batch-send", [&store](const RecordedRequest& r, const QJsonObject&) {
        // The ids come from the body, so sendOne's own patient check is what keeps another
        // patient's contracts out of the batch.
        return sendContracts(store, r, idsOf(r.json().toObject().value(u"contract_ids")));
    });
    context.onAuthed(
        "POST", base + "/{contractId}/sign-in-person", [&store](const RecordedRequest& r, const QJsonObject&) {
            return signInPerson(store, param(r, "id"), { param(r, "contractId") });
        });
    context.onAuthed("POST", base + "/batch-sign-in-person", [&store](const RecordedRequest& r, const QJsonObject&) {
        return signInPerson(store, param(r, "id"), idsOf(r.json().toObject().value(u"contract_ids")));
    });
    context.onAuthed("POST", base + "/{contractId}/upload-signed",
        [&store](const RecordedRequest& r, const QJsonObject&) { return uploadSigned(store, r); });
    context.onAuthed("POST", base + "/{contractId}/sign-local",
        [&store](const RecordedRequest& r, const QJsonObject& user) { return signLocal(store, r, user); });
    // Registers `/sign-vidaas` and `/sign-birdid`. The provider is captured by value, since the
    // loop variable no longer exists when a request comes, and in its original capitals, which the
    // messages show.
    for (const QString provider : { QStringLiteral("VIDaaS"), QStringLiteral("BirdID") })
        context.onAuthed("POST", base + "/{contractId}/sign-" + provider.toLower(),
            [&store, provider](
                const RecordedRequest& r, const QJsonObject& user) { return signInCloud(store, r, user, provider); });
    // The demo clinic signs with the professional's A1 certificate kept by the service (the cloud
    // certificates' configurations are served with the prescriptions' signing).
    context.onAuthed("GET", QStringLiteral("/v1/pades/local/config"), [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "available", true } });
    });
    serveCertificates(context);
    serveFolderViewers(context);
}

} // namespace oravela::dev
