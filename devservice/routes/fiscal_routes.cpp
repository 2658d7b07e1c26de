// Service invoices: the clinic's issuing profiles ("emissores") with their company data, readiness and
// certificates, the clinic-wide status, integration and settings (those of the default emitter), issuing,
// and the invoice list with its actions. A certificate is checked and only its holder and validity kept: the
// demo never stores the file or its password. An emitter flagged `demo_fail_reads` refuses to be read.

#include "counted_text.h"
#include "dev_context.h"
#include "financial_entries.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// The two store collections these routes read and write. The handlers hold no state of their own
// beyond a reference to the store, so each request sees what the previous one left there.
const QString invoicesKey = QStringLiteral("fiscal_invoices");
const QString emissoresKey = QStringLiteral("fiscal_emissores");

// The "{id}" part of the matched route. The clinic-wide routes have no such part and pass the
// default emitter's id to the same helpers instead.
QString fiscalRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// A missing key, a null, a non-string value and a text of blanks all come back empty, so callers
// test a required field with isEmpty() alone.
QString fiscalText(const QJsonObject& record, QStringView key) { return record.value(key).toString().trimmed(); }

// A null or absent certificate reads as an empty object, its date fails to parse and the answer is
// false. The end date must lie strictly after the store's clock, and the `expired` flag overrules
// a date that is still ahead.
bool fiscalCertificateValid(const DemoStore& store, const QJsonObject& emissor)
{
    const QJsonObject certificate = emissor.value(u"certificate").toObject();
    const QDateTime until = QDateTime::fromString(certificate.value(u"valid_until").toString(), Qt::ISODate);
    return until.isValid() && until > store.clock().now() && !certificate.value(u"expired").toBool();
}

// The minimum company data, asked of both kinds of provider. The municipal registration is not
// part of it: fiscalReady and `dados_obrigatorios_ok` test that separately.
bool fiscalProfileConfigured(const QJsonObject& profile)
{
    return !fiscalText(profile, u"legal_name").isEmpty() && !fiscalText(profile, u"cnpj").isEmpty()
        && !fiscalText(profile, u"city_name").isEmpty();
}

// What the national issuer still needs before it issues, in the words the configuration's guide shows.
QJsonArray fiscalMissing(const DemoStore& store, const QJsonObject& emissor)
{
    // Entries are added in a fixed order: company data, what the provider asks for, then the
    // certificate. An emitter just created through POST has a profile holding just its provider,
    // so it gets nine entries: one for the company data, six for the fields in the table, one for
    // the adhesion and one for the certificate.
    const QJsonObject profile = emissor.value(u"profile").toObject();
    QJsonArray missing;
    if (!fiscalProfileConfigured(profile))
        missing.append(QStringLiteral("Razão social, CNPJ e município do emitente"));
    // Profile key and the label shown when it is blank. The labels carry accents and are decoded
    // as UTF-8 below, while the keys are plain ASCII. Since fiscalReady requires this list to come
    // out empty for "nacional", a row added here also blocks issuing.
    const std::pair<const char*, const char*> nacional[] = { { "address_cep", "CEP do endereço fiscal" },
        { "address_street", "Logradouro" }, { "address_number", "Número" }, { "address_neighborhood", "Bairro" },
        { "city_ibge_code", "Código IBGE do município" }, { "default_service_code", "Código de serviço nacional" } };
    // The provider is read from the emitter, not from its profile; fiscalSaveProfile keeps the
    // emitter's copy up to date.
    if (emissor.value(u"provider").toString() == u"nacional") {
        for (const auto& [key, label] : nacional) {
            if (fiscalText(profile, QString::fromLatin1(key)).isEmpty())
                missing.append(QString::fromUtf8(label));
        }
        // The flag is set by fiscalCreateEmpresa, not by a profile save, so a complete address
        // alone does not clear this entry.
        if (!emissor.value(u"nacional_adhered").toBool())
            missing.append(QStringLiteral("Adesão do município ao Emissor Nacional"));
    } else if (!emissor.value(u"empresa_provisioned").toBool()) {
        // Any provider other than "nacional" lands here and needs the company created first, but
        // none of the address fields above.
        missing.append(QStringLiteral("Empresa criada no eNotas"));
    }
    if (!fiscalCertificateValid(store, emissor))
        missing.append(QStringLiteral("Certificado digital A1 válido"));
    return missing;
}

