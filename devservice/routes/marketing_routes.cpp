// The marketing forms beyond their generic records: a new form gets its public slug, the answers of a form
// (list, CSV export with the answers as typed, CSV import matched to the questions by title, the patient
// an answer belongs to), the Google Forms import, and the public page's form, answers and captcha settings.
// `marketing_demo_settings.json` holds the captcha switch and the clinic's logo the public page shows.

#include "dev_context.h"
#include "routes/routes.h"
#include "sheets/sheet_rows.h"

#include <QJsonArray>

#include <variant>

namespace oravela::dev {

namespace {

// Stores forms and their responses in two collections tied by form_id, and serves them to the
// clinic and to public visitors. A response arrives by CSV import or by public submission, and
// both paths store label and value pairs and then recount the form's responses. Reading, exporting
// and counting all go through marketingResponsesOf, so they agree on which responses belong to a
// form. The public read and submission share one lookup that admits published forms only. Since
// answers keep the question's label and not its position, they stay readable after the form
// changes.
const QString marketingFormsKey = QStringLiteral("marketing_forms");
const QString marketingResponsesKey = QStringLiteral("marketing_form_responses");

// The settings are a single record with id "1". Without it the empty object makes every switch
// read as false, so the captcha is off.
QJsonObject marketingDemoSettings(const DemoStore& store)
{
    return store.find(QStringLiteral("marketing_demo_settings"), QStringLiteral("1")).value_or(QJsonObject());
}

// A slug of the name's letters and digits, joined by "-", unique among the forms.
QString marketingSlugFor(const DemoStore& store, const QString& name)
{
    QString base;
    // Decomposing first lets accents fall away as non-ASCII marks: "Avaliação Inicial" becomes
    // "avaliacao-inicial". Characters that are neither letters, digits nor spaces are dropped
    // without leaving a dash.
    for (const QChar c : name.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            base.append(c);
        else if (c.isSpace() && !base.endsWith(u'-'))
            base.append(u'-');
    }
    while (base.endsWith(u'-'))
        base.chop(1);
    // A name made entirely of symbols or non-Latin letters reaches this point empty and takes the
    // generic word.
    if (base.isEmpty())
        base = QStringLiteral("formulario");
    QString slug = base;
    // The bare slug is tried first, then numbers from 2. With "retorno" and "retorno-2" taken, the
    // third pass returns "retorno-3". The loop ends because the forms are finite and the number
    // keeps growing.
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const QJsonValue& form : store.all(marketingFormsKey))
            taken = taken || form.toObject().value(u"public_slug").toString() == slug;
        if (!taken)
            return slug;
        slug = base + u'-' + QString::number(n);
    }
}

