#pragma once

#include "core/api/write_action.h"
#include "features/documents/models/document_template_form.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace oravela {

class AppSelectField;
class BusyButtonIcon;
class DocumentAttachmentTile;
class DocumentVariableMenu;
class DocumentViewersArea;
class PageScaffold;
class RichTextController;
class RichTextEditor;

// The unsaved state a minimised template editor keeps in its floating window.
struct DocumentFormDraft
{
    QString title;
    QString bodyDeltaJson;
    DocumentTemplateState state;
};

struct DocumentFormInputs
{
    std::optional<QString> documentId;
    std::optional<QString> folderId;
    std::optional<QString> documentTypeId;
    // A bare panel inside a host instead of a routed page.
    bool embedded = false;
    std::function<void()> onClose;
    std::function<void()> onSaved;
    QList<QWidget*> headerActions;
    std::optional<DocumentFormDraft> draft;
    std::optional<QString> dockWindowId;
};

// Creates or edits one document template of the clinic: title, text with placeholders, folder and who may
// see it. A page at "/documentos/novo" and "/documentos/:id", or embedded in the explorer, a dialog or a
// floating editor window. Leaving with unsaved changes asks first.
class DocumentFormScreen : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentFormScreen(DocumentFormInputs inputs, QWidget* parent = nullptr);
    ~DocumentFormScreen() override;

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    bool hasUnsavedChanges() const;
    const DocumentTemplateState& state() const { return m_state; }
    // Set once a save's answer was lost: the template may be stored even if the form is then left.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }
    QLineEdit* titleField() const { return m_title; }
    RichTextController* body() const { return m_body.get(); }
    AppSelectField* folderField() const { return m_folder; }
    DocumentViewersArea* viewersArea() const { return m_viewers; }

    void save();
    void preview();
    void minimize();
    void remove();
    // Back or close: asks before unsaved changes are thrown away.
    void requestLeave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> start();
    QCoro::Task<> loadTemplate(QString id);
    QCoro::Task<> loadPeople();
    QCoro::Task<> runSave();
    QCoro::Task<> runRemove();
    QCoro::Task<> runLeave();
    QCoro::Task<bool> writeViewers(QString id, bool isNew);
    void build();
    QWidget* buildHeader();
    QList<QWidget*> headerTools(QWidget* parent);
    void buildPage(QWidget* form);
    QWidget* buildForm();
    void setBody(std::unique_ptr<RichTextController> body);
    void refreshBusy();
    void refreshFolders();
    // Short labels ("Prévia", "Criar"/"Salvar") while the form is narrower than 420 px.
    void arrangeButtons(int width);
    void arrangeFields(int width);
    void markClean();
    QString snapshot() const;
    void leave();
    std::optional<qint64> selfId() const;

    DocumentFormInputs m_inputs;
    DocumentTemplateState m_state;
    JsonList m_folders;
    bool m_loading = true;
    bool m_saving = false;
    QString m_cleanSnapshot;
    // A retry of a save whose answer was lost resends the same writes under the same keys.
    WriteAction m_writes;
    QJsonObject m_unconfirmed;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);

    std::unique_ptr<RichTextController> m_body;
    QLineEdit* m_title = nullptr;
    AppSelectField* m_folder = nullptr;
    DocumentViewersArea* m_viewers = nullptr;
    DocumentVariableMenu* m_variables = nullptr;
    DocumentAttachmentTile* m_attachment = nullptr;
    QWidget* m_editorHost = nullptr;
    QPointer<RichTextEditor> m_editor;
    QWidget* m_form = nullptr;
    QWidget* m_spinner = nullptr;
    QWidget* m_header = nullptr;
    PageScaffold* m_page = nullptr;
    QList<QWidget*> m_busyControls;
    QPushButton* m_saveButton = nullptr;
    BusyButtonIcon* m_saveRing = nullptr;
    QPushButton* m_previewButton = nullptr;
    QWidget* m_formBody = nullptr;
    QBoxLayout* m_fieldsRow = nullptr;
};

} // namespace oravela