// The gate emitInvoice applies before it creates an invoice, and the source of `ready_to_emit` in
// the answers, so what the client is shown and what the service accepts follow one rule.
bool fiscalReady(const DemoStore& store, const QJsonObject& emissor)
{
    const QJsonObject profile = emissor.value(u"profile").toObject();
    // `provider_configured` is tested only here and has no entry in fiscalMissing.
    const bool common = emissor.value(u"provider_configured").toBool() && fiscalProfileConfigured(profile)
        && fiscalCertificateValid(store, emissor);
    // The list repeats the company data and certificate checks already in `common`; what it adds
    // is the address, the codes and the municipality's adhesion.
    if (emissor.value(u"provider").toString() == u"nacional")
        return common && fiscalMissing(store, emissor).isEmpty();
    // The other provider asks for the municipal registration, which the national one does not need
    // to be ready.
    return common && emissor.value(u"empresa_provisioned").toBool()
        && !fiscalText(profile, u"municipal_registration").isEmpty();
}

// One emitter as the service answers it: its integration keys and its profile, what is derived worked out.
QJsonObject fiscalEmissorAnswer(const DemoStore& store, QJsonObject emissor)
{
    // The emitter arrives by value, so this removal and the inserts below change a copy and never
    // the stored record. The flag steers the demo and is kept out of the answer.
    emissor.remove(QStringLiteral("demo_fail_reads"));
    const QString id = DemoStore::idText(emissor.value(u"id"));
    QJsonObject profile = emissor.value(u"profile").toObject();
    // Derived from the emitter's id, for example "fp-em1" for "em1", and not stored:
    // fiscalSaveProfile skips an `id` sent back by the client.
    profile.insert("id", QString(QStringLiteral("fp-") + id));
    // Name and provider are taken from the emitter and replace whatever the profile holds under
    // those keys.
    profile.insert("name", emissor.value(u"name"));
    profile.insert("provider", emissor.value(u"provider"));
    emissor.insert("profile", profile);
    // This and the flags below are worked out on each read and overwrite a stored value of the
    // same key, so they follow the profile, the certificate and the clock without being saved.
    emissor.insert("profile_configured", fiscalProfileConfigured(profile));
    emissor.insert("dados_obrigatorios_ok",
        fiscalProfileConfigured(profile) && !fiscalText(profile, u"municipal_registration").isEmpty());
    emissor.insert("missing_requirements", fiscalMissing(store, emissor));
    emissor.insert("ready_to_emit", fiscalReady(store, emissor));
    return emissor;
}

// The short form for the list and for a new emitter. It starts from the full answer so that
// `profile_configured` is the computed value.
QJsonObject fiscalEmissorSummary(const DemoStore& store, const QJsonObject& emissor)
{
    const QJsonObject full = fiscalEmissorAnswer(store, emissor);
    QJsonObject summary;
    // `cnpj` and `legal_name` come from the emitter itself, where fiscalSaveProfile copies them.
    // Inserting an undefined value into a QJsonObject leaves the key out, so an emitter that has
    // no `cnpj` yet is listed without that key rather than with a null.
    for (const char* key : { "id", "name", "is_default", "provider", "cnpj", "legal_name", "enotas_ambiente",
             "profile_configured", "empresa_provisioned" })
        summary.insert(QLatin1String(key), full.value(QLatin1String(key)));
    // The plan editor splits its invoice by this flag of the emitters' list.
    summary.insert("hospital_equivalent", full.value(u"profile").toObject().value(u"hospital_equivalent").toBool());
    return summary;
}

// Falls back to the first emitter when none is flagged, so the result is empty only when the
// clinic has no emitter at all.
std::optional<QJsonObject> fiscalDefaultEmissor(const DemoStore& store)
{
    const QJsonArray emissores = store.all(emissoresKey);
    for (const QJsonValue& emissor : emissores) {
        if (emissor.toObject().value(u"is_default").toBool())
            return emissor.toObject();
    }
    if (emissores.isEmpty())
        return std::nullopt;
    return emissores.first().toObject();
}

