#pragma once

#include "core/json/json_read.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// The photo and folder actions of a patient's gallery: each asks what it needs, calls the service once per
// item and, when something changed, asks the gallery to load again. Failures are told as notices over the
// gallery; nothing is told once the gallery is gone.
class ClinicalPhotoActions : public QObject
{
    Q_OBJECT

public:
    ClinicalPhotoActions(QWidget* panel, QString patientId, std::function<void()> reload);

    QCoro::Task<> deleteSelected(QStringList photoIds);
    QCoro::Task<> deletePhoto(QString photoId);
    QCoro::Task<> movePhoto(QJsonObject photo, JsonList folders);
    QCoro::Task<> createFolder();
    QCoro::Task<> renameFolder(QJsonObject folder);
    QCoro::Task<> deleteFolder(QJsonObject folder);
    QCoro::Task<> openViewers(QJsonObject folder);
    QCoro::Task<> openTrash();
    QCoro::Task<> openUpload(JsonList folders, std::optional<QString> openFolderId, std::optional<bool> storage);
    // Compares the pair, or tells how to choose one when there is none.
    void compare(const std::optional<std::pair<QJsonObject, QJsonObject>>& pair);
    void openLightbox(const JsonList& photos, int index);

private:
    // Runs the change; true when it succeeded, else the notice made of `prefix` is shown.
    QCoro::Task<bool> change(QCoro::Task<> call, QString prefix);

    // Photos (and folders) whose deletion is on its way: pressing "Excluir" again for them asks nothing and
    // sends nothing.
    bool isBeingDeleted(const QStringList& photoIds) const;
    QCoro::Task<> deleteEach(QStringList photoIds);

    QPointer<QWidget> m_panel;
    QString m_patientId;
    std::function<void()> m_reload;
    QSet<QString> m_deleting;
    QSet<QString> m_deletingFolders;
};

} // namespace oravela
