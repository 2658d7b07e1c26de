/*
 * Serves the photos as a flat list and works out whether each is picked by looking its id up in
 * the selection. The two are set independently: new photos leave the selection as it was.
 */
#include "features/clinical_media/widgets/clinical_photo_list_model.h"

namespace oravela {

ClinicalPhotoListModel::ClinicalPhotoListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ClinicalPhotoListModel::setPhotos(JsonList photos)
{
    beginResetModel();
    m_photos = std::move(photos);
    endResetModel();
}

void ClinicalPhotoListModel::setSelection(QStringList ids)
{
    m_selection = std::move(ids);
    // With no photos there is no last row to name, so the signal is skipped. Naming the one role
    // spares views the others.
    if (!m_photos.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_photos.size()) - 1), { SelectedRole });
}

int ClinicalPhotoListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : int(m_photos.size());
}

QVariant ClinicalPhotoListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_photos.size())
        return {};
    const QJsonObject& photo = m_photos.at(index.row());
    switch (role) {
    case RecordRole:
        return photo;
    case SelectedRole:
        return m_selection.contains(jsonIdAsString(photo.value(u"id")).value_or(QString()));
    case Qt::DisplayRole:
        return readText(photo, u"description");
    default:
        return {};
    }
}

} // namespace oravela

#include "moc_clinical_photo_list_model.cpp"
