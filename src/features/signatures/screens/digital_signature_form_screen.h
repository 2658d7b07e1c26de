#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class BusyButtonIcon;
class PageHeader;
class PageScaffold;
class PatientPickerField;
class ResizableSplitRow;
class SignatureSourcePicker;

struct DigitalSignatureFormInputs
{
    // View mode when given.
    std::optional<QString> requestId;
    // Create mode: the patient and title the address brings.
    std::optional<QString> patientId {};
    std::optional<QString> title {};
};

// "Nova assinatura" creates a signature request for a patient's document, a new document from a template,
// or a PDF or link; "Detalhe da assinatura" shows one with its links and its PDF, and deletes a pending
// one. A save that failed part-way tries again with the document and file it already made.
class DigitalSignatureFormScreen : public QWidget
{
    Q_OBJECT

public:
    explicit DigitalSignatureFormScreen(DigitalSignatureFormInputs inputs, QWidget* parent = nullptr);
    ~DigitalSignatureFormScreen() override;

    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_busy; }
    QLineEdit* titleField() const { return m_title; }
    SignatureSourcePicker* sources() const { return m_sources; }
    PatientPickerField* patientField() const { return m_patient; }
    const std::optional<QString>& previewAddress() const { return m_previewAddress; }

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PreparedDocument
    {
        QString key;
        std::optional<QString> documentId;
        std::optional<QString> storedFileId;
    };

    QCoro::Task<> load();
    QCoro::Task<> loadRequest();
    void build();
    void fitPreviewRow();
    void rebuildHeader();
    QWidget* buildInfo();
    void fillTitleIfEmpty(const QString& candidate);
    QCoro::Task<> save();
    QCoro::Task<QJsonObject> createPayload(QString source);
    QCoro::Task<QString> storedFileFromDocument(QString documentId);
    QString preparationKey(const QString& source) const;
    void setBusy(bool busy, bool uploading = false);
    void previewTemplate(const QJsonObject& templateRecord);
    void previewPatientDoc(const QJsonObject& document);
    void openStoredDocument();
    void deleteRequest();
    void leave();
    void manageTemplates();
    void reloadTemplates();

    DigitalSignatureFormInputs m_inputs;
    bool m_loading = true;
    bool m_busy = false;
    bool m_uploading = false;
    bool m_storageEnabled = false;
    // Back from the template library, the templates are read again.
    bool m_reloadTemplatesOnShow = false;
    std::optional<QJsonObject> m_request;
    std::optional<QString> m_previewAddress;
    std::optional<PreparedDocument> m_prepared;
    // A try whose answer was lost, sent again with the same choices, keeps its writes' keys: the service makes
    // one request (and one document, one file) for it.
    WriteAction m_writes;
    QString m_unconfirmed;
    PageScaffold* m_scaffold = nullptr;
    ResizableSplitRow* m_previewRow = nullptr;
    QWidget* m_info = nullptr;
    QLineEdit* m_title = nullptr;
    PatientPickerField* m_patient = nullptr;
    SignatureSourcePicker* m_sources = nullptr;
    QPushButton* m_create = nullptr;
    BusyButtonIcon* m_createRing = nullptr;
};

} // namespace oravela
