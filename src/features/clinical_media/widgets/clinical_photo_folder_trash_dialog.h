#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

// The patient's deleted photo folders, kept by the service for 7 days, restored one at a time. Answers
// whether any was restored, however it is closed.
class ClinicalPhotoFolderTrashDialog : public AppDialog
{
    Q_OBJECT

public:
    ClinicalPhotoFolderTrashDialog(QWidget* context, QString patientId);

    bool restored() const { return m_restored; }

private:
    void load();
    void restore(const QString& folderId);
    void showFolders();
    void setRestoring(bool restoring);
    void fitList();

    QString m_patientId;
    JsonList m_folders;
    bool m_loading = true;
    bool m_restored = false;
    bool m_restoring = false;
    bool m_failed = false;
    QVBoxLayout* m_list = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_close = nullptr;
    // A restore pressed from the keyboard: the focus comes back to the list once it is read again.
    bool m_focusInList = false;
};

QCoro::Task<bool> showClinicalPhotoFolderTrash(QWidget* context, QString patientId);

} // namespace oravela
