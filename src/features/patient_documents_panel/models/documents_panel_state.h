#pragma once

#include "core/json/json_read.h"
#include "features/documents/document_variables.h"
#include "features/patient_documents_panel/patient_documents_panel.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace oravela {

// What the parts of one documents panel share: its inputs, the clinic's folders and types, the record tags of
// its kind and the variables of its documents. Each part listens to the changes it shows.
class DocumentsPanelState : public QObject
{
    Q_OBJECT

public:
    DocumentsPanelState(PatientDocumentsPanelInputs inputs, QObject* parent = nullptr);

    const PatientDocumentsPanelInputs& inputs() const { return m_inputs; }
    const QString& kind() const { return m_inputs.kind; }
    bool isPrescription() const;
    bool hasHostHistory() const { return bool(m_inputs.historyView); }
    // The signed-in user and clinic: what the shared library copy is kept under.
    QString sessionKey() const;

    const JsonList& folders() const { return m_folders; }
    void setFolders(JsonList folders);
    const JsonList& types() const { return m_types; }
    void setTypes(JsonList types);
    // The type whose `slug` is the kind.
    const std::optional<QString>& documentTypeId() const { return m_documentTypeId; }
    QString kindName() const;
    const JsonList& tags() const { return m_tags; }
    void setTags(JsonList tags);

    // The values of the placeholders: clinic, signed-in professional and patient, the current consultation's
    // values over them.
    VariableValues tokens() const;
    void setAppointmentTokens(VariableValues tokens);
    // The patient's name as saved files carry it; empty without one.
    QString patientFileName() const;

    // "topic" for a prescription in its structured mode, "text" in the other modes; none for other kinds.
    std::optional<QString> templateKind() const;
    bool topicTemplates() const { return m_topicTemplates; }
    void setTopicTemplates(bool topic);

    // The cloud certificates the service can sign with (their configuration says "pades_available").
    bool vidaasAvailable() const { return m_vidaasAvailable; }
    bool birdIdAvailable() const { return m_birdIdAvailable; }
    void setCloudAvailability(bool vidaas, bool birdId);
    // A provider's configuration was refused (403): the user lacks the signatures right.
    bool cloudSignForbidden() const { return m_cloudSignForbidden; }
    void setCloudSignForbidden() { m_cloudSignForbidden = true; }
    // Signatures under way, by record: a record being signed is not offered another signature.
    bool isSigning(const QString& recordId) const { return m_signing.contains(recordId); }
    void noteSigning(const QString& recordId, bool started);

    // The print template the last preview of a record used; every later sending and signing of that record
    // goes with it.
    void rememberPrintTemplate(const QString& recordId, const std::optional<QString>& templateId);
    std::optional<QString> printTemplateFor(const QString& recordId) const;

Q_SIGNALS:
    void foldersChanged();
    void cloudAvailabilityChanged();
    void typesChanged();
    void tagsChanged();
    // A tag was deleted in the manager, whichever tag select opened it: the document being written drops it.
    void tagDeleted(const QString& id);
    void templateKindChanged();
    void tokensChanged();

private:
    PatientDocumentsPanelInputs m_inputs;
    JsonList m_folders;
    JsonList m_types;
    std::optional<QString> m_documentTypeId;
    JsonList m_tags;
    VariableValues m_appointmentTokens;
    bool m_topicTemplates = false;
    bool m_vidaasAvailable = false;
    bool m_birdIdAvailable = false;
    bool m_cloudSignForbidden = false;
    std::optional<QString> m_printTemplateId;
    QString m_printTemplateDocId;
    QHash<QString, int> m_signing;
};

} // namespace oravela
