#pragma once

#include "core/json/json_read.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace oravela {

// What the folder tree may offer and what it counts.
struct ClinicalPhotoFolderTreeInputs
{
    JsonList folders;
    JsonList photos;
    std::optional<QString> openFolderId;
    bool canEdit = false;
    bool canAdd = false;
    bool canDelete = false;
};

// The patient's photo folders as a tree: "Soltas" first, then each top-level folder followed by its
// branch. Rows tell their choice through the signals; the tree keeps no state of its own.
class ClinicalPhotoFolderTree : public QWidget
{
    Q_OBJECT

public:
    explicit ClinicalPhotoFolderTree(QWidget* parent = nullptr);

    void setInputs(const ClinicalPhotoFolderTreeInputs& inputs);

Q_SIGNALS:
    void folderChosen(std::optional<QString> folderId);
    void createRequested();
    void trashRequested();
    void renameRequested(const QJsonObject& folder);
    void viewersRequested(const QJsonObject& folder);
    void deleteRequested(const QJsonObject& folder);

private:
    QWidget* buildRow(const std::optional<QJsonObject>& folder, int depth, int count, bool open);
    QWidget* buildFolderMenu(const QJsonObject& folder);

    ClinicalPhotoFolderTreeInputs m_inputs;
    QWidget* m_headerButtons = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace oravela
