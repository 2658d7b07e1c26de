#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/crm/crm_dialogs.h"

#include <memory>

class QLineEdit;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class CrmStageChoice;
class SaveAction;

// "Novo lead": name, contacts, origin, responsible and the stage (or a stage given by the caller, named in
// the title), and the value when asked. Closes with true once the service created the lead (its opener also
// reads again after a lost answer).
class CrmNewLeadDialog : public AppFormDialog
{
    Q_OBJECT

public:
    CrmNewLeadDialog(QWidget* context, CrmNewLeadInputs inputs);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* valueField() const { return m_value; }
    AppSelectField* stageSelect() const { return m_stage; }
    AppSelectField* responsibleSelect() const { return m_responsible; }
    // The lead as it would be sent now.
    QJsonObject body() const;
    // Set once a save's answer was lost: the lead may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    QLineEdit* addLine(const QString& label, const QString& name, const QString& hint = {});
    void addStageField();
    void save();

    CrmNewLeadInputs m_inputs;
    AppSelectField* m_stage = nullptr;
    CrmStageChoice* m_stageChoice = nullptr;
    // The frame of the line added last, for its validator.
    AppFieldFrame* m_lastFrame = nullptr;
    QLineEdit* m_name;
    QLineEdit* m_email;
    QLineEdit* m_phone;
    QLineEdit* m_source;
    QLineEdit* m_value = nullptr;
    AppSelectField* m_responsible;
    SaveAction* m_saveAction;
};

} // namespace oravela
