// The public self-registration: the reply a link opens with (the fields by the clinic's settings, the
// clinic's questions shown on the form, the patient's known data for an individual link) and the sending,
// which the service checks on its own (consent, required fields, CPF) before it creates or completes the
// patient. An individual link is used up once sent; the general link never is.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// Describes a registration form for a link's token and stores what is sent back as a patient. The
// token decides the path: after the patient prefix it carries a patient id, and the other known
// tokens have no patient behind them. Reading and sending check in the same order, unknown token
// first (404), used link next (410), and only then look at the form. Field settings are read again
// for the form, for the required check and for the record, so all three follow the same rule. The
// self_registered_at stamp on a patient closes that patient's link.
const QString registrationGeneralToken = QStringLiteral("clinica-demo");
const QString registrationPatientPrefix = QStringLiteral("paciente-");
const QString registrationPatientsKey = QStringLiteral("patients");

QJsonObject registrationClinic(const DemoStore& store)
{
    // A missing organization becomes an empty object, so the name takes its default while colour
    // and logo are simply left out of the reply.
    const QJsonObject organization
        = store.find(QStringLiteral("organization"), QStringLiteral("1")).value_or(QJsonObject());
    QJsonObject clinic { { "name", organization.value(u"name").toString(QStringLiteral("Clínica Demonstração")) } };
    const QString color = organization.value(u"settings").toObject().value(u"brand_color").toString();
    if (!color.isEmpty())
        clinic.insert("brand_color", color);
    if (organization.value(u"logo_url").isString())
        clinic.insert("logo_url", organization.value(u"logo_url"));
    return clinic;
}

// Locked fields are always asked for; a field the clinic switched off, or hid from patients, is not.
QJsonArray registrationFields(const DemoStore& store)
{
    QJsonArray fields;
    for (const QJsonValue& value : store.all(QStringLiteral("patient_field_settings"))) {
        const QJsonObject setting = value.toObject();
        const bool locked = setting.value(u"locked").toBool();
        const QString mode = setting.value(u"public_mode").toString(QStringLiteral("optional"));
        // Only an explicit false hides a field: an absent visible is not equal to false, and an
        // absent public_mode counts as optional. Locked wins over both, so a locked field set to
        // hidden is still sent, and as required.
        if (!locked && (setting.value(u"visible") == QJsonValue(false) || mode == u"hidden"))
            continue;
        fields.append(QJsonObject { { "key", setting.value(u"key") }, { "required", locked || mode == u"required" } });
    }
    return fields;
}

QJsonArray registrationQuestions(const DemoStore& store)
{
    QJsonArray questions;
    for (const QJsonValue& value : store.allWithoutIds(QStringLiteral("patient_custom_fields"))) {
        const QJsonObject question = value.toObject();
        // As with the fields, only an explicit false leaves the question out; without the key it
        // is shown.
        if (question.value(u"show_in_form") == QJsonValue(false))
            continue;
        QJsonObject shown;
        // The question is cut down to these keys, and one it lacks stays absent instead of being
        // sent as null.
        for (const char* key : { "key", "type", "label", "required", "options" }) {
            if (question.contains(QLatin1String(key)))
                shown.insert(QLatin1String(key), question.value(QLatin1String(key)));
        }
        questions.append(shown);
    }
    return questions;
}

// The individual link's patient: nothing for the general link, an empty record for a link made before the
// patient was saved.
std::optional<QJsonObject> registrationPatient(const DemoStore& store, const QString& token)
{
    if (!token.startsWith(registrationPatientPrefix))
        return std::nullopt;
    // For "paciente-7" this looks up id 7. An id that is not in the store gives nullopt, which
    // makes registrationTokenKnown refuse the token.
    return store.find(registrationPatientsKey, token.mid(registrationPatientPrefix.size()));
}

bool registrationTokenKnown(const DemoStore& store, const QString& token)
{
    // Two fixed tokens are known without a patient: "pre-cadastro" opens a form with no prefill
    // and creates a patient when sent, and "link-usado" goes on to be answered as used.
    return token == registrationGeneralToken || token == u"pre-cadastro" || token == u"link-usado"
        || registrationPatient(store, token).has_value();
}