FakeAnswer createMarketingForm(DemoStore& store, const RecordedRequest& request)
{
    QJsonObject form = request.json().toObject();
    if (form.value(u"name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("O nome do formulário é obrigatório."));
    // Slug and count are set by the server and replace any the body brings, which keeps the slug
    // unique and the count at zero before the first response.
    form.insert(QStringLiteral("public_slug"), marketingSlugFor(store, form.value(u"name").toString()));
    form.insert(QStringLiteral("response_count"), 0);
    return FakeAnswer::json(QJsonObject { { "form", store.create(marketingFormsKey, form) } });
}

// Returns the form's responses in reverse store order, because each match is prepended. The
// patient's name is joined into the copy at read time, so it follows later changes to the patient
// and is not stored with the response.
QJsonArray marketingResponsesOf(const DemoStore& store, const QString& formId)
{
    QJsonArray responses;
    for (const QJsonValue& value : store.all(marketingResponsesKey)) {
        QJsonObject response = value.toObject();
        if (DemoStore::idText(response.value(u"form_id")) != formId)
            continue;
        // A response with no patient, or with one no longer found, is still listed, just without
        // the "patient" object.
        const QString patientId = DemoStore::idText(response.value(u"patient_id"));
        if (const auto patient = store.find(QStringLiteral("patients"), patientId))
            response.insert("patient",
                QJsonObject { { "id", patient->value(u"id") }, { "full_name", patient->value(u"full_name") } });
        responses.prepend(response);
    }
    return responses;
}

// A cell of the export: quoted when it holds the separator, a quote or a line break. The answers go out as
// the respondents typed them; the program makes them safe for a spreadsheet.
QString marketingExportCell(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    // Inner quotes are doubled before the outer pair is added; the other order would double the
    // enclosing quotes as well. The text Sim, "talvez" becomes "Sim, ""talvez""".
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

FakeAnswer exportMarketingResponses(const DemoStore& store, const QString& formId)
{
    const QJsonArray responses = marketingResponsesOf(store, formId);
    // With no responses the CSV is empty, without even a header line.
    if (responses.isEmpty())
        return FakeAnswer::json(QJsonObject { { "csv", "" }, { "total", 0 } });
    // The columns come from the answers themselves, not from the form's current questions, so
    // answers to a question since renamed or removed still get a column. Labels keep the order in
    // which they first appear.
    QStringList labels;
    for (const QJsonValue& response : responses) {
        for (const QJsonValue& answer : response.toObject().value(u"answers").toArray()) {
            const QString label = answer.toObject().value(u"label").toString();
            if (!labels.contains(label))
                labels.append(label);
        }
    }
    QStringList header { QStringLiteral("Data"), QStringLiteral("Nome"), QStringLiteral("E-mail") };
    QStringList lines;
    for (const QString& label : header + labels)
        lines.append(marketingExportCell(label));
    // Until here the list held one entry per header cell. It now becomes the list of file lines,
    // with the joined header as its first.
    lines = QStringList { lines.join(u',') };
    for (const QJsonValue& value : responses) {
        const QJsonObject response = value.toObject();
        QStringList cells { response.value(u"created_at").toString(), response.value(u"respondent_name").toString(),
            response.value(u"respondent_email").toString() };
        // Walking the labels and not the answers gives each row the same columns: an unanswered
        // question leaves an empty cell and later values stay aligned. If a response repeats a
        // label, the last value is used.
        for (const QString& label : std::as_const(labels)) {
            QString answered;
            for (const QJsonValue& answer : response.value(u"answers").toArray()) {
                if (answer.toObject().value(u"label").toString() == label)
                    answered = answer.toObject().value(u"value").toString();
            }
            cells.append(answered);
        }
        for (QString& cell : cells)
            cell = marketingExportCell(cell);
        lines.append(cells.join(u','));
    }
    // The total counts responses and not lines, so three responses give a total of 3 and four CSV
    // lines when no cell holds a line break.
    return FakeAnswer::json(
        QJsonObject { { "csv", QString(lines.join(u'\n') + u'\n') }, { "total", int(responses.size()) } });
}

// Counts the stored responses again instead of adding to the old number, so it can be called after
// one new response or many. Call it after the responses are stored.
void marketingCountResponses(DemoStore& store, const QString& formId)
{
    store.update(marketingFormsKey, formId,
        QJsonObject { { "response_count", int(marketingResponsesOf(store, formId).size()) } });
}

// Google's sheet columns are the question titles; its timestamp and e-mail columns are known here too.
FakeAnswer importMarketingResponses(DemoStore& store, const QJsonObject& form, const RecordedRequest& request)
{
    // Points into the request's own parts, so it is valid for this call without copying the file.
    // If several parts are named "file", the last one is taken.
    const tests::RecordedPart* file = nullptr;
    for (const tests::RecordedPart& part : request.parts) {
        if (part.name == u"file")
            file = &part;
    }
    if (!file)
        return DevContext::unprocessable(QStringLiteral("Envie o arquivo CSV no campo \"file\"."));
    const QList<SheetRow> rows = csvSheetRows(file->body);
    // The first row must be a header with at least two columns. A file holding just that header is
    // accepted and imports nothing.
    if (rows.size() < 1 || rows.first().cells.size() < 2)
        return DevContext::unprocessable(QStringLiteral("O arquivo não parece um CSV de respostas."));
    // Titles are compared trimmed and in lower case on both sides, so the column " Nome Completo"
    // matches the question "Nome completo".
    QStringList questions;
    for (const QJsonValue& field : form.value(u"fields").toArray())
        questions.append(field.toObject().value(u"label").toString().trimmed().toLower());
    const QStringList header = rows.first().cells;
    // Unknown columns do not stop the import. Their titles are returned as written, so the user
    // can see which data was left out.
    QJsonArray unmatched;
    for (const QString& column : header) {
        const QString key = column.trimmed().toLower();
        if (!questions.contains(key) && key != u"carimbo de data/hora" && key != u"timestamp"
            && key != u"endereço de e-mail")
            unmatched.append(column.trimmed());
    }
    const QString formId = DemoStore::idText(form.value(u"id"));
    // Read before the loop, so repeats are judged against the responses the form had when the
    // import began.
    const QJsonArray existing = marketingResponsesOf(store, formId);
    int imported = 0;
    int skipped = 0;
    // Starts at 1 because row 0 is the header.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QJsonArray answers;
        QJsonObject response { { "form_id", formId }, { "created_at", store.clock().nowText() } };
        // Both limits are needed: a row shorter than the header ends early, and cells beyond the
        // last header column have no question and are ignored.
        for (qsizetype c = 0; c < header.size() && c < rows.at(r).cells.size(); ++c) {
            const QString key = header.at(c).trimmed().toLower();
            const QString value = rows.at(r).cells.at(c).trimmed();
            // The e-mail column fills the respondent's address even when it is not one of the
            // form's questions. This must come before the check below, which skips columns that
            // are not questions.
            if (key == u"endereço de e-mail" && !value.isEmpty())
                response.insert("respondent_email", value);
            if (value.isEmpty() || !questions.contains(key))
                continue;
            answers.append(QJsonObject { { "label", header.at(c).trimmed() }, { "value", value } });
            // The first filled question whose title contains "nome" names the respondent; later
            // matches do not replace it.
            if (key.contains(u"nome") && !response.contains(u"respondent_name"))
                response.insert("respondent_name", value);
        }
        // A repeat has the same labels and values in the same order as a known response. Date,
        // name and e-mail are not compared, so importing the same file again skips its rows even
        // though created_at differs.
        const bool repeated = std::any_of(existing.begin(), existing.end(),
            [&answers](const QJsonValue& known) { return known.toObject().value(u"answers").toArray() == answers; });
        // Rows without a usable answer and repeats share one counter. Of ten data rows with two
        // blank and three repeated, the answer says imported 5 and skipped 5.
        if (answers.isEmpty() || repeated) {
            ++skipped;
            continue;
        }
        response.insert("answers", answers);
        store.create(marketingResponsesKey, response);
        ++imported;
    }
    marketingCountResponses(store, formId);
    return FakeAnswer::json(
        QJsonObject { { "imported", imported }, { "skipped", skipped }, { "unmatched_columns", unmatched } });
}

FakeAnswer linkMarketingResponse(DemoStore& store, const RecordedRequest& request)
{
    const QString responseId = request.params.value(QStringLiteral("response"));
    const auto response = store.find(marketingResponsesKey, responseId);
    // The response must belong to the form in the path; a valid response id under another form's
    // address gives 404.
    if (!response || DemoStore::idText(response->value(u"form_id")) != request.params.value(QStringLiteral("id")))
        return DevContext::notFound();
    const QString patientId = DemoStore::idText(request.json().toObject().value(u"patient_id"));
    const auto patient = store.find(QStringLiteral("patients"), patientId);
    if (!patient)
        return DevContext::unprocessable(QStringLiteral("Paciente não encontrado."));
    // Stores the id as the patient record holds it, not as the request wrote it, so a number sent
    // as text does not change the stored type.
    store.update(marketingResponsesKey, responseId, QJsonObject { { "patient_id", patient->value(u"id") } });
    return FakeAnswer::json(QJsonObject { { "patient",
        QJsonObject { { "id", patient->value(u"id") }, { "full_name", patient->value(u"full_name") } } } });
}

FakeAnswer importGoogleForm(const DemoStore& store, const RecordedRequest& request)
{
    const QString url = request.json().toObject().value(u"url").toString().trimmed();
    // The address is checked for its text only and nothing is fetched. Any accepted link returns
    // the same prepared record, and no form is stored by this call.
    if (!url.contains(u"docs.google.com/forms") && !url.contains(u"forms.gle/"))
        return DevContext::unprocessable(QStringLiteral("Esse link não é de um formulário do Google Forms."));
    QJsonObject imported
        = store.find(QStringLiteral("google_form_imports"), QStringLiteral("demo")).value_or(QJsonObject());
    imported.remove(QStringLiteral("id"));
    return FakeAnswer::json(imported);
}

// Returns the form in whatever status it has; the publication check is left to
// publishedMarketingForm.
std::optional<QJsonObject> marketingFormBySlug(const DemoStore& store, const QString& slug)
{
    for (const QJsonValue& form : store.all(marketingFormsKey)) {
        if (form.toObject().value(u"public_slug").toString() == slug)
            return form.toObject();
    }
    return std::nullopt;
}

// The published form of a slug, or the 404 a visitor reads.
std::variant<QJsonObject, FakeAnswer> publishedMarketingForm(const DemoStore& store, const QString& slug)
{
    // The caller gets either the form or a finished answer to return as it is. Both refusals use
    // 404, but the messages separate an unknown slug from a form that is not published.
    const std::optional<QJsonObject> form = marketingFormBySlug(store, slug);
    if (!form)
        return FakeAnswer::json(QJsonObject { { "message", "Formulário não encontrado." } }, 404);
    if (form->value(u"status").toString() != u"published")
        return FakeAnswer::json(
            QJsonObject { { "message", "Este formulário não está recebendo respostas no momento." } }, 404);
    return *form;
}

QJsonObject marketingPublicClinic(const DemoStore& store)
{
    const QJsonObject organization
        = store.find(QStringLiteral("organization"), QStringLiteral("1")).value_or(QJsonObject());
    // The default name and colour apply when the organization has no such text. A logo missing
    // from the settings is Undefined, which QJsonObject leaves out, so the key is then absent.
    return { { "name", organization.value(u"name").toString(QStringLiteral("Clínica Demonstração")) },
        { "brand_color",
            organization.value(u"settings").toObject().value(u"brand_color").toString(QStringLiteral("#0F766E")) },
        { "logo_url", marketingDemoSettings(store).value(u"clinic_logo_url") } };
}

FakeAnswer publicMarketingForm(const DemoStore& store, const RecordedRequest& request)
{
    auto found = publishedMarketingForm(store, request.params.value(QStringLiteral("slug")));
    if (auto* refused = std::get_if<FakeAnswer>(&found))
        return *refused;
    const QJsonObject form = std::get<QJsonObject>(found);
    QJsonObject shown;
    // The public form is built from a list of allowed keys, so internal fields such as the id,
    // status and response count stay out. A new field reaches visitors only when added here.
    for (const char* key : { "name", "description", "welcome_message", "thank_you_message", "fields" }) {
        if (form.contains(QLatin1String(key)))
            shown.insert(QLatin1String(key), form.value(QLatin1String(key)));
    }
    shown.insert("clinic", marketingPublicClinic(store));
    return FakeAnswer::json(QJsonObject { { "form", shown } });
}

// The service checks the required questions itself, names the respondent from the first answer to a
// question about the name, and files the answer on the patient whose id the personal link carried.
FakeAnswer submitPublicMarketingForm(DemoStore& store, const RecordedRequest& request)
{
    auto found = publishedMarketingForm(store, request.params.value(QStringLiteral("slug")));
    if (auto* refused = std::get_if<FakeAnswer>(&found))
        return *refused;
    const QJsonObject form = std::get<QJsonObject>(found);
    const QJsonObject body = request.json().toObject();
    // The token is looked at only while the captcha is switched on, and then a missing or empty
    // one refuses the submission before any answer is read.
    if (marketingDemoSettings(store).value(u"captcha_enabled").toBool()
        && body.value(u"captcha_token").toString().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Complete a verificação anti-spam."));
    const QJsonArray fields = form.value(u"fields").toArray();
    // Answers are keyed by the field's position in the form, sections included. In a form of a
    // section, a name and an e-mail, the name is index 1. An answer without an index goes under
    // -1, which the loop below does not ask for, and a repeated index keeps the last value.
    QHash<int, QString> given;
    for (const QJsonValue& answer : body.value(u"answers").toArray())
        given.insert(answer.toObject().value(u"field_index").toInt(-1), answer.toObject().value(u"value").toString());
    QJsonObject response { { "form_id", form.value(u"id") }, { "created_at", store.clock().nowText() } };
    QJsonArray answers;
    // Iterates over the form's fields and not over what was sent, so indexes outside the form are
    // ignored and the answers are stored in the form's order.
    for (qsizetype index = 0; index < fields.size(); ++index) {
        const QJsonObject field = fields.at(index).toObject();
        const QString type = field.value(u"field_type").toString(QStringLiteral("text"));
        const QString value = given.value(int(index)).trimmed();
        // Sections are headings with nothing to answer, so they are skipped before the required
        // check could refuse them.
        if (type == u"section")
            continue;
        // Values are trimmed first, so a required question answered with spaces is refused. An
        // optional blank is left out of the stored answers.
        if (value.isEmpty()) {
            if (field.value(u"required").toBool())
                return DevContext::unprocessable(QStringLiteral("Responda as perguntas obrigatórias."));
            continue;
        }
        const QString label = field.value(u"label").toString();
        answers.append(QJsonObject { { "label", label }, { "value", value } });
        // The first filled field of type "email" gives the address, and the first label containing
        // "nome" gives the name. Later matches are still stored as answers.
        if (type == u"email" && !response.contains(u"respondent_email"))
            response.insert("respondent_email", value);
        if (label.toLower().contains(u"nome") && !response.contains(u"respondent_name"))
            response.insert("respondent_name", value);
    }
    // Nothing has been stored up to this point, so a refusal in the loop leaves no partial
    // response behind.
    response.insert("answers", answers);
    const QString token = body.value(u"patient_token").toString();
    // An empty or unknown token does not refuse the submission; the response is stored without a
    // patient and can be linked later through linkMarketingResponse.
    if (const auto patient = store.find(QStringLiteral("patients"), token); patient && !token.isEmpty())
        response.insert("patient_id", patient->value(u"id"));
    store.create(marketingResponsesKey, response);
    // The recount follows the create so that the new response is included.
    marketingCountResponses(store, DemoStore::idText(form.value(u"id")));
    return FakeAnswer::json(QJsonObject { { "message", form.value(u"thank_you_message") } });
}

} // namespace

void registerMarketingRoutes(DevContext& context)
{
    context.useArea(QStringLiteral("marketing"));
    DemoStore& store = context.store();
    context.onAuthed("POST", QStringLiteral("/v1/marketing/forms"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return createMarketingForm(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/marketing/forms/import-google"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return importGoogleForm(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/marketing/forms/{id}/responses"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value(QStringLiteral("id"));
            // Separates an unknown form, which gives 404, from a form without responses, which
            // gives an empty list.
            if (!store.find(marketingFormsKey, id))
                return DevContext::notFound();
            return FakeAnswer::json(QJsonObject { { "responses", marketingResponsesOf(store, id) } });
        });
    context.onAuthed("GET", QStringLiteral("/v1/marketing/forms/{id}/responses/export"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value(QStringLiteral("id"));
            return store.find(marketingFormsKey, id) ? exportMarketingResponses(store, id) : DevContext::notFound();
        });
    context.onAuthed("POST", QStringLiteral("/v1/marketing/forms/{id}/responses/import"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // The form is passed on whole because the import needs its questions as well as its
            // id.
            const auto form = store.find(marketingFormsKey, r.params.value(QStringLiteral("id")));
            return form ? importMarketingResponses(store, *form, r) : DevContext::notFound();
        });
    context.onAuthed("PUT", QStringLiteral("/v1/marketing/forms/{id}/responses/{response}/patient"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return linkMarketingResponse(store, r); });
    // The public routes are registered directly on the server, so visitors need no session. Their
    // handlers get no user and find the form by slug, not by id.
    context.server().on("GET", QStringLiteral("/v1/public/forms/{slug}"),
        [&store](const RecordedRequest& r) { return publicMarketingForm(store, r); });
    context.server().on("POST", QStringLiteral("/v1/public/forms/{slug}/responses"),
        [&store](const RecordedRequest& r) { return submitPublicMarketingForm(store, r); });
    context.server().on("GET", QStringLiteral("/v1/public/captcha-config"), [&store](const RecordedRequest&) {
        const QJsonObject settings = marketingDemoSettings(store);
        const bool enabled = settings.value(u"captcha_enabled").toBool();
        QJsonObject config { { "enabled", enabled } };
        // The site key is sent only while the captcha is on, so a client must read "enabled" first
        // and not expect the key.
        if (enabled)
            config.insert("site_key", settings.value(u"captcha_site_key"));
        return FakeAnswer::json(config);
    });
}

} // namespace oravela::dev
