#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/crm/models/crm_lead_edit.h"

#include <QJsonObject>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppDateField;
class AppSelectField;
class CrmStageChoice;
class SaveAction;

// What the lead editor opens with besides the lead: the lists it could load.
struct CrmLeadEditorInputs
{
    QJsonObject lead;
    JsonList members;
    JsonList stages;
    JsonList openQuotes;
};

// "Editar lead": the lead's fields, its status (a loss asks why), the expected close, the stage, the
// responsible and notes, a call from here and the converted patient's open quotes. Closes with true once the
// service saved the lead; what was not changed of the responsible and the close date is not sent.
class CrmLeadEditorDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("crmEditLead");
    std::shared_ptr<bool> lostAnswer() const { return m_lost; }

    CrmLeadEditorDialog(QWidget* context, CrmLeadEditorInputs inputs);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* valueField() const { return m_value; }
    AppSelectField* statusSelect() const { return m_status; }
    AppSelectField* stageSelect() const { return m_stage; }
    AppSelectField* responsibleSelect() const { return m_responsible; }
    AppDateField* closeDateField() const { return m_closeDate; }
    // The working values as the user left them.
    CrmLeadEditValues values() const;

private:
    QLineEdit* addLine(const QString& label, const QString& name, const QString& text, const QString& hint = {});
    void addStatusField();
    void addCloseDateField();
    void addStageField();
    void addResponsibleField();
    void addQuotes();
    void chooseStatus(const QString& status);
    void askLossReason(bool changingStatus);
    void showLossReason();
    void openQuote(const QJsonObject& quote);
    void save();

    QJsonObject m_lead;
    JsonList m_members;
    JsonList m_stages;
    JsonList m_quotes;
    CrmLeadEditValues m_opened;
    QString m_statusValue;
    std::optional<QString> m_lostReason;
    std::optional<QString> m_responsibleId;
    QLineEdit* m_name;
    QLineEdit* m_email;
    QLineEdit* m_phone;
    QLineEdit* m_value;
    QLineEdit* m_source;
    AppSelectField* m_status = nullptr;
    QPushButton* m_reason = nullptr;
    QWidget* m_quoteLinks = nullptr;
    AppDateField* m_closeDate = nullptr;
    AppSelectField* m_stage = nullptr;
    CrmStageChoice* m_stageChoice = nullptr;
    AppSelectField* m_responsible = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    SaveAction* m_saveAction = nullptr;
    // Set when a save's answer was lost: the record may be changed even if the user then leaves.
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

} // namespace oravela
