#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QList>

#include <memory>

class QLabel;
class QPushButton;

namespace oravela {

class AppMultiChipSelect;
class BusySpinner;
class ErrorState;

// Who of the clinic's team may see one photo folder; nobody chosen opens it to the whole clinic. Closes
// with true once the list was saved (showClinicalPhotoFolderViewers answers true also when it was left after a
// save whose answer was lost).
class ClinicalPhotoFolderViewersDialog : public AppFormDialog
{
    Q_OBJECT

public:
    ClinicalPhotoFolderViewersDialog(QWidget* context, QString folderId, const QString& folderName, QString patientId);

    // Set once a save's answer was lost: the list may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }

private:
    QCoro::Task<> load();
    void save();
    void showState();

    QString m_folderId;
    QString m_patientId;
    JsonList m_members;
    QList<qint64> m_chosen;
    bool m_loading = true;
    bool m_saving = false;
    QString m_error;
    WriteAction m_writes;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
    QLabel* m_text = nullptr;
    BusySpinner* m_spinner = nullptr;
    ErrorState* m_failure = nullptr;
    AppMultiChipSelect* m_chips = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
};

QCoro::Task<bool> showClinicalPhotoFolderViewers(
    QWidget* context, QString folderId, QString folderName, QString patientId);

} // namespace oravela
