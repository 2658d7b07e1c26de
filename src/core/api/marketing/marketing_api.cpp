/*
 * Turns each marketing operation into one HTTP request and states which shape of answer the caller
 * gets: a list under a named key, a whole JSON object, or nothing. The methods are not coroutines
 * themselves; they build the path, query and body at once and return the task that m_api gives
 * them. They keep no state between calls, so a caller that changes something has to load it again
 * to see the stored result. Form and survey paths that end at the id or one step past it come from
 * two small helpers.
 */
#include "core/api/marketing/marketing_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

// Builds the path of one form, or of one action on it. With formId "7" the segments are marketing,
// forms, 7; with the action u"responses" that word follows as a fourth. The empty case is separate
// so that no empty segment is handed to apiPath.
QString marketingFormPath(const QString& formId, QStringView action = {})
{
    if (action.isEmpty())
        return apiPath({ u"marketing", u"forms", formId });
    return apiPath({ u"marketing", u"forms", formId, action });
}

// Follows the same rule as marketingFormPath, under marketing/nps.
QString npsSurveyPath(const QString& surveyId, QStringView action = {})
{
    if (action.isEmpty())
        return apiPath({ u"marketing", u"nps", surveyId });
    return apiPath({ u"marketing", u"nps", surveyId, action });
}

} // namespace

// The extern declaration in the header gives this const external linkage; without it the object
// would be private to this translation unit and other users would not link.
const Provider<MarketingApi> marketingApiProvider { "marketingApiProvider", areaOnHttpClient<MarketingApi> };

MarketingApi::MarketingApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> MarketingApi::getLandingPages() const
{
    // The path spells the name with a hyphen and the answer's key with an underscore, so the two
    // strings are not interchangeable.
    return m_api.fetchList(ApiRequest::get(apiPath({ u"marketing", u"landing-pages" })), "landing_pages");
}

QCoro::Task<QJsonObject> MarketingApi::getLandingPage(const QString& pageId) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"marketing", u"landing-pages", pageId })));
}

QCoro::Task<QJsonObject> MarketingApi::createLandingPage(const QJsonObject& page) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"marketing", u"landing-pages" })).withBody(page));
}

QCoro::Task<QJsonObject> MarketingApi::updateLandingPage(const QString& pageId, const QJsonObject& page) const
{
    // The object goes out as the caller made it, with no field added or checked, which is what
    // lets a caller send "status" alone.
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"marketing", u"landing-pages", pageId })).withBody(page));
}

QCoro::Task<void> MarketingApi::deleteLandingPage(const QString& pageId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"marketing", u"landing-pages", pageId })));
}

QCoro::Task<JsonList> MarketingApi::getLandingPageTemplates() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"marketing", u"landing-page-templates" })), "templates");
}

QCoro::Task<QJsonObject> MarketingApi::createLandingPageBuilderHandoff(const QString& pageId) const
{
    // The page is named by the path alone, so the body is an explicit empty JSON object.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"marketing", u"landing-pages", pageId, u"builder-handoff" }))
                                 .withBody(QJsonValue(QJsonObject())));
}

QCoro::Task<JsonList> MarketingApi::getMarketingForms() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"marketing", u"forms" })), "forms");
}

QCoro::Task<QJsonObject> MarketingApi::getMarketingForm(const QString& formId) const
{
    return m_api.fetchObject(ApiRequest::get(marketingFormPath(formId)));
}

QCoro::Task<QJsonObject> MarketingApi::createMarketingForm(const QJsonObject& form) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"marketing", u"forms" })).withBody(form));
}

QCoro::Task<QJsonObject> MarketingApi::updateMarketingForm(const QString& formId, const QJsonObject& form) const
{
    return m_api.fetchObject(ApiRequest::put(marketingFormPath(formId)).withBody(form));
}

QCoro::Task<void> MarketingApi::deleteMarketingForm(const QString& formId) const
{
    return m_api.fetchNothing(ApiRequest::del(marketingFormPath(formId)));
}

QCoro::Task<QJsonObject> MarketingApi::importGoogleForm(const QString& url) const
{
    // The address of the form travels in the JSON body, not as a path segment, so its slashes play
    // no part in the route.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"marketing", u"forms", u"import-google" })).withBody(JsonBody().put("url", url)));
}

QCoro::Task<JsonList> MarketingApi::getMarketingFormResponses(const QString& formId) const
{
    return m_api.fetchList(ApiRequest::get(marketingFormPath(formId, u"responses")), "responses");
}

QCoro::Task<QJsonObject> MarketingApi::exportMarketingFormResponses(const QString& formId) const
{
    // Written out in full because marketingFormPath takes a single action and this route has two
    // segments after the id.
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"marketing", u"forms", formId, u"responses", u"export" })));
}

QCoro::Task<QJsonObject> MarketingApi::importMarketingFormResponsesCsv(
    const QString& formId, const QByteArray& csv, const QString& fileName) const
{
    // The CSV goes as a multipart file in the field "file", unlike the JSON bodies of the other
    // writes here.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"marketing", u"forms", formId, u"responses", u"import" }))
                                 .withForm(MultipartForm().file({ QStringLiteral("file"), csv, fileName, {} })));
}

QCoro::Task<std::optional<QJsonObject>> MarketingApi::linkMarketingFormResponsePatient(
    const QString& formId, const QString& responseId, const QString& patientId) const
{
    return m_api.fetchMapped<std::optional<QJsonObject>>(
        ApiRequest::put(apiPath({ u"marketing", u"forms", formId, u"responses", responseId, u"patient" }))
            .withBody(JsonBody().put("patient_id", patientId)),
        [](const QJsonValue& body) -> std::optional<QJsonObject> {
            // toObject() gives an empty object for a body that is not one, so a missing key, a
            // null and a body of another type all end as nullopt. For example, {"patient": {"id":
            // 5}} gives {"id": 5}, while {"patient": null} gives nullopt.
            const QJsonValue patient = body.toObject().value(u"patient");
            if (!patient.isObject())
                return std::nullopt;
            return patient.toObject();
        });
}

QCoro::Task<JsonList> MarketingApi::getNpsSurveys() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"marketing", u"nps" })), "surveys");
}

QCoro::Task<QJsonObject> MarketingApi::getNpsSurvey(const QString& surveyId) const
{
    return m_api.fetchObject(ApiRequest::get(npsSurveyPath(surveyId)));
}

QCoro::Task<QJsonObject> MarketingApi::createNpsSurvey(const QJsonObject& survey) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"marketing", u"nps" })).withBody(survey));
}

QCoro::Task<QJsonObject> MarketingApi::updateNpsSurvey(const QString& surveyId, const QJsonObject& survey) const
{
    return m_api.fetchObject(ApiRequest::put(npsSurveyPath(surveyId)).withBody(survey));
}

QCoro::Task<void> MarketingApi::deleteNpsSurvey(const QString& surveyId) const
{
    return m_api.fetchNothing(ApiRequest::del(npsSurveyPath(surveyId)));
}

QCoro::Task<QJsonObject> MarketingApi::getNpsResults(const QString& surveyId) const
{
    return m_api.fetchObject(ApiRequest::get(npsSurveyPath(surveyId, u"results")));
}

QCoro::Task<QJsonObject> MarketingApi::getNpsLink(
    const QString& surveyId, const std::optional<QString>& patientId) const
{
    // The patient goes in the query, so the path is the same for a personal link and the general
    // one.
    return m_api.fetchObject(
        ApiRequest::get(npsSurveyPath(surveyId, u"link")).withQuery(ApiQuery().text("patient_id", patientId)));
}

} // namespace oravela
