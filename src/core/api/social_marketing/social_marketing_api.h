#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Social media and ads: posts (and generated text), the Postiz publishing account, the Meta page links
// that bring ad leads into the CRM, and pixel and conversion settings.
class SocialMarketingApi final
{
public:
    explicit SocialMarketingApi(HttpClient& http);

    QCoro::Task<JsonList> getSocialPosts(const std::optional<QString>& status) const;
    QCoro::Task<QJsonObject> createSocialPost(const QJsonObject& post) const;
    QCoro::Task<QJsonObject> updateSocialPost(const QString& postId, const QJsonObject& post) const;
    QCoro::Task<void> deleteSocialPost(const QString& postId) const;
    // The page shows the answer's "message".
    QCoro::Task<QJsonObject> publishSocialPost(const QString& postId) const;
    QCoro::Task<QJsonObject> generateSocialContent(const QString& brief, const QStringList& networks) const;
    QCoro::Task<QJsonObject> getPostizConfig() const;
    QCoro::Task<QJsonObject> uploadPostizMedia(const QByteArray& bytes, const QString& fileName) const;
    QCoro::Task<void> disconnectPostiz() const;

    QCoro::Task<QJsonObject> getMetaLeadsSettings() const;
    QCoro::Task<JsonList> getMetaPageMappings() const;
    // The mapping carries the page's "access_token", which never reaches a log.
    QCoro::Task<QJsonObject> createMetaPageMapping(const QJsonObject& mapping) const;
    QCoro::Task<QJsonObject> updateMetaPageMapping(const QString& mappingId, const QJsonObject& mapping) const;
    QCoro::Task<void> deleteMetaPageMapping(const QString& mappingId) const;
    QCoro::Task<QJsonObject> getAdIntegrations() const;
    QCoro::Task<QJsonObject> updateAdIntegrations(const QJsonObject& integrations) const;

private:
    ApiCaller m_api;
};

extern const Provider<SocialMarketingApi> socialMarketingApiProvider;

} // namespace oravela
