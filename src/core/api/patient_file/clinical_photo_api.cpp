/*
 * Maps a patient's clinical photos and photo folders onto REST-style requests below
 * patients/{patientId}, with photos under clinical-photos and folders under the sibling
 * clinical-photo-folders. The HTTP verb picks the operation on a shared path, and the ApiCaller
 * fetch method picks the part of the reply to return. Folders also have a trash, reached through a
 * query flag and a restore call, and a viewer list with its own sub-path.
 */
#include "core/api/patient_file/clinical_photo_api.h"

#include "core/api/area_provider.h"

namespace oravela {

const Provider<ClinicalPhotoApi> clinicalPhotoApiProvider { "clinicalPhotoApiProvider",
    areaOnHttpClient<ClinicalPhotoApi> };

ClinicalPhotoApi::ClinicalPhotoApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> ClinicalPhotoApi::getClinicalPhotos(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"clinical-photos" })), QStringLiteral("photos"));
}

QCoro::Task<QJsonObject> ClinicalPhotoApi::createClinicalPhoto(const QString& patientId, const QJsonObject& photo) const
{
    // Creating or updating a photo answers the whole reply, whereas the folder counterparts unwrap
    // the object under "folder". Callers therefore read the two results differently.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"clinical-photos" })).withBody(photo));
}

QCoro::Task<QJsonObject> ClinicalPhotoApi::updateClinicalPhoto(
    const QString& patientId, const QString& photoId, const QJsonObject& changes) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"clinical-photos", photoId })).withBody(changes));
}

QCoro::Task<void> ClinicalPhotoApi::deleteClinicalPhoto(const QString& patientId, const QString& photoId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"clinical-photos", photoId })));
}

QCoro::Task<JsonList> ClinicalPhotoApi::getClinicalPhotoFolders(const QString& patientId, bool trashedOnly) const
{
    // The query stays empty for the normal listing. With trashedOnly set it becomes trashed=only,
    // which asks for the trashed folders alone, not for both kinds together.
    ApiQuery query;
    if (trashedOnly)
        query.add(QStringLiteral("trashed"), QStringLiteral("only"));
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"clinical-photo-folders" })).withQuery(query),
        QStringLiteral("folders"));
}

QCoro::Task<QJsonObject> ClinicalPhotoApi::createClinicalPhotoFolder(
    const QString& patientId, const QJsonObject& folder) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"patients", patientId, u"clinical-photo-folders" })).withBody(folder),
        QStringLiteral("folder"));
}

QCoro::Task<QJsonObject> ClinicalPhotoApi::updateClinicalPhotoFolder(
    const QString& patientId, const QString& folderId, const QJsonObject& folder) const
{
    return m_api.fetchNested(
        ApiRequest::put(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId })).withBody(folder),
        QStringLiteral("folder"));
}

QCoro::Task<void> ClinicalPhotoApi::deleteClinicalPhotoFolder(const QString& patientId, const QString& folderId) const
{
    // The mode travels in the query of the DELETE request, not in a body. It is fixed here, so a
    // caller cannot choose another treatment of the folder's contents.
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId }))
                                  .withQuery(ApiQuery().add(QStringLiteral("mode"), QStringLiteral("move-to-parent"))));
}

QCoro::Task<void> ClinicalPhotoApi::restoreClinicalPhotoFolder(const QString& patientId, const QString& folderId) const
{
    // Works on a folder in the trash, whose id a caller can get from getClinicalPhotoFolders()
    // with trashedOnly set.
    return m_api.fetchNothing(
        ApiRequest::post(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId, u"restore" })));
}

QCoro::Task<QJsonObject> ClinicalPhotoApi::getClinicalPhotoFolderViewers(
    const QString& patientId, const QString& folderId) const
{
    return m_api.fetchObject(
        ApiRequest::get(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId, u"viewers" })));
}

QCoro::Task<void> ClinicalPhotoApi::setClinicalPhotoFolderViewers(
    const QString& patientId, const QString& folderId, const QList<qint64>& userIds) const
{
    // Viewers are written as one list under "user_ids", and no method here adds or removes a
    // single one. To change one viewer, pass the complete intended list.
    return m_api.fetchNothing(
        ApiRequest::put(apiPath({ u"patients", patientId, u"clinical-photo-folders", folderId, u"viewers" }))
            .withBody(JsonBody().put(QStringLiteral("user_ids"), integerArray(userIds)).toObject()));
}

} // namespace oravela
