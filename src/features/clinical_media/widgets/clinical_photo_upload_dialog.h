#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/files/file_picker.h"

#include <QDate>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace oravela {

class BusyButtonIcon;

class AppPickerField;
class AppSelectField;

struct ClinicalPhotoUploadInputs
{
    QString patientId;
    JsonList folders;
    std::optional<QString> initialFolderId;
    std::optional<bool> storageEnabled;
};

// Sends chosen images as clinical photos of one day, into one folder, with one shared description; each is
// stored as a file and then recorded as a photo. After a failure part-way, the next "Enviar" goes on from
// the photo that failed, so the photos already recorded are not recorded twice.
class ClinicalPhotoUploadDialog : public AppFormDialog
{
    Q_OBJECT

public:
    ClinicalPhotoUploadDialog(QWidget* context, ClinicalPhotoUploadInputs inputs);

    static inline const QString dialogKey = QStringLiteral("clinical_photo_upload");

signals:
    // A photo is (or, its answer lost, may be) on the service: the gallery is to be read again, even when
    // the user gives up on the rest.
    void photoRecorded();

private:
    void buildFields();
    QCoro::Task<> pick();
    QCoro::Task<> pickDate();
    QCoro::Task<> submit();
    QCoro::Task<> sendOne(int index, const QString& description);
    void setUploading(bool uploading);
    void showProgress();
    void showChosen();

    ClinicalPhotoUploadInputs m_inputs;
    QList<ChosenFile> m_files;
    // One action per chosen photo: a retry after a lost answer records that photo under the key it had.
    QList<WriteAction> m_writes;
    QDate m_date;
    std::optional<QString> m_folderId;
    bool m_uploading = false;
    int m_sentCount = 0;
    QPushButton* m_pickButton = nullptr;
    AppPickerField* m_dateField = nullptr;
    AppSelectField* m_folderField = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_send = nullptr;
    BusyButtonIcon* m_sendBusy = nullptr;
};

// Opens the upload; true when a photo was (or may have been) recorded, also when the user gave up on the
// rest after a failure.
QCoro::Task<bool> showClinicalPhotoUploadDialog(QWidget* context, ClinicalPhotoUploadInputs inputs);

} // namespace oravela
