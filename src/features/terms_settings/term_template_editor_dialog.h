#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppMultiChipSelect;
class AppSelectField;
class AppSwitch;
class RichTextController;
class RichTextEditor;
class SaveAction;
class TermAutoDispatchFields;
class UnsavedChangesPopScope;

// What the template editor offers to choose from, as the templates tab loaded it.
struct TermTemplateChoices
{
    JsonList printTemplates;
    JsonList members;
    JsonList procedures;
    // Opens the print settings in the manage dialog; empty when the program has none to show.
    std::function<QCoro::Task<>()> managePrintTemplates {};
    bool canManagePrintTemplates = false;
};

// Creates or edits one term or contract template: its name, print template, activities and automatic
// sending, the rich text with variables and the signature mark, and the task made on signing. Closes with
// true only after the service took it; leaving with typed text asks first.
class TermTemplateEditorDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("termTemplateEditor");

    TermTemplateEditorDialog(QWidget* context, const std::optional<QJsonObject>& record, TermTemplateChoices choices,
        std::shared_ptr<bool> lost = nullptr);
    ~TermTemplateEditorDialog() override;

    bool isExisting() const { return !m_id.isEmpty(); }
    // What a save sends.
    QJsonObject payload() const;

    QLineEdit* nameField() const { return m_name; }
    AppSelectField* printTemplateField() const { return m_printField; }
    AppMultiChipSelect* activitiesField() const { return m_activities; }
    TermAutoDispatchFields* dispatchFields() const { return m_dispatch; }
    RichTextController* controller() const { return m_controller; }
    RichTextEditor* currentEditor() const;
    bool isSheetView() const;
    AppSwitch* createTaskSwitch() const { return m_createTask; }
    QLineEdit* taskTitleField() const { return m_taskTitle; }
    AppSelectField* assigneeField() const { return m_assignee; }

private:
    void buildActivities();
    void refreshPrintOptions();
    void readPrintTemplatesAgain();
    QWidget* buildContentBlock();
    void buildTaskFields();
    void toggleSheetView();
    void previewPrint();
    void save();

    QString m_id;
    QJsonObject m_record;
    // What a save would have sent as the dialog opened.
    QJsonObject m_opened;
    TermTemplateChoices m_choices;
    QStringList m_linked;
    RichTextController* m_controller = nullptr;
    QLineEdit* m_name = nullptr;
    AppSelectField* m_printField = nullptr;
    AppMultiChipSelect* m_activities = nullptr;
    TermAutoDispatchFields* m_dispatch = nullptr;
    QStackedWidget* m_views = nullptr;
    RichTextEditor* m_sheetEditor = nullptr;
    RichTextEditor* m_wideEditor = nullptr;
    QPushButton* m_sheetToggle = nullptr;
    AppSwitch* m_createTask = nullptr;
    QWidget* m_taskFields = nullptr;
    QLineEdit* m_taskTitle = nullptr;
    AppSelectField* m_assignee = nullptr;
    SaveAction* m_saveAction = nullptr;
    UnsavedChangesPopScope* m_guard = nullptr;
    std::shared_ptr<bool> m_lost;
};

// True when a template was saved. `lost`, when given, is set when a save's answer was lost: the template may
// be stored though the user then left the dialog.
QCoro::Task<bool> showTermTemplateEditor(QWidget* context, std::optional<QJsonObject> record,
    TermTemplateChoices choices, std::shared_ptr<bool> lost = nullptr);

} // namespace oravela
