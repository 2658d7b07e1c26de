/*
 * Builds the requests under profile and hands them to the ApiCaller in `m_api`. No path carries a
 * user id. A resource such as the certificate or the photo keeps one path, and the HTTP verb tells
 * reading, writing and removing apart. Bodies are either the caller's map unchanged or a JsonBody
 * with fixed keys, and the result is the whole answer or nothing, never an unwrapped part.
 */
#include "core/api/profile/profile_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

// A separate overload for the bare profile path, so that no empty section is passed to apiPath.
QString profilePath() { return apiPath({ u"profile" }); }

// Adds a single section, such as u"photo"; the delegation path has two and is built with apiPath
// directly.
QString profilePath(QStringView section) { return apiPath({ u"profile", section }); }

} // namespace

const Provider<ProfileApi> profileApiProvider { "profileApiProvider", areaOnHttpClient<ProfileApi> };

ProfileApi::ProfileApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> ProfileApi::getProfile() const { return m_api.fetchObject(ApiRequest::get(profilePath())); }

QCoro::Task<QJsonObject> ProfileApi::updateProfile(const QJsonObject& changes) const
{
    return m_api.fetchObject(ApiRequest::put(profilePath()).withBody(changes));
}

QCoro::Task<QJsonObject> ProfileApi::attachProfilePhoto(const QString& storedFileId) const
{
    // Only the id travels here, not the image, so the file must already be stored when this is
    // called.
    return m_api.fetchObject(ApiRequest::post(profilePath(u"photo"))
                                 .withBody(JsonBody().put(QStringLiteral("stored_file_id"), storedFileId).toObject()));
}

QCoro::Task<QJsonObject> ProfileApi::removeProfilePhoto() const
{
    return m_api.fetchObject(ApiRequest::del(profilePath(u"photo")));
}

QCoro::Task<void> ProfileApi::updatePassword(
    const QString& currentPassword, const QString& password, const QString& passwordConfirmation) const
{
    // Nothing is compared here: a confirmation that differs from the new password still goes out
    // under its own key.
    return m_api.fetchNothing(ApiRequest::put(profilePath(u"password"))
                                  .withBody(JsonBody()
                                                .put(QStringLiteral("current_password"), currentPassword)
                                                .put(QStringLiteral("password"), password)
                                                .put(QStringLiteral("password_confirmation"), passwordConfirmation)
                                                .toObject()));
}

QCoro::Task<void> ProfileApi::updateChangelogSeen(const QString& date) const
{
    // The date is sent as text without being parsed, so its format is up to the caller.
    return m_api.fetchNothing(ApiRequest::put(profilePath(u"changelog-seen"))
                                  .withBody(JsonBody().put(QStringLiteral("date"), date).toObject()));
}

QCoro::Task<QJsonObject> ProfileApi::getMyCertificate() const
{
    return m_api.fetchObject(ApiRequest::get(profilePath(u"certificate")));
}

// `certificateName` and `pfxBase64` have the same type, so swapping them still compiles; the name
// comes first, although the body lists the certificate data first.
QCoro::Task<QJsonObject> ProfileApi::uploadMyCertificate(const QString& password,
    const std::optional<QString>& certificateName, const std::optional<QString>& pfxBase64) const
{
    return m_api.fetchObject(ApiRequest::post(profilePath(u"certificate"))
                                 .withBody(JsonBody()
                                               .opt(QStringLiteral("pfx_base64"), pfxBase64)
                                               .put(QStringLiteral("password"), password)
                                               .opt(QStringLiteral("certificate_name"), certificateName)
                                               .toObject()));
}

QCoro::Task<void> ProfileApi::deleteMyCertificate() const
{
    return m_api.fetchNothing(ApiRequest::del(profilePath(u"certificate")));
}

QCoro::Task<void> ProfileApi::updateCertificateDelegation(
    bool allowDelegation, const QList<qint64>& autoApproveUserIds, const QString& reauthMode) const
{
    // Copied one by one because QJsonArray has no direct conversion from a list of qint64. Order
    // and duplicates are kept: ids 4 and 9 become [4, 9] as JSON numbers, and an empty list
    // becomes [].
    QJsonArray userIds;
    for (const qint64 id : autoApproveUserIds)
        userIds.append(id);
    // The user ids are put in the body whatever `allowDelegation` says, so turning delegation off
    // does not drop them from the request. Note that `reauthMode` travels as "delegation_reauth".
    return m_api.fetchNothing(ApiRequest::put(apiPath({ u"profile", u"certificate", u"delegation" }))
                                  .withBody(JsonBody()
                                                .put(QStringLiteral("allow_delegation"), allowDelegation)
                                                .put(QStringLiteral("delegation_reauth"), reauthMode)
                                                .put(QStringLiteral("auto_approve_user_ids"), userIds)
                                                .toObject()));
}

QCoro::Task<QJsonObject> ProfileApi::getMyMemedAccount() const
{
    return m_api.fetchObject(ApiRequest::get(profilePath(u"memed")));
}

QCoro::Task<QJsonObject> ProfileApi::linkMyMemedAccount() const
{
    // Sent without a body: the call takes nothing from the caller, and the verb alone sets it
    // apart from getMyMemedAccount.
    return m_api.fetchObject(ApiRequest::post(profilePath(u"memed")));
}

QCoro::Task<QJsonObject> ProfileApi::getMySncr() const
{
    return m_api.fetchObject(ApiRequest::get(profilePath(u"sncr")));
}

QCoro::Task<void> ProfileApi::disconnectMySncr() const
{
    return m_api.fetchNothing(ApiRequest::del(profilePath(u"sncr")));
}

QCoro::Task<QJsonObject> ProfileApi::getRecordingAnalysesSettings() const
{
    return m_api.fetchObject(ApiRequest::get(profilePath(u"recording-analyses")));
}

QCoro::Task<QJsonObject> ProfileApi::updateRecordingAnalysesSettings(const QJsonObject& settings) const
{
    // The map replaces nothing locally and is not merged with earlier settings; what the caller
    // passes is exactly what is sent.
    return m_api.fetchObject(ApiRequest::put(profilePath(u"recording-analyses")).withBody(settings));
}

} // namespace oravela
