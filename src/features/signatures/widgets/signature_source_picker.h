#pragma once

#include "core/json/json_read.h"
#include "core/widgets/files/file_picker.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;

// Where the document of a new signature request comes from: a document of the chosen patient, a new
// document from a template, or a PDF of this computer (or a link). Each source keeps what was chosen
// in it when the user looks at another; only the current one is sent.
class SignatureSourcePicker : public QWidget
{
    Q_OBJECT

public:
    static inline const QString patientDocSource = QStringLiteral("patient_doc");
    static inline const QString templateSource = QStringLiteral("template");
    static inline const QString uploadSource = QStringLiteral("upload");

    explicit SignatureSourcePicker(QWidget* parent = nullptr);

    // Without storage only "PDF do computador" can be chosen.
    void setStorageEnabled(bool enabled);
    void setTemplates(JsonList templates);
    // Loads the patient's documents that can be signed; a late answer for another patient is dropped.
    void setPatientId(std::optional<QString> patientId);
    void setBusy(bool busy);

    const QString& source() const { return m_source; }
    void setSource(const QString& source);
    const std::optional<QString>& documentId() const { return m_documentId; }
    std::optional<QJsonObject> chosenTemplate() const;
    std::optional<QJsonObject> chosenDocument() const;
    const std::optional<ChosenFile>& pickedFile() const { return m_file; }
    QString link() const;
    bool patientDocsLoading() const { return m_docsLoading; }
    const JsonList& patientDocuments() const { return m_docs; }

Q_SIGNALS:
    // A document or template was chosen: its title may fill an empty title field.
    void titleSuggested(const QString& title);
    void previewPatientDocRequested(const QJsonObject& document);
    void previewTemplateRequested(const QJsonObject& templateRecord);
    // "Gerenciar modelos": the template library, for users who may change documents.
    void manageTemplatesRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // The three sources: a segmented button, or on compact windows choice chips in a wrapping row.
    void refreshChooser();
    QWidget* buildPatientDocSection();
    QWidget* buildTemplateSection();
    QWidget* buildUploadSection();
    QCoro::Task<> pickFile();

    bool m_storageEnabled = true;
    bool m_busy = false;
    QString m_source = patientDocSource;
    std::optional<QString> m_patientId;
    int m_docsRequest = 0;
    bool m_docsLoading = false;
    JsonList m_docs;
    std::optional<QString> m_documentId;
    JsonList m_templates;
    std::optional<QString> m_templateId;
    std::optional<ChosenFile> m_file;
    QString m_linkText;
    AppSegmentedBar* m_sources = nullptr;
    QWidget* m_chips = nullptr;
    bool m_compact = false;
    QVBoxLayout* m_sectionHost = nullptr;
    QPointer<QWidget> m_section;
    QPointer<QLineEdit> m_link;
};

} // namespace oravela