bool registrationUsed(const DemoStore& store, const QString& token)
{
    if (token == u"link-usado")
        return true;
    const std::optional<QJsonObject> patient = registrationPatient(store, token);
    // Tokens without a patient fall through to false here, which is why the general link can be
    // sent again and again. For an individual link the stamp written by registrationRecord turns
    // this true.
    return patient && patient->value(u"self_registered_at").isString();
}

// The 410 body still names the clinic and carries the general token, so a person holding a used
// link can be led to one that works.
FakeAnswer registrationGone(const DemoStore& store)
{
    return FakeAnswer::json(
        QJsonObject { { "message", "Este link de cadastro já foi usado." }, { "clinic", registrationClinic(store) },
            { "general_token", registrationGeneralToken } },
        410);
}

// Walks the fields the form asks for, not the patient's keys, so a stored value whose field is
// switched off is not prefilled. Missing and null values are skipped.
QJsonObject registrationPrefill(const QJsonObject& patient, const QJsonArray& fields)
{
    QJsonObject prefill;
    for (const QJsonValue& field : fields) {
        const QString key = field.toObject().value(u"key").toString();
        if (patient.contains(key) && !patient.value(key).isNull())
            prefill.insert(key, patient.value(key));
    }
    if (patient.value(u"custom_fields").isObject())
        prefill.insert("custom_fields", patient.value(u"custom_fields"));
    return prefill;
}

FakeAnswer registrationReply(const DemoStore& store, const RecordedRequest& request)
{
    const QString token = request.params.value(QStringLiteral("token"));
    if (!registrationTokenKnown(store, token))
        return DevContext::notFound();
    if (registrationUsed(store, token))
        return registrationGone(store);
    const QJsonArray fields = registrationFields(store);
    // In this reply custom_fields holds the questions, while inside prefill the same key holds the
    // patient's answers.
    QJsonObject reply { { "fields", fields }, { "custom_fields", registrationQuestions(store) },
        { "clinic", registrationClinic(store) }, { "captcha", QJsonObject { { "enabled", false } } } };
    if (const std::optional<QJsonObject> patient = registrationPatient(store, token))
        reply.insert("prefill", registrationPrefill(*patient, fields));
    return FakeAnswer::json(reply);
}

// Keeps the digits only, so punctuation does not matter, then recomputes the two check digits. For
// 123.456.789-09 the first nine digits weighted 10 down to 2 give 210, and 2100 mod 11 is 10,
// which counts as 0; the first ten weighted 11 down to 2 give 255, and 2550 mod 11 is 9. Both
// match the ending 09.
bool registrationCpfValid(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(c);
    }
    // The length is tested first, so at(0) is not reached on empty text. Eleven equal digits
    // satisfy both sums below and have to be refused separately.
    if (digits.size() != 11 || digits.count(digits.at(0)) == 11)
        return false;
    for (int length : { 9, 10 }) {
        int sum = 0;
        for (int i = 0; i < length; ++i)
            sum += digits.at(i).digitValue() * (length + 1 - i);
        const int rest = (sum * 10) % 11;
        if ((rest == 10 ? 0 : rest) != digits.at(length).digitValue())
            return false;
    }
    return true;
}

// What the service refuses whatever the page checked: no consent, a required field missing, a bad CPF.
std::optional<QString> registrationRefusal(const DemoStore& store, const QJsonObject& sent)
{
    // Consent has to be the JSON value true; the text "true", the number 1 or a missing key is
    // refused.
    if (sent.value(u"consent") != QJsonValue(true))
        return QStringLiteral("É necessário aceitar o tratamento dos dados (LGPD).");
    for (const QJsonValue& value : registrationFields(store)) {
        const QJsonObject field = value.toObject();
        const QString key = field.value(u"key").toString();
        // Gender and whatsapp are let through even when their setting says required. The other
        // required fields must arrive as text: a number or a boolean reads as an empty string here
        // and counts as missing, as do blanks.
        if (field.value(u"required").toBool() && key != u"gender" && key != u"whatsapp"
            && sent.value(key).toString().trimmed().isEmpty())
            return QStringLiteral("Preencha os campos obrigatórios.");
    }
    const QString document = sent.value(u"document").toString();
    // A blank CPF passes here, since the loop above has already refused it if it was required. A
    // filled one is checked even when the field is optional.
    if (!document.trimmed().isEmpty() && !registrationCpfValid(document))
        return QStringLiteral("CPF inválido.");
    return std::nullopt;
}

