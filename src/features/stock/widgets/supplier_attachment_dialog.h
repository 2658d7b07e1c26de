#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/files/file_picker.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppFieldFrame;
class SaveAction;

// Attaches a file (uploaded when the clinic's storage is on) or a web address to a supplier; closes with
// true once the service stored it.
class SupplierAttachmentDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("supplier_attachment");

    // `storageEnabled`: none while the storage setting was not read.
    SupplierAttachmentDialog(QWidget* context, QString supplierId, std::optional<bool> storageEnabled);
    // Set once a save's answer was lost: the attachment may be stored though the form was left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void pickFile();
    void submit();

    QString m_supplierId;
    bool m_storageOff = false;
    std::optional<ChosenFile> m_file;
    QPushButton* m_pick = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_url = nullptr;
    AppFieldFrame* m_urlFrame = nullptr;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
