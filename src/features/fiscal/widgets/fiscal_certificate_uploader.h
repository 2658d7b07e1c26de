#pragma once

#include "core/api/write_action.h"
#include "core/widgets/data/app_surface_card.h"
#include "features/fiscal/models/fiscal_status.h"

#include <exception>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class BusyButtonIcon;

// Sends the clinic's (or one emitter's) A1 certificate with its password. The file's bytes and the password
// live only in this widget's memory until they are sent, and are forgotten once the service took them:
// nothing of them is written, logged or shown.
class FiscalCertificateUploader : public AppSurfaceCard
{
    Q_OBJECT

public:
    struct Inputs
    {
        std::optional<FiscalCertificateInfo> certificate;
        bool enabled = false;
        QString lockedHint;
        // None for the clinic's own company.
        std::optional<QString> emissorId;
        std::function<void()> afterUpload;
    };

    explicit FiscalCertificateUploader(Inputs inputs, QWidget* parent = nullptr);
    ~FiscalCertificateUploader() override;

    bool hasChosenFile() const { return !m_pfxBase64.isEmpty(); }
    bool isUploading() const { return m_uploading; }

private:
    void pickFile();
    void upload();
    void uploaded();
    void uploadFailed(std::exception_ptr error);
    void setUploading(bool uploading);
    void forgetSecrets();

    Inputs m_inputs;
    QString m_pfxBase64;
    QString m_fileName;
    bool m_uploading = false;
    // One send of this file with this password: a try after a lost answer goes under the keys of the first.
    WriteAction m_writes;
    QPushButton* m_choose;
    QLineEdit* m_password;
    QPushButton* m_send;
    BusyButtonIcon* m_sendBusy;
};

} // namespace oravela