// Only the form's own keys reach the record: a sending never sets status, tags or anything else.
QJsonObject registrationRecord(const DemoStore& store, const QJsonObject& sent, const QJsonObject& current)
{
    QJsonObject record;
    for (const QJsonValue& value : registrationFields(store)) {
        const QString key = value.toObject().value(u"key").toString();
        // A key that was not sent is left out of the record, so it is not written as empty over
        // the patient's value.
        if (sent.contains(key))
            record.insert(key, sent.value(key));
    }
    // The answers are written back as one object, so they start from the stored ones: with a and b
    // stored and only b sent, a keeps its answer and b is replaced.
    QJsonObject custom = current.value(u"custom_fields").toObject();
    const QJsonObject sentCustom = sent.value(u"custom_fields").toObject();
    for (auto it = sentCustom.begin(); it != sentCustom.end(); ++it)
        custom.insert(it.key(), it.value());
    record.insert("custom_fields", custom);
    // A name part that was not sent comes from the stored patient: sending only the last name
    // "Lima" for a stored "Ana" gives "Ana Lima". The outer trim below removes the joining space
    // when one part is empty.
    const QString first = record.value(u"first_name").toString(current.value(u"first_name").toString()).trimmed();
    const QString last = record.value(u"last_name").toString(current.value(u"last_name").toString()).trimmed();
    record.insert("full_name", QString(first + u' ' + last).trimmed());
    // This stamp is what registrationUsed looks for. A patient created through the general link
    // gets it too, so an individual link to that patient counts as used from the start.
    record.insert("self_registered_at", store.clock().nowText());
    return record;
}

FakeAnswer registrationSend(DemoStore& store, const RecordedRequest& request)
{
    const QString token = request.params.value(QStringLiteral("token"));
    if (!registrationTokenKnown(store, token))
        return DevContext::notFound();
    if (registrationUsed(store, token))
        return registrationGone(store);
    const std::optional<QJsonObject> sent = patientFieldsOfSave(request);
    if (!sent)
        return DevContext::unprocessable(QStringLiteral("Dados do cadastro inválidos."));
    if (const std::optional<QString> refusal = registrationRefusal(store, *sent))
        return DevContext::unprocessable(*refusal);
    // The refusals above must come first: writing the record stamps the patient, and a link
    // stamped by a refused sending could not be tried again.
    if (const std::optional<QJsonObject> patient = registrationPatient(store, token)) {
        store.update(registrationPatientsKey, DemoStore::idText(patient->value(u"id")),
            registrationRecord(store, *sent, *patient));
    } else {
        // With an empty current record, names and answers come from the sending alone. The fixed
        // values are inserted afterwards so that they replace anything under the same key.
        QJsonObject record = registrationRecord(store, *sent, {});
        record.insert("status", "Ativo");
        record.insert("is_active", true);
        record.insert("tags", QJsonArray());
        record.insert("origin", "Autocadastro");
        store.create(registrationPatientsKey, record);
    }
    return FakeAnswer::json(QJsonObject { { "message", "Cadastro recebido." } }, 201);
}

} // namespace

void registerPublicRegistrationRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.server().on("GET", QStringLiteral("/v1/public/patient-registration/{token}"),
        [&store](const RecordedRequest& r) { return registrationReply(store, r); });
    context.server().on("POST", QStringLiteral("/v1/public/patient-registration/{token}"),
        [&store](const RecordedRequest& r) { return registrationSend(store, r); });
}

} // namespace oravela::dev
