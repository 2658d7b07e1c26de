/*
 * Declares the client for a patient's clinical photos, the folders that hold them and the users
 * who may view each folder. Each method takes the patient id first, followed by the photo or
 * folder id where one is needed, and returns a task to be awaited for the result. The object holds
 * only its API caller, so calls share no photo or folder data.
 */
#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela {

// A patient's clinical photos and their folders, with each folder's viewers.
class ClinicalPhotoApi final
{
public:
    explicit ClinicalPhotoApi(HttpClient& http);

    QCoro::Task<JsonList> getClinicalPhotos(const QString& patientId) const;
    QCoro::Task<QJsonObject> createClinicalPhoto(const QString& patientId, const QJsonObject& photo) const;
    QCoro::Task<QJsonObject> updateClinicalPhoto(
        const QString& patientId, const QString& photoId, const QJsonObject& changes) const;
    QCoro::Task<void> deleteClinicalPhoto(const QString& patientId, const QString& photoId) const;
    // Either the ordinary folders or the trashed ones, never a merged list; showing both takes two
    // calls.
    QCoro::Task<JsonList> getClinicalPhotoFolders(const QString& patientId, bool trashedOnly = false) const;
    QCoro::Task<QJsonObject> createClinicalPhotoFolder(const QString& patientId, const QJsonObject& folder) const;
    QCoro::Task<QJsonObject> updateClinicalPhotoFolder(
        const QString& patientId, const QString& folderId, const QJsonObject& folder) const;
    // The folder's photos move to its parent folder.
    QCoro::Task<void> deleteClinicalPhotoFolder(const QString& patientId, const QString& folderId) const;
    QCoro::Task<void> restoreClinicalPhotoFolder(const QString& patientId, const QString& folderId) const;
    QCoro::Task<QJsonObject> getClinicalPhotoFolderViewers(const QString& patientId, const QString& folderId) const;
    // User ids are integers here, unlike the patient and folder ids, which are strings.
    QCoro::Task<void> setClinicalPhotoFolderViewers(
        const QString& patientId, const QString& folderId, const QList<qint64>& userIds) const;

private:
    ApiCaller m_api;
};

extern const Provider<ClinicalPhotoApi> clinicalPhotoApiProvider;

} // namespace oravela
