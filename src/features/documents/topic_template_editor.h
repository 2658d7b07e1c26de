#pragma once

#include "core/api/write_action.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace oravela {

class BusyButtonIcon;
class PrescriptionMedicationsComposer;
class PrescriptionMedicationsController;

struct TopicTemplateInputs
{
    // The template to edit; none creates one in `folderId` with `documentTypeId`.
    std::optional<QString> templateId;
    std::optional<QString> folderId;
    std::optional<QString> documentTypeId;
    // Medications to start with (saving the prescription being written as a template).
    QList<QJsonObject> initialMedications;
    std::function<void()> onClose;
    std::function<void()> onSaved;
};

// A prescription template made of medication lines ("Modelo em tópicos"): using it fills a prescription
// with them. Created or edited here, stored as a document template with the type "topic".
class TopicTemplateEditor : public QWidget
{
    Q_OBJECT

public:
    explicit TopicTemplateEditor(TopicTemplateInputs inputs, QWidget* parent = nullptr);
    ~TopicTemplateEditor() override;

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    bool loadFailed() const { return m_loadFailed; }
    QLineEdit* nameField() const { return m_name; }
    PrescriptionMedicationsController* medications() const { return m_medications; }
    // Set once a save's answer was lost: the template may be stored even if the editor is then left.
    std::shared_ptr<const bool> answerLost() const { return m_answerLost; }
    // The name or the medications differ from what was loaded (or given, for a new template).
    bool hasUnsavedChanges() const;

    void save();

private:
    QCoro::Task<> load(QString id);
    QCoro::Task<> runSave();
    void refresh();
    QJsonObject snapshot() const;

    TopicTemplateInputs m_inputs;
    bool m_loading = false;
    bool m_saving = false;
    bool m_loadFailed = false;
    // A retry of a save whose answer was lost resends the same body under the same keys.
    WriteAction m_writes;
    QJsonObject m_unconfirmed;
    std::shared_ptr<bool> m_answerLost = std::make_shared<bool>(false);
    QJsonObject m_clean;
    PrescriptionMedicationsController* m_medications = nullptr;
    QLineEdit* m_name = nullptr;
    PrescriptionMedicationsComposer* m_composer = nullptr;
    QPushButton* m_save = nullptr;
    BusyButtonIcon* m_saveRing = nullptr;
    QToolButton* m_close = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_spinner = nullptr;
};

} // namespace oravela
