#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/clinical_media/widgets/clinical_photo_folder_tree.h"

namespace oravela {

// The folder tree of a mobile window: a sheet along the window's bottom edge with a drag handle, at most
// 70 % of the window's height. The owner connects to the tree and closes the sheet before acting.
class ClinicalPhotoFolderSheet : public AppDialog
{
    Q_OBJECT

public:
    ClinicalPhotoFolderSheet(QWidget* context, const ClinicalPhotoFolderTreeInputs& inputs);

    ClinicalPhotoFolderTree* tree() const { return m_tree; }

    static constexpr double heightShare = 0.7;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void placeAtBottom();

    ClinicalPhotoFolderTree* m_tree;
};

} // namespace oravela
