// The NPS surveys and landing pages beyond their generic records: a survey's results (from
// `nps_results.json`, keyed by the survey's id; a survey without an entry has none yet) and its links (a
// draft or archived survey is refused with 422; `patient_id` binds the link to a demo patient), a new
// survey's or landing page's public slug, the service's own pages "/lp/{slug}" and "/lp-builder/{id}", and
// the builder's hand-off: a code good for one minute and one use, which the builder's page trades for a
// session of its own, so that the desktop's session token never travels in an address.

#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>

namespace oravela::dev {

namespace {

// Creates surveys and landing pages with a slug derived from the name, reports a survey's results
// and links, and serves small HTML pages for landing pages. The builder's hand-off takes two
// calls: an authenticated one stores a random code with the user, tenant and page, and a second
// one, made without a session, removes the code and opens a new session for that user. The two
// halves share nothing but the stored record, so what the second needs must be written by the
// first. The HTML pages and the redeem call are registered directly on the server and receive no
// user.
const QString npsSurveysKey = QStringLiteral("nps_surveys");
const QString landingPagesKey = QStringLiteral("landing_pages");
const QString builderHandoffsKey = QStringLiteral("landing_page_builder_handoffs");

// Form D splits an accented letter into its base letter and a combining mark, and the mark falls
// outside ASCII and is dropped. A run of spaces gives one dash, and punctuation disappears:
// "Satisfação  Pós-Consulta" becomes "satisfacao-posconsulta".
QString marketingDemoSlug(const QString& name, const QString& fallback)
{
    QString slug;
    for (const QChar c : name.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            slug.append(c);
        else if (c.isSpace() && !slug.endsWith(u'-'))
            slug.append(u'-');
    }
    while (slug.endsWith(u'-'))
        slug.chop(1);
    return slug.isEmpty() ? fallback : slug;
}

QJsonObject npsEmptyResults()
{
    // Eleven zeros, one for each score from 0 to 10, so the array index is the score. Clients get
    // the same shape as for a survey with answers.
    QJsonArray distribution;
    for (int score = 0; score <= 10; ++score)
        distribution.append(0);
    return { { "breakdown",
                 QJsonObject {
                     { "total", 0 }, { "nps", 0 }, { "promoters", 0 }, { "passives", 0 }, { "detractors", 0 } } },
        { "distribution", distribution }, { "responses", QJsonArray() } };
}

FakeAnswer npsLink(const DemoStore& store, const RecordedRequest& request)
{
    const QString id = request.params.value(QStringLiteral("id"));
    const auto survey = store.find(npsSurveysKey, id);
    if (!survey)
        return DevContext::notFound();
    // The status is checked before the patient, so an unpublished survey is refused whatever
    // patient_id says.
    if (survey->value(u"status").toString() != u"published")
        return DevContext::unprocessable(QStringLiteral("A pesquisa precisa estar publicada."));
    const QString base = QStringLiteral("https://oravela.dev/nps/") + survey->value(u"public_slug").toString();
    QJsonObject link { { "url", base }, { "kiosk_url", QString(base + QStringLiteral("?modo=kiosk")) },
        { "poster_url", QString(base + QStringLiteral("/cartaz")) } };
    const QString patientId = request.queryValue(QStringLiteral("patient_id"));
    // Without a patient the answer holds the general, kiosk and poster addresses.
    if (patientId.isEmpty())
        return FakeAnswer::json(link);
    const auto patient = store.find(QStringLiteral("patients"), patientId);
    if (!patient)
        return DevContext::unprocessable(QStringLiteral("Paciente não encontrado."));
    // A link bound to a patient replaces the general one, with "?p=7" after the slug for patient
    // 7. The kiosk and poster addresses are removed because they carry no patient.
    link.insert(QStringLiteral("url"), QString(base + QStringLiteral("?p=") + patientId));
    link.remove(QStringLiteral("kiosk_url"));
    link.remove(QStringLiteral("poster_url"));
    link.insert(QStringLiteral("patient"),
        QJsonObject { { "name", patient->value(u"full_name") }, { "phone", patient->value(u"phone") },
            { "phone_country_code", patient->value(u"phone_country_code") } });
    return FakeAnswer::json(link);
}

FakeAnswer createNpsSurvey(DemoStore& store, const RecordedRequest& request)
{
    QJsonObject survey = request.json().toObject();
    if (survey.value(u"name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("O nome da pesquisa é obrigatório."));
    // The slug and the zero count are written over anything the body holds under those names; the
    // rest of the body is stored as sent.
    survey.insert(
        QStringLiteral("public_slug"), marketingDemoSlug(survey.value(u"name").toString(), QStringLiteral("pesquisa")));
    survey.insert(QStringLiteral("response_count"), 0);
    return FakeAnswer::json(QJsonObject { { "survey", store.create(npsSurveysKey, survey) } });
}

FakeAnswer createLandingPage(DemoStore& store, const RecordedRequest& request)
{
    QJsonObject page = request.json().toObject();
    if (page.value(u"name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("O nome da landing page é obrigatório."));
    // As with surveys, the server sets the slug and the counter itself. The status comes from the
    // body, and the public page appears once it is "published".
    page.insert(
        QStringLiteral("public_slug"), marketingDemoSlug(page.value(u"name").toString(), QStringLiteral("pagina")));
    page.insert(QStringLiteral("view_count"), 0);
    return FakeAnswer::json(QJsonObject { { "landing_page", store.create(landingPagesKey, page) } });
}

// Used for the stored expiry and for the expires_in told to the client, so the two cannot drift
// apart.
constexpr int builderHandoffSeconds = 60;

FakeAnswer createBuilderHandoff(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    const QString pageId = request.params.value(QStringLiteral("id"));
    // Only the page's existence is checked, not its status, since drafts are edited in the builder
    // too.
    if (!store.find(landingPagesKey, pageId))
        return DevContext::notFound();
    // The buffer starts uninitialized and is filled as eight 32-bit words (32 / 4). Keep the size
    // a multiple of 4, or the last bytes would be left unfilled.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    // The URL-safe alphabet without padding turns 32 bytes into 43 characters that need no
    // escaping in an address.
    const QString code
        = QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // The code is the record's id, so redeeming is a direct lookup. User and tenant are saved here
    // because the redeem call has no session to take them from.
    store.create(builderHandoffsKey,
        QJsonObject { { "id", code }, { "landing_page_id", pageId },
            { "user_id", DemoStore::idText(user.value(u"id")) },
            { "tenant_id", QString::fromUtf8(request.header("X-Tenant-ID")) },
            { "expires_at", store.clock().now().addSecs(builderHandoffSeconds).toString(Qt::ISODate) } });
    return FakeAnswer::json(QJsonObject { { "code", code }, { "expires_in", builderHandoffSeconds } });
}

FakeAnswer redeemBuilderHandoff(DevContext& context, const RecordedRequest& request)
{
    DemoStore& store = context.store();
    const QString code = request.json().toObject().value(u"code").toString();
    // An empty code is treated as unknown without asking the store.
    const std::optional<QJsonObject> handoff = code.isEmpty() ? std::nullopt : store.find(builderHandoffsKey, code);
    if (!handoff)
        return FakeAnswer::json(QJsonObject { { "message", "Código inválido, expirado ou já usado." } }, 410);
    // Removal comes before the expiry check, so a code is spent by its first redeem attempt even
    // if it turns out to be expired. The handoff is a copy of the record and remains usable below.
    store.remove(builderHandoffsKey, code);
    const QDateTime expires = QDateTime::fromString(handoff->value(u"expires_at").toString(), Qt::ISODate);
    // The limit itself is already too late: a code issued at 10:00:00 works at 10:00:59 and is
    // refused at 10:01:00. An unreadable date counts as expired. The answer equals that for an
    // unknown code, so the caller cannot tell the cases apart.
    if (!expires.isValid() || store.clock().now() >= expires)
        return FakeAnswer::json(QJsonObject { { "message", "Código inválido, expirado ou já usado." } }, 410);
    // The session is opened for the user who asked for the code, and the tenant and page also come
    // from the record, so the redeem body needs nothing but the code.
    return FakeAnswer::json(QJsonObject { { "token", context.openSession(handoff->value(u"user_id").toString()) },
        { "tenant_id", handoff->value(u"tenant_id") }, { "landing_page_id", handoff->value(u"landing_page_id") } });
}

FakeAnswer marketingDemoHtml(const QString& title, const QString& text)
{
    // Both texts are escaped because they include names typed by users. Passing them in one arg
    // call replaces the markers in a single pass, so a title containing "%2" is not expanded
    // again.
    const QString page = QStringLiteral("<!doctype html><html lang=\"pt-BR\"><meta charset=\"utf-8\"><title>%1</title>"
                                        "<body style=\"font-family:sans-serif;padding:48px\"><h1>%1</h1><p>%2</p>")
                             .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
    return FakeAnswer::text(page.toUtf8(), 200, "text/html; charset=utf-8");
}

} // namespace

void registerMarketingNpsRoutes(DevContext& context)
{
    context.useArea(QStringLiteral("marketing"));
    DemoStore& store = context.store();
    context.onAuthed("POST", QStringLiteral("/v1/marketing/nps"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return createNpsSurvey(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/marketing/nps/{id}/results"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value(QStringLiteral("id"));
            // The survey is looked up first so that an unknown id gives 404, while a known survey
            // without results gives the zeros.
            if (!store.find(npsSurveysKey, id))
                return DevContext::notFound();
            const auto results = store.find(QStringLiteral("nps_results"), id);
            QJsonObject answer = results.value_or(npsEmptyResults());
            answer.remove(QStringLiteral("id"));
            return FakeAnswer::json(answer);
        });
    context.onAuthed("GET", QStringLiteral("/v1/marketing/nps/{id}/link"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return npsLink(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/marketing/landing-pages"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return createLandingPage(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/marketing/landing-pages/{id}/builder-handoff"),
        [&store](const RecordedRequest& r, const QJsonObject& user) { return createBuilderHandoff(store, r, user); });
    // Registered without a session because the caller is trading the code for its first one.
    context.server().on("POST", QStringLiteral("/v1/marketing/landing-pages/builder-handoff/redeem"),
        [&context](const RecordedRequest& r) { return redeemBuilderHandoff(context, r); });
    context.server().on("GET", QStringLiteral("/lp/{slug}"), [&store](const RecordedRequest& r) {
        const QString slug = r.params.value(QStringLiteral("slug"));
        for (const QJsonValue& page : store.all(landingPagesKey)) {
            const QJsonObject record = page.toObject();
            // A page that is not published is passed over and ends in the same 404 as an unknown
            // slug, so drafts do not show on the public address.
            if (record.value(u"public_slug").toString() == slug && record.value(u"status").toString() == u"published")
                return marketingDemoHtml(record.value(u"name").toString(), record.value(u"seo_description").toString());
        }
        return FakeAnswer::text("Página não encontrada.", 404);
    });
    // Found by id and shown in any status, unlike the public page above.
    context.server().on("GET", QStringLiteral("/lp-builder/{id}"), [&store](const RecordedRequest& r) {
        const auto page = store.find(landingPagesKey, r.params.value(QStringLiteral("id")));
        if (!page)
            return FakeAnswer::text("Página não encontrada.", 404);
        return marketingDemoHtml(QStringLiteral("Construtor visual"),
            QStringLiteral("Editando \"%1\". O construtor de demonstração não salva alterações.")
                .arg(page->value(u"name").toString()));
    });
}

} // namespace oravela::dev
