/*
 * Turns calls about posts, the Postiz account, Meta page links and ad settings into HTTP requests
 * under the "marketing" path. No method here is a coroutine: each builds its request and hands
 * back the task that m_api returns for it. The fetch method chosen decides what the caller gets: a
 * list under a named key, an object, or nothing. No state is kept between calls, so their order is
 * up to the caller.
 */
#include "core/api/social_marketing/social_marketing_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

// For post "12" the segments are marketing, social-posts, 12, and with an action such as "publish"
// that word follows as a fourth.
QString socialPostPath(const QString& postId, QStringView action = {})
{
    // The default view is null and counts as empty, which keeps an empty last segment out of the
    // path.
    if (action.isEmpty())
        return apiPath({ u"marketing", u"social-posts", postId });
    return apiPath({ u"marketing", u"social-posts", postId, action });
}

} // namespace

// A const at namespace scope is local to its file by default; the extern declaration in the header
// gives this one external linkage.
const Provider<SocialMarketingApi> socialMarketingApiProvider { "socialMarketingApiProvider",
    areaOnHttpClient<SocialMarketingApi> };

SocialMarketingApi::SocialMarketingApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> SocialMarketingApi::getSocialPosts(const std::optional<QString>& status) const
{
    // An absent or empty status adds no parameter, so the request then asks for posts of every
    // status.
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"marketing", u"social-posts" })).withQuery(ApiQuery().text("status", status)),
        "posts");
}

QCoro::Task<QJsonObject> SocialMarketingApi::createSocialPost(const QJsonObject& post) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"marketing", u"social-posts" })).withBody(post));
}

QCoro::Task<QJsonObject> SocialMarketingApi::updateSocialPost(const QString& postId, const QJsonObject& post) const
{
    return m_api.fetchObject(ApiRequest::put(socialPostPath(postId)).withBody(post));
}

QCoro::Task<void> SocialMarketingApi::deleteSocialPost(const QString& postId) const
{
    return m_api.fetchNothing(ApiRequest::del(socialPostPath(postId)));
}

QCoro::Task<QJsonObject> SocialMarketingApi::publishSocialPost(const QString& postId) const
{
    // The post is named by the path alone and no body goes, so edits have to be stored with
    // updateSocialPost before this call.
    return m_api.fetchObject(ApiRequest::post(socialPostPath(postId, u"publish")));
}

QCoro::Task<QJsonObject> SocialMarketingApi::generateSocialContent(
    const QString& brief, const QStringList& networks) const
{
    JsonBody body;
    body.put("brief", brief);
    // With no networks chosen the key is left out altogether, rather than sent as an empty array.
    if (!networks.isEmpty())
        body.put("networks", QJsonArray::fromStringList(networks));
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"marketing", u"social-posts", u"generate" })).withBody(body));
}

QCoro::Task<QJsonObject> SocialMarketingApi::getPostizConfig() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"marketing", u"postiz", u"config" })));
}

QCoro::Task<QJsonObject> SocialMarketingApi::uploadPostizMedia(const QByteArray& bytes, const QString& fileName) const
{
    // The result is read from under "media" in the answer, not from its top level.
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"marketing", u"postiz", u"upload" }))
                                 .withForm(MultipartForm().file({ QStringLiteral("file"), bytes, fileName, {} })),
        "media");
}

QCoro::Task<void> SocialMarketingApi::disconnectPostiz() const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"marketing", u"postiz", u"disconnect" })));
}

QCoro::Task<QJsonObject> SocialMarketingApi::getMetaLeadsSettings() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"marketing", u"meta", u"settings" })));
}

QCoro::Task<JsonList> SocialMarketingApi::getMetaPageMappings() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"marketing", u"meta", u"pages" })), "mappings");
}

QCoro::Task<QJsonObject> SocialMarketingApi::createMetaPageMapping(const QJsonObject& mapping) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"marketing", u"meta", u"pages" })).withBody(mapping));
}

QCoro::Task<QJsonObject> SocialMarketingApi::updateMetaPageMapping(
    const QString& mappingId, const QJsonObject& mapping) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"marketing", u"meta", u"pages", mappingId })).withBody(mapping));
}

QCoro::Task<void> SocialMarketingApi::deleteMetaPageMapping(const QString& mappingId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"marketing", u"meta", u"pages", mappingId })));
}

QCoro::Task<QJsonObject> SocialMarketingApi::getAdIntegrations() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"marketing", u"ad-integrations" })));
}

QCoro::Task<QJsonObject> SocialMarketingApi::updateAdIntegrations(const QJsonObject& integrations) const
{
    // These settings have one fixed path without an id, so there is a read and an update but no
    // create or delete.
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"marketing", u"ad-integrations" })).withBody(integrations));
}

} // namespace oravela
