#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The logged-in user's own profile: data, photo, password, signing certificate, outside prescription
// services, recording analyses and the change log seen.
class ProfileApi final
{
public:
    explicit ProfileApi(HttpClient& http);

    // Profile answers hold the profile map under "user".
    QCoro::Task<QJsonObject> getProfile() const;
    // Sends the caller's map as the whole body, null values included.
    QCoro::Task<QJsonObject> updateProfile(const QJsonObject& changes) const;
    QCoro::Task<QJsonObject> attachProfilePhoto(const QString& storedFileId) const;
    QCoro::Task<QJsonObject> removeProfilePhoto() const;
    QCoro::Task<void> updatePassword(
        const QString& currentPassword, const QString& password, const QString& passwordConfirmation) const;
    // `date` as the caller formats it (yyyy-MM-dd).
    QCoro::Task<void> updateChangelogSeen(const QString& date) const;

    // Signing certificate. With only a password, the stored certificate's password is re-entered.
    QCoro::Task<QJsonObject> getMyCertificate() const;
    QCoro::Task<QJsonObject> uploadMyCertificate(const QString& password,
        const std::optional<QString>& certificateName = std::nullopt,
        const std::optional<QString>& pfxBase64 = std::nullopt) const;
    QCoro::Task<void> deleteMyCertificate() const;
    QCoro::Task<void> updateCertificateDelegation(
        bool allowDelegation, const QList<qint64>& autoApproveUserIds, const QString& reauthMode) const;

    // Outside services: the e-prescription account and the controlled-prescription registry.
    QCoro::Task<QJsonObject> getMyMemedAccount() const;
    QCoro::Task<QJsonObject> linkMyMemedAccount() const;
    QCoro::Task<QJsonObject> getMySncr() const;
    QCoro::Task<void> disconnectMySncr() const;

    // Automatic analyses of recorded consultations; the update sends the caller's map as the whole body.
    QCoro::Task<QJsonObject> getRecordingAnalysesSettings() const;
    QCoro::Task<QJsonObject> updateRecordingAnalysesSettings(const QJsonObject& settings) const;

private:
    ApiCaller m_api;
};

extern const Provider<ProfileApi> profileApiProvider;

} // namespace oravela
