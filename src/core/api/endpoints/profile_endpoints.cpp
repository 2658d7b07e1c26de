/*
 * Serves the signed-in user's own profile: personal data, photo, password, certificate, linked
 * accounts and recording analysis settings. No method takes the id of the profile's owner, because
 * the paths start at a fixed "profile" part. Small bodies are put together here with JsonBody,
 * while profile changes and analysis settings are forwarded as the caller's object. Methods whose
 * answer carries data return an object, and the rest complete without a value.
 */
#include "core/api/endpoints/profile_endpoints.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString profilePath() { return apiPath({ u"profile" }); }

// Adds one section to the profile path, so u"photo" gives the parts profile, photo. The overload
// without arguments addresses the profile itself.
QString profilePath(QStringView section) { return apiPath({ u"profile", section }); }

} // namespace

QCoro::Task<QJsonObject> ProfileEndpoints::getProfile() const { return fetchObject(ApiRequest::get(profilePath())); }

QCoro::Task<QJsonObject> ProfileEndpoints::updateProfile(const QJsonObject& changes) const
{
    return fetchObject(ApiRequest::put(profilePath()).withBody(changes));
}

QCoro::Task<QJsonObject> ProfileEndpoints::attachProfilePhoto(const QString& storedFileId) const
{
    // Only the id of a stored file is sent, not the image, so the file has to be stored before
    // this call.
    return fetchObject(ApiRequest::post(profilePath(u"photo"))
                           .withBody(JsonBody().put(QStringLiteral("stored_file_id"), storedFileId).toObject()));
}

QCoro::Task<QJsonObject> ProfileEndpoints::removeProfilePhoto() const
{
    // Unlike the other deletions here, this one hands back the object in the reply.
    return fetchObject(ApiRequest::del(profilePath(u"photo")));
}

QCoro::Task<void> ProfileEndpoints::updatePassword(
    const QString& currentPassword, const QString& password, const QString& passwordConfirmation) const
{
    // The current password goes along with the new one and its confirmation in a single request.
    // The values are sent as typed, without trimming, so spaces remain part of a password.
    return fetchNothing(ApiRequest::put(profilePath(u"password"))
                            .withBody(JsonBody()
                                          .put(QStringLiteral("current_password"), currentPassword)
                                          .put(QStringLiteral("password"), password)
                                          .put(QStringLiteral("password_confirmation"), passwordConfirmation)
                                          .toObject()));
}

QCoro::Task<void> ProfileEndpoints::updateChangelogSeen(const QString& date) const
{
    // The date is already text and is neither parsed nor reformatted, so its format is up to the
    // caller.
    return fetchNothing(ApiRequest::put(profilePath(u"changelog-seen"))
                            .withBody(JsonBody().put(QStringLiteral("date"), date).toObject()));
}

QCoro::Task<QJsonObject> ProfileEndpoints::getMyCertificate() const
{
    return fetchObject(ApiRequest::get(profilePath(u"certificate")));
}

QCoro::Task<QJsonObject> ProfileEndpoints::uploadMyCertificate(const QString& password,
    const std::optional<QString>& certificateName, const std::optional<QString>& pfxBase64) const
{
    // The certificate data and name are both optional strings and sit next to each other in the
    // parameter list, name first. Swapping them compiles, so check the order at the call. The data
    // must already be Base64 text, as no encoding is done here.
    return fetchObject(ApiRequest::post(profilePath(u"certificate"))
                           .withBody(JsonBody()
                                         .opt(QStringLiteral("pfx_base64"), pfxBase64)
                                         .put(QStringLiteral("password"), password)
                                         .opt(QStringLiteral("certificate_name"), certificateName)
                                         .toObject()));
}

QCoro::Task<void> ProfileEndpoints::deleteMyCertificate() const
{
    return fetchNothing(ApiRequest::del(profilePath(u"certificate")));
}

QCoro::Task<void> ProfileEndpoints::updateCertificateDelegation(
    bool allowDelegation, const QList<qint64>& autoApproveUserIds, const QString& reauthMode) const
{
    // The array is filled by hand because QJsonArray::fromStringList handles strings only. The ids
    // stay numbers: 3 and 8 become [3, 8], not ["3", "8"].
    QJsonArray userIds;
    for (const qint64 id : autoApproveUserIds)
        userIds.append(id);
    // Delegation lies one level below the certificate, deeper than profilePath reaches. The body
    // carries all three settings every time, and an empty id list is sent as [], so pass the
    // current values of those that should stay.
    return fetchNothing(ApiRequest::put(apiPath({ u"profile", u"certificate", u"delegation" }))
                            .withBody(JsonBody()
                                          .put(QStringLiteral("allow_delegation"), allowDelegation)
                                          .put(QStringLiteral("delegation_reauth"), reauthMode)
                                          .put(QStringLiteral("auto_approve_user_ids"), userIds)
                                          .toObject()));
}

QCoro::Task<QJsonObject> ProfileEndpoints::getMyMemedAccount() const
{
    return fetchObject(ApiRequest::get(profilePath(u"memed")));
}

QCoro::Task<QJsonObject> ProfileEndpoints::linkMyMemedAccount() const
{
    // Linking sends no body and differs from reading the account by its verb alone.
    return fetchObject(ApiRequest::post(profilePath(u"memed")));
}

QCoro::Task<QJsonObject> ProfileEndpoints::getMySncr() const
{
    return fetchObject(ApiRequest::get(profilePath(u"sncr")));
}

QCoro::Task<void> ProfileEndpoints::disconnectMySncr() const
{
    return fetchNothing(ApiRequest::del(profilePath(u"sncr")));
}

QCoro::Task<QJsonObject> ProfileEndpoints::getRecordingAnalysesSettings() const
{
    return fetchObject(ApiRequest::get(profilePath(u"recording-analyses")));
}

QCoro::Task<QJsonObject> ProfileEndpoints::updateRecordingAnalysesSettings(const QJsonObject& settings) const
{
    // The settings object is sent unchanged, and the reply object is returned in full, as in the
    // matching read.
    return fetchObject(ApiRequest::put(profilePath(u"recording-analyses")).withBody(settings));
}

} // namespace oravela
