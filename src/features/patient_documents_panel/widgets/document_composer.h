#pragma once

#include "core/json/json_read.h"
#include "features/patient_documents_panel/models/composer_snapshot.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class PrescriptionAllergyAlert;
class AppIconButton;
class AppSelectField;
class BusyButtonIcon;
class ComposerActions;
class ComposerDrafts;
class DocumentsPanelState;
class DocumentTagPicker;
class DocumentVariableMenu;
class ElidedLabel;
class PrescriptionAllergyAlert;
class PrescriptionModes;
class ReportModes;
class RichTextController;
class RichTextEditor;
struct RichTextEditorOptions;

// The writing area of one documents panel: title, the professional the document is written for, tags,
// the variable and CID-10 tools, the body, "Limpar" and "Gerar documento". What is typed is kept as a draft
// (on this computer for this user and clinic, and at the service) until it is saved or thrown away.
class DocumentComposer : public QWidget
{
    Q_OBJECT

public:
    DocumentComposer(DocumentsPanelState* state, QWidget* parent = nullptr);
    ~DocumentComposer() override;

    DocumentsPanelState* state() const { return m_state; }
    ComposerActions* actions() const { return m_actions; }
    ComposerDrafts* drafts() const { return m_drafts; }
    // The prescription's ways of writing; none in the other kinds.
    PrescriptionModes* modes() const { return m_modes; }
    // The exam request's and the report's "Livre"/"Assistido"; none in the other kinds.
    ReportModes* reportModes() const { return m_reportModes; }
    RichTextController* body() const { return m_body.get(); }
    QLineEdit* titleField() const { return m_title; }
    AppSelectField* professionalField() const { return m_professional; }
    QPushButton* generateButton() const { return m_generate; }
    // Where the body stands, whatever the mode shows in it (editor, lines, assistant, embed).
    QWidget* bodyArea() const;

    // What is written now.
    ComposerContent content() const;
    DocumentTagPicker* tagPicker() const { return m_tagPicker; }
    std::optional<qint64> professionalId() const { return m_professionalId; }
    void setProfessionals(JsonList professionals, std::optional<qint64> preferred);
    void chooseProfessional(qint64 id);

    // The body's document replaced, the cursor at its start.
    void replaceBody(const QJsonArray& ops);
    void appendToBody(const QJsonArray& ops);
    void setTitle(const QString& title);
    // Title, body, tags, the template's type and the open document all emptied (and the medication lines
    // unless kept).
    void clearAll(bool keepMedications = false);

    // A saved document reopened through a draft, and the text it had when loaded or last saved.
    const std::optional<QJsonObject>& openDocument() const { return m_openDoc; }
    void setOpenDocument(std::optional<QJsonObject> document);
    void markOpenDocumentSaved(const QString& title);
    bool hasUnsavedText() const;
    const std::optional<QJsonObject>& modelHomeType() const { return m_modelHomeType; }
    void setModelHomeType(std::optional<QJsonObject> type) { m_modelHomeType = std::move(type); }

    bool isSaving() const { return m_saving; }
    void setSaving(bool saving);

    // The outside e-prescription page issued the prescription.
    void noteOutsidePrescriptionIssued();
    // Puts an editor state back: the body only when it has operations; title, tags and medications.
    void applyEditorSnapshot(const QJsonObject& state);

Q_SIGNALS:
    // "Salvar modelo": the medication lines become a topic template.
    void saveTopicModelRequested();
    void outsidePrescriptionIssued();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildOpenHeader();
    QWidget* buildToolsRow();
    void buildEditor();
    void refreshOpenHeader();
    void refreshProfessionals();
    void refreshBusy();
    void arrange();
    void refreshModeRows();
    void placeModeSwitch();

    QPointer<DocumentsPanelState> m_state;
    std::unique_ptr<RichTextController> m_body;
    ComposerActions* m_actions = nullptr;
    ComposerDrafts* m_drafts = nullptr;
    PrescriptionModes* m_modes = nullptr;
    ReportModes* m_reportModes = nullptr;
    QWidget* m_allergyRow = nullptr;
    QPointer<PrescriptionAllergyAlert> m_allergyAlert;
    JsonList m_professionals;
    std::optional<qint64> m_professionalId;
    std::optional<QJsonObject> m_openDoc;
    std::optional<QString> m_openDocFingerprint;
    std::optional<QJsonObject> m_modelHomeType;
    bool m_saving = false;
    bool m_wide = true;
    bool m_tall = true;

    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_openHeader = nullptr;
    ElidedLabel* m_openTitle = nullptr;
    QList<AppIconButton*> m_openButtons;
    QLineEdit* m_title = nullptr;
    AppFieldFrame* m_titleFrame = nullptr;
    // The title's row, which takes the prescription's mode switch at its left on wide composers.
    QHBoxLayout* m_titleRow = nullptr;
    QWidget* m_switchRow = nullptr;
    AppSelectField* m_professional = nullptr;
    QWidget* m_professionalBlock = nullptr;
    DocumentTagPicker* m_tagPicker = nullptr;
    QWidget* m_tools = nullptr;
    QWidget* m_tagsAndTools = nullptr;
    DocumentVariableMenu* m_variables = nullptr;
    QList<QWidget*> m_busyControls;
    QWidget* m_editorHost = nullptr;
    RichTextEditor* m_editor = nullptr;
    QWidget* m_buttonsRow = nullptr;
    QPushButton* m_saveTopicModel = nullptr;
    QPushButton* m_recent = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_generate = nullptr;
    BusyButtonIcon* m_generateBusy = nullptr;
};

// The composer's rich-text settings: its placeholder, height, full-screen title and tables.
RichTextEditorOptions composerEditorOptions(bool prescription);

} // namespace oravela
