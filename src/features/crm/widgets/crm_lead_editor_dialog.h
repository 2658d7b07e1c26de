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

    CrmLeadEditorDialog(QWidget* context, CrmLeadEditorInputs inputs);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* valueField() const { return m_value; }
    AppSelectField* statusSelect() const { return m_status; }
    AppSelectField* stageSelect() const { return m_stage; }
    AppSelectField* responsibleSelect() const { return m_responsible; }
    AppDateField* closeDateField() const { return m_closeDate; }
    // The working values as the user left them.
    CrmLeadEditValues values() const;
    // Set once a save's answer was lost: the lead may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;
    // The loss reason is being read or asked.
    bool isAskingReason() const { return m_askingReason; }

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
    // The reasons are being read or asked: a second press asks nothing more.
    bool m_askingReason = false;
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
};

} // namespace oravela