// A profile save merges the keys sent (a null clears its value); the provider moves with it.
std::optional<QJsonObject> fiscalSaveProfile(DemoStore& store, const QString& id, const QJsonObject& body)
{
    // An unknown id gives an empty result, and it is up to the caller to turn that into an answer.
    const auto emissor = store.find(emissoresKey, id);
    if (!emissor)
        return std::nullopt;
    QJsonObject profile = emissor->value(u"profile").toObject();
    for (auto it = body.begin(); it != body.end(); ++it) {
        // `id` and `name` are not profile data: fiscalEmissorAnswer fills both in on reading.
        // Skipping them lets a client send back a whole profile it has read without storing the
        // derived "fp-" id.
        if (it.key() != u"id" && it.key() != u"name")
            profile.insert(it.key(), it.value());
    }
    QJsonObject changes { { "profile", profile } };
    // These three are held twice, in the profile and on the emitter. The readiness checks read the
    // emitter's `provider`, the list its `cnpj` and `legal_name`, and the certificate its
    // `legal_name`, so a save that changed just the profile would leave those readers with old
    // values.
    for (const char* key : { "provider", "legal_name", "cnpj" }) {
        if (body.contains(QLatin1String(key)))
            changes.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    // The name is the exception to the clearing rule: a null, a non-string or a blank leaves the
    // present name in place, so an emitter cannot lose its name through a save.
    if (body.value(u"name").isString() && !fiscalText(body, u"name").isEmpty())
        changes.insert("name", fiscalText(body, u"name"));
    return store.update(emissoresKey, id, changes);
}

// Shared by the emitter's own route and the clinic-wide one. The company data must be saved first.
FakeAnswer fiscalCreateEmpresa(DemoStore& store, const QString& id)
{
    const auto emissor = store.find(emissoresKey, id);
    if (!emissor)
        return DevContext::notFound();
    if (!fiscalProfileConfigured(emissor->value(u"profile").toObject()))
        return DevContext::unprocessable(QStringLiteral("Salve o perfil fiscal antes de habilitar o emissor."));
    const bool nacional = emissor->value(u"provider").toString() == u"nacional";
    // Built from the emitter's id, for example "nac-em1" or "eno-em1", so repeating the call with
    // the same provider yields the same company id and not a second company.
    const QString empresaId = (nacional ? QStringLiteral("nac-") : QStringLiteral("eno-")) + id;
    QJsonObject changes { { "empresa_provisioned", true }, { "provider_configured", true },
        { "empresa_id", empresaId } };
    // For the national provider this one step also records the municipality's adhesion, which
    // clears that entry in fiscalMissing.
    if (nacional)
        changes.insert("nacional_adhered", true);
    const auto updated = store.update(emissoresKey, id, changes);
    // Relies on the emitter having been found above: the result of the update is dereferenced
    // without a test.
    return FakeAnswer::json(QJsonObject { { "emissor", fiscalEmissorAnswer(store, *updated) } });
}

FakeAnswer fiscalAcceptCertificate(DemoStore& store, const RecordedRequest& request, const QString& id)
{
    const QJsonObject body = request.json().toObject();
    // The body is checked before the emitter is looked up, so an incomplete upload to an unknown
    // id is answered as unprocessable, not as not found. Neither value is trimmed.
    if (body.value(u"pfx_base64").toString().isEmpty() || body.value(u"password").toString().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Envie o certificado e a senha."));
    // A way to see a refusal in the demo.
    if (body.value(u"password").toString() == u"errada")
        return DevContext::unprocessable(QStringLiteral("Senha do certificado incorreta."));
    const auto emissor = store.find(emissoresKey, id);
    if (!emissor)
        return DevContext::notFound();
    // Read once, so that `valid_from` and `uploaded_at` carry the same instant.
    const QDateTime now = store.clock().now();
    // Nothing is read out of the uploaded file: the holder is the emitter's legal name in capitals
    // and the validity is one year from now. That satisfies fiscalCertificateValid until the
    // store's clock reaches `valid_until`. An emitter without a legal name gets an empty holder.
    const QJsonObject certificate { { "cn", emissor->value(u"legal_name").toString().toUpper() },
        { "valid_from", now.toString(Qt::ISODate) }, { "valid_until", now.addYears(1).toString(Qt::ISODate) },
        { "uploaded_at", now.toString(Qt::ISODate) }, { "expired", false } };
    store.update(emissoresKey, id, { { "certificate", certificate } });
    return FakeAnswer::json(QJsonObject { { "certificate", certificate } });
}

// The one place that acts on `demo_fail_reads`. The list, the clinic-wide reads and the saves
// still work for such an emitter, so a client can see it listed and then fail to open it.
FakeAnswer fiscalReadEmissor(const DemoStore& store, const QString& id)
{
    const auto emissor = store.find(emissoresKey, id);
    if (!emissor)
        return DevContext::notFound();
    if (emissor->value(u"demo_fail_reads").toBool())
        return FakeAnswer::json(QJsonObject { { "message", "Emissor indisponível no momento." } }, 503);
    return FakeAnswer::json(fiscalEmissorAnswer(store, *emissor));
}

QString fiscalNextEmissorId(const DemoStore& store)
{
    // Starts one past the current count and moves on while the id is taken. With "em1" and "em3"
    // left, the count is 2, "em3" is taken and the result is "em4". An id freed by a deletion can
    // be handed out again: with "em1" and "em2" left, the next is "em3" even if one existed
    // before.
    int next = int(store.all(emissoresKey).size()) + 1;
    while (store.find(emissoresKey, QStringLiteral("em%1").arg(next)))
        ++next;
    return QStringLiteral("em%1").arg(next);
}

void registerEmissorRoutes(DevContext& context)
{
    // The handlers capture this reference and run after the function has returned, so the store
    // itself must live as long as the routes do.
    DemoStore& store = context.store();
    const QString list = QStringLiteral("/v1/fiscal/emissores");
    const QString item = list + QStringLiteral("/{id}");
    context.onAuthed("GET", list, [&store](const RecordedRequest&, const QJsonObject&) {
        QJsonArray emissores;
        for (const QJsonValue& emissor : store.all(emissoresKey))
            emissores.append(fiscalEmissorSummary(store, emissor.toObject()));
        return FakeAnswer::json(QJsonObject { { "emissores", emissores } });
    });
    context.onAuthed("POST", list, [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString name = fiscalText(r.json().toObject(), u"name");
        if (name.isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o nome do emissor."));
        // The collection is examined before the new record is added, so the clinic's first emitter
        // becomes the default and later ones do not. The provider counts as configured from the
        // start; company data, address, adhesion and certificate remain to be filled in before it
        // is ready.
        const QJsonObject created = store.create(emissoresKey,
            { { "id", fiscalNextEmissorId(store) }, { "name", name }, { "provider", "nacional" },
                { "is_default", store.all(emissoresKey).isEmpty() }, { "provider_configured", true },
                { "nacional_adhered", false }, { "empresa_provisioned", false }, { "certificate", QJsonValue() },
                { "profile", QJsonObject { { "provider", "nacional" } } } });
        return FakeAnswer::json(QJsonObject { { "emissor", fiscalEmissorSummary(store, created) } }, 201);
    });
    context.onAuthed("GET", item,
        [&store](const RecordedRequest& r, const QJsonObject&) { return fiscalReadEmissor(store, fiscalRouteId(r)); });
    // The body may hold just the changed fields. The full answer goes back, so the client sees
    // readiness recomputed after the save.
    context.onAuthed("PUT", item, [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto saved = fiscalSaveProfile(store, fiscalRouteId(r), r.json().toObject());
        return saved ? FakeAnswer::json(QJsonObject { { "emissor", fiscalEmissorAnswer(store, *saved) } })
                     : DevContext::notFound();
    });
    context.onAuthed("DELETE", item, [&store](const RecordedRequest& r, const QJsonObject&) {
        // Fetched before the removal because the `is_default` flag is needed afterwards to decide
        // whether another emitter must take over. Deleting default "em1" while "em2" remains makes
        // "em2" the default.
        const auto emissor = store.find(emissoresKey, fiscalRouteId(r));
        if (!emissor)
            return DevContext::notFound();
        store.remove(emissoresKey, fiscalRouteId(r));
        // The clinic always keeps a default emitter while it has any.
        if (emissor->value(u"is_default").toBool() && !store.all(emissoresKey).isEmpty())
            store.update(emissoresKey, DemoStore::idText(store.all(emissoresKey).first().toObject().value(u"id")),
                { { "is_default", true } });
        return FakeAnswer::json(QJsonObject { { "deleted", true } });
    });
    context.onAuthed(
        "PATCH", item + QStringLiteral("/default"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // Checked before the loop: with an unknown id the loop would clear the flag on every
            // emitter and set it on none.
            if (!store.find(emissoresKey, fiscalRouteId(r)))
                return DevContext::notFound();
            // Every emitter is written, not just the chosen one, so exactly one ends up flagged.
            for (const QJsonValue& emissor : store.all(emissoresKey)) {
                const QString id = DemoStore::idText(emissor.toObject().value(u"id"));
                store.update(emissoresKey, id, { { "is_default", id == fiscalRouteId(r) } });
            }
            return FakeAnswer::json(QJsonObject { { "ok", true } });
        });
    context.onAuthed("POST", item + QStringLiteral("/empresa"), [&store](const RecordedRequest& r, const QJsonObject&) {
        return fiscalCreateEmpresa(store, fiscalRouteId(r));
    });
    context.onAuthed(
        "POST", item + QStringLiteral("/certificate"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return fiscalAcceptCertificate(store, r, fiscalRouteId(r));
        });
}

// The clinic-wide endpoints answer for the default emitter.
void registerClinicRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    // Finds the default emitter at the time of the request and runs the action with its id, or
    // answers not found when there is no emitter. Handlers capture it by value because it is a
    // local of this function, while the inner lambdas may hold the request by reference since they
    // are called before the handler returns.
    const auto withDefault = [&store](const std::function<FakeAnswer(const QString&)>& answer) {
        const auto emissor = fiscalDefaultEmissor(store);
        return emissor ? answer(DemoStore::idText(emissor->value(u"id"))) : DevContext::notFound();
    };
    context.onAuthed(
        "GET", QStringLiteral("/v1/fiscal/integration"), [&store](const RecordedRequest&, const QJsonObject&) {
            // With no emitter yet, this read and the settings read below return an unconfigured
            // state instead of the not found that withDefault gives for changes.
            const auto emissor = fiscalDefaultEmissor(store);
            if (!emissor)
                return FakeAnswer::json(QJsonObject { { "provider", "nacional" }, { "provider_configured", false } });
            QJsonObject integration = fiscalEmissorAnswer(store, *emissor);
            // The profile is left out here; the settings endpoint serves it.
            integration.remove(QStringLiteral("profile"));
            return FakeAnswer::json(integration);
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/fiscal/settings"), [&store](const RecordedRequest&, const QJsonObject&) {
            const auto emissor = fiscalDefaultEmissor(store);
            if (!emissor)
                return FakeAnswer::json(QJsonObject { { "profile", QJsonValue() }, { "profile_configured", false } });
            const QJsonObject full = fiscalEmissorAnswer(store, *emissor);
            return FakeAnswer::json(QJsonObject {
                { "profile", full.value(u"profile") }, { "profile_configured", full.value(u"profile_configured") } });
        });
    context.onAuthed("PUT", QStringLiteral("/v1/fiscal/settings"),
        [&store, withDefault](const RecordedRequest& r, const QJsonObject&) {
            return withDefault([&store, &r](const QString& id) {
                // The id comes from the emitter withDefault has just found, which is why the
                // result is dereferenced without a test.
                const auto saved = fiscalSaveProfile(store, id, r.json().toObject());
                return FakeAnswer::json(
                    QJsonObject { { "profile", fiscalEmissorAnswer(store, *saved).value(u"profile") } });
            });
        });
    context.onAuthed("POST", QStringLiteral("/v1/fiscal/empresa"),
        [&store, withDefault](const RecordedRequest&, const QJsonObject&) {
            return withDefault([&store](const QString& id) { return fiscalCreateEmpresa(store, id); });
        });
    context.onAuthed("POST", QStringLiteral("/v1/fiscal/empresa/certificate"),
        [&store, withDefault](const RecordedRequest& r, const QJsonObject&) {
            return withDefault([&store, &r](const QString& id) { return fiscalAcceptCertificate(store, r, id); });
        });
}

// The filters combine with "and", and an absent or empty one does not restrict the list.
bool invoiceMatches(const QJsonObject& invoice, const RecordedRequest& request)
{
    const QString status = request.queryValue(QStringLiteral("status"));
    const QString patient = request.queryValue(QStringLiteral("patient_id"));
    const QString search = request.queryValue(QStringLiteral("q"));
    const QString from = request.queryValue(QStringLiteral("date_from"));
    // An invoice not yet issued is dated by its creation. The first ten characters of an ISO
    // timestamp are its date, and such dates sort correctly as text: "2026-03-05" passes a
    // `date_from` of "2026-03-01". The parameter must therefore come in that same form.
    const QString day
        = (invoice.value(u"issued_at").isString() ? invoice.value(u"issued_at") : invoice.value(u"created_at"))
              .toString()
              .left(10);
    const QString number = DemoStore::idText(invoice.value(u"nfse_number"));
    // One search text is tried as a part of the invoice number, the description or the patient's
    // name, ignoring case; a single match is enough.
    const bool found = search.isEmpty() || number.contains(search, Qt::CaseInsensitive)
        || invoice.value(u"service_description").toString().contains(search, Qt::CaseInsensitive)
        || invoice.value(u"patient").toObject().value(u"full_name").toString().contains(search, Qt::CaseInsensitive);
    // The patient id is compared as text, since the store may hold the number 1 where the query
    // carries "1".
    return (status.isEmpty() || invoice.value(u"status").toString() == status)
        && (patient.isEmpty() || DemoStore::idText(invoice.value(u"patient_id")) == patient) && found
        && (from.isEmpty() || day >= from);
}

// Lets the result of a store update be returned directly: an empty one becomes not found.
FakeAnswer invoiceAnswer(const std::optional<QJsonObject>& invoice)
{
    return invoice ? FakeAnswer::json(QJsonObject { { "invoice", *invoice } }) : DevContext::notFound();
}

// What the provider writes on an invoice once it is issued.
QJsonObject issuedInvoice(const DemoStore& store, const QJsonObject& invoice)
{
    const QString id = DemoStore::idText(invoice.value(u"id"));
    const qint64 cents = invoice.value(u"amount_cents").toInteger();
    // The last six characters of the id, padded on the left with zeros: id "12" gives
    // "2026000012". Ids that share their last six characters share a number.
    const QString number = QStringLiteral("2026%1").arg(id.right(6), 6, QLatin1Char('0'));
    const QString code = QStringLiteral("VC-") + id.toUpper();
    // The net amount takes off the 2% given in `iss_rate`, as an integer division by 50, so the
    // two must change together. 15000 cents lose 300 and leave 14700; 149 cents lose 2 and leave
    // 147.
    return QJsonObject { { "status", "issued" }, { "issued_at", store.clock().nowText() }, { "nfse_number", number },
        { "verification_code", code }, { "iss_rate", 2.0 }, { "net_amount_cents", cents - cents / 50 },
        { "pdf_url", QStringLiteral("https://nfse.exemplo/%1.pdf").arg(id) },
        { "xml_url", QStringLiteral("https://nfse.exemplo/%1.xml").arg(id) } };
}

// The provider answers on its own time: a sync finishes what was pending.
std::optional<QJsonObject> syncInvoice(DemoStore& store, const QJsonObject& invoice)
{
    // Only the two waiting states move: "pending" becomes "issued" and "pending_cancel" becomes
    // "cancelled". Any other status returns the invoice untouched, so syncing again changes
    // nothing.
    const QString id = DemoStore::idText(invoice.value(u"id"));
    const QString status = invoice.value(u"status").toString();
    if (status == u"pending")
        return store.update(invoicesKey, id, issuedInvoice(store, invoice));
    if (status == u"pending_cancel")
        return store.update(invoicesKey, id, { { "status", "cancelled" } });
    return invoice;
}

// A copy kept inside the invoice, so later changes to the patient do not reach it. The patient's
// `phone` is stored as `whatsapp`, and an unknown patient gives an empty object.
QJsonObject invoicePatient(const DemoStore& store, const QString& patientId)
{
    const auto patient = store.find(QStringLiteral("patients"), patientId);
    if (!patient)
        return {};
    return { { "full_name", patient->value(u"full_name") }, { "email", patient->value(u"email") },
        { "whatsapp", patient->value(u"phone") } };
}

FakeAnswer emitInvoice(DemoStore& store, const QJsonObject& body, const QJsonObject& user)
{
    // A string names the emitter, and an empty string does not fall back. With anything else, such
    // as a null or an absent key, the default emitter is used.
    const QString emissorId = body.value(u"fiscal_profile_id").isString()
        ? body.value(u"fiscal_profile_id").toString()
        : DemoStore::idText(fiscalDefaultEmissor(store).value_or(QJsonObject()).value(u"id"));
    const auto emissor = store.find(emissoresKey, emissorId);
    if (!emissor)
        return DevContext::unprocessable(QStringLiteral("Emissor não encontrado."));
    if (!fiscalReady(store, *emissor))
        return DevContext::unprocessable(QStringLiteral("Este emissor ainda não está pronto para emitir."));
    // Built up in memory and stored by the last line alone, so a refusal on the way leaves no
    // half-made invoice. It starts as "pending" and gets its number and amounts from a later sync.
    QJsonObject invoice { { "status", "pending" }, { "created_at", store.clock().nowText() },
        { "fiscal_profile_id", emissorId }, { "source_type", body.value(u"source_type") },
        { "author", QJsonObject { { "full_name", user.value(u"name") } } } };
    // A patient named in the request wins; the entry or the appointment supplies one only when
    // this is empty.
    QString patientId = demoIdOrEmpty(body.value(u"patient_id"));
    const QString source = body.value(u"source_type").toString();
    if (source == u"manual") {
        // A missing or non-numeric amount reads as 0 and is refused together with zero and
        // negative ones.
        if (fiscalText(body, u"description").isEmpty() || body.value(u"amount_cents").toDouble() <= 0)
            return DevContext::unprocessable(QStringLiteral("Informe a descrição e o valor da nota."));
        invoice.insert("service_description", fiscalText(body, u"description"));
        invoice.insert("amount_cents", body.value(u"amount_cents"));
    } else if (source == u"financial_entry") {
        // Description and amount are copied from the entry, so editing the entry later does not
        // alter the invoice.
        const auto entry = store.find(financialEntriesKey, demoIdOrEmpty(body.value(u"financial_entry_id")));
        if (!entry)
            return DevContext::unprocessable(QStringLiteral("Lançamento não encontrado."));
        invoice.insert("financial_entry_id", entry->value(u"id"));
        invoice.insert("service_description", entry->value(u"description"));
        invoice.insert("amount_cents", entry->value(u"amount_cents"));
        if (patientId.isEmpty())
            patientId = demoIdOrEmpty(entry->value(u"patient_id"));
    } else if (source == u"appointment") {
        const auto appointment
            = store.find(QStringLiteral("appointments"), demoIdOrEmpty(body.value(u"appointment_id")));
        if (!appointment)
            return DevContext::unprocessable(QStringLiteral("Atendimento não encontrado."));
        invoice.insert("appointment_id", appointment->value(u"id"));
        // An appointment without a service text or a whole-number price still yields an invoice,
        // with the description "Atendimento" and 15000 cents.
        invoice.insert("service_description", appointment->value(u"service").toString(QStringLiteral("Atendimento")));
        invoice.insert("amount_cents", appointment->value(u"price_cents").toInteger(15000));
        if (patientId.isEmpty())
            patientId = demoIdOrEmpty(appointment->value(u"patient_id"));
    } else {
        // Also reached when `source_type` is missing, because that reads as an empty text.
        return DevContext::unprocessable(QStringLiteral("Origem da nota desconhecida."));
    }
    if (!patientId.isEmpty()) {
        // Kept as the patients are keyed (1, not "1"), as the invoices read from the seed are.
        const auto patient = store.find(QStringLiteral("patients"), patientId);
        // If the patient is not found, the id is kept as the text received and the patient's
        // details stay empty; the request is not refused for it.
        invoice.insert("patient_id", patient ? patient->value(u"id") : QJsonValue(patientId));
        invoice.insert("patient", invoicePatient(store, patientId));
    }
    // A blank service code is left out, whereas the notes below are stored as sent, even when
    // null.
    if (!fiscalText(body, u"service_code").isEmpty())
        invoice.insert("service_code", fiscalText(body, u"service_code"));
    if (body.contains(u"notes"))
        invoice.insert("notes", body.value(u"notes"));
    return FakeAnswer::json(QJsonObject { { "invoice", store.create(invoicesKey, invoice) } }, 201);
}

void registerInvoiceRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/fiscal/invoices");
    // `total` counts the invoices left after filtering, and they are all returned in one answer.
    context.onAuthed("GET", base, [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonArray kept;
        for (const QJsonValue& invoice : store.all(invoicesKey)) {
            if (invoiceMatches(invoice.toObject(), r))
                kept.append(invoice);
        }
        return FakeAnswer::json(QJsonObject { { "invoices", kept }, { "total", kept.size() } });
    });
    context.onAuthed(
        "POST", QStringLiteral("/v1/fiscal/nfse"), [&store](const RecordedRequest& r, const QJsonObject& user) {
            return emitInvoice(store, r.json().toObject(), user);
        });
    context.onAuthed("POST", base + "/{id}/sync", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto invoice = store.find(invoicesKey, fiscalRouteId(r));
        return invoice ? invoiceAnswer(syncInvoice(store, *invoice)) : DevContext::notFound();
    });
    context.onAuthed("POST", base + "/sync-pending", [&store](const RecordedRequest&, const QJsonObject&) {
        int synced = 0;
        for (const QJsonValue& invoice : store.all(invoicesKey)) {
            const QString status = invoice.toObject().value(u"status").toString();
            // Skipped before the counter, so `synced` counts just the invoices that were waiting.
            // Drafts stay as they are until approved.
            if (status != u"pending" && status != u"pending_cancel")
                continue;
            syncInvoice(store, invoice.toObject());
            ++synced;
        }
        return FakeAnswer::json(QJsonObject { { "synced", synced } });
    });
    context.onAuthed("POST", base + "/{id}/send", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        // An unknown invoice is reported before a missing recipient. The route only composes a
        // message: it neither delivers anything nor marks the invoice.
        if (!store.find(invoicesKey, fiscalRouteId(r)))
            return DevContext::notFound();
        if (fiscalText(body, u"to").isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o destinatário."));
        return FakeAnswer::json(
            QJsonObject { { "message", QStringLiteral("Nota enviada para %1.").arg(fiscalText(body, u"to")) } });
    });
    context.onAuthed("DELETE", base + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto invoice = store.find(invoicesKey, fiscalRouteId(r));
        if (!invoice)
            return DevContext::notFound();
        // Discarding is limited to drafts; an issued invoice leaves through the cancel route,
        // which keeps the record.
        if (invoice->value(u"status").toString() != u"draft")
            return DevContext::unprocessable(QStringLiteral("Só notas pré-prontas podem ser descartadas."));
        store.remove(invoicesKey, fiscalRouteId(r));
        return FakeAnswer::json(QJsonObject { { "deleted", true } });
    });
    context.onAuthed("POST", base + "/approve", [&store](const RecordedRequest& r, const QJsonObject&) {
        int approved = 0;
        for (const QJsonValue& id : r.json().toObject().value(u"invoice_ids").toArray()) {
            const auto invoice = store.find(invoicesKey, DemoStore::idText(id));
            // Ids that are unknown or no longer drafts are passed over without an error. An id
            // sent twice counts once, because the first pass has already made it "pending": for a
            // draft sent twice and an issued invoice, `approved` is 1.
            if (invoice && invoice->value(u"status").toString() == u"draft") {
                store.update(invoicesKey, DemoStore::idText(id), { { "status", "pending" } });
                ++approved;
            }
        }
        return FakeAnswer::json(QJsonObject { { "approved", approved },
            { "message",
                QString(countedText(approved, QStringLiteral("nota enviada"), QStringLiteral("notas enviadas"))
                    + QStringLiteral(" para emissão.")) } });
    });
    context.onAuthed("POST", base + "/{id}/cancel", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto invoice = store.find(invoicesKey, fiscalRouteId(r));
        if (!invoice)
            return DevContext::notFound();
        if (invoice->value(u"status").toString() != u"issued")
            return DevContext::unprocessable(QStringLiteral("Só notas emitidas podem ser canceladas."));
        // Measured after trimming, so "erro" with trailing blanks is still four characters and is
        // refused.
        if (fiscalText(r.json().toObject(), u"reason").size() < 5)
            return DevContext::unprocessable(QStringLiteral("Informe a justificativa do cancelamento."));
        // The cancellation is only requested here; the next sync turns it into "cancelled". Until
        // then a second request is refused, as the status is no longer "issued".
        return invoiceAnswer(store.update(invoicesKey, fiscalRouteId(r),
            { { "status", "pending_cancel" }, { "cancel_reason", fiscalText(r.json().toObject(), u"reason") } }));
    });
    // Answers with the length of the list received. No invoice is looked up, so unknown and
    // repeated ids count too.
    context.onAuthed("POST", base + "/resend-email", [](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "sent", r.json().toObject().value(u"invoice_ids").toArray().size() } });
    });
}

} // namespace

// The single entry point of this group of routes; the helpers above sit in an unnamed namespace
// and cannot be called from elsewhere.
void registerFiscalRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("fiscal"));
    registerEmissorRoutes(context);
    registerClinicRoutes(context);
    registerInvoiceRoutes(context);
}

} // namespace oravela::dev
