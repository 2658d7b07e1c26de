#pragma once

#include "core/json/json_read.h"

#include <QAbstractListModel>
#include <QStringList>

namespace oravela {

// The visible photos of the gallery, one row a photo, and which of them are picked.
class ClinicalPhotoListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        RecordRole = Qt::UserRole + 1,
        SelectedRole,
    };

    explicit ClinicalPhotoListModel(QObject* parent = nullptr);

    void setPhotos(JsonList photos);
    const JsonList& photos() const { return m_photos; }
    // Ids in the order they were picked; photos of other folders may be among them.
    void setSelection(QStringList ids);
    bool selectionMode() const { return !m_selection.isEmpty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    JsonList m_photos;
    QStringList m_selection;
};

} // namespace oravela
